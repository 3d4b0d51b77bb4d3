/*
 * Builds the borderless login dialog and, on a database with no users, the first-administrator
 * form in its place. Key presses and the password box's focus loss reach eventFilter: Enter moves
 * between the two login boxes, and leaving the password box queues ValorSenhaExit, which runs
 * Verificar. Verificar looks the user up, fills the session globals and accepts the dialog.
 * btnCriarAdminClick checks the form, inserts user id 1 inside a guarded write and then logs the
 * new administrator in through the same Verificar. sucesso_, criando_ and checking_ keep these
 * paths from running twice or in the wrong mode.
 */
#include "frame/tfrmlogin.h"
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include "data/dberror.h"
#include "data/guardedwrite.h"
#include "data/refusal.h"
#include "data/servererrors.h"
#include "frame/session.h"
#include "frame/tfrmmodelo.h"
#include "widgets/errorboundary.h"
#include "widgets/limitetexto.h"
#include "widgets/seams.h"

TfrmLogin* frmLogin = nullptr;

// The connection is only handed to qryLogin, through which every statement of the dialog runs.
TfrmLogin::TfrmLogin(QWidget* owner, Connection* connection)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    // The login panel's size; ModoAdministrador switches the height to 262 while the administrator
    // form shows and back to 167.
    setFixedSize(389, 167);
    QFont base(QStringLiteral("Tahoma"));
    base.setPointSize(9);
    setFont(base);

    lfuncao = new QLabel(QStringLiteral("Login do Sistema"), this);
    lfuncao->setObjectName(QStringLiteral("lfuncao"));
    Label4 = new QLabel(QStringLiteral("RETAGUARDA"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    for (QLabel* l : {lfuncao, Label4}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(l == Label4 ? 14 : 10);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: white;"));
    }
    Label2 = new QLabel(QStringLiteral("Usuário:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Senha:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    for (QLabel* l : {Label2, Label3}) l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    ValorNome = new QLineEdit(this);
    ValorNome->setObjectName(QStringLiteral("ValorNome"));
    ValorNome->setToolTip(QStringLiteral("Digite seu nome de login"));
    // The same 15-character limit the administrator's name and login boxes get below.
    ValorNome->setMaxLength(15);
    QFont bold = ValorNome->font();
    bold.setBold(true);
    ValorNome->setFont(bold);
    // shown in upper case as typed
    connect(ValorNome, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            const int pos = ValorNome->cursorPosition();
            ValorNome->setText(up);
            ValorNome->setCursorPosition(pos);
        }
    });
    ValorSenha = new QLineEdit(this);
    ValorSenha->setObjectName(QStringLiteral("ValorSenha"));
    ValorSenha->setEchoMode(QLineEdit::Password);
    // With the filter installed, eventFilter sees Escape and Enter before the line edits do, and
    // sees ValorSenha's focus loss.
    ValorSenha->installEventFilter(this);
    ValorNome->installEventFilter(this);
    setTabOrder(ValorNome, ValorSenha);

    qryLogin = new Query(this, connection);
    qryLogin->setObjectName(QStringLiteral("qryLogin"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 10, 24, 8);
    layout->addWidget(lfuncao);
    layout->addWidget(Label4);
    pnlLogin = new QWidget(this);
    pnlLogin->setObjectName(QStringLiteral("pnlLogin"));
    auto* grid = new QGridLayout(pnlLogin);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(ValorNome, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(ValorSenha, 1, 1);
    layout->addStretch();
    layout->addWidget(pnlLogin);

    // the first start: nobody can log in yet, so the first user is made here
    pnlAdministrador = new QWidget(this);
    pnlAdministrador->setObjectName(QStringLiteral("pnlAdministrador"));
    auto* adm = new QGridLayout(pnlAdministrador);
    adm->setContentsMargins(0, 0, 0, 0);
    // Each call adds its label and box on the next free grid row, so the call order below is the
    // order on screen; the password boxes allow 100 characters, the others 15.
    auto caixa = [this, adm, bold](const QString& name, const QString& caption, bool secreta) {
        auto* e = new QLineEdit(pnlAdministrador);
        e->setObjectName(name);
        LimitaCaracteres(e, secreta ? 100 : 15);
        e->setFont(bold);
        if (secreta) e->setEchoMode(QLineEdit::Password);
        // stored in upper case, as the user register stores its users
        connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
            const QString up = t.toUpper();
            if (up == t) return;
            const int pos = e->cursorPosition();
            e->setText(up);
            e->setCursorPosition(pos);
        });
        e->installEventFilter(this);
        auto* l = new QLabel(caption, pnlAdministrador);
        l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        const int row = adm->rowCount();
        adm->addWidget(l, row, 0);
        adm->addWidget(e, row, 1);
        return e;
    };
    edtAdmNome = caixa(QStringLiteral("edtAdmNome"), QStringLiteral("Nome:"), false);
    edtAdmLogin = caixa(QStringLiteral("edtAdmLogin"), QStringLiteral("Login:"), false);
    edtAdmSenha = caixa(QStringLiteral("edtAdmSenha"), QStringLiteral("Senha:"), true);
    edtAdmConfirma = caixa(QStringLiteral("edtAdmConfirma"), QStringLiteral("Repita a senha:"), true);
    btnCriarAdmin = new QPushButton(QStringLiteral("Criar o administrador"), pnlAdministrador);
    btnCriarAdmin->setObjectName(QStringLiteral("btnCriarAdmin"));
    // Not auto-default, so Enter in a box is not turned into a click; eventFilter alone decides
    // what Enter does.
    btnCriarAdmin->setAutoDefault(false);
    adm->addWidget(btnCriarAdmin, adm->rowCount(), 1, Qt::AlignRight);
    connect(btnCriarAdmin, &QPushButton::clicked, this, &TfrmLogin::btnCriarAdminClick);
    layout->addWidget(pnlAdministrador);
    // the borderless box says how it is worked
    lblTeclas = new QLabel(QStringLiteral("ENTER para entrar · ESC para sair"), this);
    lblTeclas->setObjectName(QStringLiteral("lblTeclas"));
    lblTeclas->setAlignment(Qt::AlignCenter);
    lblTeclas->setStyleSheet(QStringLiteral("color: #D8E4F0;"));
    layout->addWidget(lblTeclas);

    // The mode is chosen once here, from whether the usuarios table is empty.
    ModoAdministrador(SemUsuarios());
}

// Counts the usuarios rows and answers true only for zero; any exception answers false, so an
// unreadable table leads to the normal login instead of the creation form.
bool TfrmLogin::SemUsuarios()
{
    try {
        qryLogin->Close();
        qryLogin->SQL.Clear();
        qryLogin->SQL.Add(QStringLiteral("select count(*) as n from usuarios"));
        qryLogin->Open();
        const bool vazia = qryLogin->FieldByName(QStringLiteral("n")).AsInteger() == 0;
        qryLogin->Close();
        return vazia;
    } catch (const std::exception&) {
        return false;  // the login's own check will tell what is wrong with the database
    }
}

// criando_, set here, is what eventFilter, ValorSenhaExit and btnCriarAdminClick test. The focus
// goes to the first box of whichever panel is shown.
void TfrmLogin::ModoAdministrador(bool criar)
{
    criando_ = criar;
    pnlLogin->setVisible(!criar);
    pnlAdministrador->setVisible(criar);
    lfuncao->setText(criar ? QStringLiteral("Primeiro acesso: criar o administrador") : QStringLiteral("Login do Sistema"));
    lblTeclas->setText(criar ? QStringLiteral("ENTER passa à próxima caixa · ESC para sair")
                             : QStringLiteral("ENTER para entrar · ESC para sair"));
    setFixedSize(389, criar ? 262 : 167);
    (criar ? edtAdmNome : ValorNome)->setFocus();
}

void TfrmLogin::showEvent(QShowEvent* e)
{
    // Centred before the base class shows it, so the dialog appears already in place.
    CentreOnScreen(this);
    QDialog::showEvent(e);
}

// Paints a vertical gradient over the whole dialog and a one-pixel border, as the frameless window
// draws no frame of its own.
void TfrmLogin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1F, 0x3A, 0x5F));
    g.setColorAt(1, QColor(0x3C, 0x6E, 0x9F));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x0F, 0x1F, 0x33));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) { Encerrar(); return true; }
        // In creation mode Enter walks the administrator boxes; returning true keeps the key from
        // reaching the box.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && criando_) {
            // through the boxes; from the last one the administrator is created
            if (watched == edtAdmConfirma) btnCriarAdminClick();
            else focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // from ValorSenha the focus goes back to ValorNome, which runs the check
            (watched == ValorSenha ? ValorNome : ValorSenha)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // The check is queued rather than run inside the focus event, so it runs after the focus
    // change has finished; isVisible keeps a closing dialog from queueing it.
    if (watched == ValorSenha && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // leaving for another control (Enter, Tab, a click), not the window losing the focus
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            QMetaObject::invokeMethod(this, &TfrmLogin::ValorSenhaExit, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Enter reaching the dialog itself is swallowed so QDialog does not treat it as a default-button
// press; only the password box's focus loss logs in.
void TfrmLogin::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) { Encerrar(); return; }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) { e->accept(); return; }
    QDialog::keyPressEvent(e);
}

