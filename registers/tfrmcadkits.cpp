/*
 * Builds the kit register: a kit header in cadKits goes through the TfrmCadastro record pattern,
 * while its items in cadKitsItens are inserted and deleted one SQL statement at a time through
 * qryEu and then re-read. qryItens is kept matching the header shown: CarregaItens records the
 * listed kit in itensDoKit_, and the header's DataChange handler reloads whenever HeaderId differs
 * from it. Pressing Enter in the product-code box looks the product up in qryProd, or opens the
 * product search, and fills price and quantity; Inserir then adds the item once the header is
 * saved. A header's delete records its id in AntesExcluir so ExcluiJunto removes its items with
 * it.
 */
#include "registers/tfrmcadkits.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include "core/money.h"
#include "core/numberformat.h"
#include "frame/openscreen.h"
#include "frame/session.h"
#include "frame/somas.h"
#include "frame/valuehelpers.h"
#include "frame/recordpage.h"
#include "registers/tfrmprocprod.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

TfrmCadKits* frmCadKits = nullptr;

namespace {

// A display-only bound box: read-only and never focused, for the fields the code fills itself (id,
// date, time, user).
DBEdit* somenteLeitura(DataSource* source, const QString& field, const QString& name)
{
    auto* e = new DBEdit(source, field);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The numeric entry boxes start disabled; AchaProd enables quantity and price only once a product
// is found.
CalcEdit* calculadora(const QString& name)
{
    auto* e = new CalcEdit;
    e->setObjectName(name);
    e->SetDisplayFormat(QStringLiteral("0.00"));
    e->setMaximumWidth(110);
    e->setEnabled(false);
    return e;
}
} // namespace

TfrmCadKits::TfrmCadKits(QWidget* owner)
    : TfrmCadastro(owner, QStringLiteral("CADASTRO DE KITS"), QStringLiteral("DETALHES"))
{
    setObjectName(QStringLiteral("frmCadKits"));
    resize(760, 500);
    excluirComposto = true;  // the items with the kit (ExcluiJunto)

    tblKits = new Query(this);
    tblKits->setObjectName(QStringLiteral("tblKits"));
    tblKits->SQL.Add(QStringLiteral("select * from cadKits"));
    dscKits = new DataSource(tblKits, this);
    dscKits->setObjectName(QStringLiteral("dscKits"));
    // The kit list reuses the pattern's list source rather than a new one, so its DataChange below
    // also drives the toolbar.
    dscLista = dsLista;
    dscLista->setObjectName(QStringLiteral("dscLista"));
    qryItens = new Query(this);
    qryItens->setObjectName(QStringLiteral("qryItens"));
    dscItens = new DataSource(qryItens, this);
    dscItens->setObjectName(QStringLiteral("dscItens"));
    qryProd = new Query(this);
    qryProd->setObjectName(QStringLiteral("qryProd"));
    dsProd = new DataSource(qryProd, this);
    dsProd->setObjectName(QStringLiteral("dsProd"));

    // header
    DBEdit1 = somenteLeitura(dscKits, QStringLiteral("id"), QStringLiteral("DBEdit1"));
    DBEdit1->setMaximumWidth(80);
    edtDescricao = new DBEdit(dscKits, QStringLiteral("descricao"));
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->SetCharCase(CharCase::Upper);
    DBEdit2 = somenteLeitura(dscKits, QStringLiteral("dtCadastro"), QStringLiteral("DBEdit2"));
    DBEdit3 = somenteLeitura(dscKits, QStringLiteral("hrCadastro"), QStringLiteral("DBEdit3"));
    DBEdit5 = somenteLeitura(dscKits, QStringLiteral("usuario"), QStringLiteral("DBEdit5"));
    for (DBEdit* e : {DBEdit2, DBEdit3}) e->setMaximumWidth(90);
    // ativo is kept as "S" or "N", the same values Padroes writes and the list's WHERE ATIVO='S'
    // filter reads.
    cbAtivo = CaixaAtivo(nullptr, dscKits, QStringLiteral("cbAtivo"), QStringLiteral("S"), QStringLiteral("N"));

    auto* cabecalho = new QFrame;
    cabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    auto* cab = new QGridLayout(cabecalho);
    cab->setContentsMargins(6, 6, 6, 6);
    cab->addWidget(Rotulado(QStringLiteral("CÓDIGO"), DBEdit1), 0, 0);
    cab->addWidget(Rotulado(QStringLiteral("DESCRIÇÃO"), edtDescricao), 0, 1, 1, 3);
    cab->addWidget(cbAtivo, 0, 4, Qt::AlignBottom);
    cab->addWidget(Rotulado(QStringLiteral("DATA"), DBEdit2), 1, 0);
    cab->addWidget(Rotulado(QStringLiteral("HORA"), DBEdit3), 1, 1);
    cab->addWidget(Rotulado(QStringLiteral("USUÁRIO"), DBEdit5), 1, 2, 1, 2);
    cab->setColumnStretch(3, 1);

    QLabel* faixa = Faixa(QStringLiteral("PRODUTOS DO KIT"), nullptr, QStringLiteral("lblProdutosDoKit"));

    // item entry
    edtCodProd = new QLineEdit(QStringLiteral("0"));
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    edtCodProd->setMaximumWidth(100);
    DBText1 = new DBText(dsProd, QStringLiteral("nome"));
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setMinimumWidth(200);
    edtQt = calculadora(QStringLiteral("edtQt"));
    edtPunit = calculadora(QStringLiteral("edtPunit"));
    edtSubTotal = calculadora(QStringLiteral("edtSubTotal"));
    btnInserir = new QPushButton(QStringLiteral("Inserir"));
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnInserir->setAutoDefault(false);
    auto* entrada = new QGridLayout;
    entrada->addWidget(Rotulado(QStringLiteral("CÓD. PRODUTO"), edtCodProd), 0, 0);
    entrada->addWidget(Rotulado(QStringLiteral("QUANTIDADE"), edtQt), 0, 1);
    entrada->addWidget(Rotulado(QStringLiteral("PREÇO"), edtPunit), 0, 2);
    entrada->addWidget(Rotulado(QStringLiteral("SUB-TOTAL"), edtSubTotal), 0, 3);
    entrada->addWidget(btnInserir, 0, 4, Qt::AlignBottom);
    entrada->addWidget(DBText1, 1, 0, 1, 5);
    entrada->setColumnStretch(5, 1);

    // The inherited list grid is kept as DBGrid2, and this class's own DBGrid1, which hides the
    // base member, becomes the items grid; inside this class DBGrid1 always means the items.
    DBGrid2 = TfrmCadastro::DBGrid1;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid1 = new DBGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Para excluir o item basta pressionar a tecla DELETE"));
    DBGrid1->AddColumn(QStringLiteral("CODPROD"), QStringLiteral("CÓDIGO"), 60);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 300);
    DBGrid1->AddColumn(QStringLiteral("qt"), QStringLiteral("QTDE."), 70);
    DBGrid1->AddColumn(QStringLiteral("precocusto"), QStringLiteral("P.CUSTO"), 80);
    DBGrid1->AddColumn(QStringLiteral("preco"), QStringLiteral("PREÇO"), 80);
    DBGrid1->SetDataSource(dscItens);
    // Enabled later by dscItens' DataChange, and only while the open kit has at least one item.
    DBGrid1->setEnabled(false);

