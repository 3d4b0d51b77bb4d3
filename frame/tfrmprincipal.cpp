/*
 * The program's main window: a bar of buttons that open the other screens through the openers
 * given to the constructor, and a body with a gradient, the program's update stamp, the database
 * server in use and a panel listing the sellers' connections. The constructor makes a connection
 * of its own, starts a background check of the database structure, then runs the login modally,
 * and only after a successful login shows the user and starts the first connection refresh. A 250
 * ms timer keeps the buttons matched to the level Nivel. Connection refreshes run on their own
 * thread and come back through a queued call to MostraConexoes; the destructor waits for both
 * threads.
 */
#include "frame/tfrmprincipal.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include "core/userformats.h"
#include "data/controlsfrozen.h"
#include "data/datamodule.h"
#include "data/errorlog.h"
#include "data/estrutura.h"
#include "data/mensagemservidor.h"
#include "frame/figuras.h"
#include "frame/marcaconexao.h"
#include "frame/openscreen.h"
#include "frame/session.h"
#include "frame/tfrmlogin.h"
#include "widgets/dbgrid.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

// Set by the constructor and cleared by the destructor only while it still points at that window.
TfrmPrincipal* frmPrincipal = nullptr;

namespace {

// The body's background: a quiet gradient with the program's name, scaled with the window.
class Background : public QWidget {
public:
    using QWidget::QWidget;
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x1F, 0x3A, 0x5F));
        g.setColorAt(1, QColor(0x6D, 0x8F, 0xB5));
        p.fillRect(rect(), g);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // The name grows with the window but never below 24 px: at 1024 by 629 it is min(1024,
        // 1887) / 12 = 85 px, and at 200 wide it would be 16, so 24.
        f.setPixelSize(std::max(24, std::min(width(), height() * 3) / 12));
        p.setFont(f);
        // An alpha of 60 out of 255 leaves the name faint over the gradient.
        p.setPen(QColor(255, 255, 255, 60));
        // The name sits centred at the bottom, raised by an eighth of the height.
        p.drawText(rect().adjusted(0, 0, 0, -height() / 8), Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("RETAGUARDA"));
    }
};

// A screen not built yet: only its caption.
class EmptyScreen : public TfrmModelo {
public:
    // Only a caption and the Sair button, so a button without a screen still opens something that
    // Escape or Sair closes.
    EmptyScreen(QWidget* owner, const QString& caption) : TfrmModelo(owner)
    {
        setWindowTitle(caption);
        auto* bar = new QHBoxLayout(Panel1);
        bar->addStretch();
        bar->addWidget(BotaoSair(Panel1));
    }
};
// One pointer handed to OpenScreen by every button whose opener is empty.
EmptyScreen* frmVazia = nullptr;

} // namespace