// After a successful login sucesso_ is set and the close just goes through.
void TfrmLogin::closeEvent(QCloseEvent* e)
{
    // any window-closing gesture ends the program, as Escape does
    if (!sucesso_) Encerrar();
    e->accept();
}

void TfrmLogin::Encerrar()
{
    sucesso_ = false;
    reject();
}

// checking_ stops a second check from starting while one runs; sucesso_, criando_ and the
// visibility test drop a queued call that arrives after a login, in creation mode or after the
// dialog was closed.
void TfrmLogin::ValorSenhaExit()
{
    if (checking_ || sucesso_ || criando_ || !isVisible()) return;
    checking_ = true;
    ui::Guard(this, [this] { Verificar(); });
    checking_ = false;
}

// Matches the typed text against login or nome together with the password and uses only the first
// row. No row warns and keeps the dialog open; a row whose ATIVO is not "1" is refused. On success
// the session is copied into USUARIO, CODUSUR and Nivel and passed to guarded::DefineUsuario
// before the dialog is accepted.
void TfrmLogin::Verificar()
{
    qryLogin->Close();
    qryLogin->SQL.Clear();
    qryLogin->SQL.Add(QStringLiteral(
        "SELECT * FROM usuarios WHERE (login = :paramNome or nome = :paramNome) and senha = :paramSenha "));
    qryLogin->ParamByName(QStringLiteral("paramNome")).SetAsString(ValorNome->text().toLower());
    qryLogin->ParamByName(QStringLiteral("paramSenha")).SetAsString(ValorSenha->text());
    qryLogin->Open();
    if (qryLogin->IsEmpty()) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Nome de Usuário ou Senha Incorretos!"),
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        qryLogin->Close();
        return;
    }
    qryLogin->First();
    if (qryLogin->FieldByName(QStringLiteral("ATIVO")).AsString() != QLatin1String("1")) {
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Usuário Bloqueado!"), ui::MsgIcon::Warning,
                   ui::MsgButtons::Ok, this);
        return;
    }
    sessao_ = {qryLogin->FieldByName(QStringLiteral("NOME")).AsString(),
               qryLogin->FieldByName(QStringLiteral("id")).AsString(),
               qryLogin->FieldByName(QStringLiteral("nivel")).AsString()};
    USUARIO = sessao_.usuario;
    guarded::DefineUsuario(USUARIO);
    CODUSUR = sessao_.codusur;
    Nivel = sessao_.nivel;
    // Set before accept so the closeEvent and any queued ValorSenhaExit that follow do nothing.
    sucesso_ = true;
    accept();
    qryLogin->Close();
}

