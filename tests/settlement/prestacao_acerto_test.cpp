// On the demonstration data, the settlement screen shows for every route what retaguarda-acerto
// exports for it, field by field; and each tab is grabbed, to be looked at, at 1366 × 768.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include "core/numberformat.h"
#include "frame/session.h"
#include "report/ui/reportpreview.h"
#include "settlement/reports/relatorios.h"
#include "settlement/ui/abafechamento.h"
#include "tests/settlement/prestacaodriver.h"

namespace {

// The export's four-decimal text as the screen writes money: "1234.5000" → "1.234,50"; null → "".
QString Dinheiro(const QJsonValue& v)
{
    // A null field becomes the empty text that a grid cell with no amount shows. Any other value
    // must parse as Money before the fixed "##,##0.00" mask formats it.
    if (v.isNull()) return {};
    Money m;
    // This check does not stop the test. A text that fails to parse is reported here, and the
    // comparison that uses this result fails too.
    EXPECT_TRUE(Money::tryParse(v.toString(), m)) << v.toString().toStdString();
    return FormatMoney(QStringLiteral("##,##0.00"), m);
}
// JSON numbers are read with toInteger. A null gives the empty text, so a blank cell compares
// equal to a null field.
QString Inteiro(const QJsonValue& v) { return v.isNull() ? QString() : QString::number(v.toInteger()); }
// toString returns an empty string for any value that is not a JSON string, numbers included.
QString Texto(const QJsonValue& v) { return v.toString(); }

// One field of every item of an export list, as the screen would show it.
QStringList Campo(const QJsonValue& lista, const char* campo, QString (*mostra)(const QJsonValue&))
{
    QStringList out;
    // A missing key reaches mostra as an undefined value, not a null one: Inteiro turns that into
    // "0", not "". A lista that is not an array gives an empty list.
    for (const QJsonValue& item : lista.toArray()) out << mostra(item[QLatin1String(campo)]);
    return out;
}

// Indexed by the payment form's code, 0 to 4. The texts must match the screen's cells character
// for character, since whole columns are compared as strings.
const char* const kFormas[] = {"DINHEIRO", "CARTÃO", "PIX", "TRANFERÊNCIA", "DEPÓSITO"};
const char* const kTipos[] = {"ALIMENTAÇÃO", "COMBUTÍVEL", "DEPÓSITO", "DEPÓSITO DE CLIENTES", "DINHEIRO",
                              "HOSPEDAGEM", "VALE DO VENDEDOR", "VALE DO AJUDANTE", "OUTROS"};
QString Forma(const QJsonValue& v)
{
    // A null code or one outside 0..4 shows blank. For example, the codes 7 and null used in the
    // closing data both give "".
    const qint64 c = v.isNull() ? -1 : v.toInteger();
    return c >= 0 && c < 5 ? QString::fromUtf8(kFormas[c]) : QString();
}
QString Tipo(const QJsonValue& v)
{
    // Same rule over the nine expense types, 0 to 8: tipoLanc 1 gives "COMBUTÍVEL", and 9 or null
    // gives "".
    const qint64 c = v.isNull() ? -1 : v.toInteger();
    return c >= 0 && c < 9 ? QString::fromUtf8(kTipos[c]) : QString();
}
// Pads to two digits and never cuts: 3 → "03", 12 → "12", 123 → "123".
QString Contagem(const QJsonValue& v) { return QString::number(v.toInteger()).rightJustified(2, QLatin1Char('0')); }
// The uncollected cards' list reads the card number as a number.
QString FichaNumero(const QJsonValue& v) { return QString::number(v.toString().toLongLong()); }

// Loads the demonstration data before each test. Every comparison below reads the screen after
// Abre or a route pick.
class PrestacaoDemo : public TelaPrestacao {
protected:
    void SetUp() override { acertodb::CarregaDemo(); }