TfrmPrincipal::TfrmPrincipal(ScreenOpeners openers, QWidget* parent)
    : TfrmModelo(parent), openers_(std::move(openers))
{
    frmPrincipal = this;
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("RETAGUARDA"));
    // Replaces the dialog flags set by TfrmModelo, so this window gets a normal title bar with
    // minimise, maximise and close; closeEvent below lets that close button work.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(1024, 700);
    // Settings come from DataModule1's connection when it exists, else from LoadDbSettings; the
    // login and the server label use this connection.
    UniConnection1 = std::make_unique<Connection>(DataModule1 ? DataModule1->UniConnection1.settings() : LoadDbSettings());
    // A database older than this version fails only at the first statement that needs what it
    // lacks: checked meanwhile in the background, and said once, in words the office can act on.
    verificacao_ = estrutura::VerificaAoFundo(UniConnection1->settings(), this,
                                              [this](const QVector<estrutura::Diferenca>& diferencas) {
        // With no differences nothing is logged or shown, but EstruturaVerificada is emitted
        // either way, so a listener learns that the check ended.
        if (!diferencas.isEmpty()) {
            QStringList log{QStringLiteral("Estrutura do banco de dados diferente da que esta versão precisa:")};
            for (const estrutura::Diferenca& d : diferencas) log << d.texto;
            AppendLog(log);
            ui::MsgBox(QStringLiteral("Atenção"),
                       MensagemAtualizarBanco(),
                       ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        }
        emit EstruturaVerificada();
    });

    // the button bar
    Panel1->setFixedHeight(71);
    // AddButton adds to Panel1->layout() and casts it to QHBoxLayout, so this layout must exist
    // before the first AddButton.
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    CadUsuario = new QAction(QStringLiteral("Usuário"), this);
    CadUsuario->setObjectName(QStringLiteral("CadUsuario"));
    CadProd = new QAction(QStringLiteral("Produtos"), this);
    CadProd->setObjectName(QStringLiteral("CadProd"));
    // This button and the products one have no caption of their own: setDefaultAction takes the
    // text, icon and enabled state from the action, so the icon is first copied to the action, and
    // ActionList1Update can switch them through the action.
    btnCadUsuario = AddButton(QStringLiteral("btnCadUsuario"), QString(), QStringLiteral("usuario"));
    CadUsuario->setIcon(btnCadUsuario->icon());
    btnCadUsuario->setDefaultAction(CadUsuario);
    btnCadCliente = AddButton(QStringLiteral("btnCadCliente"), QStringLiteral("Clientes"), QStringLiteral("clientes"));
    btnCadProduto = AddButton(QStringLiteral("btnCadProduto"), QString(), QStringLiteral("produtos"));
    CadProd->setIcon(btnCadProduto->icon());
    btnCadProduto->setDefaultAction(CadProd);
    btnCadFornecedor = AddButton(QStringLiteral("btnCadFornecedor"), QStringLiteral("Fornecedores"), QStringLiteral("produtos"));
    btnCadVeiculos = AddButton(QStringLiteral("btnCadVeiculos"), QStringLiteral("Veiculos"), QStringLiteral("veiculos"));
    btnCadRotas = AddButton(QStringLiteral("btnCadRotas"), QStringLiteral("Rotas"), QStringLiteral("rotas"));
    AdvGlowButton1 = AddButton(QStringLiteral("AdvGlowButton1"), QStringLiteral("Pedidos"), QStringLiteral("pedidos"));
    AdvGlowButton2 = AddButton(QStringLiteral("AdvGlowButton2"), QStringLiteral("Despesas"), QStringLiteral("despesas"));
    // Hidden, yet still connected below.
    AdvGlowButton2->setVisible(false);
    AdvGlowButton3 = AddButton(QStringLiteral("AdvGlowButton3"), QStringLiteral("Prestação de Contas"), QStringLiteral("prestacao"));
    AdvGlowButton4 = AddButton(QStringLiteral("AdvGlowButton4"), QStringLiteral("Manutenção"), QStringLiteral("manutencao"));
    btnContasAReceber = AddButton(QStringLiteral("btnContasAReceber"), QStringLiteral("Contas a Receber"),
                                  QStringLiteral("despesas"));
    btnAuditoria = AddButton(QStringLiteral("btnAuditoria"), QStringLiteral("Auditoria"), QStringLiteral("auditoria"));
    // The stretch pushes Logoff and Sair to the right end of the bar.
    bar->addStretch();
    btnLogoff = AddButton(QStringLiteral("btnLogoff"), QStringLiteral("Logoff"), QStringLiteral("logoff"));
    btnLogoff->setMinimumWidth(66);
    btnLogoff->setMaximumWidth(220);
    btnLogoff->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // This overwrites the inherited btnSair, so Escape, handled by TfrmModelo, clicks it; its
    // click runs the btnSairClick below, which asks first.
    btnSair = AddButton(QStringLiteral("btnSair"), QStringLiteral("Sair / Exit"), QStringLiteral("sair"));
    // Before a login usuarioDesde_ is empty and a click does nothing.
    connect(btnLogoff, &QToolButton::clicked, this, [this] {
        if (!usuarioDesde_.isEmpty())
            ui::MsgBox(QStringLiteral("Usuário"), usuarioDesde_, ui::MsgIcon::Information, ui::MsgButtons::Ok, this);
    });

    connect(CadUsuario, &QAction::triggered, this, [this] { Open(openers_.CadUsuario, QStringLiteral("CADASTRO DE USUÁRIO")); });
    connect(btnCadCliente, &QToolButton::clicked, this, [this] { Open(openers_.CadCliente, QStringLiteral("CADASTRO DE CLIENTES")); });
    connect(CadProd, &QAction::triggered, this, [this] { Open(openers_.CadProduto, QStringLiteral("CADASTRO DE PRODUTOS")); });
    connect(btnCadVeiculos, &QToolButton::clicked, this, [this] { Open(openers_.CadVeiculo, QStringLiteral("CADASTRO DE VEÍCULO")); });
    connect(btnCadRotas, &QToolButton::clicked, this, [this] { Open(openers_.CadRota, QStringLiteral("CADASTRO DE ROTAS")); });
    connect(AdvGlowButton1, &QToolButton::clicked, this, [this] { Open(openers_.Pedidos, QStringLiteral("PEDIDOS")); });
    connect(AdvGlowButton2, &QToolButton::clicked, this, [this] { Open(openers_.Despesas, QStringLiteral("DESPESAS")); });
    connect(AdvGlowButton3, &QToolButton::clicked, this, [this] { Open(openers_.PrestacaoDeContas, QStringLiteral("PRESTAÇÃO DE CONTAS")); });
    connect(AdvGlowButton4, &QToolButton::clicked, this, [this] { Open(openers_.ManutencaoCadastro, QStringLiteral("MANUTENÇÃO DE CADASTROS")); });
    connect(btnAuditoria, &QToolButton::clicked, this, [this] { Open(openers_.Auditoria, QStringLiteral("AUDITORIA")); });
    connect(btnCadFornecedor, &QToolButton::clicked, this, [this] { Open(openers_.CadFornecedor, QStringLiteral("FORNECEDORES")); });
    connect(btnContasAReceber, &QToolButton::clicked, this, [this] { Open(openers_.ContasAReceber, QStringLiteral("CONTAS A RECEBER")); });
    connect(btnSair, &QToolButton::clicked, this, &TfrmPrincipal::btnSairClick);

    // the body: background, update stamp, connections panel
    Image1 = new Background(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Label11 = new QLabel(Panel2);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setStyleSheet(QStringLiteral("color: white;"));
    // Fixed places at the top left, over the background.
    Label11->move(8, 6);
    lblServidor = new QLabel(Panel2);
    lblServidor->setObjectName(QStringLiteral("lblServidor"));
    lblServidor->setStyleSheet(QStringLiteral("color: white;"));
    lblServidor->move(8, 24);

    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // A fixed size; LayoutBody keeps it at the top right of the body.
    Panel3->setFixedSize(376, 462);
    Panel3->setAutoFillBackground(true);
    QPalette pal = Panel3->palette();
    pal.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));
    Panel3->setPalette(pal);
    auto* p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    p3->setSpacing(0);
    Panel4 = new QFrame(Panel3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(20);
    Panel4->setStyleSheet(QStringLiteral("QFrame#Panel4 { background: navy; } QLabel { color: white; font-weight: bold; }"));
    auto* p4 = new QHBoxLayout(Panel4);
    p4->setContentsMargins(4, 1, 1, 1);
    auto* titulo = new QLabel(QStringLiteral("CONEXÕES"), Panel4);
    titulo->setAlignment(Qt::AlignCenter);
    bntConexoes = new QToolButton(Panel4);
    bntConexoes->setObjectName(QStringLiteral("bntConexoes"));
    bntConexoes->setText(QStringLiteral("ATUALIZAR"));
    bntConexoes->setFixedSize(85, 18);
    bntConexoes->setStyleSheet(QStringLiteral("QToolButton { color: red; font-weight: bold; background: #EBEBEB; border: 1px solid #999; }"));
    // The spacing matches the button's 85 px width so the title stays centred.
    p4->addSpacing(85);
    p4->addWidget(titulo, 1);
    p4->addWidget(bntConexoes);
    p3->addWidget(Panel4);

    // Owned by the window, not the panel; being no Query, FechaQuery leaves it open. The field
    // name "hrCconexao" is spelt the same in the grid column and in MostraConexoes, and all three
    // must change together.
    memConexao = new MemTable(this);
    memConexao->setObjectName(QStringLiteral("memConexao"));
    memConexao->AddField(QStringLiteral("id"), FieldKind::Integer);
    memConexao->AddField(QStringLiteral("nome"), FieldKind::String, 80);
    memConexao->AddField(QStringLiteral("dtConexao"), FieldKind::Date);
    memConexao->AddField(QStringLiteral("hrCconexao"), FieldKind::Time);
    memConexao->AddField(QStringLiteral("versao"), FieldKind::String, 20);
    DataSource1 = new DataSource(memConexao, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGrid1 = new DBGrid(Panel3);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("VENDEDOR"), 142);
    DBGrid1->AddColumn(QStringLiteral("dtConexao"), QStringLiteral("DATA"));
    DBGrid1->AddColumn(QStringLiteral("hrCconexao"), QStringLiteral("HORA"));
    DBGrid1->AddColumn(QStringLiteral("versao"), QStringLiteral("VERSÃO"), 61);
    DBGrid1->SetDataSource(DataSource1);
    // how long ago each seller last connected, as a coloured mark before the name
    DBGrid1->setItemDelegateForColumn(0, new MarcaConexao(memConexao, DBGrid1));
    p3->addWidget(DBGrid1, 1);
    p3->addWidget(LegendaConexao(Panel3));
    connect(bntConexoes, &QToolButton::clicked, this, &TfrmPrincipal::bntConexoesClick);

    // Four times a second the rights and the server label follow Nivel and the connection; the
    // call right after shows the bar in its state before the login.
    idle_ = new QTimer(this);
    idle_->setInterval(250);
    connect(idle_, &QTimer::timeout, this, &TfrmPrincipal::ActionList1Update);
    idle_->start();
    ActionList1Update();

    // the login, before anything else can be used
    {
        // A QPointer, because the box may be gone when the modal run ends: Sucesso and Sessao are
        // read only while it still exists, and deleting a null pointer does nothing. frmLogin
        // points at it for the length of the run.
        QPointer<TfrmLogin> login = new TfrmLogin(this, UniConnection1.get());
        frmLogin = login.data();
        ui::ShowModal(login.data());
        loggedIn_ = login && login->Sucesso();
        if (loggedIn_) {
            MostraUsuario(login->Sessao(), QDateTime::currentDateTime());
            // The first connection list is read only after a successful login.
            bntConexoesClick();
        }
        frmLogin = nullptr;
        delete login.data();
    }
    // Again at once so the rights set by the login show without waiting for the timer.
    ActionList1Update();

    // The stamp is the executable file's last-modified date and time.
    const QDateTime stamp = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    Label11->setText(QStringLiteral("Atualizado em ") + FormatShortDate(stamp.date()) + QStringLiteral(" - ") +
                     FormatLongTime(stamp.time()));
    Label11->adjustSize();
}