    auto* pagina = new QVBoxLayout(TabCadastro);
    pagina->setContentsMargins(4, 4, 4, 4);
    pagina->addWidget(cabecalho);
    pagina->addWidget(faixa);
    pagina->addLayout(entrada);
    pagina->addWidget(DBGrid1, 1);
    lblTotalCusto = LinhaDeTotal(pagina, TabCadastro, QStringLiteral("CUSTO DO KIT"), QStringLiteral("lblTotalCusto"));
    lblTotal = LinhaDeTotal(pagina, TabCadastro, QStringLiteral("TOTAL DO KIT"), QStringLiteral("lblTotal"));

    // the list page: no Pesquisar, the box captioned "DESCRIÇÃO", the active-only filter
    Edit1 = MaskEdit1;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    lblPesquisa->setText(QStringLiteral("DESCRIÇÃO"));
    botaoPesquisar = false;
    CheckBox1 = new QCheckBox(QStringLiteral("SOMENTE ATIVOS"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Checked by default, so the list first shows active kits only; each click re-runs AchaLista.
    CheckBox1->setChecked(true);
    Filtros->addWidget(CheckBox1);
    DBGrid2->AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60);
    DBGrid2->AddColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 260);
    DBGrid2->AddColumn(QStringLiteral("dtCadastro"), QStringLiteral("DATA"), 80);
    DBGrid2->AddColumn(QStringLiteral("hrCadastro"), QStringLiteral("HORA"), 70);
    DBGrid2->AddColumn(QStringLiteral("usuario"), QStringLiteral("USUÁRIO"), 150);
    DBGrid2->AddFlagColumn(QStringLiteral("ativo"), QStringLiteral("ATIVO"), 45);

