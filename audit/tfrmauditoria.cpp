/*
 * Provides the read-only audit screen. The constructor builds the user and route lists and the
 * audit query, whose calculated fields show each row's action, old values and new values in
 * readable form through nomes_. A user who is not level "1" gets a warning, the filters are
 * disabled, and a zero-delay timer in showEvent closes the screen. Otherwise the lists are opened
 * and a first search covers the last 30 days. Each search rebuilds the SQL from the filters and
 * loads the names of the listed codes. When any were added, it refreshes the rows so the
 * calculated fields pick them up. The two text panes follow the current row.
 */
#include "audit/tfrmauditoria.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include "core/numberformat.h"
#include "data/acoesauditoria.h"
#include "data/auditoria.h"
#include "frame/screenparts.h"
#include "frame/session.h"
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

// The single instance pointer that ProgramScreens hands to OpenScreen.
TfrmAuditoria* frmAuditoria = nullptr;

namespace {

// Always the first action item, at index 0. The search adds an action filter only when the index
// is above 0.
const QString kTodas = QStringLiteral("<< TODAS >>");


// A read-only pane for one full value, with its height capped. It takes no focus, so Enter and Tab
// stay on the filters.
QPlainTextEdit* valores(QWidget* parent, const QString& name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setFocusPolicy(Qt::NoFocus);
    m->setMaximumHeight(54);
    return m;
}

} // namespace

TfrmAuditoria::TfrmAuditoria(QWidget* owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmAuditoria"));
    setWindowTitle(QStringLiteral("AUDITORIA"));
    resize(1340, 700);

    // the users who have changed something, the routes (newest first), each after "all"
    qryUsuarios = Consulta(this, QStringLiteral("qryUsuarios"),
                           {"select 0 as id, '<< TODOS >>' as nome, 0 as ordem", "union",
                            "select idUsuario, max(Usuario), 1 from auditoria", "where idUsuario > 0",
                            "group by idUsuario", "order by ordem, nome"});
    // The first row is "all" with code 0 and ordem 0, then the routes with ordem 1, newest id
    // first.
    qryRotas = Consulta(this, QStringLiteral("qryRotas"),
                        {"select 0 as cod, '<< TODAS >>' as vendedor, 0 as ordem", "union",
                         "select rotas.id, CONCAT(rotas.rota, ' - ', ifnull(usuarios.nome, '')), 1 from rotas",
                         "left join usuarios on usuarios.id = rotas.idRef", "order by ordem, cod desc"});
    // No SQL is set yet. btnPesquisarClick writes it on each search.
    qryAuditoria = Consulta(this, QStringLiteral("qryAuditoria"));
    // the stored summaries escape "; " and "=" inside values; the screen shows them as they were,
    // with names beside codes and amounts in Brazilian form, and the kinds with their accents
    qryAuditoria->AddCalculatedField(QStringLiteral("AcaoLegivel"), FieldKind::String, 100);
    // The readable texts can be longer than the stored ones, because names are added beside codes.
    qryAuditoria->AddCalculatedField(QStringLiteral("AnteriorLegivel"), FieldKind::String, 2000);
    qryAuditoria->AddCalculatedField(QStringLiteral("NovoLegivel"), FieldKind::String, 2000);
    // Runs for each row the query calculates. It reads nomes_, so names loaded after Open only
    // appear after a Refresh.
    qryAuditoria->OnCalcFields = [this](DataSet& ds) {
        const QString tabela = ds.FieldByName(QStringLiteral("Tabela")).AsString();
        for (const char* campo : {"Anterior", "Novo"}) {
            const QString nome = QLatin1String(campo);
            const Field& legivel = ds.FieldByName(nome + QStringLiteral("Legivel"));
            ds.SetCurrentValue(legivel.Index(), nomes_.Legivel(ds.FieldByName(nome).AsString(), tabela));
        }
        ds.SetCurrentValue(ds.FieldByName(QStringLiteral("AcaoLegivel")).Index(),
                           AcaoLegivel(ds.FieldByName(QStringLiteral("Acao")).AsString()));
    };
    dsUsuarios = new DataSource(qryUsuarios, this);
    dsRotas = new DataSource(qryRotas, this);
    dsAuditoria = new DataSource(qryAuditoria, this);

    // Must come after the data sources are created, because the lookup lists and the grid are
    // bound to them here.
    MontaTela();

    ui::OnClick(btnPesquisar, this, [this] { btnPesquisarClick(); });
    // Each change of current row rewrites the two panes with that row's values.
    connect(dsAuditoria, &DataSource::DataChange, this, [this] { MostraValores(); });

    if (Nivel != QLatin1String("1")) {
        // the trail is the supervisors' to read: nothing is looked up, and the screen closes
        recusado_ = true;
        Panel2->setEnabled(false);
        btnPesquisar->setEnabled(false);
        ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Somente usuários de nível SUPER podem ver a auditoria"),
                   ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
        return;
    }
    ui::Guard(this, [this] {
        // The period defaults to the last 30 days, today included.
        dt1->setDate(QDate::currentDate().addDays(-30));
        dt2->setDate(QDate::currentDate());
        // Opens the lists before the first search, so both lookups already hold key 0 and the
        // search is not filtered by them.
        AbreListas();
        btnPesquisarClick();
    });
    dt1->setFocus();
}

