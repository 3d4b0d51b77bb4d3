/*
 * Builds the database connection screen and the start-up loop that shows it. The constructor fills
 * the boxes from the merged settings, locks each box whose key the environment sets, and wires
 * Testar and Salvar. Both buttons first pass Completo, which reads Settings, so a missing server,
 * database or user stops them with a red message in lblResultado. Settings lays the unlocked boxes
 * over the loaded values. Salvar then puts back the file's own value for every key the environment
 * sets before writing, so a value only the environment gave is never written to the file.
 * ConexaoInicial tries the stored settings and reopens the screen until a connection succeeds or
 * the user leaves.
 */
#include "frame/tfrmconexao.h"
#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include "data/connection.h"
#include "data/mensagemservidor.h"
#include "data/servererrors.h"
#include "frame/screenparts.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

// Set by ConexaoInicial while its screen is open modally and reset to null right after.
TfrmConexao* frmConexao = nullptr;

namespace {

// The TLS choices: what the box shows, what the settings keep.
const std::pair<const char*, const char*> kTls[] = {
    {"desligado", "off"}, {"exigido", "required"}, {"verificar certificado", "verify-ca"}};

} // namespace

// Picks the text in a fixed order: the server's message, then a no-answer message for a lost
// connection, then a TLS message that replaces either, then a generic fallback; the detail line is
// appended in every case. Example: a lost connection with host db1 and timeout 5 reads "O servidor
// db1 não respondeu em 5 s." followed by "Detalhes:" and the server's text.
QString MensagemConexao(const DbError& e, const DbSettings& s)
{
    // An empty result here leaves the choice of text to the checks below.
    QString texto = MensagemDoServidor(e.code(), e.serverText(), s);
    // connecting, a connection that fell was a server that did not answer in time
    if (e.connectionLost() && (texto.isEmpty() || e.code() == servererror::kServerGone || e.code() == servererror::kConnectionLost))
        texto = QStringLiteral("O servidor %1 não respondeu em %2 s.").arg(s.host).arg(s.timeout);
    // Tested after the lost-connection case, so a TLS failure keeps the TLS text even when the
    // connection is also reported lost.
    if (e.code() == servererror::kTlsFailed) texto = QStringLiteral("A conexão criptografada (TLS) com o servidor %1 falhou.").arg(s.host);
    if (texto.isEmpty()) texto = QStringLiteral("Não foi possível conectar ao banco de dados.");
    // The detail prefers the server's own text and falls back to the error's message when the
    // server sent none.
    return texto + QStringLiteral("\nDetalhes: ") + (e.serverText().isEmpty() ? e.message() : e.serverText());
}