    SetRecordSet(tblKits, dscKits);
    AddDataBox(edtDescricao);
    AddDataBox(cbAtivo);
    // Every header move or state change re-applies the toolbar rule, but the items are reloaded
    // only when the header shown differs from the one qryItens holds, so editing fields does not
    // re-query the items.
    connect(dscKits, &DataSource::DataChange, this, [this] {
        dscKitsDataChange(tblKits);
        // the items shown always belong to the header shown (none for a header not yet saved)
        if (HeaderId() != itensDoKit_) ui::Guard(this, [this] { CarregaItens(); });
    });
    // List moves use the same toolbar rule, redirected to the header while the header is in insert
    // or edit.
    connect(dscLista, &DataSource::DataChange, this, [this] { dscKitsDataChange(qryLista); });
    connect(dscItens, &DataSource::DataChange, this, [this] {
        // A closed items query leaves the grid's enabled state as it was; the totals are refreshed
        // either way.
        if (qryItens->Active()) DBGrid1->setEnabled(qryItens->RecordCount() > 0);
        MostraTotais();
    });

    ui::OnClick(btnInserir, this, [this] { btnInserirClick(); });
    ui::OnClick(CheckBox1, this, [this] { AchaLista(); });
    ui::ConnectGuarded(edtQt, &QLineEdit::textEdited, this, [this] { CalculaSubTotal(); });
    ui::ConnectGuarded(edtPunit, &QLineEdit::textEdited, this, [this] { CalculaSubTotal(); });
    // Delete in the items grid removes the current item straight from the database, outside the
    // header's Salvar.
    ui::ConnectGuarded(DBGrid1, &DBGrid::KeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) ExcluiItem();
    });

    Iniciar();
}

void TfrmCadKits::dscKitsDataChange(DataSet* set)
{
    // While a header is being inserted or edited, a move in the list must not offer Novo or Sair:
    // the toolbar keeps following the header.
    if (set == qryLista && tblKits->Editing()) set = tblKits;
    RegraBarra(set);
    edtCodProd->setEnabled(btnSair->isEnabled());
    btnInserir->setEnabled(btnSair->isEnabled());
}