    // Compares the loaded route's whole export with the screen, section by section. Lists are
    // compared as ordered QStringLists, so the grid's row order must equal the export's. It leaves
    // the screen on ESTOQUE / DEVOLUÇÕES X CLIENTES with the last returned card selected.
    void ComparaRota(const QJsonObject& doc)
    {
        // A missing section is an undefined value, and indexing it again stays undefined. The
        // affected checks then fail instead of crashing.
        const auto parte = [&](const char* p) { return doc[QLatin1String(p)]; };
        EXPECT_EQ(t->DBText1->text(), Inteiro(parte("rota")[QStringLiteral("cod")]));
        EXPECT_EQ(t->DBLookupComboBox1->Text(), Texto(parte("rota")[QStringLiteral("vendedor")]));

        const QJsonValue vendas = parte("vendas");
        EXPECT_EQ(Coluna(t->DBGrid1, "PEDIDO"), Campo(vendas[QStringLiteral("fichas")], "id", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid1, "FICHA"), Campo(vendas[QStringLiteral("fichas")], "ficha", Texto));
        EXPECT_EQ(Coluna(t->DBGrid1, "CODIGO"), Campo(vendas[QStringLiteral("fichas")], "idCliente", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid1, "VALOR"), Campo(vendas[QStringLiteral("fichas")], "valor", Dinheiro));
        EXPECT_EQ(t->lblQtFichas->text(), Contagem(vendas[QStringLiteral("quantidade")]));
        EXPECT_EQ(t->lblTotal->text(), Dinheiro(vendas[QStringLiteral("total")]));
        EXPECT_EQ(t->lblComissao->text(), Dinheiro(vendas[QStringLiteral("comissao")]));
        EXPECT_EQ(t->lblLiquido->text(), Dinheiro(vendas[QStringLiteral("liquido")]));

        const QJsonValue estoque = parte("estoque");
        const QJsonValue inicial = estoque[QStringLiteral("inicial")];
        EXPECT_EQ(Coluna(t->DBGrid2, "CÓDIGO"), Campo(inicial, "idProduto", Inteiro));
        // The initial stock shows its quantity in money format, while the final stock's quantities
        // below are integers.
        EXPECT_EQ(Coluna(t->DBGrid2, "QTDE"), Campo(inicial, "qnt", Dinheiro));
        EXPECT_EQ(Coluna(t->DBGrid2, "PREÇO"), Campo(inicial, "preco", Dinheiro));
        EXPECT_EQ(Coluna(t->DBGrid2, "TOTAL"), Campo(inicial, "total", Dinheiro));
        const QJsonValue final_ = estoque[QStringLiteral("final")];
        EXPECT_EQ(Coluna(t->DBGrid3, "CÓDIGO"), Campo(final_, "id", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid3, "PREÇO"), Campo(final_, "preco", Dinheiro));
        EXPECT_EQ(Coluna(t->DBGrid3, "QTDE."), Campo(final_, "qnt", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid3, "VENDIDO"), Campo(final_, "qtvendida", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid3, "DEVOLVIDA"), Campo(final_, "qtDevolvida", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid3, "SALDO"), Campo(final_, "saldo", Inteiro));
        // DBGrid14 and DBGrid12 repeat the saldo and sold quantities shown elsewhere, so each copy
        // is checked against the same export field.
        EXPECT_EQ(Coluna(t->DBGrid14, "QTDE"), Campo(final_, "saldo", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid11, "CÓDIGO"), Campo(estoque[QStringLiteral("vendidos")], "idProduto", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid11, "QTDE"), Campo(estoque[QStringLiteral("vendidos")], "qnt", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid12, "QTDE"), Campo(estoque[QStringLiteral("vendidos")], "qnt", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid10, "CÓDIGO"), Campo(estoque[QStringLiteral("devolvidos")], "idProduto", Inteiro));
        // Returned quantities are shown zero-padded, as Contagem does: 3 → "03".
        EXPECT_EQ(Coluna(t->DBGrid10, "QTDE"), Campo(estoque[QStringLiteral("devolvidos")], "qnt", Contagem));
        EXPECT_EQ(Coluna(t->DBGrid13, "QTDE"), Campo(estoque[QStringLiteral("devolvidos")], "qnt", Contagem));
        const QJsonArray comDevolucao = estoque[QStringLiteral("fichasComDevolucao")].toArray();
        EXPECT_EQ(Coluna(t->DBGrid19, "FICHA"), Campo(comDevolucao, "ficha", Texto));
        // Brings DBGrid19 on screen before the loop clicks its rows.
        Aba(t->PageControl1, QStringLiteral("ESTOQUE"));
        Aba(t->PageControl2, QStringLiteral("DEVOLUÇÕES X CLIENTES"));
        for (int i = 0; i < comDevolucao.size(); ++i) {
            // Clicking the first cell of row i selects that card, and DBGrid20 then lists its
            // items. These are compared with the export's i-th entry, which assumes both lists
            // have the same order.
            QTest::mouseClick(t->DBGrid19->viewport(), Qt::LeftButton, {},
                              t->DBGrid19->visualRect(t->DBGrid19->GridModel()->index(i, 0)).center());
            EXPECT_EQ(Coluna(t->DBGrid20, "ID"), Campo(comDevolucao[i][QStringLiteral("itens")], "id", Inteiro));
            // The amount returned is compared in money format, unlike the integer quantities of
            // DBGrid10.
            EXPECT_EQ(Coluna(t->DBGrid20, "QTDE"), Campo(comDevolucao[i][QStringLiteral("itens")], "devolveu", Dinheiro));
        }

        const QJsonValue cobrancas = parte("cobrancas");
        EXPECT_EQ(Coluna(t->DBGrid6, "PEDIDO"), Campo(cobrancas[QStringLiteral("lista")], "idPedido", Inteiro));
        // Codes that are not one of the five forms show as a blank cell, as Forma maps them.
        EXPECT_EQ(Coluna(t->DBGrid6, "FORMA"), Campo(cobrancas[QStringLiteral("lista")], "codForma", Forma));
        EXPECT_EQ(Coluna(t->DBGrid6, "VALOR"), Campo(cobrancas[QStringLiteral("lista")], "valor", Dinheiro));
        EXPECT_EQ(Coluna(t->DBGrid16, "DESCRIÇÃO"), Campo(cobrancas[QStringLiteral("porForma")], "descricao", Texto));
        EXPECT_EQ(Coluna(t->DBGrid16, "VALOR"), Campo(cobrancas[QStringLiteral("porForma")], "valor", Dinheiro));
        // Label32 holds the total of the collections.
        EXPECT_EQ(t->Label32->text(), Dinheiro(cobrancas[QStringLiteral("total")]));

        const QJsonValue repasses = parte("repasses");
        EXPECT_EQ(Coluna(t->DBGrid7, "PEDIDO"), Campo(repasses[QStringLiteral("lista")], "idPedido", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid7, "VALOR"), Campo(repasses[QStringLiteral("lista")], "valor", Dinheiro));
        EXPECT_EQ(t->Label33->text(), Dinheiro(repasses[QStringLiteral("total")]));

        const QJsonValue avista = parte("avista");
        EXPECT_EQ(Coluna(t->DBGrid17, "PEDIDO"), Campo(avista[QStringLiteral("lista")], "id", Inteiro));
        EXPECT_EQ(Coluna(t->DBGrid17, "VALOR"), Campo(avista[QStringLiteral("lista")], "valor", Dinheiro));
        EXPECT_EQ(t->lblQtAv->text(), Contagem(avista[QStringLiteral("quantidade")]));
        EXPECT_EQ(t->lblTotalAv->text(), Dinheiro(avista[QStringLiteral("total")]));
        EXPECT_EQ(t->lblComissaoAv->text(), Dinheiro(avista[QStringLiteral("comissao")]));
        EXPECT_EQ(t->lblLiquidoAv->text(), Dinheiro(avista[QStringLiteral("liquido")]));

        const QJsonValue naoCobradas = parte("naoCobradas");
        EXPECT_EQ(Coluna(t->DBGrid18, "PEDIDO"), Campo(naoCobradas[QStringLiteral("lista")], "id", Inteiro));
        // The export's card number is text, but this list shows it as a number: "007" appears as
        // "7".
        EXPECT_EQ(Coluna(t->DBGrid18, "FICHA"), Campo(naoCobradas[QStringLiteral("lista")], "ficha", FichaNumero));
        EXPECT_EQ(Coluna(t->DBGrid18, "VALOR"), Campo(naoCobradas[QStringLiteral("lista")], "valor", Dinheiro));
        EXPECT_EQ(t->lblNaoCobrada->text(), Dinheiro(naoCobradas[QStringLiteral("total")]));

        const QJsonValue despesas = parte("despesas");
        // tipoLanc goes through the same 0..8 table, so an unknown type is a blank cell.
        EXPECT_EQ(Coluna(t->DBGrid4, "TIPO"), Campo(despesas[QStringLiteral("lista")], "tipoLanc", Tipo));
        EXPECT_EQ(Coluna(t->DBGrid4, "VALOR"), Campo(despesas[QStringLiteral("lista")], "valor", Dinheiro));
        EXPECT_EQ(Coluna(t->DBGrid15, "DESPESA"), Campo(despesas[QStringLiteral("porTipo")], "despesa", Texto));
        EXPECT_EQ(Coluna(t->DBGrid15, "VALOR"), Campo(despesas[QStringLiteral("porTipo")], "valor", Dinheiro));
        EXPECT_EQ(t->lblDespesas->text(), Dinheiro(despesas[QStringLiteral("total")]));

        const QJsonValue resultado = parte("resultado");
        // The four figures of the RESULTADO tab come from the export's "resultado" section, not
        // from the totals of the other tabs.
        EXPECT_EQ(t->Label27->text(), Dinheiro(resultado[QStringLiteral("vendas")]));
        EXPECT_EQ(t->Label28->text(), Dinheiro(resultado[QStringLiteral("despesas")]));
        EXPECT_EQ(t->Label29->text(), Dinheiro(resultado[QStringLiteral("cobrancas")]));
        EXPECT_EQ(t->Label30->text(), Dinheiro(resultado[QStringLiteral("devolucoes")]));
    }
};

// Runs the exporter once per route in the screen's route list, then compares the screen on that
// route with its output.
TEST_F(PrestacaoDemo, EveryRouteShowsWhatTheExportPrints)
{
    Abre();
    // The route codes come from the list query in its own order. Pick(i) below relies on the combo
    // box listing the routes in that same order.
    const QStringList rotas = acertodb::Coluna(t->acerto.qryLista, QStringLiteral("cod"));
    // The demonstration data has five routes.
    ASSERT_EQ(rotas.size(), 5);
    for (int i = 0; i < rotas.size(); ++i) {
        SCOPED_TRACE(rotas[i].toStdString());
        const acertodb::Execucao run =
            acertodb::Executa(QStringLiteral(RETAGUARDA_ACERTO), {QStringLiteral("--rota"), rotas[i]});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // Output that is not JSON gives a null document, which fails the isObject check and ends
        // the test.
        const QJsonDocument doc = QJsonDocument::fromJson(run.out);
        ASSERT_TRUE(doc.isObject());
        // The route is chosen by position, not by name.
        t->DBLookupComboBox1->Pick(i);  // two routes have the same name
        ComparaRota(doc.object());
    }
}

// Unlike the loop above, a failing run is only recorded. The bad output then yields an empty
// object, and each field comparison fails on its own.
QJsonObject Exporta(int rota)
{
    const acertodb::Execucao run =
        acertodb::Executa(QStringLiteral(RETAGUARDA_ACERTO), {QStringLiteral("--rota"), QString::number(rota)});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out).object();
}

