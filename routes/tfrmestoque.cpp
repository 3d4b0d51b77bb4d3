/*
 * Shows one route's stock as rows of estoquerota joined to produtos, with the value and piece
 * count totalled in the footer. The constructor builds the layout, opens the active products and
 * the route's list, then calls AbreLista. Inserting goes through LancaNoEstoque and deleting
 * through RetiraDoEstoque. After either, AbreLista reopens the list, reformats its numbers and
 * recomputes both totals. Enter in the quantity box inserts, and other keys there go through
 * TeclaNumero.
 */
#include "routes/tfrmestoque.h"
#include <QHBoxLayout>
#include <QToolButton>
#include <QKeyEvent>
#include <QVBoxLayout>
#include "core/numberformat.h"
#include "frame/screenparts.h"
#include "routes/estoquerota.h"
#include "routes/partesrota.h"
#include "frame/somas.h"
#include "widgets/dbgrid.h"
#include "widgets/errorboundary.h"
#include "widgets/numberkeys.h"
#include "widgets/seams.h"

TfrmEstoque* frmEstoque = nullptr;

TfrmEstoque::TfrmEstoque(QWidget* owner, qint64 numrota, qint64 CodVendedor, const QString& nomeVendedor)
    : TfrmModelo(owner), numrota_(numrota), codVendedor_(CodVendedor)
{
    setObjectName(QStringLiteral("frmEstoque"));
    setWindowTitle(QStringLiteral("Estoque Rota"));
    // The lambda captures numrota by value, so exported lists are named after the route the window
    // was opened with; for example, route 12 gives "ROTA 12".
    DBGrid::SetScreenExportHint(this, [numrota] { return QStringLiteral("ROTA %1").arg(numrota); });  // names exported lists
    resize(800, 560);

    qryProd = new Query(this);
    qryProd->setObjectName(QStringLiteral("qryProd"));
    qryProd->SQL.Add(QStringLiteral("select * from produtos"));
    qryProd->SQL.Add(QStringLiteral("where ativo = 1"));
    qryProd->SQL.Add(QStringLiteral("ORDER BY NOME"));
    // The money field definition is added here, before qryProd is opened further down.
    qryProd->AddFieldDef(CampoValor(QStringLiteral("preco")));  // the price box shows money
    dsProd = new DataSource(qryProd, this);
    qryLista = new Query(this);
    qryLista->setObjectName(QStringLiteral("qryLista"));
    dsLista = new DataSource(qryLista, this);

    // top bar: route, seller, Sair
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(8, 4, 4, 4);
    bar->setSpacing(6);
    Label7 = Destaque(QStringLiteral("Label7"), false, QString::number(numrota));
    lblVendedor = Destaque(QStringLiteral("lblVendedor"), false, nomeVendedor);
    bar->addWidget(Rotulo(QStringLiteral("ROTA:"), Panel1));
    bar->addWidget(Label7);
    bar->addSpacing(20);
    bar->addWidget(Rotulo(QStringLiteral("VENDEDOR:"), Panel1));
    bar->addWidget(lblVendedor, 1);
    bar->addWidget(BotaoSair(Panel1));

    // entry of a product
    dblProduto = Lista(Panel2, QStringLiteral("dblProduto"), dsProd, QStringLiteral("id"), QStringLiteral("nome"));
    dblProduto->setMinimumWidth(320);
    edtPreco = new DBEdit(dsProd, QStringLiteral("preco"), Panel2);
    edtPreco->setObjectName(QStringLiteral("edtPreco"));
    // The price is shown only for the chosen product, and because it cannot take focus, Tab does
    // not stop on it.
    edtPreco->setReadOnly(true);
    edtPreco->setFocusPolicy(Qt::NoFocus);
    edtPreco->setAlignment(Qt::AlignRight);
    edtPreco->setMaximumWidth(110);
    // Starts at "1", so pressing Enter straight away inserts one unit.
    edtQtde = new QLineEdit(QStringLiteral("1"), Panel2);
    edtQtde->setObjectName(QStringLiteral("edtQtde"));
    edtQtde->setAlignment(Qt::AlignRight);
    edtQtde->setMaximumWidth(110);
    btnInserir = new QPushButton(QStringLiteral("Inserir"), Panel2);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    // With auto-default off, the button does not take Enter as a default button. Enter in the
    // quantity box is handled by FormKeyDown instead.
    btnInserir->setAutoDefault(false);
    auto* entrada = new QHBoxLayout;
    entrada->addWidget(Rotulado(QStringLiteral("PRODUTO"), dblProduto), 1);
    entrada->addWidget(Rotulado(QStringLiteral("PREÇO:"), edtPreco));
    entrada->addWidget(Rotulado(QStringLiteral("QUANTIDADE:"), edtQtde));
    entrada->addWidget(btnInserir, 0, Qt::AlignBottom);

    DBGrid1 = new DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("codprod"), QStringLiteral("CÓDIGO"), 70);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("PRODUTO"), 320);
    DBGrid1->AddColumn(QStringLiteral("qnt"), QStringLiteral("QUANTIDADE"), 100);
    DBGrid1->AddColumn(QStringLiteral("preco"), QStringLiteral("PREÇO"), 100);
    DBGrid1->AddColumn(QStringLiteral("Total"), QStringLiteral("TOTAL"), 110);
    DBGrid1->SetDataSource(dsLista);
    PopupMenu1 = MenuDaGrade(DBGrid1, QStringLiteral("PopupMenu1"));
    Excluir1 = ItemDeMenu(PopupMenu1, QStringLiteral("Excluir1"), QStringLiteral("Excluir"));

    lblQt = Destaque(QStringLiteral("lblQt"), true);
    lblValor = Destaque(QStringLiteral("lblValor"), true);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(TotalRotulado(QStringLiteral("VOLUMES"), lblQt));
    rodape->addSpacing(20);
    rodape->addWidget(TotalRotulado(QStringLiteral("TOTAL"), lblValor));

    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(6, 6, 6, 6);
    body->setSpacing(4);
    body->addLayout(entrada);
    body->addWidget(DBGrid1, 1);
    body->addLayout(rodape);

    ui::OnClick(btnInserir, this, [this] { btnInserirClick(); });
    ui::ConnectGuarded(Excluir1, &QAction::triggered, this, [this] { Excluir1Click(); });

    qryProd->Open();
    // A product is preselected only when there is one. Otherwise the combo's key stays null and
    // Inserir returns at its first check.
    if (!qryProd->IsEmpty()) {
        qryProd->First();
        dblProduto->SetKeyValue(qryProd->FieldByName(QStringLiteral("id")).Value());
    }
    // Each row's Total is computed in SQL as price times quantity; for example, 2.50 × 4 gives
    // 10.00. The grid's "id" column is estoquerota.id, and the product id comes as codprod.
    qryLista->SQL.Add(QStringLiteral("select estoquerota.id , produtos.id codprod, produtos.nome, estoquerota.preco, estoquerota.qnt,"));
    qryLista->SQL.Add(QStringLiteral("estoquerota.preco* estoquerota.qnt  Total"));
    qryLista->SQL.Add(QStringLiteral("from estoquerota, produtos"));
    qryLista->SQL.Add(QStringLiteral("where  estoquerota.idProduto = produtos.id"));
    qryLista->SQL.Add(QStringLiteral("and estoquerota.idRota=:idRota"));
    qryLista->SQL.Add(QStringLiteral("order by produtos.nome"));
    // The route number is bound once as a parameter. Each AbreLista reuses the same statement.
    qryLista->ParamByName(QStringLiteral("idRota")).SetAsInteger(numrota_);
    AbreLista();
}

