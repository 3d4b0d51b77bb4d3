// REPASSES: collections handed on as transfers.
#include <QVBoxLayout>
#include "frame/screenparts.h"
#include "settlement/ui/imprimegrade.h"
#include "settlement/ui/partes.h"
#include "widgets/errorboundary.h"
#include "settlement/ui/tfrmprestacaodecontas.h"

void TfrmPrestacaoDeContas::MontaRepasses()
{
    // Built like the other tabs: a strip with the total in Label33 and the print button, then the
    // grid filling the rest.
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsRepasses"));
    PageControl1->addTab(aba, QStringLiteral("REPASSES"));

    QHBoxLayout* topo;
    QFrame* tiraTopo = Tira(topo);
    Label33 = Valor(QStringLiteral("Label33"));
    btnImprimirRepasses = BotaoFigura(tiraTopo, QStringLiteral("btnImprimirRepasses"), QStringLiteral("Imprimir"),
                                      QStringLiteral("imprimir"), 96);
    topo->addWidget(Rotulo(QStringLiteral("TOTAL"), tiraTopo));
    topo->addWidget(Label33);
    topo->addStretch();
    topo->addWidget(btnImprimirRepasses);

    dsRepasses = new DataSource(&acerto.qryRepasses, this);
    dsRepasses->setObjectName(QStringLiteral("dsRepasses"));
    // The grid starts with no columns; ColunasDaCobranca then adds the collection columns, with 60
    // passed to it.
    DBGrid7 = Grade(QStringLiteral("DBGrid7"), dsRepasses, {});
    ColunasDaCobranca(DBGrid7, 60);

    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(tiraTopo);
    l->addWidget(DBGrid7, 1);

    // The print goes through ImprimeGrade: the grid's visible columns and every row, with the
    // "prestouconta" field totalled, or only a warning when the list is empty.
    ui::OnClick(btnImprimirRepasses, this, [this] {
        ImprimeGrade(*this, DBGrid7, QStringLiteral("REPASSES"), {QStringLiteral("prestouconta")});
    });
}
