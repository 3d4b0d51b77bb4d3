#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include "data/query.h"
#include "frame/session.h"

// The login: a borderless box that checks a login name (or full name) and password against the
// users, refuses unknown and blocked users, and on success sets the session values. Escape, or
// any attempt to close it otherwise, ends the program. Its opener learns who logged in from Sessao().
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    TfrmLogin(QWidget* owner, Connection* connection);

    QLabel *lfuncao, *Label4, *Label2, *Label3;
    QLabel* lblTeclas;  // how the box is worked
    QLineEdit* ValorNome;
    QLineEdit* ValorSenha;
    Query* qryLogin;

    // The check that runs whenever the focus leaves ValorSenha.
    void ValorSenhaExit();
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
    ::Sessao sessao_;
    bool sucesso_ = false;
    bool checking_ = false;
};

extern TfrmLogin* frmLogin;