void TfrmAuditoria::MontaTela()
{
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(2);
    btnPesquisar = BotaoFigura(Panel1, QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"),
                               QStringLiteral("pesquisar"), 84);
    btnPesquisar->setToolTip(QStringLiteral("PESQUISAR [ENTER]"));
    bar->addWidget(btnPesquisar);
    bar->addStretch();
    bar->addWidget(BotaoSair(Panel1));

    QWidget* p = Panel2;
    dt1 = new DateEdit(p);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt2 = new DateEdit(p);
    dt2->setObjectName(QStringLiteral("dt2"));
    dblUsuario = Lista(p, QStringLiteral("dblUsuario"), dsUsuarios, QStringLiteral("id"), QStringLiteral("nome"));
    dblUsuario->setMinimumWidth(200);
    dblRota = Lista(p, QStringLiteral("dblRota"), dsRotas, QStringLiteral("cod"), QStringLiteral("vendedor"));
    dblRota->setMinimumWidth(260);
    cbAcao = new QComboBox(p);
    cbAcao->setObjectName(QStringLiteral("cbAcao"));
    cbAcao->setMinimumWidth(230);
    lblRegistros = Rotulo(QString(), p);
    lblRegistros->setObjectName(QStringLiteral("lblRegistros"));
    lblRegistros->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblRegistros->setStyleSheet(QStringLiteral("color: navy"));

    QWidget* periodo = Periodo(p, dt1, dt2);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(Rotulado(QStringLiteral("PERÍODO"), periodo));
    filtros->addWidget(Rotulado(QStringLiteral("USUÁRIO"), dblUsuario), 1);
    filtros->addWidget(Rotulado(QStringLiteral("ROTA"), dblRota), 1);
    filtros->addWidget(Rotulado(QStringLiteral("AÇÃO"), cbAcao), 1);
    filtros->addWidget(lblRegistros, 0, Qt::AlignBottom);

    // The action and value columns show the calculated readable fields, not the stored ones.
    DBGrid1 = new DBGrid(p);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("DataHora"), QStringLiteral("DATA/HORA"), 124);
    DBGrid1->AddColumn(QStringLiteral("Usuario"), QStringLiteral("USUÁRIO"), 110);
    DBGrid1->AddColumn(QStringLiteral("AcaoLegivel"), QStringLiteral("AÇÃO"), 186);
    DBGrid1->AddColumn(QStringLiteral("Tabela"), QStringLiteral("TABELA"), 140);
    DBGrid1->AddColumn(QStringLiteral("idRegistro"), QStringLiteral("REGISTRO"), 70);
    DBGrid1->AddColumn(QStringLiteral("idRota"), QStringLiteral("ROTA"), 50);
    DBGrid1->AddColumn(QStringLiteral("AnteriorLegivel"), QStringLiteral("ANTERIOR"), 315);
    DBGrid1->AddColumn(QStringLiteral("NovoLegivel"), QStringLiteral("NOVO"), 315);
    DBGrid1->SetDataSource(dsAuditoria);

    memAnterior = valores(p, QStringLiteral("memAnterior"));
    memNovo = valores(p, QStringLiteral("memNovo"));
    auto* detalhe = new QHBoxLayout;
    detalhe->addWidget(Rotulado(QStringLiteral("ANTERIOR"), memAnterior), 1);
    detalhe->addWidget(Rotulado(QStringLiteral("NOVO"), memNovo), 1);

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->addLayout(filtros);
    corpo->addWidget(Faixa(QStringLiteral("ALTERAÇÕES FEITAS NO ESCRITÓRIO"), p, QStringLiteral("pnlTitulo")));
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(detalhe);
}

void TfrmAuditoria::AbreListas()
{
    // both start on their first row, "all"
    qryUsuarios->Open();
    // Right after Open the current row is the first one, the "all" row, so the key set is 0.
    dblUsuario->SetKeyValue(qryUsuarios->FieldByName(QStringLiteral("id")).Value());
    qryRotas->Open();
    dblRota->SetKeyValue(qryRotas->FieldByName(QStringLiteral("cod")).Value());

    // the kinds of this program, then any other kind the trail holds (written by a later version)
    QStringList acoes = AcoesAuditoria();
    Query outras;
    outras.SQL.Add(QStringLiteral("select distinct Acao from auditoria order by Acao"));
    outras.Open();
    for (outras.First(); !outras.Eof(); outras.Next()) {
        const QString a = outras.FieldByName(QStringLiteral("Acao")).AsString();
        if (!acoes.contains(a)) acoes << a;
    }
    cbAcao->clear();
    cbAcao->addItem(kTodas);
    // The text shown has accents, while the stored kind is kept as item data for the filter.
    for (const QString& a : acoes) cbAcao->addItem(AcaoLegivel(a), a);
}