void TfrmCadKits::AchaLista()
{
    qryLista->Close();
    qryLista->SQL.Clear();
    qryLista->SQL.Add(QStringLiteral("select * from cadKits"));
    // With the active filter the SQL already has a WHERE, so the text condition joins with "and";
    // without it, the text condition opens its own WHERE. E.g. checked with "CESTA" gives select *
    // from cadKits WHERE ATIVO='S' and descricao like '%CESTA%' ORDER BY DESCRICAO.
    if (CheckBox1->isChecked()) qryLista->SQL.Add(QStringLiteral("WHERE ATIVO='S'"));
    // the box searches like every register's: part of the description
    const QString texto = Edit1->Text();
    if (!texto.isEmpty()) {
        qryLista->SQL.Add(CheckBox1->isChecked() ? QStringLiteral("and descricao like :paramEdit")
                                                 : QStringLiteral("WHERE descricao like :paramEdit"));
        qryLista->ParamByName(QStringLiteral("paramEdit")).SetAsString(QLatin1Char('%') + texto + QLatin1Char('%'));
    }
    qryLista->SQL.Add(QStringLiteral("ORDER BY DESCRICAO"));
    qryLista->Open();
}

void TfrmCadKits::AbrirRegistro()
{
    // Nothing to open while the list is closed or has no rows.
    if (!qryLista->Active() || qryLista->IsEmpty()) return;
    tblKits->Close();
    tblKits->SQL.Clear();
    tblKits->SQL.Add(QStringLiteral("select * from cadKits"));
    // The header is re-read by the id of the list's current row; its items are loaded before the
    // record page is shown.
    tblKits->SQL.Add(QStringLiteral("where id =") + QString::number(qryLista->FieldByName(QStringLiteral("id")).AsLargeInt()));
    tblKits->Open();
    CarregaItens();
    MostraCadastro();
}

void TfrmCadKits::CarregaItens()
{
    qryItens->Close();
    // Reset before anything else, so an early return leaves no kit marked as loaded.
    itensDoKit_ = -1;
    qryItens->SQL.Clear();
    qryItens->SQL.Add(QStringLiteral("SELECT cadKitsItens.id, produtos.id CODPROD,produtos.nome,cadKitsItens.preco,"));
    qryItens->SQL.Add(QStringLiteral("cadKitsItens.precocusto, cadKitsItens.qt            "));
    qryItens->SQL.Add(QStringLiteral("FROM produtos, cadKitsItens                         "));
    qryItens->SQL.Add(QStringLiteral("WHERE produtos.id= cadKitsItens.codprod             "));
    // No saved header (closed, empty or being inserted): qryItens stays closed and itensDoKit_
    // stays -1, and MostraTotais then gives empty totals.
    if (HeaderId() < 0) return;
    const QString kit = QString::number(HeaderId());
    qryItens->SQL.Add(QStringLiteral("and cadKitsItens.idKits=") + kit);
    qryItens->SQL.Add(QStringLiteral("order by 2;                                         "));
    qryItens->Open();
    // Set only after Open succeeds, so the DataChange comparison always refers to the kit actually
    // listed.
    itensDoKit_ = kit.toLongLong();
    FormataNumeroQuery();
}

void TfrmCadKits::MostraTotais()
{
    const bool itens = qryItens->Active();
    const auto total = [&](const QString& preco) {
        // Both totals are empty strings while qryItens is closed; otherwise they are formatted
        // with thousands separators and two decimals.
        return itens ? FormatMoney(QStringLiteral("##,##0.00"), SomaProdutos(*qryItens, QStringLiteral("qt"), preco))
                     : QString();
    };
    lblTotalCusto->setText(total(QStringLiteral("precocusto")));
    lblTotal->setText(total(QStringLiteral("preco")));
}

qint64 TfrmCadKits::HeaderId() const
{
    // Insert state counts as no header: a new record is not yet a stored kit, so no item can be
    // attached to it; a null id also gives -1.
    if (!tblKits->Active() || tblKits->IsEmpty() || tblKits->State() == DataSetState::Insert) return -1;
    const Field& id = tblKits->FieldByName(QStringLiteral("id"));
    return id.IsNull() ? -1 : id.AsLargeInt();
}

