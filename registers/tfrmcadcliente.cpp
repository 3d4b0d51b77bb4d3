/*
 * Customer register screen with two pages. The record page is where one customer is typed and
 * checked. The list page is filtered by seller, and from it a customer is deleted, their cards are
 * opened, or their statement is opened through the opener given to the constructor. TfrmCadastro
 * holds the pages; this class fills in its steps: opening lookups, defaults for a new row, the
 * checks before posting, the save's lock and extra update, and the refresh after saving. A
 * customer without a CPF is stored as NULL and edited with a placeholder CPF, which the save turns
 * back into NULL.
 */
#include "frame/recordpage.h"
#include "registers/tfrmcadcliente.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include "frame/openscreen.h"
#include "frame/screenparts.h"
#include "registers/cpf.h"
#include "registers/tfrmfichas.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

TfrmCadCliente* frmCadCliente = nullptr;

namespace {

// The CPF written for a customer kept without one. The duplicate check and the save lock skip it,
// and GravaJunto turns it back into NULL.
const QString kPlaceholderCPF = QStringLiteral("000.000.000-00");

// A box under its caption, the way the record page is laid out.
void poe(QGridLayout* grid, const QString& caption, QWidget* box, int row, int col, int span = 1)
{
    // Rotulado's container takes the grid cell, so the span covers the caption and the box
    // together.
    grid->addWidget(Rotulado(caption, box), row, col, 1, span);
}


} // namespace