// Every line of a report's pages whose text starts with `inicio`, simplified.
QStringList Linhas(const PageModel& m, const QString& inicio)
{
    // Pages and lines are numbered from 1. simplified() collapses runs of spaces, so "TOTAL:
    // 1.234,50" matches "TOTAL: 1.234,50".
    QStringList out;
    for (int p = 1; p <= m.PageCount(); ++p)
        for (int l = 1; l <= m.LastLine(p); ++l) {
            const QString linha = m.LineText(p, l).simplified();
            if (linha.startsWith(inicio)) out << linha;
        }
    return out;
}

// A clerk's day on one route: search, correct, print, close, try to correct the closed route,
// reopen, correct. After each step the screen shows what the export computes at that moment, and
// the printed totals are those of the rows printed.
class PrestacaoSequencia : public PrestacaoDemo {
protected:
    // Saves the session globals before replacing them, so the closing and the refusal message
    // carry the user BETO.
    void SetUp() override
    {
        PrestacaoDemo::SetUp();
        sessao = {USUARIO, CODUSUR, Nivel};
        USUARIO = QStringLiteral("BETO");
        CODUSUR = QStringLiteral("1");
        Nivel = QStringLiteral("1");
    }
    // Restores the saved session after the base teardown, so later tests see the user they started
    // with.
    void TearDown() override
    {
        PrestacaoDemo::TearDown();
        USUARIO = sessao.usuario;
        CODUSUR = sessao.codusur;
        Nivel = sessao.nivel;
    }
    // rota must already be set: it is 0 until the test reads it from the screen.
    void ConfereComAExportacao()
    {
        SCOPED_TRACE("screen against the export");
        ComparaRota(Exporta(rota));
    }
    // DESPESAS: an expense of ALIMENTAÇÃO typed and saved; returns the boxes' messages.
    QStringList LancaDespesa(const QString& valor)
    {
        // Collects every box shown while this function runs. Each one is returned as "title:
        // text", and an empty list means the save raised no box.
        ui::ScriptedMessages msgs;
        Aba(t->PageControl1, QStringLiteral("DESPESAS"));
        // Index 0 is ALIMENTAÇÃO.
        t->ComboBox1->setCurrentIndex(0);
        Digita(t->edtVelor, valor);
        t->btnSalvar->click();
        QStringList textos;
        for (const ui::MsgRequest& r : msgs.Shown()) textos << r.title + QStringLiteral(": ") + r.text;
        return textos;
    }
    // Counts the expenses of every route, so it also detects a row written to the wrong route.
    static int Despesas() { return testdb::Scalar(QStringLiteral("select count(*) from despesas")).toInt(); }

