#include "bench/generator.h"
#include <QStringList>

namespace {

const char* kNomes[] = {"JOÃO", "MARIA", "JOSÉ", "ANA", "ANTÔNIO", "FRANCISCA", "CARLOS", "ADRIANA", "PAULO", "JULIANA"};
const char* kSobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "D'ÁVILA", "PEREIRA", "CONCEIÇÃO", "LIMA", "GONÇALVES", "ARAÚJO"};

QString nome(int i)
{
    return QString::fromUtf8(kNomes[i % 10]) + QLatin1Char(' ') + QString::fromUtf8(kSobrenomes[(i / 10) % 10]) +
           QStringLiteral(" %1").arg(i);
}

// Inserts rows in batches of `batch` VALUES groups.
void insertRows(Connection& c, const QString& head, int count, const std::function<QString(int)>& row)
{
    const int batch = 500;
    for (int start = 0; start < count; start += batch) {
        QStringList values;
        for (int i = start; i < std::min(count, start + batch); ++i) values << row(i);
        c.run(head + values.join(QLatin1Char(',')), {});
    }
}

QString quoted(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace

void GenerateData(Connection& c, int scale)
{
    const int sellers = 10 * scale, customers = 1000 * scale, products = 50 * scale;
    insertRows(c, QStringLiteral("insert into usuarios (id, nome, login, senha, nivel, ativo, loja) values "), sellers + 1,
               [](int i) {
                   return QStringLiteral("(%1, %2, 'U%1', 'X', '%3', 1, 'MATRIZ')")
                       .arg(i + 1).arg(quoted(i == 0 ? QStringLiteral("MASTER") : nome(i))).arg(i == 0 ? 1 : 5);
               });
    insertRows(c, QStringLiteral("insert into clientes (nome, cpf, rua, numero, bairro, cidade, estado, complemento, "
                                 "contato1, contato2, obs, idRef, dataCadastro, ativo) values "),
               customers, [&](int i) {
                   return QStringLiteral("(%1, NULL, 'RUA %2', '%2', 'CENTRO', 'SÃO PAULO', 'SP', %3, '(11)99999-0000', '', '0', %4, now(), 1)")
                       .arg(quoted(nome(i))).arg(i).arg(i % 3 ? QStringLiteral("'0'") : quoted(QStringLiteral("APTO D'ÁGUA")))
                       .arg(2 + i % sellers);
               });
    insertRows(c, QStringLiteral("insert into produtos (nome, preco, precoCusto, idFornecedor, ativo, dataCadastro, codigo, descricao, rota) values "),
               products, [](int i) {
                   return QStringLiteral("('PRODUTO %1', %2, %3, 1, 1, '01/12/2026', '', '', 1)").arg(i).arg(10 + i % 90).arg(5 + i % 40);
               });
    insertRows(c, QStringLiteral("insert into rotas (rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values "), sellers * 4,
               [&](int i) { return QStringLiteral("('ROTA %1', '0', %2, 1, 1, 0, 0)").arg(i).arg(2 + i % sellers); });
    insertRows(c, QStringLiteral("insert into logconexao (idRef, dtConexao, hrConexao, versao) values "), sellers * 200,
               [&](int i) {
                   return QStringLiteral("(%1, date_sub('2026-12-12', interval %2 day), '08:00:00', '3.%3')")
                       .arg(2 + i % sellers).arg(i % 60).arg(i % 9);
               });
}
