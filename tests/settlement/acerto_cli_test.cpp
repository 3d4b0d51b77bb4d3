// retaguarda-acerto, the built program, run against the suite's database: the exact JSON of a small
// route, the shape and formats on the demo data with the figures the computation gives, and the
// exit status of an unknown route (2), of a database failure (1) and of a stored value beyond what
// money holds (1, the row named as the screen names it).
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>
#include "data/refusal.h"
#include "settlement/calc/acerto.h"
#include "tests/settlement/acertodb.h"
#include "tests/support/testdb.h"

using namespace acertodb;

namespace {

// Runs the built program, whose path is compiled in as RETAGUARDA_ACERTO, against the suite's
// database unless another database name is given.
Execucao Executa(const QStringList& args, const QString& database = testdb::Settings().name)
{
    return acertodb::Executa(QStringLiteral(RETAGUARDA_ACERTO), args, database);
}

// The export's shape: i whole number, m four-decimal text, s text, a trailing ? allows null.
const char* const kShape = R"({
 "rota": {"cod": "i", "vendedor": "s", "idRef": "i", "nome": "s"},
 "vendas": {"fichas": [{"id": "i", "ficha": "s", "idCliente": "i", "valor": "m?"}], "quantidade": "i",
            "total": "m", "comissao": "m", "liquido": "m"},
 "estoque": {"inicial": [{"idProduto": "i", "qnt": "m?", "preco": "m?", "total": "m?"}],
             "final": [{"id": "i", "preco": "m?", "qnt": "i?", "qtvendida": "i?", "qtDevolvida": "i?", "saldo": "i"}],
             "vendidos": [{"idProduto": "i?", "qnt": "i?"}], "devolvidos": [{"idProduto": "i", "qnt": "i?"}],
             "fichasComDevolucao": [{"id": "i", "ficha": "s", "itens": [{"id": "i", "devolveu": "m?"}]}]},
 "cobrancas": {"rotaDaVenda": "i?", "lista": [{"id": "i", "idPedido": "i", "codForma": "i?", "valor": "m"}],
               "porForma": [{"codForma": "i", "descricao": "s", "valor": "m"}], "total": "m"},
 "repasses": {"lista": [{"id": "i", "idPedido": "i", "valor": "m"}], "total": "m"},
 "avista": {"lista": [{"id": "i", "idPedido": "i", "valor": "m"}], "quantidade": "i", "total": "m",
            "comissao": "m", "liquido": "m"},
 "naoCobradas": {"lista": [{"id": "i", "ficha": "s", "valor": "m?"}], "total": "m"},
 "despesas": {"lista": [{"id": "i", "tipoLanc": "i?", "valor": "m?"}],
              "porTipo": [{"codDespesa": "i", "despesa": "s", "valor": "m"}], "total": "m"},
 "resultado": {"vendas": "m", "despesas": "m", "cobrancas": "m", "devolucoes": "m"}})";

// Checks one node of the export against its template and recurses, with the path growing from "$"
// to, for example, "$.vendas.fichas[].valor". An object must have exactly the template's keys, and
// each key is checked. Every element of an array is checked against the template's first element,
// so an empty array always passes. A leaf's kind is 'i' (a whole number), 'm' (four-decimal text)
// or anything else (text), with a trailing '?' allowing null.
void CheckShape(const QJsonValue& shape, const QJsonValue& value, const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    if (shape.isObject()) {
        // An ASSERT inside this void function returns from this call only, so a wrong node stops
        // its own subtree and the sibling keys are still checked.
        ASSERT_TRUE(value.isObject());
        // keys() comes back sorted, so only the set of keys is compared here; the exact key order
        // is checked by the exact-JSON test.
        EXPECT_EQ(value.toObject().keys(), shape.toObject().keys());
        for (const QString& key : shape.toObject().keys())
            CheckShape(shape[key], value[key], path + QLatin1Char('.') + key);
    } else if (shape.isArray()) {
        ASSERT_TRUE(value.isArray());
        for (const QJsonValue& item : value.toArray()) CheckShape(shape[0], item, path + QStringLiteral("[]"));
    } else {
        const QString kind = shape.toString();
        // Null is judged before the kind, so null passes in "i?" or "m?" and fails in "i", "m" or
        // "s".
        if (value.isNull()) { EXPECT_TRUE(kind.endsWith(QLatin1Char('?'))); return; }
        if (kind.startsWith(QLatin1Char('i'))) {
            ASSERT_TRUE(value.isDouble());
            // Truncating to qint64 keeps 3.0 equal to itself but turns 3.5 into 3, so any
            // fractional part fails.
            EXPECT_EQ(value.toDouble(), double(qint64(value.toDouble())));
        } else if (kind.startsWith(QLatin1Char('m'))) {
            // Accepts "102.5000" and "-1.0005"; rejects "102.5", "1e3" and a bare integer.
            static const QRegularExpression fourDecimals(QStringLiteral("^-?\\d+\\.\\d{4}$"));
            ASSERT_TRUE(value.isString());
            EXPECT_TRUE(fourDecimals.match(value.toString()).hasMatch()) << value.toString().toStdString();
        } else {
            EXPECT_TRUE(value.isString());
        }
    }
}