// An empty abreExtrato hides every way to the statement: no menu item is made and the button is
// hidden.
TfrmCadCliente::TfrmCadCliente(QWidget* owner, AbreExtrato abreExtrato)
    : TfrmCadastro(owner, QStringLiteral("CADASTRO DE CLIENTES"), QStringLiteral("DETALHES")),
      abreExtrato_(std::move(abreExtrato))
{
    setObjectName(QStringLiteral("frmCadCliente"));
    resize(760, 500);

    qryCliente = Consulta(this, QStringLiteral("qryCliente"), {"select * from clientes", "order by id"});
    // the fields as the screen declares them; nome to ativo may not be posted empty
    const struct { const char* nome; FieldKind kind; int size; bool required; } campos[] = {
        {"id", FieldKind::Integer, 0, false},          {"nome", FieldKind::String, 100, true},
        {"cpf", FieldKind::String, 30, true},          {"rua", FieldKind::String, 100, true},
        {"numero", FieldKind::String, 10, true},       {"bairro", FieldKind::String, 100, true},
        {"cidade", FieldKind::String, 100, true},      {"estado", FieldKind::String, 100, true},
        {"complemento", FieldKind::String, 100, true}, {"contato1", FieldKind::String, 25, true},
        {"contato2", FieldKind::String, 25, true},     {"obs", FieldKind::String, 251, true},
        {"idRef", FieldKind::Integer, 0, true},        {"dataCadastro", FieldKind::DateTime, 0, true},
        {"ativo", FieldKind::Integer, 0, true},        {"apelido", FieldKind::String, 150, false},
        {"mae", FieldKind::String, 80, false},         {"dtnascimento", FieldKind::Date, 0, false},
        {"email", FieldKind::String, 80, false},
    };
    // Verifica later walks these declared fields and their required flags to find a required
    // column still NULL.
    for (const auto& c : campos) qryCliente->AddField(QString::fromLatin1(c.nome), c.kind, c.size, c.required);
    dsCliente = new DataSource(qryCliente, this);
    dsCliente->setObjectName(QStringLiteral("dsCliente"));

    // The '<<NENHUM>>' row with id 0 lets a customer be saved without a real seller while the
    // seller box still shows text, which Verifica demands.
    qryVendedores = Consulta(this, QStringLiteral("qryVendedores"),
                             {"select 0 id, '<<NENHUM>>' nome ", "union", "select id, nome from usuarios", "where ativo = 1"});
    qryMunicipios = Consulta(this, QStringLiteral("qryMunicipios"), {"select uf from municipios", "group by uf"});
    qryCidades = Consulta(this, QStringLiteral("qryCidades"), {"select * from municipios", "order by uf"});
    qryVendedor = Consulta(this, QStringLiteral("qryVendedor"),
                           {"select 0 id,'<< TODOS >>'nome", "union", "select id,nome from usuarios", "", "order by nome"});
    dsVendedores = new DataSource(qryVendedores, this);
    dsMunicipios = new DataSource(qryMunicipios, this);
    dsCidades = new DataSource(qryCidades, this);
    dsVendedor = new DataSource(qryVendedor, this);

    // The pages are built before SetRecordSet and AddDataBox, which are handed the boxes these
    // calls create.
    MontaCadastro();
    MontaListagem();
    botaoExcluir = false;  // customers are deleted from the list's pop-up menu
    salvarComposto = true;  // the placeholder CPF cleared with the save (GravaJunto)

    SetRecordSet(qryCliente, dsCliente);
    const QList<QWidget*> caixas{edtNome, edtCPF, edtContato1, edtContato2, edtObs, edtMae, edtEmail, dblVendedores,
                                 edtApelido, edtRua, edtNumero, edtBairro, edtComplemento, dblUF, dblCidade,
                                 edtNascimento};
    for (QWidget* w : caixas)
        AddDataBox(w);
    listSelect = QStringLiteral("select * from clientes");
    listOrder = QStringLiteral("order by nome");
    recordSelect = QStringLiteral("select * from clientes");

    // Closing the UF list narrows the cities; closing the seller filter runs the search again at
    // once.
    ui::ConnectGuarded(dblUF, &DBLookupComboBox::CloseUp, this, [this] { dblUFCloseUp(); });
    ui::ConnectGuarded(DBLookupComboBox1, &DBLookupComboBox::CloseUp, this, [this] { btnPesquisarClick(); });
    ui::ConnectGuarded(Excluir1, &QAction::triggered, this, [this] { Excluir1Click(); });
    ui::ConnectGuarded(Fichas1, &QAction::triggered, this, [this] { Fichas1Click(); });
    // Extrato1 exists only when an opener was given, hence the check. The button always exists and
    // is only hidden.
    if (Extrato1) ui::ConnectGuarded(Extrato1, &QAction::triggered, this, [this] { btnExtratoClick(); });
    ui::OnClick(btnExtrato, this, [this] { btnExtratoClick(); });

    // the filter starts on "<< TODOS >>"
    qryVendedor->Open();
    qryVendedor->Locate(QStringLiteral("id"), 0);
    DBLookupComboBox1->SetKeyValue(qryVendedor->FieldByName(QStringLiteral("id")).Value());
    Iniciar();
}

