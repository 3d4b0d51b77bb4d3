/*
 * Lists routes with their seller's name from usuarios, filtered by the search text against the id,
 * the seller or the route name, depending on the chosen radio button. The list loads once at
 * construction with no filter. Each Pesquisar click rebuilds and reopens the query. A double-click
 * passes the current route's id to the abreRota callback supplied by the owner.
 */
#include "sales/tfrmdespesas.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include "frame/screenparts.h"
#include "widgets/errorboundary.h"

TfrmDespesas* frmDespesas = nullptr;

// The callback is moved in and may be empty. In that case a double-click does nothing.
TfrmDespesas::TfrmDespesas(QWidget* owner, AbreRota abreRota) : TfrmModelo(owner), abreRota_(std::move(abreRota))
{
    setObjectName(QStringLiteral("frmDespesas"));
    setWindowTitle(QStringLiteral("DESPESAS"));
    resize(820, 560);

    qryLista = new Query(this);
    qryLista->setObjectName(QStringLiteral("qryLista"));
    dsLista = new DataSource(qryLista, this);

    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addStretch();
    bar->addWidget(BotaoSair(Panel1));

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* rotas = new QWidget;
    rotas->setObjectName(QStringLiteral("TabRotas"));
    PageControl1->addTab(rotas, QStringLiteral("ROTAS"));

    Edit1 = new MaskEdit(rotas);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Typed text is turned to upper case.
    Edit1->SetCharCase(CharCase::Upper);
    btnPesquisar = BotaoFigura(rotas, QStringLiteral("btnPesquisar"), QStringLiteral("PESQUISAR"), QStringLiteral("pesquisar"), 96);
    RadioGroup1 = new QGroupBox(QStringLiteral("FILTROS:"), rotas);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    filtros = new QButtonGroup(RadioGroup1);
    auto* opcoes = new QHBoxLayout(RadioGroup1);
    opcoes->setContentsMargins(8, 2, 8, 2);
    // The button ids 0, 1 and 2 (ID, VENDEDOR, ROTA) are the indexes into the where conditions in
    // btnPesquisarClick.
    const QString nomes[] = {QStringLiteral("ID"), QStringLiteral("VENDEDOR"), QStringLiteral("ROTA")};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(nomes[i], RadioGroup1);
        r->setObjectName(QStringLiteral("rb") + nomes[i]);
        filtros->addButton(r, i);
        opcoes->addWidget(r, 1);
    }
    // ID is the filter checked by default.
    filtros->button(0)->setChecked(true);

    DBGrid1 = new DBGrid(rotas);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("ID"), 60);
    DBGrid1->AddColumn(QStringLiteral("rota"), QStringLiteral("ROTA"), 260);
    DBGrid1->AddColumn(QStringLiteral("mes"), QStringLiteral("MÊS"), 120);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("VENDEDOR"), 250);
    DBGrid1->AddFlagColumn(QStringLiteral("ativo"), QStringLiteral("ATIVO"), 50);
    DBGrid1->SetDataSource(dsLista);

    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(Rotulado(QStringLiteral("PESQUISA:"), Edit1), 1);
    pesquisa->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    pesquisa->addWidget(RadioGroup1);
    auto* pagina = new QVBoxLayout(rotas);
    pagina->setContentsMargins(4, 4, 4, 4);
    pagina->addLayout(pesquisa);
    pagina->addWidget(Faixa(QStringLiteral("ROTAS"), rotas, QStringLiteral("lblRotas")));
    pagina->addWidget(DBGrid1, 1);
    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(2, 2, 2, 2);
    corpo->addWidget(PageControl1);

    ui::OnClick(btnPesquisar, this, [this] { btnPesquisarClick(); });
    ui::ConnectGuarded(DBGrid1, &DBGrid::DblClick, this, [this] { DBGrid1DblClick(); });

    // The first search runs with an empty box, so every route is listed.
    btnPesquisarClick();
}

void TfrmDespesas::btnPesquisarClick()
{
    qryLista->Close();
    qryLista->SQL.Clear();
    qryLista->SQL.Add(QStringLiteral("select rotas.*, usuarios.nome from rotas"));
    qryLista->SQL.Add(QStringLiteral("inner join usuarios on usuarios.id = rotas.idRef"));
    const QString texto = Edit1->Text();
    // Empty text adds no where clause, so every route with a matching user is listed.
    if (!texto.isEmpty()) {
        static const QString condicao[] = {QStringLiteral("where rotas.id like :paramEdit"),
                                           QStringLiteral("where usuarios.nome like :paramEdit"),
                                           QStringLiteral("where rotas.rota like :paramEdit")};
        // The index is clamped to 0–2, so an index of -1 falls back to the id condition.
        qryLista->SQL.Add(condicao[qBound(0, ItemIndex(), 2)]);
        // The text is bound as a parameter and wrapped in %, so it matches anywhere. For example,
        // "12" under ID matches routes 12, 112 and 120.
        qryLista->ParamByName(QStringLiteral("paramEdit")).SetAsString(QLatin1Char('%') + texto + QLatin1Char('%'));
    }
    qryLista->Open();
}

void TfrmDespesas::DBGrid1DblClick()
{
    // Does nothing on an empty list or when no callback was given.
    if (!qryLista->Active() || qryLista->IsEmpty() || !abreRota_) return;
    abreRota_(this, qryLista->FieldByName(QStringLiteral("id")).AsInteger());
}
