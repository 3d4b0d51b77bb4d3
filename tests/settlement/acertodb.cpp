/*
 * Builds settlement test data directly in the suite's database and runs the built program against
 * it. Each row builder inserts one row with fixed filler columns and returns its id through
 * LAST_INSERT_ID. Limpa clears the tables the settlement tests touch, and CarregaDemo replaces the
 * whole database with the demo script. Executa passes the database name to a child process through
 * the environment. Valores and Coluna turn one column of an open DataSet into text so tests can
 * compare whole lists.
 */
#include "tests/settlement/acertodb.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>
#include "core/moneysum.h"
#include "tests/support/testdb.h"

namespace acertodb {
namespace {

// LAST_INSERT_ID is per connection, so this returns the new id only when it runs right after the
// insert on the connection that testdb::Exec used.
int Inserido()
{
    return testdb::Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
}

} // namespace

void Limpa()
{
    testdb::Clear({QStringLiteral("usuarios"), QStringLiteral("clientes"), QStringLiteral("rotas"),
                   QStringLiteral("produtos"), QStringLiteral("pedidocliente"), QStringLiteral("estoqueficha"),
                   QStringLiteral("estoquerota"), QStringLiteral("recolhimentomercadoria"),
                   QStringLiteral("prestacaoconta"), QStringLiteral("despesas")});
}

// Drops whole lines that start with "--" after trimming, keeping comments that trail code. It then
// splits only where ';' ends a line, so a ';' inside a line does not end a statement, and skips
// empty pieces. It throws if the file cannot be read.
void CarregaDemo()
{
    testdb::Clear();
    QFile demo(QStringLiteral(RETAGUARDA_SOURCE_DIR "/data/demo.sql"));
    if (!demo.open(QIODevice::ReadOnly)) throw std::runtime_error("data/demo.sql cannot be read");
    QStringList lines;
    for (const QString& line : QString::fromUtf8(demo.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--"))) lines << line;
    for (const QString& statement : lines.join(QLatin1Char('\n')).split(QRegularExpression(QStringLiteral(";\\s*\\n"))))
        if (!statement.trimmed().isEmpty()) testdb::Exec(statement);
}

int Vendedor(const QString& nome)
{
    // The login is the first word of the name: "CARLOS EDUARDO SOUZA" logs in as "CARLOS".
    testdb::Exec(QStringLiteral("insert into usuarios (nome, login, nivel, ativo, loja) values (?, ?, '5', 1, 'MATRIZ')"),
                 {nome, nome.section(QLatin1Char(' '), 0, 0)});
    return Inserido();
}

int Cliente(const QString& nome, int idRef, const QString& cidade)
{
    testdb::Exec(QStringLiteral("insert into clientes (nome, rua, numero, bairro, cidade, estado, complemento, contato1,"
                                " contato2, obs, idRef, dataCadastro, ativo) values"
                                " (?, 'RUA DAS FLORES', '10', 'CENTRO', ?, 'SP', '0', '(16)99999-0000', '', '0', ?,"
                                " '2024-01-10 08:00:00', 1)"),
                 {nome, cidade, idRef});
    return Inserido();
}

int Rota(int idRef, const QString& nome, int id)
{
    // With an id above zero that id is inserted; otherwise NULL lets the table number the route.
    testdb::Exec(QStringLiteral("insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal)"
                                " values (?, ?, '0', ?, 1, 1, 0, 0)"),
                 {id > 0 ? QVariant(id) : QVariant(), nome, idRef});
    return Inserido();
}

int Produto(const QString& nome, double preco)
{
    testdb::Exec(QStringLiteral("insert into produtos (nome, preco, precoCusto, idFornecedor, ativo) values (?, ?, 0, 1, 1)"),
                 {nome, preco});
    return Inserido();
}

int Ficha(int rota, const QString& ficha, int idCliente, int idRef, const QDate& emissao)
{
    // Due 30 days after issue; registered at 09:00 on the issue date.
    testdb::Exec(QStringLiteral("insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao, prestouConta,"
                                " resta, idRef, rota, dataCadastro, ativo) values (?, ?, ?, ?, 0, 0, 0, ?, ?, ?, 1)"),
                 {idCliente, ficha, emissao.addDays(30), emissao, idRef, rota, QDateTime(emissao, QTime(9, 0))});
    return Inserido();
}

int Linha(int idPedido, int idProduto, double preco, double qnt)
{
    testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, ativo)"
                                " values (?, ?, ?, ?, 0, 1)"),
                 {idPedido, idProduto, preco, qnt});
    return Inserido();
}