// Lays the record page out as a four-column grid of equal stretch, each box bound to a column of
// dsCliente.
void TfrmCadCliente::MontaCadastro()
{
    QWidget* p = TabCadastro;
    auto* grid = new QGridLayout(TabCadastro);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, 1);

    // created in the order Enter travels through them
    DBText1 = CodigoRegistro(p, dsCliente);
    DBCheckBox1 = CaixaAtivo(p, dsCliente);
    edtNome = CaixaDados(p, QStringLiteral("edtNome"), dsCliente, QStringLiteral("nome"), CharCase::Upper);
    edtCPF = CaixaDados(p, QStringLiteral("edtCPF"), dsCliente, QStringLiteral("cpf"), CharCase::Normal,
                   QStringLiteral("000.000.000-00;1;_"));
    // Both phone boxes share one mask, 14 characters long: the length Verifica asks of a second
    // phone typed in full.
    const QString fone = QStringLiteral("(00)00000-0000;1;_");
    edtContato1 = CaixaDados(p, QStringLiteral("edtContato1"), dsCliente, QStringLiteral("contato1"), CharCase::Normal, fone);
    edtContato2 = CaixaDados(p, QStringLiteral("edtContato2"), dsCliente, QStringLiteral("contato2"), CharCase::Normal, fone);
    edtObs = CaixaDados(p, QStringLiteral("edtObs"), dsCliente, QStringLiteral("obs"), CharCase::Upper);
    edtMae = CaixaDados(p, QStringLiteral("edtMae"), dsCliente, QStringLiteral("mae"), CharCase::Upper);
    edtEmail = CaixaDados(p, QStringLiteral("edtEmail"), dsCliente, QStringLiteral("email"), CharCase::Lower);
    // The seller list shows nome but writes the seller's id into the customer's idRef.
    dblVendedores = Lista(p, QStringLiteral("dblVendedores"), dsVendedores, QStringLiteral("id"), QStringLiteral("nome"));
    dblVendedores->SetDataField(QStringLiteral("idRef"));
    dblVendedores->SetDataSource(dsCliente);
    edtApelido = CaixaDados(p, QStringLiteral("edtApelido"), dsCliente, QStringLiteral("apelido"), CharCase::Upper);
    edtRua = CaixaDados(p, QStringLiteral("edtRua"), dsCliente, QStringLiteral("rua"), CharCase::Upper);
    edtNumero = CaixaDados(p, QStringLiteral("edtNumero"), dsCliente, QStringLiteral("numero"), CharCase::Upper);
    edtBairro = CaixaDados(p, QStringLiteral("edtBairro"), dsCliente, QStringLiteral("bairro"), CharCase::Upper);
    edtComplemento = CaixaDados(p, QStringLiteral("edtComplemento"), dsCliente, QStringLiteral("complemento"), CharCase::Upper);
    // States come from the grouped municipalities. The city list keys on nome, so the city is
    // stored by its name, not an id.
    dblUF = Lista(p, QStringLiteral("dblUF"), dsMunicipios, QStringLiteral("uf"), QStringLiteral("uf"));
    dblUF->SetDataField(QStringLiteral("estado"));
    dblUF->SetDataSource(dsCliente);
    dblCidade = Lista(p, QStringLiteral("dblCidade"), dsCidades, QStringLiteral("nome"), QStringLiteral("nome"));
    dblCidade->SetDataField(QStringLiteral("cidade"));
    dblCidade->SetDataSource(dsCliente);
    // Built by hand because CaixaDados makes only DBEdit boxes.
    edtNascimento = new DBDateEdit(p);
    edtNascimento->setObjectName(QStringLiteral("edtNascimento"));
    edtNascimento->SetDataField(QStringLiteral("dtnascimento"));
    edtNascimento->SetDataSource(dsCliente);

    poe(grid, QStringLiteral("CÓDIGO"), DBText1, 0, 0);
    grid->addWidget(DBCheckBox1, 0, 3, Qt::AlignRight | Qt::AlignBottom);
    poe(grid, QStringLiteral("NOME"), edtNome, 1, 0, 3);
    poe(grid, QStringLiteral("CPF"), edtCPF, 1, 3);
    poe(grid, QStringLiteral("CONTATO"), edtContato1, 2, 0);
    poe(grid, QStringLiteral("CONTATO"), edtContato2, 2, 1);
    poe(grid, QStringLiteral("OBS"), edtObs, 2, 2, 2);
    poe(grid, QStringLiteral("MÃE"), edtMae, 3, 0, 2);
    poe(grid, QStringLiteral("E-MAIL"), edtEmail, 3, 2, 2);
    poe(grid, QStringLiteral("VENDEDOR"), dblVendedores, 4, 0, 2);
    poe(grid, QStringLiteral("CONHECIDO POR"), edtApelido, 4, 2, 2);
    poe(grid, QStringLiteral("RUA"), edtRua, 5, 0, 3);
    poe(grid, QStringLiteral("NUMERO"), edtNumero, 5, 3);
    poe(grid, QStringLiteral("BAIRRO"), edtBairro, 6, 0, 2);
    poe(grid, QStringLiteral("COMPLEMENTO"), edtComplemento, 6, 2, 2);
    poe(grid, QStringLiteral("UF"), dblUF, 7, 0);
    poe(grid, QStringLiteral("CIDADE"), dblCidade, 7, 1, 2);
    poe(grid, QStringLiteral("NASCIMENTO"), edtNascimento, 7, 3);
    // The empty last row takes the spare height, so the boxes stay at the top.
    grid->setRowStretch(8, 1);
}