// arquivo_ keeps what the file alone holds and ambiente_ the keys the environment sets; both are
// read once here, while the boxes start from LoadDbSettings, the merged result.
TfrmConexao::TfrmConexao(QWidget* owner, const QString& motivo)
    : TfrmModelo(owner), arquivo_(LoadDbSettingsFile()), ambiente_(DbSettingsFromEnvironment())
{
    setObjectName(QStringLiteral("frmConexao"));
    setWindowTitle(QStringLiteral("Conexão com o banco de dados"));
    resize(520, 420);

    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(2, 2, 2, 2);
    btnTestar = BotaoFigura(Panel1, QStringLiteral("btnTestar"), QStringLiteral("Testar"), QStringLiteral("atualizar"));
    btnSalvar = BotaoFigura(Panel1, QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), QStringLiteral("salvar"));
    barra->addWidget(btnTestar);
    barra->addWidget(btnSalvar);
    barra->addStretch();
    barra->addWidget(BotaoSair(Panel1));

    lblMotivo = new QLabel(motivo, Panel2);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    lblMotivo->setWordWrap(true);
    lblMotivo->setVisible(!motivo.isEmpty());
    lblMotivo->setStyleSheet(QStringLiteral("color: #8B0000; font-weight: bold;"));

    // The merged view: for a key the environment sets, its box shows the environment's value.
    const DbSettings efetivo = LoadDbSettings();
    auto caixa = [this](const QString& name, const QString& valor) {
        auto* e = new QLineEdit(valor, Panel2);
        e->setObjectName(name);
        return e;
    };
    edtServidor = caixa(QStringLiteral("edtServidor"), efetivo.host);
    edtPorta = new QSpinBox(Panel2);
    edtPorta->setObjectName(QStringLiteral("edtPorta"));
    // The TCP port range; QSpinBox clamps a loaded value outside it to the nearest end.
    edtPorta->setRange(1, 65535);
    edtPorta->setValue(efetivo.port);
    edtPorta->setMaximumWidth(100);
    edtBanco = caixa(QStringLiteral("edtBanco"), efetivo.name);
    edtUsuario = caixa(QStringLiteral("edtUsuario"), efetivo.user);
    edtSenha = caixa(QStringLiteral("edtSenha"), QString());  // a saved password is never shown again
    edtSenha->setEchoMode(QLineEdit::Password);
    // Tells that a password is stored without showing it; an empty box on Salvar keeps that
    // password.
    if (!arquivo_.password.isEmpty()) edtSenha->setPlaceholderText(QStringLiteral("(guardada)"));
    cbTls = new QComboBox(Panel2);
    cbTls->setObjectName(QStringLiteral("cbTls"));
    for (const auto& [nome, valor] : kTls) cbTls->addItem(QString::fromUtf8(nome), QString::fromLatin1(valor));
    // findData gives -1 for an ssl value that is none of the three choices, so std::max falls back
    // to the first choice, off.
    cbTls->setCurrentIndex(std::max(0, cbTls->findData(efetivo.ssl)));
    edtAutoridade = caixa(QStringLiteral("edtAutoridade"), efetivo.sslCa);
    btnAutoridade = new QToolButton(Panel2);
    btnAutoridade->setObjectName(QStringLiteral("btnAutoridade"));
    btnAutoridade->setText(QStringLiteral("..."));
    btnAutoridade->setToolTip(QStringLiteral("Escolher o arquivo da autoridade certificadora"));
    auto* autoridade = new QHBoxLayout;
    autoridade->addWidget(edtAutoridade, 1);
    autoridade->addWidget(btnAutoridade);

    // what the environment gives wins: shown, not changed here
    const std::pair<QString, QWidget*> porChave[] = {
        {QStringLiteral("host"), edtServidor}, {QStringLiteral("port"), edtPorta},
        {QStringLiteral("name"), edtBanco},    {QStringLiteral("user"), edtUsuario},
        {QStringLiteral("password"), edtSenha}, {QStringLiteral("ssl"), cbTls},
        {QStringLiteral("ssl_ca"), edtAutoridade}};
    QStringList variaveis;
    // Each key the environment sets disables its box and names the variable in a tooltip; the
    // blank password box also gets the variable's name as placeholder, and the certificate box
    // takes its file button down with it.
    for (const auto& [chave, box] : porChave) {
        if (!ambiente_.contains(chave)) continue;
        const QString variavel = DbSettingsVariable(chave);
        variaveis << variavel;
        box->setEnabled(false);
        box->setToolTip(QStringLiteral("Definido pela variável de ambiente %1").arg(variavel));
        if (box == edtSenha) edtSenha->setPlaceholderText(QStringLiteral("(da variável %1)").arg(variavel));
        if (box == edtAutoridade) btnAutoridade->setEnabled(false);
    }
    lblAmbiente = new QLabel(Panel2);
    lblAmbiente->setObjectName(QStringLiteral("lblAmbiente"));
    lblAmbiente->setWordWrap(true);
    // The variable names joined by commas; the label stays hidden when no key comes from the
    // environment.
    lblAmbiente->setText(QStringLiteral("Valores das variáveis de ambiente, que prevalecem sobre o arquivo: %1.")
                             .arg(variaveis.join(QStringLiteral(", "))));
    lblAmbiente->setVisible(!variaveis.isEmpty());

    lblResultado = new QLabel(Panel2);
    lblResultado->setObjectName(QStringLiteral("lblResultado"));
    lblResultado->setWordWrap(true);
    lblResultado->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(12, 10, 12, 10);
    corpo->addWidget(lblMotivo);
    auto* form = new QFormLayout;
    form->addRow(Rotulo(QStringLiteral("SERVIDOR:"), Panel2), edtServidor);
    form->addRow(Rotulo(QStringLiteral("PORTA:"), Panel2), edtPorta);
    form->addRow(Rotulo(QStringLiteral("BANCO:"), Panel2), edtBanco);
    form->addRow(Rotulo(QStringLiteral("USUÁRIO:"), Panel2), edtUsuario);
    form->addRow(Rotulo(QStringLiteral("SENHA:"), Panel2), edtSenha);
    form->addRow(Rotulo(QStringLiteral("TLS:"), Panel2), cbTls);
    form->addRow(Rotulo(QStringLiteral("ARQUIVO DA AUTORIDADE:"), Panel2), autoridade);
    corpo->addLayout(form);
    corpo->addWidget(lblAmbiente);
    corpo->addWidget(lblResultado);
    corpo->addStretch();
    auto* arquivo = new QLabel(QStringLiteral("Gravado em %1").arg(DbSettingsFile()), Panel2);
    arquivo->setObjectName(QStringLiteral("lblArquivo"));
    arquivo->setStyleSheet(QStringLiteral("color: gray;"));
    corpo->addWidget(arquivo);

    // The certificate path only matters for verify-ca, so the box and its button are enabled only
    // for that choice and only when the environment does not fix ssl_ca, which keeps the disabling
    // done above.
    auto autoridadeConforme = [this] {
        const bool verifica = cbTls->currentData().toString() == QLatin1String("verify-ca");
        const bool livre = !ambiente_.contains(QStringLiteral("ssl_ca"));
        edtAutoridade->setEnabled(verifica && livre);
        btnAutoridade->setEnabled(verifica && livre);
    };
    connect(cbTls, &QComboBox::currentIndexChanged, this, autoridadeConforme);
    // Run once now so the initial TLS choice sets the boxes before any change signal arrives.
    autoridadeConforme();
    ui::OnClick(btnAutoridade, this, [this] {
        // Opens at the current path; a cancelled dialog gives an empty string, which leaves the
        // box as it was.
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Autoridade certificadora"),
                                                       edtAutoridade->text(),
                                                       QStringLiteral("Certificados (*.pem *.crt);;Todos (*)"));
        if (!f.isEmpty()) edtAutoridade->setText(f);
    });
    ui::OnClick(btnTestar, this, [this] { btnTestarClick(); });
    ui::OnClick(btnSalvar, this, [this] { btnSalvarClick(); });
    edtServidor->setFocus();
}