// Captured while the header is still the current record, for ExcluiJunto to delete that kit's
// items.
void TfrmCadKits::AntesExcluir() { excluido_ = HeaderId(); }

void TfrmCadKits::ExcluiJunto()
{
    // With no captured id (-1) no items are deleted.
    if (excluido_ < 0) return;
    qryEu->Close();
    qryEu->SQL.Clear();
    qryEu->SQL.Add(QStringLiteral("delete from cadKitsItens"));
    qryEu->SQL.Add(QStringLiteral("where idKits=") + QString::number(excluido_));
    qryEu->ExecSQL();
}

void TfrmCadKits::AposExcluir()
{
    // Cleared so that a later ExcluiJunto cannot reuse the deleted id; CarregaItens then follows
    // whatever header is now shown, closing the items if there is none.
    excluido_ = -1;
    TfrmCadastro::AposExcluir();
    CarregaItens();
}

// Re-runs qryItens' current SQL for the same kit after an insert or delete, so itensDoKit_ stays
// as it is.
void TfrmCadKits::ReabreItens()
{
    qryItens->Close();
    qryItens->Open();
    FormataNumeroQuery();
}

void TfrmCadKits::Padroes()
{
    const QDateTime agora = QDateTime::currentDateTime();
    tblKits->FieldByName(QStringLiteral("dtCadastro")).SetAsDate(agora.date());
    // Kept to whole seconds; the milliseconds of the clock are dropped.
    tblKits->FieldByName(QStringLiteral("hrCadastro")).SetAsTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    tblKits->FieldByName(QStringLiteral("usuario")).SetAsString(USUARIO);
    tblKits->FieldByName(QStringLiteral("ativo")).SetAsString(QStringLiteral("S"));
}

void TfrmCadKits::btnAlterarClick()
{
    if (!RegistroCarregado()) return;  // no header open and none selected in the list
    tblKits->Edit();
}

void TfrmCadKits::btnCancelarClick()
{
    tblKits->Cancel();
}

void TfrmCadKits::AchaProd(const QString& CodProd)
{
    qryProd->Close();
    qryProd->SQL.Clear();
    qryProd->SQL.Add(QStringLiteral("select * from produtos"));
    qryProd->SQL.Add(QStringLiteral("where id=") + SoNumeros(CodProd));
    qryProd->Open();
    const bool achou = !qryProd->IsEmpty();
    edtQt->setEnabled(achou);
    edtPunit->setEnabled(achou);
    btnInserir->setEnabled(achou);
    // Found: the unit price comes from the product and the quantity starts at 1, so the subtotal
    // starts equal to the price.
    if (achou) {
        edtPunit->SetValue(qryProd->FieldByName(QStringLiteral("preco")).AsFloat());
        edtQt->SetValue(1);
        CalculaSubTotal();
        return;
    }
    // Not found: the product search opens, and the code chosen there is written into the box and
    // looked up again.
    OpenScreen(frmProcProd, this, [this](const QString& codigo) {
        edtCodProd->setText(codigo);
        AchaProd(codigo);
    });
}

void TfrmCadKits::CalculaSubTotal()
{
    // P and Q to 1/10000 each; their product is exact in the fixed-point type
    const Money subTotal = Money::fromDouble(edtPunit->Value()) * Money::fromDouble(edtQt->Value());
    // E.g. price 12.35 and quantity 3 give 37.05; the box gets both the numeric value and its
    // two-decimal text.
    edtSubTotal->SetValue(subTotal.toDouble());
    edtSubTotal->setText(FormatMoney(QStringLiteral("0.00"), subTotal));
}