TfrmPrincipal::~TfrmPrincipal()
{
    // Waits for the refresh and check threads so none is still running when the window goes.
    if (refresh_) refresh_->wait();
    if (verificacao_) verificacao_->wait();
    if (frmPrincipal == this) frmPrincipal = nullptr;
}

// Makes a bar button with its figure and appends it to Panel1's layout, in call order.
QToolButton* TfrmPrincipal::AddButton(const QString& name, const QString& caption, const QString& figura)
{
    auto* b = new QToolButton(Panel1);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(Figura(figura));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // 66 by 67, wider only where the caption would not fit
    b->setFixedHeight(67);
    b->setMinimumWidth(66);
    // An empty caption or a short one gives 66 px; "Prestação de Contas" gives its text width plus
    // 12.
    b->setMaximumWidth(std::max(66, b->fontMetrics().horizontalAdvance(caption) + 12));
    b->setAutoRaise(true);
    static_cast<QHBoxLayout*>(Panel1->layout())->addWidget(b);
    return b;
}

// An opener runs inside ui::Guard with this window; an empty one opens the captioned EmptyScreen
// instead.
void TfrmPrincipal::Open(const ScreenOpeners::Opener& opener, const QString& caption)
{
    if (opener) {
        ui::Guard(this, [&] { opener(this); });
        return;
    }
    OpenScreen(frmVazia, this, caption);
}

