#include "frame/recordpage.h"
#include "registers/tfrmcadusuario.h"
#include <QEvent>
#include <QGridLayout>
#include "data/namedlock.h"
#include "frame/session.h"
#include "frame/aosair.h"

TfrmCadUsuario* frmCadUsuario = nullptr;

namespace {
const QString kMascaraCpf = QStringLiteral("000.000.000-00;1;_");
const QString kLoginCadastrado = QStringLiteral("O LOGIN já está cadastrado! Verifique!");

bool MestreLogado() { return CODUSUR == QLatin1String("1"); }
} // namespace

TfrmCadUsuario::TfrmCadUsuario(QWidget* owner)
    : TfrmCadastro(owner, QStringLiteral("CADASTRO DE USUÁRIO"), QStringLiteral("CADASTRO"))
{
    setObjectName(QStringLiteral("frmCadUsuario"));
    resize(640, 420);

    qryUsuario = new Query(this);
    qryUsuario->setObjectName(QStringLiteral("qryUsuario"));
    // until a row is opened from the list; the master account stays out of reach of other users
    qryUsuario->SQL.Add(QStringLiteral("select * from usuarios"));
    if (!MestreLogado()) qryUsuario->SQL.Add(QStringLiteral("where id<>1"));
    dsUsuario = new DataSource(qryUsuario, this);
    dsUsuario->setObjectName(QStringLiteral("dsUsuario"));

    memNiveis = new MemTable(this);
    memNiveis->setObjectName(QStringLiteral("memNiveis"));
    memNiveis->AddField(QStringLiteral("nome"), FieldKind::String, 20);
    memNiveis->AddField(QStringLiteral("valor"), FieldKind::String, 2);
    memNiveis->Open();
    const std::pair<const char*, const char*> niveis[] = {{"SUPER", "1"}, {"AUXILIAR", "2"}, {"VENDEDOR", "5"}};
    for (const auto& [nome, valor] : niveis) {
        memNiveis->Append();
        memNiveis->FieldByName(QStringLiteral("nome")).SetAsString(QString::fromLatin1(nome));
        memNiveis->FieldByName(QStringLiteral("valor")).SetAsString(QString::fromLatin1(valor));
        memNiveis->Post();
    }
    memNiveis->First();
    dsNiveis = new DataSource(memNiveis, this);

    // the record page
    auto* page = new QGridLayout(TabCadastro);
    page->setContentsMargins(12, 12, 12, 12);
    page->setHorizontalSpacing(10);
    page->setVerticalSpacing(4);
    auto rotulo = [this](const QString& texto) { return Rotulo(texto, TabCadastro); };
    auto caixa = [this](const QString& nome, const QString& campo) {
        auto* e = CaixaDados(TabCadastro, nome, dsUsuario, campo);
        return e;
    };
    DBText1 = CodigoRegistro(TabCadastro, dsUsuario);
    DBCheckBox1 = CaixaAtivo(TabCadastro, dsUsuario);
    edtNome = caixa(QStringLiteral("edtNome"), QStringLiteral("nome"));
    edtLogin = caixa(QStringLiteral("edtLogin"), QStringLiteral("login"));
    edtSenha = caixa(QStringLiteral("edtSenha"), QStringLiteral("senha"));
    // the secret is not shown on the screen; the column stays plain text for the mobile application
    edtSenha->setEchoMode(QLineEdit::Password);
    cdNivel = Lista(TabCadastro, QStringLiteral("cdNivel"), dsNiveis, QStringLiteral("valor"), QStringLiteral("nome"),
                    dsUsuario, QStringLiteral("nivel"));
    edtLoja = caixa(QStringLiteral("edtLoja"), QStringLiteral("loja"));

    page->addWidget(rotulo(QStringLiteral("CÓDIGO")), 0, 0);
    page->addWidget(DBText1, 1, 0);
    page->addWidget(DBCheckBox1, 1, 1, Qt::AlignRight);
    page->addWidget(rotulo(QStringLiteral("NOME")), 2, 0, 1, 2);
    page->addWidget(edtNome, 3, 0, 1, 2);
    page->addWidget(rotulo(QStringLiteral("LOGIN")), 4, 0);
    page->addWidget(rotulo(QStringLiteral("SENHA")), 4, 1);
    page->addWidget(edtLogin, 5, 0);
    page->addWidget(edtSenha, 5, 1);
    page->addWidget(rotulo(QStringLiteral("NIVEL")), 6, 0);
    page->addWidget(rotulo(QStringLiteral("LOJA")), 6, 1);
    page->addWidget(cdNivel, 7, 0);
    page->addWidget(edtLoja, 7, 1);
    page->setRowStretch(8, 1);
    page->setColumnStretch(0, 1);
    page->setColumnStretch(1, 1);
    setTabOrder(edtNome, edtLogin);
    setTabOrder(edtLogin, edtSenha);
    setTabOrder(edtSenha, cdNivel);
    setTabOrder(cdNivel, edtLoja);

    SetRecordSet(qryUsuario, dsUsuario);
    connect(dsUsuario, &DataSource::DataChange, this, [this] { EscondeListagem(); });
    for (QWidget* w : {static_cast<QWidget*>(edtNome), static_cast<QWidget*>(edtLogin),
                       static_cast<QWidget*>(edtSenha), static_cast<QWidget*>(cdNivel), static_cast<QWidget*>(edtLoja)})
        AddDataBox(w);

    // the list shows the active state by name
    listSelect = QStringLiteral("select *, case when ativo = 1 then 'ATIVADO' when ativo = 0 then 'DESATIVO' end "
                                "as ativo_1 from usuarios where 1=1");
    listWhere.clear();
    listOrder = QStringLiteral("ORDER BY nome");
    recordSelect = QStringLiteral("select * from usuarios");
    enterGradeAbre = false;  // the grid opens a user by double-click only
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("NOME"), 220);
    DBGrid1->AddColumn(QStringLiteral("loja"), QStringLiteral("LOJA"), 110);
    DBGrid1->AddColumn(QStringLiteral("login"), QStringLiteral("LOGIN"), 110);
    DBGrid1->AddColumn(QStringLiteral("ativo_1"), QStringLiteral("ATIVO"), 80);

    // the CPF mask belongs to the open record set: it goes when the set is closed to be opened again
    connect(qryUsuario, &DataSet::AfterClose, this, [this] { edtLogin->SetEditMask(QString()); });
    AoSair(edtLogin, this, [this] { edtLoginExit(); });

    Iniciar();
}

