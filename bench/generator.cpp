/*
 * Fills the database with rows computed only from loop indices and the scale, so every run writes
 * the same data. Rows go through Insert batches that join VALUES groups into multi-row statements.
 * Seller, route and card ids come from small helpers, and each card's collections are written on
 * the same seller's next route index. The connection log is made last, in one statement, by the
 * server itself.
 */
#include "bench/generator.h"
#include <QStringList>
#include <functional>

namespace {

// nome indexes these with i % 10 and (i / 10) % 10, so each table must keep exactly ten entries.
// Some hold apostrophes, which is why names go through quoted.
const char* kNomes[] = {"JOÃO", "MARIA", "JOSÉ", "ANA", "ANTÔNIO", "FRANCISCA", "CARLOS", "ADRIANA", "PAULO", "JULIANA"};
const char* kSobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "D'ÁVILA", "PEREIRA", "CONCEIÇÃO", "LIMA", "GONÇALVES", "ARAÚJO"};

constexpr int kRotasPorVendedor = 5;
constexpr int kFichasPorRota = 40;
constexpr int kFichasRotaGrande = 600;
constexpr int kItensRota = 20;

// For i = 12 this takes first-name entry 2 and surname entry 1, then appends " 12", so names stay
// distinct while their parts repeat every 100.
QString nome(int i)
{
    return QString::fromUtf8(kNomes[i % 10]) + QLatin1Char(' ') + QString::fromUtf8(kSobrenomes[(i / 10) % 10]) +
           QStringLiteral(" %1").arg(i);
}

// Makes an SQL literal by doubling each single quote: a'b becomes 'a''b'.
QString quoted(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Collects VALUES groups and sends them in statements of `batch` rows.
class Insert {
public:
    Insert(Connection& c, QString head) : c_(c), head_(std::move(head)) {}
    // Sends whatever is left when the batch goes out of scope, so each block's closing brace
    // writes its last partial statement.
    ~Insert() { flush(); }
    void add(const QString& row)
    {
        values_ << row;
        if (values_.size() >= 2000) flush();
    }
    void flush()
    {
        if (values_.isEmpty()) return;
        c_.run(head_ + values_.join(QLatin1Char(',')), {});
        values_.clear();
    }

private:
    Connection& c_;
    QString head_;
    QStringList values_;
};

// With scale 1 there are 10 sellers, and routeId(1, 0, 2) = 2·10 + 0 + 1 = 21, which is
// BigRoute(1); TypicalRoute(1) is 22.
int sellers(int scale) { return 10 * scale; }
// Route index j (0..4) of seller s (0-based): ids go route index by route index.
int routeId(int scale, int s, int j) { return j * sellers(scale) + s + 1; }
int sellerId(int s) { return s + 2; }  // user 1 is the master account
QString dia(int offset) { return QStringLiteral("date_add('2026-11-01', interval %1 day)").arg(offset); }

// The connection log, made by the server from its sequence engine: the sellers in turn, 60 days back.
void insertLog(Connection& c, int nSellers, int rows)
{
    // seq_0_to_%2 is inclusive, so ending at rows − 1 gives exactly `rows` rows. With 10 sellers,
    // seq = 23 gives idRef 2 + 3 = 5 and a day (23 div 10) mod 60 = 2 back: sellers rotate every
    // row, and the day steps every nSellers rows.
    c.run(QStringLiteral("insert into logconexao (idRef, dtConexao, hrConexao, versao) "
                         "select 2 + seq mod %1, date_sub('2026-12-12', interval (seq div %1) mod 60 day), "
                         "sec_to_time(28800 + seq mod 36000), concat('3.', seq mod 9) from seq_0_to_%2")
              .arg(nSellers).arg(rows - 1), {});
}

} // namespace

// Route index 2 holds its own cards and also the collections of the cards sold on index 1.
int BigRoute(int scale) { return routeId(scale, 0, 2); }
int TypicalRoute(int scale) { return routeId(scale, 1, 2); }