void TfrmPrincipal::ActionList1Update()
{
    // Level "1" is the supervisor; its rights switch the products and users actions, and with them
    // their buttons.
    const bool super = Nivel == QLatin1String("1");
    CadProd->setEnabled(super);
    CadUsuario->setEnabled(super);
    // who changed what at the office is the supervisors' to read
    btnAuditoria->setVisible(super);
    btnAuditoria->setEnabled(super);
    // suppliers go with the products, which are the supervisors' too
    btnCadFornecedor->setVisible(super);
    btnCadFornecedor->setEnabled(super);
    // what customers owe is the office's: supervisors and auxiliaries
    const bool escritorio = super || Nivel == QLatin1String("2");
    btnContasAReceber->setVisible(escritorio);
    btnContasAReceber->setEnabled(escritorio);
    // the database server the office's work goes to (one of a cluster's, after a failover another)
    QString servidor = DataModule1 ? DataModule1->UniConnection1.server() : QString();
    // Until DataModule1 gives a server, the window's own connection's is shown.
    if (servidor.isEmpty() && UniConnection1) servidor = UniConnection1->server();  // the login's, until then
    const QString texto = servidor.isEmpty() ? QString() : QStringLiteral("Servidor: ") + servidor;
    // Rewritten only when the text changes, since this runs every 250 ms.
    if (lblServidor->text() != texto) {
        lblServidor->setText(texto);
        lblServidor->adjustSize();
    }
}

void TfrmPrincipal::btnSairClick()
{
    // Close runs only on Yes; TfrmModelo::done then closes the open queries and disposes of the
    // window.
    if (ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Deseja fechar o sistema?"), ui::MsgIcon::Question,
                   ui::MsgButtons::YesNo, this) == ui::MsgAnswer::Yes)
        Close();
}

