// NÃO COBRADAS: the cards of the seller's sale route that nothing was collected of on this route.
#include <QVBoxLayout>
#include "frame/screenparts.h"
#include "settlement/ui/partes.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "widgets/errorboundary.h"

void TfrmPrestacaoDeContas::MontaNaoCobradas()
{
    // The tab is built once into the screen's page control; lblNaoCobrada and DBGrid18 are kept as
    // members so each search can fill them later.
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsNaoCobradas"));
    PageControl1->addTab(aba, QStringLiteral("NÃO COBRADAS"));

    QHBoxLayout* topo;
    QFrame* tiraTopo = Tira(topo);
    lblNaoCobrada = Valor(QStringLiteral("lblNaoCobrada"));
    topo->addWidget(Rotulo(QStringLiteral("TOTAL"), tiraTopo));
    topo->addWidget(lblNaoCobrada);
    topo->addStretch();

    // The grid follows acerto.qryNaoCobradas through this data source, so it shows whatever that
    // query holds after the last search.
    dsNaoCobradas = new DataSource(&acerto.qryNaoCobradas, this);
    dsNaoCobradas->setObjectName(QStringLiteral("dsNaoCobradas"));
    // Each column is field name, heading and width; the "id" field, headed PEDIDO, is the value
    // the statement item passes on.
    DBGrid18 = Grade(QStringLiteral("DBGrid18"), dsNaoCobradas,
                     {{QStringLiteral("ficha"), QStringLiteral("FICHA"), 69},
                      {QStringLiteral("valor"), QStringLiteral("VALOR"), 75},
                      {QStringLiteral("id"), QStringLiteral("PEDIDO"), 66},
                      {QStringLiteral("nome"), QStringLiteral("CLIENTE"), 247},
                      {QStringLiteral("endereco"), QStringLiteral("ENDEREÇO"), 214},
                      {QStringLiteral("bairro"), QStringLiteral("BAIRRO"), 139},
                      {QStringLiteral("cidade"), QStringLiteral("CIDADE"), 129},
                      {QStringLiteral("complemento"), QStringLiteral("COMPLEMENTO"), 235},
                      {QStringLiteral("contato1"), QStringLiteral("TEL1"), 106},
                      {QStringLiteral("contato2"), QStringLiteral("TEL2"), 102}});
    DBGrid18->setShowGrid(true);
    // the statement of the card's customer, for a call about a card that was not collected
    if (aberturas.ExtratoDaFicha) {
        // The item exists only when the screen was given an ExtratoDaFicha opener; without one the
        // grid has no statement entry at all.
        QAction* extrato = ItemDeMenu(MenuDaGrade(DBGrid18, QStringLiteral("PopupMenu4")), QStringLiteral("ExtratoDoCliente1"),
                                      QStringLiteral("Extrato do Cliente"));
        ui::ConnectGuarded(extrato, &QAction::triggered, this, [this] {
            // A closed or empty query has no current row to read, so the click then does nothing;
            // otherwise the current row's "id" goes to the opener as a large integer.
            if (acerto.qryNaoCobradas.Active() && !acerto.qryNaoCobradas.IsEmpty())
                aberturas.ExtratoDaFicha(this, acerto.qryNaoCobradas.FieldByName(QStringLiteral("id")).AsLargeInt());
        });
    }

    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(tiraTopo);
    // Stretch factor 1 gives the grid all the height the total strip leaves.
    l->addWidget(DBGrid18, 1);
}