// Close then Open rereads the table, so changes made by LancaNoEstoque or RetiraDoEstoque show up.
// The totals are summed only after the list is reopened, so they match the rows the grid shows.
void TfrmEstoque::AbreLista()
{
    qryLista->Close();
    qryLista->Open();
    FormataNumeroQuery();
    AtualizaTotais();
}

void TfrmEstoque::AtualizaTotais()
{
    // Adds the "total" column over all rows; for example, rows of 10.00 and 5.50 make Valor 15.50.
    Valor = SomaColuna(*qryLista, QStringLiteral("total"));
    qt = SomaColuna(*qryLista, QStringLiteral("qnt"));
    lblValor->setText(FormatMoney(QStringLiteral("##,#0.00"), Valor));
    lblQt->setText(FormatMoney(QStringLiteral("00"), qt));
}

bool TfrmEstoque::Inserir()
{
    // Returns true, not a refusal, when no product can be chosen. FormKeyDown then lets the Enter
    // key pass and nothing is inserted.
    if (!qryProd->Active() || qryProd->IsEmpty() || dblProduto->KeyValue().isNull()) return true;  // no product
    const qint64 idProduto = dblProduto->KeyValue().toLongLong();
    Money qnt;
    // The text is trimmed, so " 3 " is accepted. Text that does not parse, or a quantity of zero
    // or less ("0", "-2"), is refused with a message.
    if (!Money::tryParse(edtQtde->text().trimmed(), qnt) || qnt <= Money()) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Quantidade inválida"), ui::MsgIcon::Warning,
                   ui::MsgButtons::Ok, this);
        edtQtde->setFocus();
        return false;
    }
    // refused when the product is on the route already; at the product's price of this moment
    LancaNoEstoque(numrota_, idProduto, qnt.toDouble(), codVendedor_);
    // Reopens the list so the new row and the new totals appear.
    AbreLista();
    return true;
}

void TfrmEstoque::btnInserirClick() { Inserir(); }

void TfrmEstoque::Excluir1Click()
{
    // On an empty or closed list there is no row to remove.
    if (!qryLista->Active() || qryLista->IsEmpty()) return;
    // Removes the grid's current row by its estoquerota id, not by its product code.
    RetiraDoEstoque(numrota_, qryLista->FieldByName(QStringLiteral("id")).AsLargeInt());
    AbreLista();
}

bool TfrmEstoque::FormKeyDown(QKeyEvent* e)
{
    // Keys are handled only while the quantity box has focus. Returning false leaves every other
    // key to the normal handling.
    if (focusWidget() != edtQtde) return false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        bool feito = false;
        // feito starts false, so if Inserir throws inside Guard, the key is still taken and focus
        // stays in the box.
        ui::Guard(this, [&] { feito = Inserir(); });
        return !feito;  // a refusal (or a failure) keeps the focus in the box
    }
    // Any other key in the quantity box goes to TeclaNumero, and its answer is returned as whether
    // the key was handled.
    return TeclaNumero(edtQtde, e, true);
}
