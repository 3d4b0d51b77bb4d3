/*
 * Shows one order read only: the constructor creates three queries and their data sources, lays
 * out a header of bold read-only fields over the order, a grid of its settlement records, a grid
 * of its item lines and a total line, and then calls Abre. Abre fills all three queries with the
 * same order id, settlement records first, then item lines (whose total is written at once), then
 * the order header. Abre must run last because it writes lblTotal, which only exists once the
 * layout is built.
 */
#include "sales/tfrmpedidoitens.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include "core/numberformat.h"
#include "frame/screenparts.h"
#include "frame/somas.h"
#include "frame/valuehelpers.h"
#include "widgets/errorboundary.h"

TfrmPedidoItens* frmPedidoItens = nullptr;

namespace {

// A field bound to `field` of `source`, bold and navy; the mouse can select and copy its text, but
// it takes no typing.
DBText* campo(QWidget* parent, const QString& name, DataSource* source, const QString& field)
{
    auto* t = new DBText(source, field, parent);
    t->setObjectName(name);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    t->setStyleSheet(QStringLiteral("color: navy"));
    t->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return t;
}

} // namespace

// numped is the order id as text; it goes into Abre only after SoNumeros has passed over it.
TfrmPedidoItens::TfrmPedidoItens(QWidget* owner, const QString& numped) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmPedidoItens"));
    setWindowTitle(QStringLiteral("ITENS DO PEDIDO"));
    resize(820, 560);

    qryPedido = Consulta(this, QStringLiteral("qryPedido"));
    qryPrestacao = Consulta(this, QStringLiteral("qryPrestacao"));
    qryItens = Consulta(this, QStringLiteral("qryItens"));
    dsPedido = new DataSource(qryPedido, this);
    dsPrestacao = new DataSource(qryPrestacao, this);
    dsItens = new DataSource(qryItens, this);

    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addStretch();
    bar->addWidget(BotaoSair(Panel1));

    QWidget* p = Panel2;
    dbtNome = campo(p, QStringLiteral("dbtNome"), dsPedido, QStringLiteral("nome"));
    dbtCpf = campo(p, QStringLiteral("dbtCpf"), dsPedido, QStringLiteral("cpf"));
    dbtPedido = campo(p, QStringLiteral("dbtPedido"), dsPedido, QStringLiteral("id"));
    dbtFicha = campo(p, QStringLiteral("dbtFicha"), dsPedido, QStringLiteral("ficha"));
    dbtVendedor = campo(p, QStringLiteral("dbtVendedor"), dsPedido, QStringLiteral("vendedor"));
    auto* cabecalho = new QGridLayout;
    cabecalho->setHorizontalSpacing(12);
    // The name spans the first two columns of row 0 with CPF in the third; row 1 holds order, card
    // and seller. Column 2 stretches twice as much as each of the others.
    cabecalho->addWidget(Rotulado(QStringLiteral("NOME:"), dbtNome), 0, 0, 1, 2);
    cabecalho->addWidget(Rotulado(QStringLiteral("CPF:"), dbtCpf), 0, 2);
    cabecalho->addWidget(Rotulado(QStringLiteral("PEDIDO:"), dbtPedido), 1, 0);
    cabecalho->addWidget(Rotulado(QStringLiteral("FICHA:"), dbtFicha), 1, 1);
    cabecalho->addWidget(Rotulado(QStringLiteral("VENDEDOR"), dbtVendedor), 1, 2);
    cabecalho->setColumnStretch(0, 1);
    cabecalho->setColumnStretch(1, 1);
    cabecalho->setColumnStretch(2, 2);

    DBGrid1 = new DBGrid(p);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("ID"), 70);
    DBGrid1->AddColumn(QStringLiteral("data"), QStringLiteral("DATA"), 90);
    DBGrid1->AddColumn(QStringLiteral("prestouconta"), QStringLiteral("PAGOU"), 100);
    DBGrid1->AddColumn(QStringLiteral("resta"), QStringLiteral("RESTA"), 100);
    DBGrid1->AddColumn(QStringLiteral("valorTotal"), QStringLiteral("VL. LIQUIDO"), 100);
    DBGrid1->AddColumn(QStringLiteral("comissao"), QStringLiteral("DESCONTO"), 100);
    DBGrid1->SetDataSource(dsPrestacao);
    DBGrid2 = new DBGrid(p);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->AddColumn(QStringLiteral("idProduto"), QStringLiteral("ID"), 60);
    DBGrid2->AddColumn(QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 300);
    DBGrid2->AddColumn(QStringLiteral("preco"), QStringLiteral("PREÇO"), 90);
    DBGrid2->AddColumn(QStringLiteral("vendeu"), QStringLiteral("VENDEU"), 80);
    DBGrid2->AddColumn(QStringLiteral("devolveu"), QStringLiteral("DEVOLVEU"), 80);
    DBGrid2->AddColumn(QStringLiteral("qnt"), QStringLiteral("QTDE"), 80);
    DBGrid2->SetDataSource(dsItens);

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->addLayout(cabecalho);
    corpo->addSpacing(4);
    corpo->addWidget(Faixa(QStringLiteral("SITUAÇÃO"), p, QStringLiteral("lblSituacao")));
    // Stretch 1 for the settlement grid against 2 for the items grid gives the items two thirds of
    // the spare height.
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(Faixa(QStringLiteral("ITENS PEDIDO"), p, QStringLiteral("lblItensPedido")));
    corpo->addWidget(DBGrid2, 2);
    lblTotal = LinhaDeTotal(corpo, p, QStringLiteral("TOTAL DA FICHA"), QStringLiteral("lblTotal"));

    // Last step: the queries, the grids and lblTotal must all exist before Abre runs.
    Abre(SoNumeros(numped));
}

