/*
 * Shows, read only, every estoqueficha line of one product on orders whose pedidocliente.rota is
 * the given route, with the vendeu and devolveu figures beside each line. The query is built and
 * opened once in the constructor and is never refreshed while the window is open. The only action
 * offered is Sair.
 */
#include "routes/tfrmprodrota.h"
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include "routes/partesrota.h"
#include "widgets/errorboundary.h"

TfrmProdRota* frmProdRota = nullptr;

TfrmProdRota::TfrmProdRota(QWidget* owner, qint64 numrota, qint64 produto) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmProdRota"));
    setWindowTitle(QStringLiteral("HISTÓRICO DO PRODUTO"));
    resize(820, 420);

    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addStretch();
    bar->addWidget(BotaoSair(Panel1));

    qryHistorico = new Query(this);
    qryHistorico->setObjectName(QStringLiteral("qryHistorico"));
    dsHistorico = new DataSource(qryHistorico, this);
    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("ID"), 60);
    DBGrid1->AddColumn(QStringLiteral("idPedido"), QStringLiteral("PEDIDO"), 70);
    DBGrid1->AddColumn(QStringLiteral("idProduto"), QStringLiteral("PROD."), 60);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 250);
    DBGrid1->AddColumn(QStringLiteral("preco"), QStringLiteral("PREÇO"), 80);
    DBGrid1->AddColumn(QStringLiteral("qnt"), QStringLiteral("QTDE"), 70);
    DBGrid1->AddColumn(QStringLiteral("vendeu"), QStringLiteral("VENDAS"), 70);
    DBGrid1->AddColumn(QStringLiteral("devolveu"), QStringLiteral("DEVOLUÇÕES"), 90);
    DBGrid1->SetDataSource(dsHistorico);

    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->setSpacing(2);
    body->addWidget(Faixa(QStringLiteral("HISTORICO PRODUTO"), QStringLiteral("pnlHistorico")));
    body->addWidget(DBGrid1, 1);

    // Left joins keep each sale line even when it has no matching recolhimentomercadoria or
    // produtos row. In that case the missing columns come back empty. The route and product
    // numbers are written into the SQL as numbers.
    const QStringList linhas = {
        QStringLiteral("select estoqueficha.id, estoqueficha.idPedido, estoqueficha.idProduto,"),
        QStringLiteral("produtos.nome, estoqueficha.preco, estoqueficha.qnt,"),
        QStringLiteral("recolhimentomercadoria.vendeu, recolhimentomercadoria.devolveu"),
        QStringLiteral("from estoqueficha"),
        QStringLiteral("left join recolhimentomercadoria on estoqueficha.id = recolhimentomercadoria.idProduto"),
        QStringLiteral("left join produtos on produtos.id = estoqueficha.idProduto"),
        QStringLiteral("where estoqueficha.idPedido in (select id from pedidocliente where rota =") +
            QString::number(numrota) + QLatin1Char(')'),
        QStringLiteral("and estoqueficha.idProduto = ") + QString::number(produto),
        QStringLiteral("order by estoqueficha.id"),
    };
    // The lines are added in order to form one statement, and its rows come back in ascending
    // estoqueficha id.
    for (const QString& l : linhas) qryHistorico->SQL.Add(l);
    qryHistorico->Open();
    FormataNumeroQuery();
}