    // The user, code and level saved by SetUp, put back by TearDown.
    Sessao sessao;
    int rota = 0;
};

TEST_F(PrestacaoSequencia, SearchCorrectPrintCloseAndCorrectAgainAgreeWithTheExport)
{
    Abre();
    // The route Abre loaded. Every later export is asked for this code.
    rota = t->DBText1->text().toInt();
    ASSERT_GT(rota, 0);
    ConfereComAExportacao();

    // a correction at this workstation, and a collection the sellers' app writes meanwhile
    const int antes = Despesas();
    // An empty list means no message box appeared.
    EXPECT_EQ(LancaDespesa(QStringLiteral("23,45")), QStringList());
    EXPECT_EQ(Despesas(), antes + 1);
    ConfereComAExportacao();
    // The payment goes straight into the database, dated today, on the route's lowest-id card. The
    // screen only shows it after Pesquisar.
    const int ficha = testdb::Scalar(QStringLiteral("select min(id) from pedidocliente where rota=%1").arg(rota)).toInt();
    acertodb::Pagamento(ficha, 'N', 0, 12.34, rota, QDate::currentDate());
    t->btnPesquisar->click();
    ConfereComAExportacao();

    // the prints total what they print, and the grids keep their money format after them
    const QJsonObject doc = Exporta(rota);
    // The card list prints one "TOTAL:" line per card, in the export's card order, each equal to
    // that card's amount.
    const Impressao fichas = Imprime(Relatorio::RelacaoDeFichas, t->acerto, {QStringLiteral("BETO")});
    QStringList totais;
    for (const QJsonValue& f : doc[QStringLiteral("vendas")][QStringLiteral("fichas")].toArray())
        totais << QStringLiteral("TOTAL: ") + Dinheiro(f[QStringLiteral("valor")]);
    EXPECT_EQ(Linhas(fichas.paginas, QStringLiteral("TOTAL:")), totais);
    const Impressao despesas = Imprime(Relatorio::Despesas, t->acerto, {QStringLiteral("BETO")});
    // Only the first "TOTAL" line of the expense report is compared. If there is none, value(0)
    // gives "", which fails the comparison.
    EXPECT_EQ(Linhas(despesas.paginas, QStringLiteral("TOTAL")).value(0),
              QStringLiteral("TOTAL ") + Dinheiro(doc[QStringLiteral("despesas")][QStringLiteral("total")]));
    ConfereComAExportacao();

    // the closing stores what the tab shows, which is what the database holds now
    Aba(t->PageControl1, QStringLiteral("FECHAMENTO"));
    AbaFechamento& a = *t->abaFechamento;
    // The expected cash figure is read before closing, so it can be compared with the
    // EsperadoDinheiro value stored by the closing.
    const QString esperadoDinheiro = a.lblEsperado[0]->text();
    a.edtConferido[0]->setFocus();
    // Types 10 in the first counted box, the cash one.
    QTest::keyClicks(a.edtConferido[0], QStringLiteral("10"));
    {
        // Yes answers the confirmation, and any dialog opened while closing is rejected at once.
        // Unscripted() being 0 means no box appeared beyond the scripted answer.
        ui::ScriptedMessages msgs;
        msgs.Answer(ui::MsgAnswer::Yes);
        ui::ScriptedModal telas;
        telas.Drive([](QDialog* d) { d->reject(); });
        a.btnFecharRota->click();
        EXPECT_EQ(msgs.Unscripted(), 0);
    }
    // Exactly one row is marked as the current closing (Atual=1) for this route.
    ASSERT_EQ(testdb::Scalar(QStringLiteral("select count(*) from fechamentos where Atual=1 and idRota=%1").arg(rota)).toInt(), 1);
    // The stored double goes through Money and the screen's mask, so it compares as text with the
    // label.
    EXPECT_EQ(FormatMoney(QStringLiteral("##,##0.00"),
                          Money::fromDouble(testdb::Scalar(QStringLiteral("select EsperadoDinheiro from fechamentos where idRota=%1").arg(rota)).toDouble())),
              esperadoDinheiro);

    // the closed route refuses the correction and writes nothing
    const QStringList recusa = LancaDespesa(QStringLiteral("5,00"));
    // The refusal's date is the moment of closing, so only the text around it is checked.
    ASSERT_EQ(recusa.size(), 1);
    EXPECT_TRUE(recusa[0].startsWith(QStringLiteral("Atenção: Rota fechada em "))) << recusa[0].toStdString();
    EXPECT_TRUE(recusa[0].endsWith(QStringLiteral(" por BETO. Reabra a rota para corrigir."))) << recusa[0].toStdString();
    // Still one more than at the start: the refused expense wrote nothing.
    EXPECT_EQ(Despesas(), antes + 1);
    ConfereComAExportacao();

    // reopened, it takes the correction again
    Aba(t->PageControl1, QStringLiteral("FECHAMENTO"));
    {
        ui::ScriptedMessages msgs;
        msgs.Answer(ui::MsgAnswer::Yes);
        // The reopening asks first. The scripted Yes lets it proceed.
        a.btnReabrir->click();
    }
    // Only rows with Atual=1 count as current, so after reopening none may be left.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from fechamentos where Atual=1 and idRota=%1").arg(rota)).toInt(), 0);
    EXPECT_EQ(LancaDespesa(QStringLiteral("5,00")), QStringList());
    EXPECT_EQ(Despesas(), antes + 2);
    ConfereComAExportacao();
}