// Runs only in creation mode and before a login. Checks name, login, password and repeat in that
// order, each refusal putting the focus on its box; a repeat that differs is also emptied. The
// check for users and the insert then run as one guarded write under a fixed key, so two
// workstations creating the first user take turns.
void TfrmLogin::btnCriarAdminClick()
{
    if (!criando_ || sucesso_) return;
    auto recusa = [this](QLineEdit* box, const QString& texto) {
        ui::MsgBox(QStringLiteral("Atenção"), texto, ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        box->setFocus();
    };
    const QString nome = edtAdmNome->text().trimmed(), login = edtAdmLogin->text().trimmed();
    if (nome.isEmpty()) return recusa(edtAdmNome, QStringLiteral("Preencha o NOME do administrador."));
    if (login.isEmpty()) return recusa(edtAdmLogin, QStringLiteral("Preencha o LOGIN do administrador."));
    if (edtAdmSenha->text().isEmpty()) return recusa(edtAdmSenha, QStringLiteral("Preencha a SENHA do administrador."));
    if (edtAdmSenha->text() != edtAdmConfirma->text()) {
        edtAdmConfirma->clear();
        return recusa(edtAdmConfirma, QStringLiteral("As senhas digitadas não são iguais. Digite a mesma senha duas vezes."));
    }
    // The same message serves both ways another workstation can have won: users already present,
    // or the insert's duplicate key.
    const QString jaCriado = QStringLiteral("O administrador já foi criado em outra estação.");
    bool criado = false;
    bool outraEstacao = false;
    // criado becomes true only if GuardedWrite returns without throwing; a refusal or a database
    // error leaves it false.
    ui::Guard(this, [&] {
        Connection& conexao = qryLogin->GetConnection();
        // two workstations at a new database: the check and the insert of one, then the other's
        GuardedWrite(conexao, WriteGuard::Key(QStringLiteral("retaguarda.administrador")), [&] {
            // Checked again inside the write: another workstation may have created a user after
            // this screen opened.
            if (!SemUsuarios()) {
                outraEstacao = true;
                throw Refusal(jaCriado);
            }
            qryLogin->Close();
            qryLogin->SQL.Clear();
            // id 1 is the master account; a second insert fails on the key even without the lock
            qryLogin->SQL.Add(QStringLiteral("insert into usuarios (id, nome, login, senha, nivel, ativo)"));
            qryLogin->SQL.Add(QStringLiteral("values (1, :nome, :login, :senha, '1', 1)"));
            qryLogin->ParamByName(QStringLiteral("nome")).SetAsString(nome);
            qryLogin->ParamByName(QStringLiteral("login")).SetAsString(login);
            qryLogin->ParamByName(QStringLiteral("senha")).SetAsString(edtAdmSenha->text());
            try {
                qryLogin->ExecSQL();
            } catch (const DbError& e) {
                if (e.code() != servererror::kDuplicateKey) throw;
                outraEstacao = true;
                throw Refusal(jaCriado);
            }
        });
        criado = true;
    });
    // Another workstation created the administrator first, so this one switches to the normal
    // login, where that account works.
    if (outraEstacao) {
        ModoAdministrador(false);  // somebody can log in now: the login as usual
        return;
    }
    // Any other failure leaves the form as it was for another try.
    if (!criado) return;
    // Logs the new administrator straight in with the same check; criando_ is cleared first
    // because Verificar's callers test it, and checking_ keeps ValorSenhaExit from starting a
    // second check meanwhile.
    ValorNome->setText(login);
    ValorSenha->setText(edtAdmSenha->text());
    criando_ = false;
    checking_ = true;
    ui::Guard(this, [this] { Verificar(); });
    checking_ = false;
}