void TfrmCadKits::Aviso(const QString& texto)
{
    ui::MsgBox(QStringLiteral("Atenção"), texto, ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
}

void TfrmCadKits::btnInserirClick()
{
    // The checks run in order (quantity, price, product, saved header not in edit, no duplicate);
    // the first failing one warns and nothing is written.
    if (edtQt->Value() == 0) return Aviso(QStringLiteral("Por favor, corrigir a quantidade"));
    if (edtPunit->Value() == 0) return Aviso(QStringLiteral("Por favor, corrigir o preço"));
    if (!qryProd->Active() || qryProd->IsEmpty()) return Aviso(QStringLiteral("Por favor, selecione um produto"));
    // an item needs a stored header to belong to (none after Excluir or before the first Salvar)
    if (HeaderId() < 0 || tblKits->Editing()) return Aviso(QStringLiteral("Salve o kit antes de inserir itens."));
    const qint64 kit = HeaderId();
    // If the loaded items belong to another kit or are closed, they are reloaded so that Locate
    // searches this kit's items.
    if (!qryItens->Active() || itensDoKit_ != kit) CarregaItens();  // the duplicate check reads the shown kit
    const QVariant produto = qryProd->FieldByName(QStringLiteral("id")).Value();
    // A product already in the kit is refused; its quantity is never added to the existing line.
    if (qryItens->Active() && qryItens->Locate(QStringLiteral("codprod"), produto))
        return Aviso(QStringLiteral("Item já lançado no Kit"));

    qryEu->Close();
    qryEu->SQL.Clear();
    qryEu->SQL.Add(QStringLiteral("insert into cadKitsItens set "));
    qryEu->SQL.Add(QStringLiteral("codprod=:codprod         "));
    qryEu->SQL.Add(QStringLiteral(",qt=:qt                  "));
    qryEu->SQL.Add(QStringLiteral(",idKits=:idKits          "));
    qryEu->SQL.Add(QStringLiteral(",descricao=:descricao    "));
    qryEu->SQL.Add(QStringLiteral(",preco=:preco            "));
    qryEu->SQL.Add(QStringLiteral(",precocusto=:precocusto  "));
    // The item stores the product's name and cost as they are at insert time, plus the price typed
    // in, so later changes to the product do not change the kit's lines.
    qryEu->ParamByName(QStringLiteral("codprod")).SetAsString(qryProd->FieldByName(QStringLiteral("id")).AsString());
    qryEu->ParamByName(QStringLiteral("qt")).SetAsFloat(edtQt->Value());
    qryEu->ParamByName(QStringLiteral("idKits")).SetAsString(QString::number(kit));
    qryEu->ParamByName(QStringLiteral("descricao")).SetAsString(qryProd->FieldByName(QStringLiteral("nome")).AsString());
    qryEu->ParamByName(QStringLiteral("preco")).SetAsFloat(edtPunit->Value());
    qryEu->ParamByName(QStringLiteral("precocusto")).SetAsFloat(qryProd->FieldByName(QStringLiteral("precoCusto")).AsFloat());
    qryEu->ExecSQL();
    // Re-reading the items refreshes the grid and, through dscItens' DataChange, the totals.
    ReabreItens();
}

void TfrmCadKits::ExcluiItem()
{
    // Nothing to delete in a closed or empty items list.
    if (!qryItens->Active() || qryItens->IsEmpty()) return;
    qryEu->Close();
    qryEu->SQL.Clear();
    qryEu->SQL.Add(QStringLiteral("delete from cadKitsItens"));
    // Deletes by the item's own id (cadKitsItens.id), not by its product code.
    qryEu->SQL.Add(QStringLiteral("where id=") + QString::number(qryItens->FieldByName(QStringLiteral("id")).AsLargeInt()));
    qryEu->ExecSQL();
    ReabreItens();
}

bool TfrmCadKits::FormKeyDown(QKeyEvent* e)
{
    // Enter in the product-code box runs the lookup, and the key is still passed on to the
    // pattern's handler.
    if (focusWidget() == edtCodProd && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
        ui::Guard(this, [this] { AchaProd(edtCodProd->text()); });  // the focus then moves on
    return TfrmCadastro::FormKeyDown(e);
}