// Starts from LoadDbSettings so the environment's values, the saved password and values with no
// box, such as the timeout, come through unchanged, then overlays each unlocked box; text boxes
// are trimmed, the password is not.
DbSettings TfrmConexao::Settings() const
{
    DbSettings s = LoadDbSettings();  // the environment's values and the saved password
    auto livre = [this](const char* chave) { return !ambiente_.contains(QLatin1String(chave)); };
    if (livre("host")) s.host = edtServidor->text().trimmed();
    if (livre("port")) s.port = edtPorta->value();
    if (livre("name")) s.name = edtBanco->text().trimmed();
    if (livre("user")) s.user = edtUsuario->text().trimmed();
    // An empty password box keeps the loaded password; it never clears it.
    if (livre("password") && !edtSenha->text().isEmpty()) s.password = edtSenha->text();
    if (livre("ssl")) s.ssl = cbTls->currentData().toString();
    // The path is dropped unless verify-ca is chosen, so a path typed for an earlier choice does
    // not survive a switch to off or required.
    if (livre("ssl_ca")) s.sslCa = s.ssl == QLatin1String("verify-ca") ? edtAutoridade->text().trimmed() : QString();
    return s;
}

void TfrmConexao::Resultado(const QString& texto, bool ok)
{
    lblResultado->setText(texto);
    lblResultado->setStyleSheet(ok ? QStringLiteral("color: #006400; font-weight: bold;")
                                   : QStringLiteral("color: #8B0000; font-weight: bold;"));
}

// Stops at the first gap in the order server, database, user, certificate file, shows only that
// message and returns false; the port needs no check because the spin box always holds a number.
bool TfrmConexao::Completo()
{
    const DbSettings s = Settings();
    QString falta;
    if (s.host.isEmpty()) falta = QStringLiteral("Preencha o SERVIDOR.");
    else if (s.name.isEmpty()) falta = QStringLiteral("Preencha o BANCO.");
    else if (s.user.isEmpty()) falta = QStringLiteral("Preencha o USUÁRIO.");
    else if (s.ssl == QLatin1String("verify-ca") && s.sslCa.isEmpty())
        falta = QStringLiteral("Para verificar o certificado, escolha o ARQUIVO DA AUTORIDADE.");
    if (falta.isEmpty()) return true;
    Resultado(falta, false);
    return false;
}

