/*
 * Read-only window listing a client's cards (orders from pedidocliente). The constructor builds
 * the exit bar and a navy title strip showing the client name passed in. It then binds a grid to
 * qryFichas, writes the statement for the given idCliente, opens it and formats its numbers. All
 * the work happens in the constructor.
 */
#include "registers/tfrmfichas.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include "widgets/errorboundary.h"

TfrmFichas* frmFichas = nullptr;

TfrmFichas::TfrmFichas(QWidget* owner, qint64 idCliente, const QString& nomeCliente) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmFichas"));
    setWindowTitle(QStringLiteral("FICHAS DO CLIENTE"));
    resize(560, 400);

    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addStretch();
    bar->addWidget(BotaoSair(Panel1));

    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->setSpacing(2);
    pnlTitulo = new QFrame(Panel2);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    // The style targets pnlTitulo by object name, so only this strip and its labels get the navy
    // background and white bold text.
    pnlTitulo->setStyleSheet(QStringLiteral("QFrame#pnlTitulo { background: navy; } QLabel { color: white; font-weight: bold; }"));
    auto* titulo = new QHBoxLayout(pnlTitulo);
    titulo->setContentsMargins(8, 4, 8, 4);
    lblFichas = new QLabel(QStringLiteral("FICHAS"), pnlTitulo);
    lblFichas->setObjectName(QStringLiteral("lblFichas"));
    lblCliente = new QLabel(nomeCliente, pnlTitulo);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblCliente->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titulo->addWidget(lblFichas);
    // Stretch 1 gives the client label the spare width, pushing the name to the right edge.
    titulo->addWidget(lblCliente, 1);
    body->addWidget(pnlTitulo);
    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    body->addWidget(DBGrid1, 1);

    qryFichas = new Query(this);
    qryFichas->setObjectName(QStringLiteral("qryFichas"));
    dsFichas = new DataSource(qryFichas, this);
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("PEDIDO"), 70);
    DBGrid1->AddColumn(QStringLiteral("ficha"), QStringLiteral("FICHA"), 90);
    DBGrid1->AddColumn(QStringLiteral("emissao"), QStringLiteral("DATA"), 90);
    DBGrid1->AddColumn(QStringLiteral("valor"), QStringLiteral("VALOR"), 100);
    DBGrid1->AddColumn(QStringLiteral("rota"), QStringLiteral("ROTA"), 70);
    DBGrid1->SetDataSource(dsFichas);


    // cards in the order of their numbers, which are text
    qryFichas->SQL.Add(QStringLiteral("select p.id, p.ficha, p.emissao,"));
    // Each card's total is the sum of qnt times preco over its estoqueficha rows, or 0 when it has
    // none. For example, items of 2 × 5.00 and 1 × 3.50 give 13.50.
    qryFichas->SQL.Add(QStringLiteral("  (select coalesce(sum(e.qnt * e.preco), 0) from estoqueficha e where e.idPedido = p.id) valor,"));
    qryFichas->SQL.Add(QStringLiteral("  p.rota"));
    qryFichas->SQL.Add(QStringLiteral("from pedidocliente p"));
    // The id is put into the statement as a number through QString::number.
    qryFichas->SQL.Add(QStringLiteral("where p.idCliente = ") + QString::number(idCliente));
    // Adding 0 compares the text as numbers, so "9" comes before "10". Cards with equal numeric
    // values fall back to text order, then to id.
    qryFichas->SQL.Add(QStringLiteral("order by p.ficha + 0, p.ficha, p.id"));
    qryFichas->Open();
    // Runs after Open, once the columns exist.
    FormataNumeroQuery();
}