void TfrmAuditoria::btnPesquisarClick()
{
    if (recusado_) return;
    // The query is closed before its SQL and parameters are replaced.
    qryAuditoria->Close();
    qryAuditoria->SQL.Clear();
    qryAuditoria->SQL.Add(QStringLiteral("select DataHora, Usuario, Acao, Tabela, idRegistro, idRota, Anterior, Novo, id"));
    qryAuditoria->SQL.Add(QStringLiteral("from auditoria"));
    // the day after the end as the bound, so that the whole end day is in
    qryAuditoria->SQL.Add(QStringLiteral("where DataHora >= :inicio"));
    qryAuditoria->SQL.Add(QStringLiteral("and DataHora < :fim"));
    qryAuditoria->ParamByName(QStringLiteral("inicio")).SetAsDate(dt1->date());
    // For example, an end date of the 10th gives a bound of the 11th, so rows at 23:59 on the 10th
    // are included.
    qryAuditoria->ParamByName(QStringLiteral("fim")).SetAsDate(dt2->date().addDays(1));
    // A key of 0, the "all" row, or no key at all adds no user filter. The same holds for the
    // route below.
    const qint64 usuario = dblUsuario->KeyValue().toLongLong();
    if (usuario > 0) {
        qryAuditoria->SQL.Add(QStringLiteral("and idUsuario = :idUsuario"));
        qryAuditoria->ParamByName(QStringLiteral("idUsuario")).SetAsInteger(usuario);
    }
    const qint64 rota = dblRota->KeyValue().toLongLong();
    if (rota > 0) {
        qryAuditoria->SQL.Add(QStringLiteral("and idRota = :idRota"));
        qryAuditoria->ParamByName(QStringLiteral("idRota")).SetAsInteger(rota);
    }
    if (cbAcao->currentIndex() > 0) {
        qryAuditoria->SQL.Add(QStringLiteral("and Acao = :acao"));
        qryAuditoria->ParamByName(QStringLiteral("acao")).SetAsString(cbAcao->currentData().toString());
    }
    qryAuditoria->SQL.Add(QStringLiteral("order by DataHora desc, id desc"));
    // Only the newest kLimite rows are fetched, because of the descending order above.
    qryAuditoria->SQL.Add(QStringLiteral("limit ") + QString::number(kLimite));
    qryAuditoria->Open();
    // the names of the codes listed, read together; the rows are shown again with them
    if (nomes_.Carrega(*qryAuditoria)) qryAuditoria->Refresh();
    const int n = qryAuditoria->RecordCount();
    // Writes the count with at least two digits, for example 7 as "07". Reaching kLimite means
    // older rows may have been left out, so the label says these are the most recent.
    lblRegistros->setText(FormatFloat(QStringLiteral("00"), n) +
                          (n >= kLimite ? QStringLiteral(" (OS MAIS RECENTES)") : QString()) +
                          QStringLiteral(" REGISTROS"));
    // Called here as well as on data changes, so the panes always match the new result, including
    // an empty one.
    MostraValores();
}

void TfrmAuditoria::MostraValores()
{
    // With no open query or no row, both panes are emptied.
    const bool linha = qryAuditoria->Active() && !qryAuditoria->IsEmpty();
    // one field a line
    const auto texto = [&](const QString& campo) {
        // The separator is a newline here, so each field sits on its own line in the pane, where
        // the grid uses "; ".
        return linha ? nomes_.Legivel(qryAuditoria->FieldByName(campo).AsString(),
                                      qryAuditoria->FieldByName(QStringLiteral("Tabela")).AsString(), QStringLiteral("\n"))
                     : QString();
    };
    memAnterior->setPlainText(texto(QStringLiteral("Anterior")));
    memNovo->setPlainText(texto(QStringLiteral("Novo")));
}

bool TfrmAuditoria::FormKeyDown(QKeyEvent* e)
{
    if (recusado_ || (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)) return false;
    // Enter in any filter searches; the focus stays where it is
    if (focusWidget() == DBGrid1) return false;
    ui::Guard(this, [this] { btnPesquisarClick(); });
    return true;
}

void TfrmAuditoria::showEvent(QShowEvent* e)
{
    TfrmModelo::showEvent(e);
    // Closing is deferred to after the show finishes, rather than closing the window while it is
    // still being shown.
    if (recusado_) QTimer::singleShot(0, this, [this] { Close(); });
}