void TfrmPedidoItens::Abre(const QString& numped)
{
    // A settlement record is listed only when its order's customer row exists, because the inner
    // join on clientes needs pedidocliente.idCliente.
    qryPrestacao->SQL.Add(QStringLiteral("select prestacaoconta.*, clientes.nome, clientes.cpf from prestacaoconta"));
    qryPrestacao->SQL.Add(QStringLiteral("left join pedidocliente on pedidocliente.id = prestacaoconta.idPedido"));
    qryPrestacao->SQL.Add(QStringLiteral("inner join clientes on clientes.id = pedidocliente.idCliente"));
    qryPrestacao->SQL.Add(QStringLiteral("where prestacaoconta.idpedido = ") + numped);
    qryPrestacao->Open();

    // Item lines of the order with the product's name and, from the return records, how much was
    // sold and returned of each line.
    qryItens->SQL.Add(QStringLiteral("select estoqueficha.id, estoqueficha.idPedido, estoqueficha.idProduto,"));
    qryItens->SQL.Add(QStringLiteral("produtos.nome, estoqueficha.preco, estoqueficha.qnt,"));
    qryItens->SQL.Add(QStringLiteral("recolhimentomercadoria.vendeu, recolhimentomercadoria.devolveu"));
    qryItens->SQL.Add(QStringLiteral("from estoqueficha"));
    // The return record points at the card line's id, not at the product's. The left join keeps
    // lines with no return record, and their vendeu and devolveu come back null.
    qryItens->SQL.Add(QStringLiteral("left join recolhimentomercadoria on estoqueficha.id = recolhimentomercadoria.idProduto"));
    qryItens->SQL.Add(QStringLiteral("left join produtos on produtos.id = estoqueficha.idProduto"));
    qryItens->SQL.Add(QStringLiteral("where estoqueficha.idpedido = ") + numped);
    qryItens->Open();
    // a line with more than one return row comes twice from the join: counted once
    lblTotal->setText(FormatMoney(QStringLiteral("##,##0.00"),
                                  SomaProdutos(*qryItens, QStringLiteral("qnt"), QStringLiteral("preco"), QStringLiteral("id"))));

    // The header: the order row with the customer's name and CPF and the seller's name as
    // vendedor. An order whose customer or seller row is missing gives no header row.
    qryPedido->SQL.Add(QStringLiteral("select pedidocliente.*, clientes.nome, clientes.cpf, usuarios.nome vendedor from pedidocliente"));
    qryPedido->SQL.Add(QStringLiteral("inner join clientes on clientes.id = pedidocliente.idCliente"));
    qryPedido->SQL.Add(QStringLiteral("inner join usuarios on usuarios.id = pedidocliente.idRef"));
    qryPedido->SQL.Add(QStringLiteral("where pedidocliente.id = ") + numped);
    qryPedido->Open();

    // amounts and quantities in the office's format, as everywhere else
    FormataNumeroQuery();
}