TEST(AcertoCli, ExactJsonOfASmallRoute)
{
    // The expected ids below assume numbering starts again after the clear; the assert on rota ==
    // 3 guards that assumption.
    Limpa();
    const int carlos = Vendedor(QStringLiteral("CARLOS"));
    const int ana = Cliente(QStringLiteral("ANA"), carlos), bia = Cliente(QStringLiteral("BIA"), carlos);
    // Three routes of one seller, created in order as ids 1, 2 and 3. Route 3 names route 1, whose
    // cards 007 and 8 are charged on route 3, as its rotaDaVenda.
    const int venda = Rota(carlos, QStringLiteral("SP AGOSTO"));
    const int mg = Rota(carlos, QStringLiteral("MG"));
    // The quote and the backslash check JSON escaping: the export's "vendedor" is the route name,
    // " - ", then the seller's name.
    const int rota = Rota(carlos, QStringLiteral("SP \"NOV\"\\1"));
    const int agua = Produto(QStringLiteral("AGUA")), bolsa = Produto(QStringLiteral("BOLSA"));
    Estoque(rota, agua, 10, 2.5);
    // Shown rounded: 33.33335 becomes 33.3334, and the total 5 × 33.33335 = 166.66675 becomes
    // 166.6668.
    Estoque(rota, bolsa, 5, 33.33335);
    const int f10 = Ficha(rota, QStringLiteral("10"), ana, carlos);
    Linha(f10, agua, 2.5, 2);
    // Card 9 sells 1 × 2.5 + 3 × 33.33335 = 102.50005, shown as 102.5000. With card 10's 5.0000,
    // sales total 107.5000. The commission of 32.2500 is 30% of that, and the net is 75.2500.
    const int f9 = Ficha(rota, QStringLiteral("9"), bia, carlos);
    Linha(f9, agua, 2.5, 1);
    Linha(f9, bolsa, 33.33335, 3);
    const int antiga = Ficha(venda, QStringLiteral("007"), ana, carlos);
    const int linhaAntiga = Linha(antiga, agua, 1.0005, 1);
    const int cobrada = Ficha(venda, QStringLiteral("8"), bia, carlos);
    Linha(cobrada, bolsa, 10, 1);
    // Goods from the earlier route's card come back on this route. This gives fichasComDevolucao
    // card 3 with 1.0000 returned, resultado.devolucoes 1 × 1.0005 = 1.0005, and AGUA's final
    // balance 10 − 3 + 1 = 8.
    Devolucao(antiga, linhaAntiga, 1, rota);
    // A 'N' payment with form 2 is the one collection listed; it fills the PIX row of porForma,
    // and the other forms show 0.0000.
    Pagamento(cobrada, 'N', 2, 40, rota);
    // The 'S' payment is listed only under repasses.
    Pagamento(cobrada, 'S', 0, 5.5, rota);
    // The 'A' payment on card 9 is listed under avista, with a commission of 30.0000 on 100.
    Pagamento(f9, 'A', 0, 100, rota);
    // The expenses are listed by date, so the 0.1 entry dated March 1 (id 2) comes before the 12.5
    // entry (id 1); the total is 12.6000.
    Despesa(rota, 1, 12.5, QDate(2024, 3, 2));
    Despesa(rota, 3, 0.1, QDate(2024, 3, 1));
    ASSERT_EQ(rota, 3);

    // The route is passed as two arguments here and as "--rota=N" below; both forms are accepted.
    const Execucao run = Executa({QStringLiteral("--rota"), QString::number(rota)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    // Byte-exact output: key order, escaping, UTF-8 type names and the single trailing newline are
    // all part of the contract.
    const QString expected = QString::fromUtf8(R"({"rota":{"cod":3,"vendedor":"SP \"NOV\"\\1 - CARLOS","idRef":1,"nome":"CARLOS"},)"
        R"("vendas":{"fichas":[{"id":2,"ficha":"9","idCliente":2,"valor":"102.5000"},{"id":1,"ficha":"10","idCliente":1,"valor":"5.0000"}],)"
        R"("quantidade":2,"total":"107.5000","comissao":"32.2500","liquido":"75.2500"},)"
        R"("estoque":{"inicial":[{"idProduto":1,"qnt":"10.0000","preco":"2.5000","total":"25.0000"},)"
        R"({"idProduto":2,"qnt":"5.0000","preco":"33.3334","total":"166.6668"}],)"
        R"("final":[{"id":1,"preco":"2.5000","qnt":10,"qtvendida":3,"qtDevolvida":1,"saldo":8},)"
        R"({"id":2,"preco":"33.3334","qnt":5,"qtvendida":3,"qtDevolvida":null,"saldo":2}],)"
        R"("vendidos":[{"idProduto":1,"qnt":3},{"idProduto":2,"qnt":3}],"devolvidos":[{"idProduto":1,"qnt":1}],)"
        R"("fichasComDevolucao":[{"id":3,"ficha":"007","itens":[{"id":1,"devolveu":"1.0000"}]}]},)"
        R"("cobrancas":{"rotaDaVenda":1,"lista":[{"id":1,"idPedido":4,"codForma":2,"valor":"40.0000"}],)"
        R"("porForma":[{"codForma":0,"descricao":"DINHEIRO","valor":"0.0000"},{"codForma":1,"descricao":"CARTÃO","valor":"0.0000"},)"
        R"({"codForma":2,"descricao":"PIX","valor":"40.0000"},{"codForma":3,"descricao":"TRANFERÊNCIA","valor":"0.0000"},)"
        R"({"codForma":4,"descricao":"DEPÓSITO","valor":"0.0000"}],"total":"40.0000"},)"
        R"("repasses":{"lista":[{"id":2,"idPedido":4,"valor":"5.5000"}],"total":"5.5000"},)"
        R"("avista":{"lista":[{"id":3,"idPedido":2,"valor":"100.0000"}],"quantidade":1,"total":"100.0000","comissao":"30.0000","liquido":"70.0000"},)"
        R"("naoCobradas":{"lista":[{"id":3,"ficha":"007","valor":"0.7004"}],"total":"0.7004"},)"
        R"("despesas":{"lista":[{"id":2,"tipoLanc":3,"valor":"0.1000"},{"id":1,"tipoLanc":1,"valor":"12.5000"}],)"
        R"("porTipo":[{"codDespesa":0,"despesa":"ALIMENTAÇÃO","valor":"0.0000"},{"codDespesa":1,"despesa":"COMBUTÍVEL","valor":"12.5000"},)"
        R"({"codDespesa":2,"despesa":"DEPÓSITO","valor":"0.0000"},{"codDespesa":3,"despesa":"DEPÓSITO DE CLIENTE","valor":"0.1000"},)"
        R"({"codDespesa":4,"despesa":"DINHEIRO","valor":"0.0000"},{"codDespesa":5,"despesa":"HOSPEDAGEM","valor":"0.0000"},)"
        R"({"codDespesa":6,"despesa":"VALE DO VENDEDOR","valor":"0.0000"},{"codDespesa":7,"despesa":"VALE DO AJUDANTE","valor":"0.0000"},)"
        R"({"codDespesa":8,"despesa":"OUTROS","valor":"0.0000"}],"total":"12.6000"},)"
        R"("resultado":{"vendas":"107.5000","despesas":"12.6000","cobrancas":"40.0000","devolucoes":"1.0005"}})"
        "\n");
    EXPECT_EQ(QString::fromUtf8(run.out), expected);

    // a route with one earlier route of its seller has no sale route
    const Execucao earlier = Executa({QStringLiteral("--rota=%1").arg(mg)});
    // Route 2 has only route 1 before it for its seller, so its rotaDaVenda is null and nothing is
    // uncollected.
    ASSERT_EQ(earlier.status, 0);
    const QJsonObject doc = QJsonDocument::fromJson(earlier.out).object();
    EXPECT_TRUE(doc[QStringLiteral("cobrancas")][QStringLiteral("rotaDaVenda")].isNull());
    EXPECT_TRUE(doc[QStringLiteral("naoCobradas")][QStringLiteral("lista")].toArray().isEmpty());
}

