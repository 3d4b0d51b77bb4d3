// The demonstration data seen every way the office sees it: the statement of each customer, CONTAS
// A RECEBER, the printed list, statements and collection sheets all show the computation's figures.
#include <QMap>
#include <QPointer>
#include "core/numberformat.h"
#include "core/userformats.h"
#include "frame/session.h"
#include "receivables/ui/tfrmcontasareceber.h"
#include "receivables/ui/tfrmextratocliente.h"
#include "report/pdfexport.h"
#include "report/ui/reportpreview.h"
#include "tests/receivables/ui/tela_receber.h"

using namespace telareceber;

namespace {

// The position date all the demo figures are aged on.
const QDate kData(2027, 2, 20);

// Two-decimal money text in the format the screens and printed pages show, for example "415,00".
QString Din(Money m) { return FormatMoney(QStringLiteral("##,##0.00"), m); }

// The pages the button shows in the preview.
PageModel Paginas(QToolButton* botao, const QString& nome = {})
{
    // The handler copies the preview's page model when its dialog opens and grabs an image when a
    // name is given. If no preview opens, an empty model is returned.
    PageModel p;
    ui::ScriptedModal modal;
    modal.Then([&](QDialog* d) {
        p = static_cast<ReportPreview*>(d)->Model();
        if (!nome.isEmpty()) Grab(d, nome);
        return 0;
    });
    botao->click();
    // A PDF is saved too, but only for a named call, when RETAGUARDA_GRAB_DIR is set and the
    // preview had pages.
    const QString pasta = qEnvironmentVariable("RETAGUARDA_GRAB_DIR");
    if (!nome.isEmpty() && !pasta.isEmpty() && p.PageCount() > 0)
        SalvarPdf(p, pasta + QLatin1Char('/') + nome + QStringLiteral(".pdf"));
    return p;
}

// The five band values and then the total, joined by spaces: the same text as grid columns 4 to 9
// and the printed total lines.
QString Valores(const ValoresPorFaixa& faixas, Money total)
{
    QStringList v;
    for (Money m : faixas) v << Din(m);
    v << Din(total);
    return v.join(QLatin1Char(' '));
}

} // namespace