// Loads the demonstration data, checks the DIÁRIO counts for one date and grabs every tab,
// sub-tabs included, at 1366 × 768 and some at 810 × 529.
TEST_F(PrestacaoDemo, EachTabGrabbedAtTheClerksScreenSize)
{
    Abre();
    // Opening loads route 5.
    ASSERT_EQ(t->DBText1->text(), QStringLiteral("5"));
    // Selecting this date fills Label22 to Label24, and they must show the three zero-padded
    // counts below.
    t->CalendarView1->setSelectedDate(QDate(2026, 11, 17));
    EXPECT_EQ(QStringList({t->Label22->text(), t->Label23->text(), t->Label24->text()}),
              QStringList({"02", "03", "01"}));
    Grab(t, QStringLiteral("prestacao-810x529-vendas"));
    t->resize(1366, 768);
    // Indexed by PageControl1's tab position. The estoque and diario entries are not used, because
    // those tabs are grabbed once per sub-tab.
    const QStringList nomes = {"vendas", "avista", "cobrancas", "naocobradas", "repasses", "estoque",
                               "despesas", "resultado", "diario"};
    for (int i = 0; i < t->PageControl1->count(); ++i) {
        t->PageControl1->setCurrentIndex(i);
        // The tab is recognised by its object name, not by its position. Its sub-tab files are
        // numbered from 1.
        if (t->PageControl1->currentWidget()->objectName() == QStringLiteral("tsEstoque")) {
            for (int j = 0; j < t->PageControl2->count(); ++j) {
                t->PageControl2->setCurrentIndex(j);
                Grab(t, QStringLiteral("prestacao-estoque-%1").arg(j + 1));
            }
            continue;
        }
        if (t->PageControl1->currentWidget()->objectName() == QStringLiteral("tsDiario")) {
            for (int j = 0; j < t->PageControl3->count(); ++j) {
                t->PageControl3->setCurrentIndex(j);
                Grab(t, QStringLiteral("prestacao-diario-%1").arg(j + 1));
            }
            continue;
        }
        Grab(t, QStringLiteral("prestacao-") + nomes[i]);
    }
    t->resize(810, 529);
    // At 810 × 529 these positions give cobrancas, despesas and resultado.
    for (int i : {2, 6, 7}) {
        t->PageControl1->setCurrentIndex(i);
        Grab(t, QStringLiteral("prestacao-810x529-") + nomes[i]);
    }
}

} // namespace