// Adds the seller filter and the record count to the search bar, the list's columns, its pop-up
// menu and the statement button.
void TfrmCadCliente::MontaListagem()
{
    DBLookupComboBox1 = Lista(pnlPesquisa, QStringLiteral("DBLookupComboBox1"), dsVendedor, QStringLiteral("id"),
                              QStringLiteral("nome"));
    DBLookupComboBox1->setMinimumWidth(200);
    Filtros->addWidget(Rotulado(QStringLiteral("VENDEDOR"), DBLookupComboBox1));
    Label10 = new QLabel(pnlPesquisa);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label10->setMinimumWidth(60);
    // Label10 holds the row count that AposPesquisar writes.
    Label10->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    Filtros->addWidget(Label10);

    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("NOME"), 290);
    DBGrid1->AddColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 110);
    DBGrid1->AddColumn(QStringLiteral("estado"), QStringLiteral("ESTADO"), 60);
    DBGrid1->AddColumn(QStringLiteral("contato1"), QStringLiteral("TELEFONE"), 110);

    PopupMenu1 = MenuDaGrade(DBGrid1, QStringLiteral("PopupMenu1"));
    Excluir1 = ItemDeMenu(PopupMenu1, QStringLiteral("Excluir1"), QStringLiteral("Excluir"));
    Fichas1 = ItemDeMenu(PopupMenu1, QStringLiteral("Fichas1"), QStringLiteral("Fichas"));
    // the statement only where the program gives the way to it
    Extrato1 = abreExtrato_ ? ItemDeMenu(PopupMenu1, QStringLiteral("Extrato1"), QStringLiteral("Extrato do Cliente")) : nullptr;
    btnExtrato = BotaoFigura(Panel1, QStringLiteral("btnExtrato"), QStringLiteral("Extrato do Cliente"),
                             QStringLiteral("pedidos"), 130);
    // The button bar is a row layout; the statement button is inserted right after btnExcluir.
    auto* barra = static_cast<QHBoxLayout*>(Panel1->layout());
    barra->insertWidget(barra->indexOf(btnExcluir) + 1, btnExtrato);
    btnExtrato->setVisible(bool(abreExtrato_));
}

void TfrmCadCliente::FiltrosLista(Query& lista)
{
    const qint64 vendedor = DBLookupComboBox1->KeyValue().toLongLong();
    if (vendedor > 0) lista.SQL.Add(QStringLiteral("AND idRef= ") + QString::number(vendedor));
}

void TfrmCadCliente::AposPesquisar()
{
    // The count is zero-padded to at least two digits: 7 rows show "07", 123 rows show "123".
    Label10->setText(QStringLiteral("%1").arg(qryLista->RecordCount(), 2, 10, QLatin1Char('0')));
}

// Opens the lookups the record page reads its state, city and seller from.
void TfrmCadCliente::AbrirListas()
{
    qryMunicipios->Open();
    // every municipality until a state is chosen for the row; a list narrowed for an earlier row
    // would hide the city of this one
    if (qryCidades->SQL.Count() != 2 || qryCidades->SQL.Lines().at(1) != QLatin1String("order by uf") ||
        !qryCidades->Active()) {
        qryCidades->Close();
        qryCidades->SQL.Clear();
        qryCidades->SQL.Add(QStringLiteral("select * from municipios"));
        qryCidades->SQL.Add(QStringLiteral("order by uf"));
        qryCidades->Open();
    }
    qryVendedores->Open();
}