TEST(AcertoCli, DemoDataHasTheShapeAndTheComputedFigures)
{
    // Replaces the whole database with the demo script, so every demo route is exported.
    CarregaDemo();

    QJsonParseError parseError;
    const QJsonDocument shape = QJsonDocument::fromJson(kShape, &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError);
    // The in-process computation supplies both the list of routes to run and the figures the
    // export must match.
    Acerto acerto;
    acerto.AbrirRotas();
    // Guards against an empty demo load, which would leave the loop below testing nothing.
    ASSERT_GT(acerto.qryLista.RecordCount(), 0);
    for (const QString& cod : Coluna(acerto.qryLista, QStringLiteral("cod"))) {
        SCOPED_TRACE(cod.toStdString());
        const Execucao run = Executa({QStringLiteral("--rota"), cod});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QJsonDocument doc = QJsonDocument::fromJson(run.out, &parseError);
        ASSERT_EQ(parseError.error, QJsonParseError::NoError);
        CheckShape(shape.object(), doc.object(), QStringLiteral("$"));

        // The same route is searched in process; each exported money figure must be the Texto of
        // the matching Acerto value.
        ASSERT_TRUE(acerto.SelecionaRota(cod.toInt()));
        acerto.Pesquisar();
        auto figure = [&](const char* part, const char* key) {
            return doc[QLatin1String(part)][QLatin1String(key)].toString();
        };
        EXPECT_EQ(figure("vendas", "total"), Texto(acerto.ValorVendas));
        EXPECT_EQ(figure("vendas", "comissao"), Texto(acerto.ValorComissao));
        EXPECT_EQ(figure("vendas", "liquido"), Texto(acerto.ValorLiquido()));
        // The number of sales must equal the rows of qryPedidos, and the final stock must have as
        // many entries as memEstoque.
        EXPECT_EQ(doc[QStringLiteral("vendas")][QStringLiteral("quantidade")].toInt(), acerto.qryPedidos.RecordCount());
        EXPECT_EQ(figure("cobrancas", "total"), Texto(acerto.TotalCobrancas));
        EXPECT_EQ(figure("repasses", "total"), Texto(acerto.TotalRepasses));
        EXPECT_EQ(figure("avista", "total"), Texto(acerto.TotalAv));
        EXPECT_EQ(figure("avista", "comissao"), Texto(acerto.ComissaoAv));
        EXPECT_EQ(figure("avista", "liquido"), Texto(acerto.LiquidoAv));
        EXPECT_EQ(figure("naoCobradas", "total"), Texto(acerto.TotalNaoCobrado));
        EXPECT_EQ(figure("despesas", "total"), Texto(acerto.VlDespesas));
        EXPECT_EQ(figure("resultado", "devolucoes"), Texto(acerto.ValorDevolucoes));
        EXPECT_EQ(doc[QStringLiteral("estoque")][QStringLiteral("final")].toArray().size(), acerto.memEstoque.RecordCount());
    }
}