// Opens a connection from the current boxes and runs select 1; the Connection lives only inside
// the try block, so nothing stays open afterwards. Only DbError is turned into a message here.
void TfrmConexao::btnTestarClick()
{
    if (!Completo()) return;
    const DbSettings s = Settings();
    Resultado(QStringLiteral("Testando a conexão com %1:%2...").arg(s.host).arg(s.port), true);
    // The wait cursor covers the blocking attempt and is restored before the result is shown,
    // whether the attempt succeeded or raised DbError.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString texto;
    bool ok = false;
    try {
        Connection conexao(s);
        conexao.run(QStringLiteral("select 1"), {});
        ok = true;
        texto = QStringLiteral("Conexão bem-sucedida com o banco %1 em %2:%3.").arg(s.name, s.host).arg(s.port);
    } catch (const DbError& e) {
        texto = MensagemConexao(e, s);
    }
    QApplication::restoreOverrideCursor();
    Resultado(texto, ok);
}

// Builds what is written from Settings, then restores the file's own value for every key the
// environment sets; the timeout is always the file's, since no box edits it. On success the dialog
// closes accepted, which makes ConexaoInicial try the new settings.
void TfrmConexao::btnSalvarClick()
{
    if (!Completo()) return;
    // the file keeps its own values where the environment wins
    DbSettings gravar = Settings();
    auto doArquivo = [this](const char* chave) { return ambiente_.contains(QLatin1String(chave)); };
    if (doArquivo("host")) gravar.host = arquivo_.host;
    if (doArquivo("port")) gravar.port = arquivo_.port;
    if (doArquivo("name")) gravar.name = arquivo_.name;
    if (doArquivo("user")) gravar.user = arquivo_.user;
    // The typed password is written only when the environment does not fix it and something was
    // typed; otherwise the file's own password stays. Settings kept the loaded password for an
    // empty box, but that one may be the environment's, hence arquivo_ here.
    gravar.password = doArquivo("password") || edtSenha->text().isEmpty() ? arquivo_.password : edtSenha->text();
    if (doArquivo("ssl")) gravar.ssl = arquivo_.ssl;
    if (doArquivo("ssl_ca")) gravar.sslCa = arquivo_.sslCa;
    gravar.timeout = arquivo_.timeout;
    // A non-empty message means the write failed; the screen stays open with the message shown.
    const QString erro = SaveDbSettings(gravar);
    if (!erro.isEmpty()) {
        Resultado(erro, false);
        return;
    }
    // arquivo_ now matches what the file holds, so the placeholder below reflects the written
    // password.
    arquivo_ = gravar;
    edtSenha->clear();
    if (!arquivo_.password.isEmpty()) edtSenha->setPlaceholderText(QStringLiteral("(guardada)"));
    Resultado(QStringLiteral("Configuração gravada em %1.").arg(DbSettingsFile()), true);
    done(QDialog::Accepted);
}

// Each pass either connects with the stored settings and returns true, or shows the screen with
// the reason. Acceptance, which only a successful Salvar gives, repeats the attempt with the new
// file, so a setting that saves but still fails brings the screen back with the new reason; any
// other ending returns false.
bool ConexaoInicial()
{
    for (;;) {
        QString motivo;
        if (!DbSettingsConfigured()) {
            motivo = QStringLiteral("Nenhum banco de dados está configurado nesta estação.");
        } else {
            const DbSettings s = LoadDbSettings();
            try {
                Connection conexao(s);
                conexao.run(QStringLiteral("select 1"), {});
                return true;
            } catch (const DbError& e) {
                motivo = MensagemConexao(e, s);
            }
        }
        // QPointer becomes null if the dialog is deleted while it is modal, and deleting null does
        // nothing, so the delete below cannot free it twice.
        QPointer<TfrmConexao> tela = new TfrmConexao(nullptr, motivo);
        frmConexao = tela.data();
        const int r = ui::ShowModal(tela.data());
        frmConexao = nullptr;
        delete tela.data();
        if (r != QDialog::Accepted) return false;
    }
}