void TfrmCadCliente::AbrirRegistro()
{
    // The base opens the record first; the lists follow only if the record query is open.
    TfrmCadastro::AbrirRegistro();
    // the state, city and seller of the row shown are read from these lists
    if (qryCliente->Active()) AbrirListas();
}

void TfrmCadCliente::Padroes()
{
    // A new customer gets the current date and time as registration date and starts active (ativo
    // 1).
    qryCliente->FieldByName(QStringLiteral("dataCadastro")).SetAsDateTime(QDateTime::currentDateTime());
    qryCliente->FieldByName(QStringLiteral("ativo")).SetAsInteger(1);
}

bool TfrmCadCliente::Verifica()
{
    // Checks the boxes in screen order and returns Recusa's result at the first empty one that is
    // demanded. Optional text columns get "0" instead, so the post finds them filled.
    auto campo = [this](const char* nome) -> Field& { return qryCliente->FieldByName(QString::fromLatin1(nome)); };
    if (edtNome->Text().isEmpty()) return Recusa(edtNome, QStringLiteral("Preencha o NOME do Cliente antes de Salvar!"));
    if (edtContato1->Text().isEmpty())
        return Recusa(edtContato1, QStringLiteral("Preencha o CONTATO do Cliente antes de Salvar!"));
    // a second phone not typed in full is not kept
    if (edtContato2->Text().trimmed().size() != 14) campo("contato2").SetAsString(QStringLiteral(""));
    if (dblUF->Text().isEmpty()) return Recusa(dblUF, QStringLiteral("Preencha o ESTADO do Cliente antes de Salvar!"));
    if (dblCidade->Text().isEmpty())
        return Recusa(dblCidade, QStringLiteral("Preencha a CIDADE do Cliente antes de Salvar!"));
    if (edtBairro->Text().isEmpty()) return Recusa(edtBairro, QStringLiteral("Preencha o BAIRRO do Cliente antes de Salvar!"));
    if (edtRua->Text().isEmpty()) return Recusa(edtRua, QStringLiteral("Preencha a RUA do Cliente antes de Salvar!"));
    // Number, complement and note are required columns; "0" fills them when left blank.
    if (edtNumero->Text().isEmpty()) campo("numero").SetAsString(QStringLiteral("0"));
    if (edtComplemento->Text().isEmpty()) campo("complemento").SetAsString(QStringLiteral("0"));
    if (edtObs->Text().isEmpty()) campo("obs").SetAsString(QStringLiteral("0"));
    // '<<NENHUM>>' counts as filled here; only a box with no text is refused.
    if (dblVendedores->Text().isEmpty())
        return Recusa(dblVendedores, QStringLiteral("Preencha o VENDEDOR do Cliente antes de Salvar!"));
    // the CPF may have been saved by another workstation since Enter was pressed in its box
    const QString cpf = edtCPF->Text();
    // This applies only to new rows with a typed CPF that is not the placeholder. On a duplicate,
    // CPFJaCadastrado has already warned; the field is emptied so the CPF must be typed again.
    if (novo && !cpf.isEmpty() && cpf != kPlaceholderCPF && CPFJaCadastrado(cpf)) {
        campo("cpf").Clear();
        edtCPF->setFocus();
        return false;
    }
    // A customer kept without a CPF (stored as NULL) is edited without retyping one: for such a row
    // the placeholder counts as filled, and it turns back into NULL after the save.
    if (!novo && campo("cpf").IsNull())
        campo("cpf").SetAsString(kPlaceholderCPF);
    // The post refuses a required column left empty (in practice the CPF never typed); its box
    // gets the focus while the error is shown.
    for (int i = 0; i < qryCliente->FieldCount(); ++i) {
        Field& c = qryCliente->Fields(i);
        // The loop stops at the first such field. A field with no edit or lookup box on the page,
        // such as dataCadastro or ativo, leaves the focus where it is.
        if (!c.Required() || !c.IsNull()) continue;
        if (QWidget* box = CaixaDoCampo(c.FieldName())) box->setFocus();
        break;
    }
    return true;
}

