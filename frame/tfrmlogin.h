#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "data/query.h"
#include "frame/session.h"

// The login: a borderless box that checks a login name (or full name) and password against the
// users, refuses unknown and blocked users, and on success sets the session values. Escape, or
// any attempt to close it otherwise, ends the program. Its opener learns who logged in from Sessao().
// On a database without users it offers instead "Criar o administrador": the master account
// (id 1, level "1"), made once for the whole database, with which it then logs in.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    TfrmLogin(QWidget* owner, Connection* connection);

    QLabel *lfuncao, *Label4, *Label2, *Label3;
    QLabel* lblTeclas;  // how the box is worked
    QLineEdit* ValorNome;
    QLineEdit* ValorSenha;
    Query* qryLogin;
    // the first start: the administrator's name, login and password twice
    QWidget* pnlLogin;
    QWidget* pnlAdministrador;
    QLineEdit *edtAdmNome, *edtAdmLogin, *edtAdmSenha, *edtAdmConfirma;
    QPushButton* btnCriarAdmin;

    // The check that runs whenever the focus leaves ValorSenha.
    void ValorSenhaExit();
    // Stores the administrator typed in the first-start boxes and logs in with it.
    void btnCriarAdminClick();
    bool CriandoAdministrador() const { return criando_; }
    bool Sucesso() const { return sucesso_; }
    const ::Sessao& Sessao() const { return sessao_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Encerrar();
    // The check of ValorNome and ValorSenha against the users; on success the box closes.
    void Verificar();
    // Whether the database has no user yet (a failure to read counts as having users: the login then fails as usual).
    bool SemUsuarios();
    void ModoAdministrador(bool criar);
    ::Sessao sessao_;
    bool sucesso_ = false;
    bool checking_ = false;
    bool criando_ = false;
};

extern TfrmLogin* frmLogin;
