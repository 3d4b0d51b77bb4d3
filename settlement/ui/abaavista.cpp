// VENDA A VISTA: the payments of cash sales collected on the route, with their commission.
#include <QVBoxLayout>
#include "frame/screenparts.h"
#include "settlement/ui/imprimegrade.h"
#include "settlement/ui/partes.h"
#include "widgets/errorboundary.h"
#include "settlement/ui/tfrmprestacaodecontas.h"

// Builds the VENDA A VISTA tab: a top strip with the Nova Venda button, the progress bar and the
// Imprimir button, the grid over acerto.qryAvista, and a footer with the sale, commission, net and
// card-count figures that MostraCobrancas fills.
void TfrmPrestacaoDeContas::MontaAvista()
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsAvista"));
    PageControl1->addTab(aba, QStringLiteral("VENDA A VISTA"));

    // "Nova Venda" has no action
    QHBoxLayout* topo;
    // Tira sets topo to the strip's layout, and the widgets are then added to that layout.
    QFrame* tiraTopo = Tira(topo);
    btnNovaVendaAvista = BotaoFigura(tiraTopo, QStringLiteral("btnNovaVendaAvista"), QStringLiteral("Nova Venda"),
                                     QStringLiteral("novo"), 96);
    GaugeAvista = Barra(QStringLiteral("GaugeAvista"));
    btnImprimirAvista = BotaoFigura(tiraTopo, QStringLiteral("btnImprimirAvista"), QStringLiteral("Imprimir"),
                                    QStringLiteral("imprimir"), 96);
    topo->addWidget(btnNovaVendaAvista);
    topo->addStretch();
    // The bar sits between two stretches with factor 2, so it takes the middle of the strip.
    topo->addWidget(GaugeAvista, 2);
    topo->addStretch();
    topo->addWidget(btnImprimirAvista);

    // The grid reads the settlement's query through this source, owned by the form.
    dsAvista = new DataSource(&acerto.qryAvista, this);
    dsAvista->setObjectName(QStringLiteral("dsAvista"));
    // VALOR is the payment, CODIGO the customer
    DBGrid17 = Grade(QStringLiteral("DBGrid17"), dsAvista,
                     {{QStringLiteral("id"), QStringLiteral("PEDIDO"), 76},
                      {QStringLiteral("ficha"), QStringLiteral("FICHA"), 49},
                      {QStringLiteral("dataCadastro"), QStringLiteral("DATA"), 67},
                      {QStringLiteral("prestouconta"), QStringLiteral("VALOR"), 90},
                      {QStringLiteral("idCliente"), QStringLiteral("CODIGO"), 51},
                      {QStringLiteral("nome"), QStringLiteral("CLIENTE"), 241},
                      {QStringLiteral("vendedor"), QStringLiteral("VENDEDOR"), 153}});

    QHBoxLayout* rodape;
    QFrame* tiraRodape = Tira(rodape);
    lblTotalAv = Valor(QStringLiteral("lblTotalAv"));
    lblComissaoAv = Valor(QStringLiteral("lblComissaoAv"));
    lblLiquidoAv = Valor(QStringLiteral("lblLiquidoAv"));
    lblQtAv = Valor(QStringLiteral("lblQtAv"));
    // Shows a count of zero until MostraCobrancas sets the real count.
    lblQtAv->setText(QStringLiteral("00"));
    rodape->addWidget(Quadro(QStringLiteral("TOTAL DA VENDA"), lblTotalAv));
    rodape->addWidget(Quadro(QStringLiteral("TOTAL DA COMISSÃO"), lblComissaoAv));
    rodape->addWidget(Quadro(QStringLiteral("TOTAL LÍQUIDO"), lblLiquidoAv));
    rodape->addStretch();
    rodape->addWidget(Quadro(QStringLiteral("QUANTIDADE DE FICHAS"), lblQtAv));

    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(tiraTopo);
    // The grid takes all the height the two strips leave.
    l->addWidget(DBGrid17, 1);
    l->addWidget(tiraRodape);

    ui::OnClick(btnImprimirAvista, this, [this] {
        // prestouconta, the VALOR column, is the only field named for a total under the printed
        // list.
        ImprimeGrade(*this, DBGrid17, QStringLiteral("VENDA A VISTA"), {QStringLiteral("prestouconta")});
    });
}
