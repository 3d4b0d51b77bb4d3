// "Imprimir tudo": the route's reports one after the other in one preview, in the order the
// office files them, each page as its own report prints it, each text where it stands on paper.
#include <optional>
#include "frame/session.h"
#include <QDir>
#include "report/pdfexport.h"
#include "report/ui/reportpreview.h"
#include "settlement/calc/fechamento.h"
#include "settlement/reports/extratofechamento.h"
#include "settlement/reports/paginas.h"
#include "settlement/ui/imprimetudo.h"
#include "tests/settlement/prestacaodriver.h"

namespace {

// The printed reports come from the same example routes as the screen. The fechamentos table is
// emptied first, so a route starts out open.
class ImprimirTudo : public TelaPrestacao {
protected:
    void SetUp() override
    {
        CriaRotasDeExemplo();
        testdb::Clear({QStringLiteral("fechamentos")});
        // MARIA is both the user who prints and the user recorded on the closing inserted by the
        // test.
        USUARIO = QStringLiteral("MARIA");
    }
    // The screen gets the ImprimeTudo action through its AberturasPrestacao, which is what puts
    // the "Imprimir tudo" button on Panel1.
    void AbreComImprimirTudo()
    {
        AberturasPrestacao aberturas;
        aberturas.ImprimirTudo = ImprimeTudo;
        t = new TfrmPrestacaoDeContas(nullptr, aberturas);
        ShowActive(t);
    }
    // The route's reports printed one by one, in the expected order.
    QList<PageModel> UmAUm(bool fechada)
    {
        const DadosImpressao dados{USUARIO};
        QList<PageModel> out;
        if (fechada) {
            const std::optional<Fechamento> f = FechamentoAtual(t->acerto.qryLista.GetConnection(), t->acerto.RotaCod());
            EXPECT_TRUE(f.has_value());
            if (f) out << ExtratoDoFechamento(*f, relatorios::VendedorDaRota(t->acerto), dados);
        }
        // The office's filing order; the combined preview must follow it page by page.
        for (Relatorio r : {Relatorio::PrestacaoDeContas, Relatorio::Cobrancas, Relatorio::Despesas, Relatorio::RelacaoDeFichas})
            out << Imprime(r, t->acerto, dados).paginas;
        return out;
    }
};

TEST_F(ImprimirTudo, EveryReportOfTheRouteInOnePreviewInFilingOrder)
{
    // The open case runs first because the closing is inserted only on the second pass, and it is
    // never removed.
    for (const bool fechada : {false, true}) {
        SCOPED_TRACE(fechada ? "closed route" : "open route");
        if (fechada)
            testdb::Exec(QStringLiteral(
                "insert into fechamentos (idRota, DataHora, idUsuario, Usuario, ComissaoRetida, Comissao, DespesasDinheiro,"
                " Depositos, EsperadoDinheiro, ConferidoDinheiro, DiferencaDinheiro, EsperadoCartao, ConferidoCartao,"
                " DiferencaCartao, EsperadoPix, ConferidoPix, DiferencaPix, EsperadoTransferencia, ConferidoTransferencia,"
                " DiferencaTransferencia, EsperadoDeposito, ConferidoDeposito, DiferencaDeposito, Atual) values"
                " (4, '2024-03-10 18:00:00', 1, 'MARIA', 0, 10, 0, 0, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)"));
        AbreComImprimirTudo();
        ASSERT_TRUE(t->Panel1->isAncestorOf(t->btnImprimirTudo));
        EXPECT_EQ(t->btnImprimirTudo->text(), QStringLiteral("Imprimir tudo"));
        // Captures the preview's pages when the dialog opens, then returns 0 so the dialog closes
        // without user input.
        ui::ScriptedModal modal;
        std::optional<PageModel> junto;
        modal.Then([&](QDialog* d) {
            junto = static_cast<ReportPreview*>(d)->Model();
            return 0;
        });
        t->btnImprimirTudo->click();
        ASSERT_TRUE(junto.has_value());
        ASSERT_EQ(modal.Opened().size(), 1u);

        // The references are printed after the click, against the same state the combined print
        // saw.
        const QList<PageModel> relatorios = UmAUm(fechada);
        QStringList titulos;
        int paginas = 0;
        for (const PageModel& m : relatorios) {
            titulos << m.Settings().title;
            paginas += m.PageCount();
        }
        QStringList ordem = {"Prestaçao de Contas", "Cobranças", "Despesas", "Relação de Fichas"};
        if (fechada) ordem.prepend(QStringLiteral("Fechamento da Rota"));
        EXPECT_EQ(titulos, ordem);
        ASSERT_EQ(junto->PageCount(), paginas);
        // page by page the same lines, each text and rule at the same place on paper
        const double cpi = junto->Settings().cpi;
        int p = 0;
        for (const PageModel& m : relatorios)
            for (int q = 1; q <= m.PageCount(); ++q) {
                ++p;
                SCOPED_TRACE(QStringLiteral("%1 page %2").arg(m.Settings().title).arg(q).toStdString());
                const QList<TextItem>& antes = m.Page(q).texts;
                const QList<TextItem>& depois = junto->Page(p).texts;
                ASSERT_EQ(depois.size(), antes.size());
                for (int i = 0; i < antes.size(); ++i) {
                    // The printing time differs between the two printings, so that text is
                    // skipped.
                    if (antes[i].text.startsWith(QStringLiteral("IMPRESSO EM"))) continue;  // the time of each printing
                    EXPECT_EQ(depois[i].text, antes[i].text);
                    EXPECT_EQ(depois[i].line, antes[i].line);
                    EXPECT_NEAR(depois[i].Left() / cpi, antes[i].Left() / m.Settings().cpi, 1e-9) << antes[i].text.toStdString();
                    EXPECT_NEAR(depois[i].Right() / cpi, antes[i].Right() / m.Settings().cpi, 1e-9) << antes[i].text.toStdString();
                }
                const QList<RuleItem>& regras = m.Page(q).rules;
                ASSERT_EQ(junto->Page(p).rules.size(), regras.size());
                for (int i = 0; i < regras.size(); ++i) {
                    EXPECT_NEAR(junto->Page(p).rules[i].Left() / cpi, regras[i].Left() / m.Settings().cpi, 1e-9);
                    EXPECT_NEAR(junto->Page(p).rules[i].Right() / cpi, regras[i].Right() / m.Settings().cpi, 1e-9);
                }
            }
        // The PDF is written only for the open route, and only when a grab folder is set.
        if (!fechada && !qEnvironmentVariable("RETAGUARDA_GRAB_DIR").isEmpty())  // to be looked at
            SalvarPdf(*junto, QDir(qEnvironmentVariable("RETAGUARDA_GRAB_DIR")).filePath(QStringLiteral("imprimir-tudo.pdf")));
        // Each pass opens its own screen, so the closed pass sees the inserted closing.
        delete t.data();
    }
}

} // namespace