void GenerateData(Connection& c, int scale, bool connectionLog)
{
    // The rows stand for what the sellers' app and earlier work left, not for the program's own
    // corrections: written straight, not logged as writes that skipped their guard.
    c.keepToGuardedWrites({}, UnguardedWrite::Logged);
    const int nSellers = sellers(scale), customers = 1000 * scale, products = 50 * scale;
    {
        Insert ins(c, QStringLiteral("insert into usuarios (id, nome, login, senha, nivel, ativo, loja) values "));
        // Runs to nSellers inclusive: row 0 is the master (id 1, level 1), and rows 1..nSellers
        // are the sellers at level 5.
        for (int i = 0; i <= nSellers; ++i)
            ins.add(QStringLiteral("(%1, %2, 'U%1', 'X', '%3', 1, 'MATRIZ')")
                        .arg(i + 1).arg(quoted(i == 0 ? QStringLiteral("MASTER") : nome(i))).arg(i == 0 ? 1 : 5));
    }
    {
        Insert ins(c, QStringLiteral("insert into clientes (id, nome, cpf, rua, numero, bairro, cidade, estado, complemento, "
                                     "contato1, contato2, obs, idRef, dataCadastro, ativo) values "));
        // Customer i gets id i + 1 and seller i % nSellers. One in three (i % 3 == 0) gets a
        // complement with an apostrophe.
        for (int i = 0; i < customers; ++i)
            ins.add(QStringLiteral("(%5, %1, NULL, 'RUA %2', '%2', 'CENTRO', 'SÃO PAULO', 'SP', %3, '(11)99999-0000', '', '0', %4, '2026-10-01', 1)")
                        .arg(quoted(nome(i))).arg(i).arg(i % 3 ? QStringLiteral("'0'") : quoted(QStringLiteral("APTO D'ÁGUA")))
                        .arg(sellerId(i % nSellers)).arg(i + 1));
    }
    {
        Insert ins(c, QStringLiteral("insert into produtos (id, nome, preco, precoCusto, idFornecedor, ativo, dataCadastro, codigo, descricao, rota) values "));
        // Product i has id i + 1, price 10 + i % 90 and cost 5 + i % 40. The kit items, stock and
        // card lines below repeat these formulas, so their prices match the product's.
        for (int i = 0; i < products; ++i)
            ins.add(QStringLiteral("(%4, 'PRODUTO %1', %2, %3, 1, 1, '01/10/2026', '', '', 1)").arg(i).arg(10 + i % 90).arg(5 + i % 40).arg(i + 1));
    }
    {
        Insert kits(c, QStringLiteral("insert into cadKits (id, descricao, ativo) values "));
        Insert itens(c, QStringLiteral("insert into cadKitsItens (idKits, codprod, descricao, qt, preco, precocusto) values "));
        for (int k = 0; k < 5 * scale; ++k) {
            kits.add(QStringLiteral("(%1, 'KIT %1', 'S')").arg(k + 1));
            for (int l = 0; l < 10; ++l) {
                const int p = (k * 10 + l) % products;
                itens.add(QStringLiteral("(%1, %2, 'PRODUTO %3', 2, %4, %5)").arg(k + 1).arg(p + 1).arg(p).arg(10 + p % 90).arg(5 + p % 40));
            }
        }
    }

    Insert rotas(c, QStringLiteral("insert into rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal, DtSaida) values "));
    Insert estoque(c, QStringLiteral("insert into estoquerota (idRota, idproduto, idloja, preco, qnt, brindes, idVendedor, datacadastro, ativo) values "));
    Insert fichas(c, QStringLiteral("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values "));
    Insert linhas(c, QStringLiteral("insert into estoqueficha (id, idPedido, idProduto, preco, qnt, brindes, dataCadastro, ativo) values "));
    Insert contas(c, QStringLiteral("insert into prestacaoconta (idPedido, codForma, prestouconta, repasse, idRotaCobranca, data, dataCadastro, resta, valorTotal, comissao) values "));
    Insert recolhe(c, QStringLiteral("insert into recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, idRotaCobranca) values "));
    Insert despesas(c, QStringLiteral("insert into despesas (idRota, dtPagamento, valor, Detalhes, tipoLanc, idRef) values "));
    int fichaId = 0, linhaId = 0;
    // The route index is the outer loop and the seller the inner one, which numbers routes index
    // by index. Card and line ids only increase, so they follow the same order.
    for (int j = 0; j < kRotasPorVendedor; ++j) {
        for (int s = 0; s < nSellers; ++s) {
            // Route index j starts j·7 days after the base day and ends six days later, so each
            // seller's routes follow week by week.
            const int rota = routeId(scale, s, j), vendedor = sellerId(s), inicio = j * 7;
            rotas.add(QStringLiteral("(%1, 'ROTA %1', '%2', %3, 1, %4, %5, 1, 1000, 1800, %4)")
                          .arg(rota).arg(11 + j / 4).arg(vendedor).arg(dia(inicio)).arg(dia(inicio + 6)));
            for (int i = 0; i < kItensRota; ++i) {
                const int p = (rota * 3 + i) % products;
                estoque.add(QStringLiteral("(%1, %2, 1, %3, 60, 0, %4, %5, 1)").arg(rota).arg(p + 1).arg(10 + p % 90).arg(vendedor).arg(dia(inicio)));
            }
            for (int d = 0; d < 5; ++d)
                despesas.add(QStringLiteral("(%1, %2, %3, 'DESPESA %4', %4, %5)").arg(rota).arg(dia(inicio + d)).arg(20 + (rota + d) % 130).arg(d % 4).arg(vendedor));
            const int nFichas = rota == BigRoute(scale) ? kFichasRotaGrande : kFichasPorRota;
            for (int k = 0; k < nFichas; ++k) {
                // Customers are picked in steps of 7 from a start that depends on the route. The
                // issue day cycles over the route's first six days.
                const int id = ++fichaId, cliente = (rota * 41 + k * 7) % customers + 1, emissao = inicio + k % 6;
                const int nLinhas = 1 + id % 4;
                double valor = 0;
                int primeiraLinha = 0, qntPrimeira = 0;
                for (int l = 0; l < nLinhas; ++l) {
                    // a seller sells what the route carries: one of its stock products
                    const int p = (rota * 3 + (id * 7 + l * 13) % kItensRota) % products, qnt = 1 + (id + l) % 3;
                    // The product reduces (id·7 + l·13) % 20 to one of the route's 20 stock slots,
                    // using the stock's own formula, so every line sells a product the route
                    // carries, at that product's price.
                    const double preco = 10 + p % 90;
                    valor += preco * qnt;
                    if (l == 0) primeiraLinha = linhaId + 1, qntPrimeira = qnt;
                    linhas.add(QStringLiteral("(%1, %2, %3, %4, %5, 0, %6, 1)").arg(++linhaId).arg(id).arg(p + 1).arg(preco).arg(qnt).arg(dia(emissao)));
                }
                // A card is due 30 days after issue and starts with resta equal to its whole
                // value.
                fichas.add(QStringLiteral("(%1, %2, '%3', %4, %5, 0, 0, %6, %7, %8, %5, 1)")
                               .arg(id).arg(cliente).arg(k + 1).arg(dia(emissao + 30)).arg(dia(emissao)).arg(valor).arg(vendedor).arg(rota));
                // paid on sight on the sale route itself
                if (k % 6 == 0)
                    contas.add(QStringLiteral("(%1, 0, %2, 'A', %3, %4, %4, 0, %2, %5)").arg(id).arg(valor).arg(rota).arg(dia(emissao)).arg(valor * 0.3));
                // The last route index has no next route, so its cards get no collection and no
                // return.
                if (j + 1 >= kRotasPorVendedor) continue;
                // Cards are collected on the same seller's next route, a week after issue: card k
                // = 2, issued on day j·7 + 2, is collected on day j·7 + 9.
                const int cobranca = routeId(scale, s, j + 1), dataCob = inicio + 7 + k % 6;
                if (k % 5 == 4) continue;  // left uncollected
                // k = 3, 13, 23… pay half ('S', rest valor / 2), and other cards not paid on sight
                // pay 70% ('N', form k % 5). Cards paid on sight have an even k, never match k %
                // 10 == 3, and get no second row.
                if (k % 10 == 3) {
                    contas.add(QStringLiteral("(%1, 0, %2, 'S', %3, %4, %4, %5, %6, 0)")
                                   .arg(id).arg(valor / 2).arg(cobranca).arg(dia(dataCob)).arg(valor / 2).arg(valor));
                } else if (k % 6 != 0) {
                    contas.add(QStringLiteral("(%1, %2, %3, 'N', %4, %5, %5, %6, %7, 0)")
                                   .arg(id).arg(k % 5).arg(valor * 0.7).arg(cobranca).arg(dia(dataCob)).arg(valor * 0.3).arg(valor));
                }
                // Every third card that reaches here gets a return row, with devolveu 1 and vendeu
                // one less than the first line's quantity (0 when that is 1).
                if (k % 3 == 0)
                    recolhe.add(QStringLiteral("(%1, %2, %3, 1, %4, %5)").arg(id).arg(primeiraLinha).arg(qntPrimeira - 1).arg(dia(dataCob)).arg(cobranca));
            }
        }
    }
    // Sends the remaining partial batches in this order before the log is made. The destructors
    // then find empty lists and send nothing.
    for (Insert* i : {&rotas, &estoque, &fichas, &linhas, &contas, &recolhe, &despesas}) i->flush();

    if (connectionLog) insertLog(c, nSellers, 200000 * scale);
}

void GenerateMonitorData(Connection& c, int nSellers, int rows)
{
    {
        Insert ins(c, QStringLiteral("insert into usuarios (id, nome, login, senha, nivel, ativo, loja) values "));
        for (int i = 0; i <= nSellers; ++i)
            ins.add(QStringLiteral("(%1, %2, 'U%1', 'X', '%3', 1, 'MATRIZ')")
                        .arg(i + 1).arg(quoted(i == 0 ? QStringLiteral("MASTER") : nome(i))).arg(i == 0 ? 1 : 5));
        // Gives one route per seller, with ids left to the server. Both batches are sent when the
        // block closes, before the log.
        Insert rotas(c, QStringLiteral("insert into rotas (rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values "));
        for (int s = 0; s < nSellers; ++s) rotas.add(QStringLiteral("('ROTA %1', '11', %2, 1, 1, 0, 0)").arg(s + 1).arg(sellerId(s)));
    }
    insertLog(c, nSellers, rows);
}