TEST(AcertoCli, UnknownRouteExitsTwoAndDatabaseFailureExitsOne)
{
    Limpa();
    // One route exists, so id 1 is known and only the database name makes the last case fail.
    Rota(Vendedor(QStringLiteral("CARLOS")));
    struct Case { QStringList args; QString database; int status; const char* message; };
    // A missing route, a missing --rota and a non-numeric --rota all exit 2. Only the server's
    // error, here an unknown database, exits 1, and its text is passed through to standard error.
    const Case cases[] = {
        {{QStringLiteral("--rota"), QStringLiteral("999")}, testdb::Settings().name, 2, "Rota 999 não encontrada."},
        {{}, testdb::Settings().name, 2, "--rota"},
        {{QStringLiteral("--rota"), QStringLiteral("x")}, testdb::Settings().name, 2, "--rota"},
        {{QStringLiteral("--rota"), QStringLiteral("1")}, QStringLiteral("retaguarda_nao_existe"), 1, "Unknown database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Execucao run = Executa(c.args, c.database);
        EXPECT_EQ(run.status, c.status);
        // No failure prints partial JSON on standard output.
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
}

// A value the settlement cannot take, written by the sellers' app or by hand, stops the export with
// the row named on standard error, word for word what the screen's search says; once the office
// corrects the row the route is computed again.
TEST(AcertoCli, AStoredValueBeyondWhatMoneyHoldsIsNamedAndStopsTheExport)
{
    // Each case writes one bad row and hands back both the exact error text and the update that
    // repairs that row.
    struct Case {
        const char* nome;
        // writes the row into route `rota` (card `ficha`, product `agua`) and returns the message;
        // `corrige` becomes the statement that corrects it
        std::function<QString(int rota, int ficha, int agua, QString& corrige)> grava;
    };
    // Builds a writer for a type-1 expense with the given value; texto is how the program prints
    // that value.
    auto despesa = [](double valor, const char* texto) {
        return [valor, texto](int rota, int, int, QString& corrige) {
            const int id = Despesa(rota, 1, valor);
            corrige = QStringLiteral("update despesas set valor=10 where id=%1").arg(id);
            return QStringLiteral("Despesa %1 da rota %2 tem valor fora do alcance: %3.").arg(id).arg(rota).arg(QLatin1String(texto));
        };
    };
    // The largest accepted value is 99,999,999,999,999.99, so 999999999999999, 10^14 and −10^15
    // are all beyond it.
    const Case cases[] = {
        {"expense 999999999999999", despesa(999999999999999, "999999999999999")},
        {"expense 10^14", despesa(1e14, "100000000000000")},
        {"expense -10^15", despesa(-1e15, "-1000000000000000")},
        {"card line 1e300",
         [](int rota, int ficha, int agua, QString& corrige) {
             // A card line is named by its card text ("10") and its order id; a huge double prints
             // as 1e+300.
             const int linha = Linha(ficha, agua, 1e300, 1);
             corrige = QStringLiteral("update estoqueficha set preco=3 where id=%1").arg(linha);
             return QStringLiteral("Ficha 10 (pedido %1) da rota %2 tem valor fora do alcance: 1e+300.").arg(ficha).arg(rota);
         }},
        {"collection 1e15",
         [](int rota, int ficha, int, QString& corrige) {
             const int id = Pagamento(ficha, 'N', 0, 1e15, rota);
             corrige = QStringLiteral("update prestacaoconta set prestouconta=3 where id=%1").arg(id);
             return QStringLiteral("Cobrança %1 da rota %2 tem valor fora do alcance: 1000000000000000.").arg(id).arg(rota);
         }},
        {"stock price 1e300",
         [](int rota, int, int agua, QString& corrige) {
             // Quantity 0 still fails, so the price itself is checked and not only the line's
             // total. The message names the product id.
             const int id = Estoque(rota, agua, 0, 1e300);
             corrige = QStringLiteral("update estoquerota set preco=2 where id=%1").arg(id);
             return QStringLiteral("Estoque do produto %1 da rota %2 tem valor fora do alcance: 1e+300.").arg(agua).arg(rota);
         }},
        {"two expenses each within, their sum not",
         [](int rota, int, int, QString& corrige) {
             // Each 6e13 is accepted, but 6e13 + 6e13 = 1.2e14 is not. The error names the expense
             // whose addition overflows, the later one, dated March 2.
             Despesa(rota, 1, 6e13);
             const int id = Despesa(rota, 1, 6e13, QDate(2024, 3, 2));
             corrige = QStringLiteral("update despesas set valor=10 where id=%1").arg(id);
             return QStringLiteral("A soma passa do maior valor aceito (99.999.999.999.999,99) em Despesa %1 da rota %2.")
                 .arg(id).arg(rota);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a cleared database with one ordinary line (2 × 2.5) next to the
        // bad row.
        Limpa();
        const int carlos = Vendedor(QStringLiteral("CARLOS"));
        const int rota = Rota(carlos, QStringLiteral("SP"));
        const int agua = Produto(QStringLiteral("AGUA"));
        const int ficha = Ficha(rota, QStringLiteral("10"), Cliente(QStringLiteral("ANA"), carlos), carlos);
        Linha(ficha, agua, 2.5, 2);
        QString corrige;
        const QString mensagem = c.grava(rota, ficha, agua, corrige);

        const Execucao run = Executa({QStringLiteral("--rota"), QString::number(rota)});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.isEmpty());
        // Standard error carries exactly one message; trimming drops the line ending.
        EXPECT_EQ(QString::fromUtf8(run.err).trimmed(), mensagem);
        // the screen's search, the same computation
        Acerto acerto;
        ASSERT_TRUE(acerto.SelecionaRota(rota));
        try {
            // The in-process search must throw Refusal with the same text, and it must not leave a
            // route selected.
            acerto.Pesquisar();
            ADD_FAILURE() << "searched";
        } catch (const Refusal& e) {
            EXPECT_EQ(e.message(), mensagem);
        }
        EXPECT_FALSE(acerto.TemRota());

        // Repairing only the named row must be enough for the export to succeed again.
        testdb::Exec(corrige);
        EXPECT_EQ(Executa({QStringLiteral("--rota"), QString::number(rota)}).status, 0);
    }
}

} // namespace
