// COBRANÇAS: the instalments collected on the route and their sum by payment form. Also the
// figures of the collection tabs, which one load of the collections sets together.
#include <QVBoxLayout>
#include "frame/screenparts.h"
#include "settlement/ui/partes.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "widgets/errorboundary.h"

// Builds the COBRANÇAS tab: the collections total with the Imprimir button above, and the
// collections grid beside the grid of the sum by payment form.
void TfrmPrestacaoDeContas::MontaCobrancas()
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsCobrancas"));
    PageControl1->addTab(aba, QStringLiteral("COBRANÇAS"));

    QHBoxLayout* topo;
    QFrame* tiraTopo = Tira(topo);
    Label32 = Valor(QStringLiteral("Label32"));
    AdvGlowButton1 = BotaoFigura(tiraTopo, QStringLiteral("AdvGlowButton1"), QStringLiteral("Imprimir"),
                                 QStringLiteral("imprimir"), 96);
    topo->addWidget(Rotulo(QStringLiteral("TOTAL"), tiraTopo));
    topo->addWidget(Label32);
    topo->addStretch();
    topo->addWidget(AdvGlowButton1);

    dsCobrancas = new DataSource(&acerto.qryCobrancas, this);
    dsCobrancas->setObjectName(QStringLiteral("dsCobrancas"));
    DBGrid6 = Grade(QStringLiteral("DBGrid6"), dsCobrancas, {});
    // ColunasDaCobranca sets the collection grid's columns, which is why the grid was created with
    // none.
    ColunasDaCobranca(DBGrid6, 39);
    dsMemCobranca = new DataSource(&acerto.memCobranca, this);
    dsMemCobranca->setObjectName(QStringLiteral("dsMemCobranca"));
    DBGrid16 = Grade(QStringLiteral("DBGrid16"), dsMemCobranca,
                     {{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO"), 203},
                      {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 69}});
    LarguraDasColunas(DBGrid16);

    auto* grades = new QHBoxLayout;
    grades->setSpacing(2);
    grades->addWidget(DBGrid6, 1);
    // Only the collections grid stretches, so the summary grid keeps its own width.
    grades->addWidget(DBGrid16);
    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(tiraTopo);
    l->addLayout(grades, 1);

    // the collections report prints them as they stand in the database now
    ui::OnClick(AdvGlowButton1, this, [this] {
        // Does nothing when printing is not allowed.
        if (!aberturas.Imprimir) return;
        // The collections are reloaded, formatted and shown on screen before printing, so the
        // report and the screen show the same data.
        acerto.Cobranca();
        FormataNumeroQuery();
        MostraCobrancas();
        Imprime(Relatorio::Cobrancas);
    });
}

// Fills the figures of every collection tab from the settlement's totals, including the VENDA A
// VISTA footer and labels on other tabs. The labels are only right after a load of the
// collections.
void TfrmPrestacaoDeContas::MostraCobrancas()
{
    lblTotalAv->setText(Dinheiro(acerto.TotalAv));
    lblComissaoAv->setText(Dinheiro(acerto.ComissaoAv));
    lblLiquidoAv->setText(Dinheiro(acerto.LiquidoAv));
    // A closed query counts as zero cards.
    lblQtAv->setText(Contagem(acerto.qryAvista.Active() ? acerto.qryAvista.RecordCount() : 0));
    Label32->setText(Dinheiro(acerto.TotalCobrancas));
    // Label29 repeats the collections total exactly as Label32 shows it.
    Label29->setText(Label32->text());
    Label33->setText(Dinheiro(acerto.TotalRepasses));
    lblNaoCobrada->setText(Dinheiro(acerto.TotalNaoCobrado));
    MostraGraficoCobrancas();
    MostraGraficoDiario();
}
