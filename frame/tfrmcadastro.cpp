/*
 * Base screen of the registers. A list page runs its search box and grid over qryLista, and a
 * record page's data boxes edit the record set a subclass passes to SetRecordSet. That call must
 * come before any button is used, since most handlers read record_. The bar's buttons drive one
 * cycle: search fills the list, a double click or Alterar loads the current row, Novo appends one,
 * and Salvar writes through GuardedWrite and then normally returns to the list on the stored row.
 * Cancelar and Excluir end the cycle. Subclasses supply the statement texts, flags and steps such
 * as Verifica, Padroes, AposSalvar and GravaJunto.
 */
#include "frame/tfrmcadastro.h"
#include "frame/recordpage.h"
#include <QKeyEvent>
#include <QVBoxLayout>
#include "data/guardedwrite.h"
#include "widgets/errorboundary.h"
#include "widgets/fieldlink.h"
#include "widgets/seams.h"

TfrmCadastro::TfrmCadastro(QWidget* owner, const QString& caption, const QString& recordCaption)
    : TfrmModelo(owner)
{
    setWindowTitle(caption);

    // The bar builds the record buttons, and their pointers are copied into the screen's own
    // members for the handlers below.
    barra_ = BarraRegistro::Monta(Panel1);
    barra_.PoeSair(BotaoSair(Panel1));
    btnNovo = barra_.btnNovo;
    btnAlterar = barra_.btnAlterar;
    btnSalvar = barra_.btnSalvar;
    btnCancelar = barra_.btnCancelar;
    btnExcluir = barra_.btnExcluir;

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabCadastro = new QWidget;
    TabCadastro->setObjectName(QStringLiteral("TabCadastro"));
    TabListagem = new QWidget;
    TabListagem->setObjectName(QStringLiteral("TabListagem"));
    PageControl1->addTab(TabCadastro, recordCaption);
    PageControl1->addTab(TabListagem, QStringLiteral("LISTAGEM"));
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(PageControl1);

    // the list page
    auto* lista = new QVBoxLayout(TabListagem);
    lista->setContentsMargins(2, 2, 2, 2);
    pnlPesquisa = new QFrame(TabListagem);
    pnlPesquisa->setObjectName(QStringLiteral("pnlPesquisa"));
    auto* pesquisa = new QHBoxLayout(pnlPesquisa);
    pesquisa->setContentsMargins(2, 2, 2, 2);
    btnPesquisar = BotaoFigura(pnlPesquisa, QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"),
                               QStringLiteral("pesquisar"), 84);
    lblPesquisa = Rotulo(QStringLiteral("PESQUISA"), pnlPesquisa);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    MaskEdit1 = new MaskEdit(pnlPesquisa);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->SetCharCase(CharCase::Upper);
    pesquisa->addWidget(btnPesquisar);
    pesquisa->addWidget(Rotulado(lblPesquisa, MaskEdit1), 1);
    Filtros = new QHBoxLayout;
    pesquisa->addLayout(Filtros);
    lista->addWidget(pnlPesquisa);
    DBGrid1 = new DBGrid(TabListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lista->addWidget(DBGrid1, 1);
    lblSituacao = new QLabel(TabListagem);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    lista->addWidget(lblSituacao);

    qryLista = new Query(this);
    qryLista->setObjectName(QStringLiteral("qryLista"));
    dsLista = new DataSource(qryLista, this);
    dsLista->setObjectName(QStringLiteral("dsLista"));
    DBGrid1->SetDataSource(dsLista);
    // Each open or refresh of the list bumps leiturasLista_. Salvo compares this counter to learn
    // whether AposSalvar already read the list again.
    connect(qryLista, &DataSet::AfterOpen, this, [this] { ++leiturasLista_; });
    connect(qryLista, &DataSet::AfterRefresh, this, [this] { ++leiturasLista_; });
    qryVerifica = new Query(this);
    qryVerifica->setObjectName(QStringLiteral("qryVerifica"));

    ui::OnClick(btnNovo, this, [this] { btnNovoClick(); });
    ui::OnClick(btnAlterar, this, [this] { btnAlterarClick(); });
    ui::OnClick(btnSalvar, this, [this] { btnSalvarClick(); });
    ui::OnClick(btnCancelar, this, [this] { btnCancelarClick(); });
    ui::OnClick(btnExcluir, this, [this] { btnExcluirClick(); });
    ui::OnClick(btnPesquisar, this, [this] { btnPesquisarClick(); });
    ui::ConnectGuarded(DBGrid1, &DBGrid::DblClick, this, [this] { if (duploCliqueAbre) AbrirRegistro(); });

    // The screen starts with no record loaded, so the bar starts in its no-record state.
    BarraSemRegistro();
}

void TfrmCadastro::SetRecordSet(Query* query, DataSource* source)
{
    record_ = query;
    recordSource_ = source;
    // On every data change of the record, the bar's rule is reapplied to the record, unless
    // regraBarra is off at that moment.
    connect(source, &DataSource::DataChange, this, [this] {
        if (regraBarra) RegraBarra(record_);
    });
}

void TfrmCadastro::PrimeiraCaixa()
{
    // Focuses the first box, in the order AddDataBox added them, that is enabled and visible on
    // this screen. If none qualifies, focus stays where it was.
    for (QWidget* box : barra_.caixas)
        if (box->isEnabled() && box->isVisibleTo(this)) { box->setFocus(); return; }
}

void TfrmCadastro::AddDataBox(QWidget* box)
{
    barra_.caixas << box;
    box->setEnabled(false);
}

void TfrmCadastro::Iniciar()
{
    // The flags are read here, so a subclass must set them and the statement texts before calling
    // Iniciar.
    btnPesquisar->setVisible(botaoPesquisar);
    btnExcluir->setVisible(botaoExcluir);
    MaskEdit1->setFocus();  // the hands start in the search box
    btnPesquisarClick();
    MostraListagem();
}

void TfrmCadastro::RegraBarra(DataSet* set) { barra_.Regra(*set); }

void TfrmCadastro::BarraSemRegistro() { barra_.SemRegistro(); }

void TfrmCadastro::btnPesquisarClick()
{
    lblSituacao->clear();
    qryLista->Close();
    // The statement is rebuilt from scratch on each search: select, the optional where, the
    // subclass's filters, the name filter, then the order.
    qryLista->SQL.Clear();
    qryLista->SQL.Add(listSelect);
    if (!listWhere.isEmpty()) qryLista->SQL.Add(listWhere);
    FiltrosLista(*qryLista);
    const QString texto = MaskEdit1->Text();
    if (!texto.isEmpty()) {
        // The name condition begins with "and", so listWhere or FiltrosLista must already have
        // opened a where clause. Typing SILVA binds '%SILVA%', which matches names containing
        // SILVA anywhere.
        qryLista->SQL.Add(QStringLiteral("and nome like :paramEdit"));
        qryLista->ParamByName(QStringLiteral("paramEdit")).SetAsString(QLatin1Char('%') + texto + QLatin1Char('%'));
    }
    if (!listOrder.isEmpty()) qryLista->SQL.Add(listOrder);
    qryLista->Open();
    AposPesquisar();
}

void TfrmCadastro::AbrirRegistro()
{
    if (!qryLista->Active() || qryLista->IsEmpty()) return;  // nothing to open
    record_->Close();  // a pending insert or edit is dropped
    record_->SQL.Clear();
    record_->SQL.Add(recordSelect);
    // The record is read by the id of the list's current row, written as a number into the where
    // line.
    record_->SQL.Add(QStringLiteral("where id=") + QString::number(qryLista->FieldByName(QStringLiteral("id")).AsLargeInt()));
    record_->Open();
    MostraCadastro();
    btnAlterar->setEnabled(true);
}

void TfrmCadastro::btnNovoClick()
{
    lblSituacao->clear();
    novo = true;
    MostraCadastro();
    // The look-up lists are opened, and the record set too if it is closed, before Append. Padroes
    // then fills defaults into the new row.
    AbrirListas();
    if (!record_->Active()) record_->Open();
    record_->Append();
    Padroes();
    PrimeiraCaixa();
}

bool TfrmCadastro::RegistroCarregado()
{
    // When no record is loaded but the list has a current row, that row is opened first, so
    // Alterar and Excluir work straight from the list.
    if (!record_->Active() && qryLista->Active() && !qryLista->IsEmpty()) AbrirRegistro();
    return record_->Active() && !record_->IsEmpty();
}

void TfrmCadastro::btnAlterarClick()
{
    if (!RegistroCarregado()) return;
    lblSituacao->clear();
    novo = false;
    MostraCadastro();
    AbrirListas();
    record_->Edit();
    PrimeiraCaixa();
}

void TfrmCadastro::btnSalvarClick()
{
    // Only a record being inserted or edited is saved.
    if (!record_->Editing()) return;
    // When an earlier save's outcome is still unconfirmed, it is looked up instead of written
    // again.
    if (record_->Unconfirmed()) {
        ConfereGravacaoIncerta();
        return;
    }
    WriteGuard guarda = GuardaAoGravar();
    // Without an action from the subclass, one is named from the state and table, for example
    // "inclusão em " followed by the update table.
    if (guarda.acao.isEmpty())
        guarda.acao = (record_->State() == DataSetState::Insert ? QStringLiteral("inclusão em ") : QStringLiteral("alteração em ")) +
                      record_->UpdateTable();
    // With a guard the checks read inside the write, tried again with it; else before, once. A
    // refusal takes the write back (its operation key with it).
    const bool simples = guarda.key.isEmpty() && !guarda.check && !salvarComposto;
    // The save is simple when it has no operation key, no guard check and no composite save. The
    // checks then run once before any write, and a refusal returns with the record still in insert
    // or edit.
    if (simples && (!Verifica() || !ObrigatoriosPreenchidos())) return;
    struct Recusado {};
    try {
        GuardedWrite(record_->GetConnection(), guarda, *record_, [&] {
            // Recusado is a local type, so only the catch below handles it. Recusa has already
            // shown the message by then.
            if (!simples && (!Verifica() || !ObrigatoriosPreenchidos())) throw Recusado{};
            record_->Post();
            GravaJunto();
        });
    } catch (const Recusado&) {
        return;
    } catch (const JaFeita& e) {
        MostraJaFeito(e.registro());
        return;
    }
    Salvo(record_->FieldByName(QStringLiteral("id")).Value());  // a new row's id too
}

void TfrmCadastro::MostraJaFeito(const QVariant& id)
{
    // The edit is dropped and the record closed, so only what the server holds is shown. Without
    // an id, the list alone is shown.
    record_->Cancel();
    record_->Close();
    btnPesquisarClick();  // the list as the server holds it, the stored row selected
    if (!id.isNull()) MostraSalvo(id);
    else MostraListagem();
    BarraSemRegistro();
    ui::MsgBox(QStringLiteral("Atenção"), JaFeita::Mensagem() + QStringLiteral(" O registro foi lido de novo do servidor."),
               ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
}

void TfrmCadastro::ConfereGravacaoIncerta()
{
    // connecting may fail while the server is still out of reach: the look-up stays due
    QString texto;
    // On Done, the first save reached the server and is handled as saved. On NotDone, the list is
    // read again and the user is asked to save once more.
    switch (record_->LookUpUnconfirmed()) {
    case WriteOutcome::Done:
        Salvo(record_->FieldByName(QStringLiteral("id")).Value());
        texto = OutcomeMessage(WriteOutcome::Done) + QStringLiteral(" O registro foi lido de novo do servidor.");
        break;
    case WriteOutcome::NotDone:
        btnPesquisarClick();  // the list as the server holds it
        texto = OutcomeMessage(WriteOutcome::NotDone) + QStringLiteral(" Confira os dados e clique em Salvar para gravar.");
        break;
    case WriteOutcome::Unknown:
        // the server that got the first save is out of reach: the same save again carries the same
        // operation key, so of the two at most one is stored
        record_->ClearUnconfirmed();
        texto = OutcomeMessage(WriteOutcome::Unknown) +
                QStringLiteral(" Clique em Salvar para gravar de novo: se a primeira gravação ainda chegar ao servidor, só "
                               "uma das duas fica.");
        break;
    }
    ui::MsgBox(QStringLiteral("Atenção"), texto, ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
}

bool TfrmCadastro::ObrigatoriosPreenchidos()
{
    // Calculated fields and fields that hold a value are passed over. A null required field is
    // also skipped when a declared FieldDef of the same name, in any case, is itself marked
    // required.
    const QVector<FieldDef>& declarados = record_->FieldDefs();
    for (int i = 0; i < record_->FieldCount(); ++i) {
        const Field& f = record_->Fields(i);
        if (!f.Required() || f.Calculated() || !f.IsNull()) continue;
        if (std::any_of(declarados.begin(), declarados.end(), [&](const FieldDef& d) {
                return d.required && d.name.compare(f.FieldName(), Qt::CaseInsensitive) == 0;
            }))
            continue;
        // the box's caption as the screen shows it, else the column's name
        QWidget* caixa = CaixaDoCampo(f.FieldName());
        QString nome;
        // The caption is the label whose buddy is the field's box, as Rotulado sets it, with '&'
        // removed; the last matching label wins. "&Nome:" gives "Nome". With no box or no label,
        // the field name in capitals is used.
        for (const QLabel* rotulo : findChildren<QLabel*>())
            if (caixa && rotulo->buddy() == caixa) nome = rotulo->text().remove(QLatin1Char('&')).trimmed();
        if (nome.endsWith(QLatin1Char(':'))) nome.chop(1);
        if (nome.isEmpty()) nome = f.FieldName().toUpper();
        // Only the first missing field is reported. Recusa focuses its box and returns false.
        return Recusa(caixa, QStringLiteral("Preencha o campo %1.").arg(nome));
    }
    return true;
}

QWidget* TfrmCadastro::CaixaDoCampo(const QString& campo) const
{
    // the data box of the record page first, else any control showing the field
    QWidget* achada = nullptr;
    // Considers only links bound to the record set, matched by field name in any case. A box added
    // with AddDataBox wins over any other control; otherwise the first control found is returned.
    for (const FieldLink* link : findChildren<FieldLink*>()) {
        auto* controle = qobject_cast<QWidget*>(link->parent());
        if (!controle || link->GetDataSet() != record_ || link->FieldName().compare(campo, Qt::CaseInsensitive) != 0)
            continue;
        if (barra_.caixas.contains(controle)) return controle;
        if (!achada) achada = controle;
    }
    return achada;
}

void TfrmCadastro::Salvo(QVariant id)
{
    // The list reads are counted before AposSalvar, to tell afterwards whether it read the list
    // itself.
    const int leituras = leiturasLista_;
    AposSalvar();
    if (record_->Active()) return;  // the register stays on the record
    // the list shows what was stored: read again unless the follow-up did
    if (leiturasLista_ == leituras || !qryLista->Active()) btnPesquisarClick();
    MostraSalvo(id);
}

void TfrmCadastro::MostraSalvo(const QVariant& id)
{
    // Moves the list's current row to the stored id.
    qryLista->Locate(QStringLiteral("id"), id);
    MostraListagem();
    DBGrid1->setFocus();
    lblSituacao->setText(QStringLiteral("Registro salvo."));
}

void TfrmCadastro::btnCancelarClick()
{
    // Drops the pending insert or edit and goes back to the list page.
    record_->Cancel();
    MostraListagem();
}

void TfrmCadastro::btnExcluirClick()
{
    if (!RegistroCarregado()) return;
    if (ui::MsgBox(QStringLiteral("Atenção"), PerguntaExcluir(), ui::MsgIcon::Question, ui::MsgButtons::YesNo, this) !=
        ui::MsgAnswer::Yes)
        return;
    // AntesExcluir runs before the guarded delete, and with excluirComposto, ExcluiJunto runs
    // inside the same write.
    AntesExcluir();
    WriteGuard guarda;
    // The action names the table and the record's code, such as "exclusão em <table> (código 12)".
    guarda.acao = QStringLiteral("exclusão em %1 (código %2)")
                      .arg(record_->UpdateTable(), record_->FieldByName(QStringLiteral("id")).AsString());
    // There is no catch here: an error from the delete leaves this method before AposExcluir, so
    // the record is neither closed nor the list re-read.
    GuardedWrite(record_->GetConnection(), guarda, [&] {
        record_->Delete();
        if (excluirComposto) ExcluiJunto();
    });
    AposExcluir();
}

void TfrmCadastro::AposExcluir()
{
    record_->Close();
    btnPesquisarClick();  // the row deleted leaves the list
    MostraListagem();
    BarraSemRegistro();
}

void TfrmCadastro::btnSairClick()
{
    // An enabled Cancelar means an insert or edit is under way, so leaving is refused.
    if (btnCancelar->isEnabled()) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Termine a operação antes de Sair"), ui::MsgIcon::Warning,
                   ui::MsgButtons::Ok, this);
        return;
    }
    Close();
}

bool TfrmCadastro::Recusa(QWidget* box, const QString& message, const QString& title)
{
    // Shown with the question icon and an OK button. It always returns false, so a check can
    // return its result directly.
    ui::MsgBox(title, message, ui::MsgIcon::Question, ui::MsgButtons::Ok, this);
    if (box) box->setFocus();
    return false;
}

bool TfrmCadastro::Duplicado(const QString& selectLine, const QString& whereLine, const QString& param,
                             const QString& value)
{
    qryVerifica->Close();
    qryVerifica->SQL.Clear();
    qryVerifica->SQL.Add(selectLine);
    qryVerifica->SQL.Add(whereLine);
    try {
        qryVerifica->ParamByName(param).SetAsString(value);
        qryVerifica->Open();
    } catch (const DbError&) {
        return false;  // an unreadable check counts as no match
    }
    // Any row found counts as a duplicate.
    return !qryVerifica->IsEmpty();
}

void TfrmCadastro::AvisoDuplicado(const QString& message)
{
    ui::MsgBox(QStringLiteral("Atenção!"), message, ui::MsgIcon::Question, ui::MsgButtons::Ok, this);
}

void TfrmCadastro::DuplicadoAoSair(DBEdit* box, const QString& selectLine, const QString& whereLine,
                                   const QString& param, const QString& message)
{
    // Checks only a new record still being inserted. On a match, the bound field is cleared and
    // focus goes back to the box.
    if (!novo || record_->State() != DataSetState::Insert) return;
    if (!Duplicado(selectLine, whereLine, param, box->Text())) return;
    AvisoDuplicado(message);
    record_->FieldByName(box->DataField()).Clear();
    box->setFocus();
}

bool TfrmCadastro::FormKeyDown(QKeyEvent* e)
{
    QWidget* foco = focusWidget();
    // Down arrow in the search box moves to the grid and consumes the key.
    if (foco == MaskEdit1 && e->key() == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // the screen's own handling; the focus still moves on afterwards
        if (foco == MaskEdit1 && enterPesquisa) ui::Guard(this, [this] { btnPesquisarClick(); });
        else if (foco == DBGrid1 && enterGradeAbre) ui::Guard(this, [this] { AbrirRegistro(); });
    }
    // Every key other than that Down arrow is reported as not consumed, including an Enter that
    // was acted on.
    return false;
}