void TfrmPrincipal::closeEvent(QCloseEvent* e)
{
    // The title bar's close button ends the program without asking.
    e->accept();
    Close();
}

void TfrmPrincipal::resizeEvent(QResizeEvent* e)
{
    TfrmModelo::resizeEvent(e);
    // The background and the connections panel follow the body's new size.
    LayoutBody();
}

void TfrmPrincipal::LayoutBody()
{
    Image1->setGeometry(Panel2->rect());
    // At a body 1024 wide the panel goes to x = 648; a body narrower than 376 leaves it at 0.
    Panel3->move(std::max(0, Panel2->width() - Panel3->width()), 0);
}

void TfrmPrincipal::bntConexoesClick()
{
    // refreshing_ is cleared in MostraConexoes, or just below when the thread cannot be made.
    if (refreshing_) return;  // one refresh at a time: a press meanwhile is ignored
    refreshing_ = true;
    const DbSettings settings = DataModule1 ? DataModule1->UniConnection1.settings() : LoadDbSettings();
    QPointer<TfrmPrincipal> self(this);
    // The thread holds only the settings, copied, and a QPointer, and never touches the window's
    // widgets.
    QThread* t = QThread::create([self, settings] {
        QVector<Conexao> list;
        bool ok = true;
        try {
            // a connection of the refresh's own: screens keep theirs to themselves meanwhile
            Connection connection(settings);
            list = LerConexoes(connection);
        } catch (...) {
            // A failure still reaches MostraConexoes, with ok false.
            ok = false;  // not reported: the next press tries again
        }
        // A queued call on qApp runs the lambda on the main thread; if the window was destroyed
        // meanwhile, self is null and nothing happens.
        QMetaObject::invokeMethod(qApp, [self, list, ok] {
            if (self) self->MostraConexoes(list, ok);
        }, Qt::QueuedConnection);
    });
    if (!t) { refreshing_ = false; return; }
    refresh_ = t;
    // The thread deletes itself once it finishes.
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

void TfrmPrincipal::MostraConexoes(const QVector<Conexao>& list, bool ok)
{
    // Cleared first, even after a failure, so the next press starts a new refresh.
    refreshing_ = false;
    // queued from the refresh thread: an error here is shown like any handler's, never escapes
    if (ok) ui::Guard(this, [&] {
        ControlsFrozen frozen(*memConexao);
        memConexao->Open();
        // The list is rebuilt from nothing on each refresh, one appended and posted row per
        // connection.
        memConexao->EmptyDataSet();
        for (const Conexao& c : list) {
            memConexao->Append();
            memConexao->FieldByName(QStringLiteral("id")).SetAsInteger(c.id);
            memConexao->FieldByName(QStringLiteral("nome")).SetAsString(c.nome);
            // An invalid date or time or an empty version leaves that field unset.
            if (c.dtConexao.isValid()) memConexao->FieldByName(QStringLiteral("dtConexao")).SetAsDate(c.dtConexao);
            if (c.hrConexao.isValid()) memConexao->FieldByName(QStringLiteral("hrCconexao")).SetAsTime(c.hrConexao);
            if (!c.versao.isEmpty()) memConexao->FieldByName(QStringLiteral("versao")).SetAsString(c.versao);
            memConexao->Post();
        }
        // The cursor goes back to the first row.
        memConexao->First();
    });
    // Emitted after every refresh, successful or not.
    emit ConexoesAtualizadas();
}

void TfrmPrincipal::MostraUsuario(const ::Sessao& sessao, const QDateTime& desde)
{
    // the button only shows who is working (it logs nobody off); a click tells it in full
    btnLogoff->setText(sessao.usuario);
    // Unknown levels show as they are: "3" stays "3".
    const QString nivel = sessao.nivel == QLatin1String("1")   ? QStringLiteral("SUPER")
                          : sessao.nivel == QLatin1String("2") ? QStringLiteral("AUXILIAR")
                          : sessao.nivel == QLatin1String("5") ? QStringLiteral("VENDEDOR")
                                                               : sessao.nivel;
    // For example "Usuário: ANA (código 7, nível SUPER)" over a line "Conectado desde" with the
    // login's date and time.
    usuarioDesde_ = QStringLiteral("Usuário: %1 (código %2, nível %3)\nConectado desde %4 às %5")
                        .arg(sessao.usuario, sessao.codusur, nivel, FormatShortDate(desde.date()),
                             FormatLongTime(desde.time()));
    btnLogoff->setToolTip(usuarioDesde_);
}