TEST(RelatoriosReceber, TheDemoDataShowsTheComputationsFiguresOnEveryScreenAndPage)
{
    acertodb::CarregaDemo();
    USUARIO = QStringLiteral("ANA PAULA FERREIRA");
    Connection& conexao = Query().GetConnection();
    FiltroReceber filtro;
    filtro.data = kData;
    // This computation is the reference every screen and page below is checked against.
    const ContasAReceber contas = CalculaContasAReceber(conexao, filtro);
    ASSERT_GE(contas.clientes.size(), 10);

    // what each seller's customers owe by band, from the computation's cards
    struct Soma { ValoresPorFaixa faixas{}; Money total; };
    // The key is (card seller idRef, customer), because the grid groups customers under the seller
    // of each card. A customer with cards of two sellers therefore gets two rows.
    QMap<QPair<qint64, qint64>, Soma> porVendedor;  // (seller, customer)
    QMap<qint64, Soma> doVendedor;
    QMap<qint64, const ClienteAReceber*> cliente;
    for (const ClienteAReceber& c : contas.clientes) {
        cliente[c.idCliente] = &c;
        for (const FichaAReceber& f : c.fichas) {
            // The computation is expected to return only pending cards.
            ASSERT_TRUE(f.pendente);
            // Each card adds its open amount to its band slot, indexed by the faixa enum, and to
            // the total. It does this both in its (seller, customer) sum and in its seller's sum.
            for (Soma* s : {&porVendedor[{f.idRef, c.idCliente}], &doVendedor[f.idRef]}) {
                s->faixas[int(f.faixa)] += f.emAberto;
                s->total += f.emAberto;
            }
        }
    }

    QPointer<TfrmContasAReceber> t = new TfrmContasAReceber(nullptr);
    ShowActive(t);
    t->dtPosicao->setDate(kData);
    t->btnPesquisar->click();
    Grab(t, QStringLiteral("demo-contasareceber"));

    // CONTAS A RECEBER: each row is the computation's
    DataSet& lista = *t->memContas;
    QStringList linhasDosClientes;
    int clientes = 0;
    for (int r = 0; r < t->DBGrid1->GridModel()->rowCount(); ++r) {
        // The dataset's record numbers start at 1, while grid rows start at 0.
        lista.SetRecNo(r + 1);
        const int tipo = lista.FieldByName(QStringLiteral("tipo")).AsInteger();
        const qint64 vendedor = lista.FieldByName(QStringLiteral("idRef")).AsLargeInt();
        const qint64 id = lista.FieldByName(QStringLiteral("idCliente")).AsLargeInt();
        // A customer row is checked against its (seller, customer) sum and a subtotal row against
        // its seller's sum. Any other row is the grand total, checked against the computation's
        // own bands and total.
        const Soma esperada = tipo == TfrmContasAReceber::Cliente ? porVendedor.value({vendedor, id})
                              : tipo == TfrmContasAReceber::Subtotal ? doVendedor.value(vendedor)
                                                                     : Soma{contas.faixas, contas.total};
        QStringList celulas;
        for (int col = 4; col < 10; ++col) celulas << t->DBGrid1->CellText(r, col);
        EXPECT_EQ(celulas.join(QLatin1Char(' ')), Valores(esperada.faixas, esperada.total)) << r;
        if (tipo == TfrmContasAReceber::Cliente) {
            ++clientes;
            // The name is cut to 34 characters and the city to 22, which is how these lines are
            // expected to appear on the printed list.
            linhasDosClientes << t->DBGrid1->CellText(r, 1).left(34) + QLatin1Char(' ') + t->DBGrid1->CellText(r, 2).left(22) +
                                     QLatin1Char(' ') + celulas.join(QLatin1Char(' '));
        }
    }
    // There is one customer row per (seller, customer) pair, so a customer with two sellers is
    // counted twice.
    EXPECT_EQ(clientes, porVendedor.size());
    EXPECT_EQ(t->lblTotal->text(), Din(contas.total));

    // the printed list: the same lines, and the computation's grand total
    const PageModel impressa = Paginas(t->btnImprimir, QStringLiteral("demo-contasareceber-impressa"));
    const QStringList texto = Texto(impressa);
    for (const QString& l : linhasDosClientes) EXPECT_TRUE(texto.contains(l)) << l.toStdString();
    // The grand total line counts the computation's customers, not the grid's customer rows.
    EXPECT_EQ(texto.last(), QStringLiteral("TOTAL GERAL (%1 CLIENTE(S)) ").arg(contas.clientes.size()) +
                                Valores(contas.faixas, contas.total));

    // each pending customer's statement, on the screen and printed: the computation's cards, and
    // what it owes is its total on CONTAS A RECEBER
    for (const ClienteAReceber& c : contas.clientes) {
        SCOPED_TRACE(c.nome.toStdString());
        // The statement reads its own list of cards, so only its open total is tied to the
        // computation's emAberto. The valor and pago totals are summed from this list.
        const QVector<FichaAReceber> fichas = FichasDoCliente(conexao, c.idCliente, kData);
        QPointer<TfrmExtratoCliente> e = new TfrmExtratoCliente(nullptr, c.idCliente, kData);
        QStringList esperadas;
        Money valor, pago;
        for (const FichaAReceber& f : fichas) {
            esperadas << QStringList{FormatShortDate(f.emissao), FormatShortDate(f.vencimento), QString::number(f.rota),
                                     f.vendedor, f.ficha, Din(f.valor), Din(f.pago), Din(f.devolvido), Din(f.emAberto),
                                     f.situacao}.join(QStringLiteral(" | "));
            valor += f.valor;
            pago += f.pago;
        }
        EXPECT_EQ(Linhas(e->DBGrid1), esperadas);
        EXPECT_EQ(e->lblValor->text(), Din(valor));
        EXPECT_EQ(e->lblPago->text(), Din(pago));
        EXPECT_EQ(e->lblEmAberto->text(), Din(c.emAberto));
        const QStringList pagina = Texto(Paginas(e->btnImprimir));
        for (const QString& l : esperadas) {
            // On the printed statement the same cells are separated by single spaces.
            const QString impressa = QString(l).replace(QStringLiteral(" | "), QStringLiteral(" "));
            EXPECT_TRUE(pagina.contains(impressa)) << impressa.toStdString();
        }
        EXPECT_TRUE(pagina.last().endsWith(Din(valor) + QLatin1Char(' ') + Din(pago) + QLatin1Char(' ') + Din(c.emAberto)))
            << pagina.last().toStdString();
        delete e.data();
    }

    // each seller's collection sheet: the computation on that seller, customer by customer
    for (auto s = doVendedor.cbegin(); s != doVendedor.cend(); ++s) {
        FiltroReceber doSeu = filtro;
        doSeu.vendedor = s.key();
        const ContasAReceber roteiro = CalculaContasAReceber(conexao, doSeu);
        const QString nome = testdb::Scalar(QStringLiteral("select nome from usuarios where id = ?"), {s.key()}).toString();
        SCOPED_TRACE(nome.toStdString());
        ASSERT_TRUE(t->dblVendedor->PickText(nome));
        const QStringList folha = Texto(Paginas(t->btnRoteiro, QStringLiteral("demo-roteiro-%1").arg(s.key())));
        EXPECT_EQ(roteiro.total, s->total);
        EXPECT_TRUE(folha.last().startsWith(QStringLiteral("TOTAL DO VENDEDOR: ") + Din(roteiro.total) + QLatin1Char(' ')))
            << folha.last().toStdString();
        QStringList totais;
        for (const QString& l : folha)
            if (l.startsWith(QStringLiteral("TOTAL DO CLIENTE: "))) totais << l.section(QLatin1Char(' '), 3, 3);
        QStringList esperados;
        for (const ClienteAReceber& c : roteiro.clientes) esperados << Din(c.emAberto);
        // The sheet lists customers in its own order, so both lists are sorted before comparing.
        std::sort(totais.begin(), totais.end());
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(totais, esperados);
    }
    delete t.data();
}