int Estoque(int rota, int idProduto, double qnt, double preco)
{
    // Callers pass quantity before price, but the values are bound in the columns' order, preco
    // then qnt.
    testdb::Exec(QStringLiteral("insert into estoquerota (idRota, idproduto, idloja, preco, qnt, brindes, ativo)"
                                " values (?, ?, 1, ?, ?, 0, 1)"),
                 {rota, idProduto, preco, qnt});
    return Inserido();
}

int Devolucao(int idPedido, int idLinha, double devolveu, int rotaCobranca, const QDate& data)
{
    // The card line's id, not a product id, goes into the idProduto column; vendeu is always 0.
    testdb::Exec(QStringLiteral("insert into recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data,"
                                " idRotaCobranca) values (?, ?, 0, ?, ?, ?)"),
                 {idPedido, idLinha, devolveu, data, rotaCobranca});
    return Inserido();
}

int Pagamento(int idPedido, char repasse, const QVariant& codForma, double valor, int rotaCobranca, const QDate& data)
{
    // The amount is stored in prestouconta; repasse becomes a one-letter string, and codForma may
    // be a null QVariant.
    testdb::Exec(QStringLiteral("insert into prestacaoconta (idPedido, codForma, prestouconta, repasse, idRotaCobranca,"
                                " data, dataCadastro) values (?, ?, ?, ?, ?, ?, ?)"),
                 {idPedido, codForma, valor, QString(QLatin1Char(repasse)), rotaCobranca, data,
                  QDateTime(data, QTime(10, 0))});
    return Inserido();
}

int Despesa(int rota, const QVariant& tipoLanc, double valor, const QDate& dt, const QString& detalhes)
{
    // tipoLanc is a QVariant, so an expense without a type can be stored.
    testdb::Exec(QStringLiteral("insert into despesas (idRota, dtPagamento, valor, Detalhes, tipoLanc) values (?, ?, ?, ?, ?)"),
                 {rota, dt, valor, detalhes, tipoLanc});
    return Inserido();
}

Execucao Executa(const QString& programa, const QStringList& args, const QString& database)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty name falls back to the suite's database.
    env.insert(QStringLiteral("RETAGUARDA_DB_NAME"), database.isEmpty() ? testdb::Settings().name : database);
    p.setProcessEnvironment(env);
    p.start(programa, args);
    // Waits at most two minutes; a program that crashes reports status −1 instead of its exit
    // code.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Gives an empty list for an inactive DataSet. Nulls become "null", and every other value is read
// as a double and formatted as money, so 33.33335 becomes "33.3334".
QStringList Valores(DataSet& data, const QString& field)
{
    QStringList values;
    if (!data.Active()) return values;
    const int index = data.FieldByName(field).Index();
    for (int row = 0; row < data.RecordCount(); ++row) {
        const QVariant v = data.ValueAt(row, index);
        values << (v.isNull() ? QStringLiteral("null") : Texto(moneyOf(v.toDouble())));
    }
    return values;
}

// Same walk as Valores, but each value keeps its own text form, such as "7" or "AGUA".
QStringList Coluna(DataSet& data, const QString& field)
{
    QStringList values;
    if (!data.Active()) return values;
    const int index = data.FieldByName(field).Index();
    for (int row = 0; row < data.RecordCount(); ++row) {
        const QVariant v = data.ValueAt(row, index);
        values << (v.isNull() ? QStringLiteral("null") : v.toString());
    }
    return values;
}

} // namespace acertodb