// Finds the record page's edit or lookup list bound to a column, matching names without case.
// Edits are tried first; other kinds of box are never returned.
QWidget* TfrmCadCliente::CaixaDoCampo(const QString& campo) const
{
    for (DBEdit* e : TabCadastro->findChildren<DBEdit*>())
        if (e->DataField().compare(campo, Qt::CaseInsensitive) == 0) return e;
    for (DBLookupComboBox* l : TabCadastro->findChildren<DBLookupComboBox*>())
        if (l->DataField().compare(campo, Qt::CaseInsensitive) == 0) return l;
    return nullptr;
}

void TfrmCadCliente::AposSalvar()
{
    qryCliente->Close();
    // the list as stored (the placeholder CPF cleared with the save); the count follows the list
    if (qryLista->Active()) qryLista->Refresh();
    AposPesquisar();
}

// Reopens the cities with only those of the chosen state, bound through :uf to the UF list's text.
void TfrmCadCliente::dblUFCloseUp()
{
    qryCidades->Close();
    qryCidades->SQL.Clear();
    qryCidades->SQL.Add(QStringLiteral("select * from municipios"));
    qryCidades->SQL.Add(QStringLiteral("where uf = :uf"));
    qryCidades->ParamByName(QStringLiteral("uf")).SetAsString(dblUF->Text());
    qryCidades->Open();
    // the city must be chosen again among the state's cities: the box shows none
    dblCidade->SetKeyValue(QVariant());
}

// Runs on Enter in the CPF box. An invalid CPF only gets a warning and is not refused. For a new
// customer, a CPF already stored is warned about and cleared. Returns true only in that case, and
// FormKeyDown then keeps the key from the base handler.
bool TfrmCadCliente::edtCPFEnter()
{
    const QString cpf = edtCPF->Text();
    if (!cpf.isEmpty() && !CPFValido(cpf))
        ui::MsgBox(QStringLiteral("Atenção!"), QStringLiteral("O CPF não é valido! Adicionar CPF válido!"),
                   ui::MsgIcon::None, ui::MsgButtons::Ok, this);
    // An existing customer is not checked for duplicates here.
    if (!novo || !CPFJaCadastrado(cpf)) return false;
    // The field is cleared only while the row is in edit; otherwise there is no row to write to.
    if (qryCliente->Editing()) qryCliente->FieldByName(QStringLiteral("cpf")).Clear();
    return true;
}

bool TfrmCadCliente::CPFJaCadastrado(const QString& cpf)
{
    // Duplicado looks for a customer with this cpf. The warning is shown here, so callers only
    // decide what to clear.
    if (!Duplicado(QStringLiteral("select * from clientes"), QStringLiteral("where cpf = :cpf"), QStringLiteral("cpf"), cpf))
        return false;
    AvisoDuplicado(QStringLiteral("O CPF já está cadastrado! Verifique!"));
    return true;
}

// A new customer's CPF is checked and saved under the CPF's key: its named lock keeps two
// workstations apart on one server, its shared row two servers of a cluster.
WriteGuard TfrmCadCliente::GuardaAoGravar() const
{
    // Only the digits make the key: "123.456.789-00" locks "clientes.cpf.12345678900".
    const QString cpf = edtCPF->Text();
    QString digitos;
    for (const QChar c : cpf)
        if (c.isDigit()) digitos += c;
    // Editing, an empty CPF or the placeholder take no lock. Only a new, typed CPF can collide
    // with another workstation's.
    if (!novo || digitos.isEmpty() || cpf == kPlaceholderCPF) return WriteGuard::None();
    return WriteGuard::Key(QStringLiteral("clientes.cpf.") + digitos);
}

