// The "Imprimir" of the ESTOQUE sub-tabs, VENDA A VISTA and REPASSES: the list shown goes whole to
// the preview, over more than one page, under the common header, with the total of its money column.
#include "core/brnumber.h"
#include "core/moneysum.h"
#include "core/numberformat.h"
#include "frame/session.h"
#include "report/pdfexport.h"
#include "report/ui/reportpreview.h"
#include "tests/settlement/prestacaodriver.h"

namespace {

constexpr int kMuitos = 90;   // more rows than a page holds

class ListasImpressas : public TelaPrestacao {
protected:
    void SetUp() override
    {
        using namespace acertodb;
        r = CriaRotasDeExemplo();
        // route 4 loads, sells and takes back many products, and has many cash sales and transfers
        const int cartao = Ficha(4, QStringLiteral("50"), r.cida, r.carlos);
        const int antiga = Ficha(1, QStringLiteral("51"), r.cida, r.carlos);
        for (int i = 1; i <= kMuitos; ++i) {
            const int produto = Produto(QStringLiteral("ITEM %1 \"LUXO\"; ÇÃ").arg(i, 3, 10, QLatin1Char('0')));
            Estoque(4, produto, i, 1.25 * i);
            Linha(cartao, produto, 1.25 * i, 1);
            Devolucao(antiga, Linha(antiga, produto, 2, 2), 1, 4);
            Pagamento(cartao, 'A', 0, 10.01 * i, 4);
            Pagamento(antiga, 'S', 2, -0.5 * i, 4);
        }
        USUARIO = QStringLiteral("JOÃO");
    }

    // Clicks the button and returns the preview's pages (none when no preview opened).
    PageModel Imprime(QToolButton* botao, const QString& imagem)
    {
        PageModel paginas;
        ui::ScriptedModal modal;
        modal.Then([&](QDialog* d) {
            paginas = static_cast<ReportPreview*>(d)->Model();
            Grab(d, imagem);
            return 0;
        });
        botao->click();
        const QString pasta = qEnvironmentVariable("RETAGUARDA_GRAB_DIR");
        if (!pasta.isEmpty() && paginas.PageCount() > 0) SalvarPdf(paginas, pasta + QLatin1Char('/') + imagem + QStringLiteral(".pdf"));
        return paginas;
    }

    // The body's lines as read: every line below the column titles' rule that holds text.
    static QStringList Corpo(const PageModel& p)
    {
        QStringList linhas;
        for (int pagina = 1; pagina <= p.PageCount(); ++pagina)
            for (int l = 6; l <= p.LastLine(pagina); ++l)
                if (const QString t = p.LineText(pagina, l); !t.isEmpty()) linhas << t;
        return linhas;
    }
    // The grid's rows as a printed line reads them.
    static QStringList Linhas(const DBGrid* grade)
    {
        QStringList linhas;
        for (int row = 0; row < grade->GridModel()->rowCount(); ++row) {
            QStringList celulas;
            for (int c = 0; c < grade->ColumnCount(); ++c)
                if (const QString t = grade->CellText(row, c); !t.isEmpty()) celulas << t;
            linhas << celulas.join(QLatin1Char(' '));
        }
        return linhas;
    }
    static QString Total(const DBGrid* grade, const QString& titulo)
    {
        Money soma;
        for (const QString& celula : Coluna(grade, titulo)) {
            double v = 0;
            EXPECT_TRUE(ParseBrNumber(celula, v)) << celula.toStdString();
            soma = addRounded(soma, v);
        }
        return FormatMoney(QStringLiteral("##,##0.00"), soma);
    }

    RotasDeExemplo r;
};

} // namespace

TEST_F(ListasImpressas, EachListPrintsEveryRowUnderTheHeaderWithItsTotal)
{
    Abre();
    struct Caso {
        QToolButton* botao;
        DBGrid* grade;
        QString titulo;
        QString somada;   // title of the money column totalled, if any
        int linhas;
    };
    const std::vector<Caso> casos = {
        {t->btnImprimirEstoque, t->DBGrid2, QStringLiteral("ESTOQUE INICIAL"), QStringLiteral("TOTAL"), kMuitos + 3},
        {t->btnImprimirHistorico, t->DBGrid3, QStringLiteral("ESTOQUE FINAL"), {}, kMuitos + 3},
        {t->btnImprimirDevolucoes, t->DBGrid10, QStringLiteral("DEVOLUÇÕES"), {}, kMuitos + 2},
        {t->btnImprimirVendas, t->DBGrid11, QStringLiteral("VENDAS"), {}, kMuitos + 2},
        {t->btnImprimirAvista, t->DBGrid17, QStringLiteral("VENDA A VISTA"), QStringLiteral("VALOR"), kMuitos + 2},
        {t->btnImprimirRepasses, t->DBGrid7, QStringLiteral("REPASSES"), QStringLiteral("VALOR"), kMuitos + 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        ASSERT_EQ(c.grade->GridModel()->rowCount(), c.linhas);
        const PageModel p = Imprime(c.botao, QStringLiteral("lista-") + c.grade->objectName());
        ASSERT_GE(p.PageCount(), 2);
        EXPECT_EQ(p.Settings().title, c.titulo);
        for (int pagina = 1; pagina <= p.PageCount(); ++pagina) {
            const QString linha1 = p.LineText(pagina, 1);
            EXPECT_TRUE(linha1.startsWith(c.titulo + QLatin1Char(' '))) << linha1.toStdString();
            EXPECT_TRUE(linha1.endsWith(QStringLiteral("PÁGINA %1 de %2").arg(pagina).arg(p.PageCount())))
                << linha1.toStdString();
            EXPECT_TRUE(p.LineText(pagina, 2).startsWith(QStringLiteral("SP NOVEMBRO - CARLOS IMPRESSO EM: ")));
            EXPECT_EQ(p.LineText(pagina, 3), QStringLiteral("IMPRESSO POR: JOÃO"));
            EXPECT_EQ(p.LineText(pagina, 4), Titulos(c.grade).join(QLatin1Char(' ')));
        }
        QStringList esperado = Linhas(c.grade);
        if (!c.somada.isEmpty()) esperado << QStringLiteral("TOTAL ") + Total(c.grade, c.somada);
        EXPECT_EQ(Corpo(p), esperado);
    }
    // the printed totals are the screen's
    EXPECT_EQ(Total(t->DBGrid7, QStringLiteral("VALOR")), t->Label33->text());
    EXPECT_EQ(Total(t->DBGrid17, QStringLiteral("VALOR")), t->lblTotalAv->text());
    // the list stays where it was
    EXPECT_EQ(t->acerto.qryRepasses.RecNo(), 1);
}

TEST_F(ListasImpressas, AnEmptyListWarnsInsteadOfPrinting)
{
    Abre();
    EscolheRota(QStringLiteral("BAHIA - MARCOS"));
    ASSERT_EQ(t->DBGrid7->GridModel()->rowCount(), 0);
    ui::ScriptedMessages caixas;
    const PageModel p = Imprime(t->btnImprimirRepasses, QStringLiteral("vazia"));
    EXPECT_EQ(p.PageCount(), 0);
    ASSERT_EQ(caixas.Count(), 1);
    EXPECT_EQ(caixas.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas.Last().text, QStringLiteral("Não há dados a serem impressos"));
}