void TfrmCadUsuario::FiltrosLista(Query& lista)
{
    if (!MestreLogado()) lista.SQL.Add(QStringLiteral("and id<>1"));
}

void TfrmCadUsuario::Padroes()
{
    qryUsuario->FieldByName(QStringLiteral("ativo")).SetAsInteger(1);
    qryUsuario->FieldByName(QStringLiteral("nivel")).SetAsString(QStringLiteral("5"));
}

void TfrmCadUsuario::EscondeListagem()
{
    // hidden while a row is being inserted or edited; back once Salvar, Cancelar or Excluir ends it
    PageControl1->setTabVisible(PageControl1->indexOf(TabListagem), !qryUsuario->Editing());
}

void TfrmCadUsuario::btnNovoClick()
{
    TfrmCadastro::btnNovoClick();
    EscondeListagem();
}

void TfrmCadUsuario::btnAlterarClick()
{
    if (!qryUsuario->Active()) qryUsuario->Open();  // with its last statement
    TfrmCadastro::btnAlterarClick();
    if (qryUsuario->Editing()) EscondeListagem();
}

bool TfrmCadUsuario::Verifica()
{
    if (edtNome->Text().isEmpty()) return Recusa(edtNome, QStringLiteral("Preencha o NOME do VENDEDOR antes de Salvar!"));
    if (edtLogin->Text().isEmpty()) return Recusa(edtLogin, QStringLiteral("Preencha o LOGIN do VENDEDOR antes de Salvar!"));
    if (edtSenha->Text().isEmpty()) return Recusa(edtSenha, QStringLiteral("Preencha a SENHA do VENDEDOR antes de Salvar!"));
    if (edtLoja->Text().isEmpty()) return Recusa(edtLoja, QStringLiteral("Preencha a LOJA do VENDEDOR antes de Salvar!"));
    // the login may have been given to a user at another workstation since its box was left
    if (novo && Duplicado(QStringLiteral("select * from usuarios"), QStringLiteral("where login = :login"),
                          QStringLiteral("login"), edtLogin->Text())) {
        AvisoDuplicado(kLoginCadastrado);
        qryUsuario->FieldByName(QStringLiteral("login")).Clear();
        edtLogin->setFocus();
        return false;
    }
    return true;
}

// A new user's login is checked and saved with its shared row written (one login across the
// servers of a cluster, and one at a time on a single server).
WriteGuard TfrmCadUsuario::GuardaAoGravar() const
{
    if (!novo || edtLogin->Text().trimmed().isEmpty()) return WriteGuard::None();
    return WriteGuard::Key(TravaDoLogin(edtLogin->Text()));
}

void TfrmCadUsuario::AposSalvar()
{
    // Editar after a save reopens the row just stored, also when it was a new one
    const qint64 id = qryUsuario->FieldByName(QStringLiteral("id")).AsLargeInt();
    qryUsuario->Close();
    qryUsuario->SQL.Clear();
    qryUsuario->SQL.Add(recordSelect);
    qryUsuario->SQL.Add(QStringLiteral(" where id=") + QString::number(id));
    qryLista->Close();
    qryLista->Open();
    EscondeListagem();
    MostraListagem();
}

QString TfrmCadUsuario::PerguntaExcluir() const
{
    return QStringLiteral("Tem certeza que deseja excluir esse USUARIO?");
}

void TfrmCadUsuario::edtLoginExit()
{
    DuplicadoAoSair(edtLogin, QStringLiteral("select * from usuarios"), QStringLiteral("where login = :login"),
                    QStringLiteral("login"), kLoginCadastrado);
}

void TfrmCadUsuario::TabCadastroContextPopup()
{
    if (!qryUsuario->Active() || qryUsuario->IsEmpty()) return;  // no row open
    edtLogin->SetEditMask(kMascaraCpf);
}

bool TfrmCadUsuario::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == TabCadastro || TabCadastro->isAncestorOf(w))) TabCadastroContextPopup();
    }
    return TfrmCadastro::eventFilter(watched, event);
}
