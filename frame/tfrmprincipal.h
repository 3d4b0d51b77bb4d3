#pragma once
#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QToolButton>
#include <memory>
#include "data/connection.h"
#include "data/datasource.h"
#include "frame/conexoes.h"
#include "frame/session.h"
#include "frame/screenopeners.h"
#include "frame/tfrmmodelo.h"

class DBGrid;
class QTimer;

// The main window: the bar of large buttons that open every screen, the update stamp and the
// sellers' connections monitor. Its creation shows the login; without a successful login it is
// never shown.
class TfrmPrincipal : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmPrincipal(ScreenOpeners openers = {}, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    bool LoggedIn() const { return loggedIn_; }

    // the login's own connection
    std::unique_ptr<Connection> UniConnection1;

    QFrame* Panel3;
    QFrame* Panel4;
    QLabel* Label11;
    QLabel* lblServidor;  // "Servidor: host:port", the database server in use
    QWidget* Image1;
    QToolButton *btnCadUsuario, *btnCadCliente, *btnCadProduto, *btnCadVeiculos, *btnCadRotas;
    QToolButton *AdvGlowButton1, *AdvGlowButton2, *AdvGlowButton3, *AdvGlowButton4;
    QToolButton* btnAuditoria;  // level 1 only
    QToolButton* btnCadFornecedor;  // level 1 only: the suppliers register
    QToolButton* btnContasAReceber;  // levels 1 and 2: what customers owe
    QToolButton* btnLogoff;  // shows who is logged in; a click tells since when
    QToolButton* bntConexoes;
    QAction *CadProd, *CadUsuario;
    DBGrid* DBGrid1;
    MemTable* memConexao;
    DataSource* DataSource1;

    void btnSairClick() override;
    void bntConexoesClick();
    void ActionList1Update();
    // True while a monitor refresh runs (a press meanwhile is ignored).
    bool Refreshing() const { return refreshing_; }

signals:
    // A monitor refresh finished (also after a failure) and the grid shows its list.
    void ConexoesAtualizadas();
    // The check at start of the database's structure finished (not when the server was unreachable).
    void EstruturaVerificada();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* AddButton(const QString& name, const QString& caption, const QString& figura);
    void Open(const ScreenOpeners::Opener& opener, const QString& caption);
    void MostraConexoes(const QVector<Conexao>& list, bool ok);
    void LayoutBody();
    void MostraUsuario(const Sessao& sessao, const QDateTime& desde);

    ScreenOpeners openers_;
    bool loggedIn_ = false;
    QString usuarioDesde_;  // who is logged in and since when, as the button tells it
    bool refreshing_ = false;
    QPointer<QThread> refresh_;
    QPointer<QThread> verificacao_;
    QTimer* idle_;
};

extern TfrmPrincipal* frmPrincipal;