// The placeholder CPF of a customer without one becomes NULL in the save's own transaction: no
// other workstation ever reads the placeholder as a stored CPF.
void TfrmCadCliente::GravaJunto()
{
    // The update matches every row holding the placeholder, not only this customer's, so any row
    // left with it is cleared too.
    qryEu->Close();
    qryEu->SQL.Clear();
    qryEu->SQL.Add(QStringLiteral("update clientes set cpf=null"));
    qryEu->SQL.Add(QStringLiteral("where cpf='") + kPlaceholderCPF + QLatin1Char('\''));
    qryEu->ExecSQL();
}

// Enter in the CPF box first runs edtCPFEnter under ui::Guard. When a duplicate was cleared, the
// key is consumed and the base never handles it.
bool TfrmCadCliente::FormKeyDown(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == edtCPF) {
        bool abandonada = false;
        ui::Guard(this, [&] { abandonada = edtCPFEnter(); });
        if (abandonada) return true;
    }
    return TfrmCadastro::FormKeyDown(e);
}

void TfrmCadCliente::Excluir1Click()
{
    // Acts on the list's current row and needs an open, non-empty list and a Yes.
    if (!qryLista->Active() || qryLista->IsEmpty()) return;
    if (ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Excluir este cadastro de cliente?"), ui::MsgIcon::Question,
                   ui::MsgButtons::YesNo, this) != ui::MsgAnswer::Yes)
        return;
    // The id is a number written as digits into the SQL text of both statements.
    const QString id = QString::number(qryLista->FieldByName(QStringLiteral("id")).AsLargeInt());
    // the check and the delete in one write; the cards are read for update, so a card given to the
    // customer meanwhile (at the office or by a seller's phone) waits for the delete on the server
    WriteGuard guarda;
    guarda.acao = QStringLiteral("exclusão do cliente %1").arg(id);
    // semFichas is false when a card was found and nothing was deleted.
    const bool semFichas = GuardedWrite(qryEu->GetConnection(), guarda, [&] {
        qryEu->Close();
        qryEu->SQL.Clear();
        qryEu->SQL.Add(QStringLiteral("select id from pedidocliente where idCliente=") + id);
        // One card is enough to refuse, so one row is read.
        qryEu->SQL.Add(QStringLiteral("limit 1 for update"));
        qryEu->Open();
        const bool temFichas = !qryEu->IsEmpty();
        qryEu->Close();
        if (temFichas) return false;
        qryEu->SQL.Clear();
        qryEu->SQL.Add(QStringLiteral("delete from clientes where id=") + id);
        qryEu->ExecSQL();
        return true;
    });
    if (!semFichas) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Não é possível excluir este cliente. Ele tem fichas cadastradas"),
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        return;
    }
    // the record page must not go on showing, and saving into, the customer just deleted
    if (qryCliente->Active() && !qryCliente->IsEmpty() &&
        QString::number(qryCliente->FieldByName(QStringLiteral("id")).AsLargeInt()) == id) {
        qryCliente->Close();
        BarraSemRegistro();
    }
    // The search runs again, so the deleted customer leaves the list and the count.
    btnPesquisarClick();
}

void TfrmCadCliente::Fichas1Click()
{
    // Opens the cards screen for the list's current customer, passing its id and name.
    if (!qryLista->Active() || qryLista->IsEmpty()) return;
    OpenScreen(frmFichas, this, qryLista->FieldByName(QStringLiteral("id")).AsLargeInt(),
               qryLista->FieldByName(QStringLiteral("nome")).AsString());
}

// On the record page (index 0) the customer shown is used, otherwise the list's current row. Id 0,
// as for an unsaved new customer or an empty list, opens nothing.
void TfrmCadCliente::btnExtratoClick()
{
    if (!abreExtrato_) return;
    qint64 id = 0;
    if (PageControl1->currentIndex() == 0 && qryCliente->Active() && !qryCliente->IsEmpty())
        id = qryCliente->FieldByName(QStringLiteral("id")).AsLargeInt();  // 0 while a new one is typed
    else if (qryLista->Active() && !qryLista->IsEmpty())
        id = qryLista->FieldByName(QStringLiteral("id")).AsLargeInt();
    if (id > 0) abreExtrato_(this, id);
}
