/*
 * Vehicle register on the TfrmCadastro frame, kept in table lojas with the plate in column
 * endereco. The constructor builds the record page and swaps the frame's search for a
 * description-or-plate filter. It also turns off the toolbar rule and Escape and Enter handling
 * before Iniciar. In the list, a double-click only enables Editar. btnAlterarClick then finds that
 * id in qryVeiculo, reading again once if it is missing, and starts editing. Because regraBarra is
 * false, Novo, Editar, Cancelar and AposSalvar each set the buttons by hand. The text boxes
 * gathered in caixas_ are enabled or disabled together.
 */
#include "frame/recordpage.h"
#include "registers/tfrmcadveiculo.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include "core/userformats.h"
#include "frame/aosair.h"

// Starts null; nothing in this file assigns it.
TfrmCadVeiculo* frmCadVeiculo = nullptr;

TfrmCadVeiculo::TfrmCadVeiculo(QWidget* owner)
    : TfrmCadastro(owner, QStringLiteral("CADASTRO DE VEÍCULO"), QStringLiteral("CADASTRO"))
{
    setObjectName(QStringLiteral("frmCadVeiculo"));
    resize(720, 430);

    qryVeiculo = new Query(this);
    qryVeiculo->setObjectName(QStringLiteral("qryVeiculo"));
    // Reads every vehicle; btnAlterarClick finds rows in this set by id instead of opening a
    // single row.
    qryVeiculo->SQL.Add(QStringLiteral("select * from lojas"));
    dsVeiculo = new DataSource(qryVeiculo, this);
    dsVeiculo->setObjectName(QStringLiteral("dsVeiculo"));

    // the record page
    auto* page = new QGridLayout(TabCadastro);
    page->setContentsMargins(12, 12, 12, 12);
    page->setHorizontalSpacing(10);
    page->setVerticalSpacing(4);
    auto rotulo = [this](const QString& texto) { return Rotulo(texto, TabCadastro); };
    // Each text box made here is also added to caixas_, which AddDataBox and CaixasAtivas walk
    // later.
    auto caixa = [this](const QString& nome, const QString& campo) {
        auto* e = CaixaDados(TabCadastro, nome, dsVeiculo, campo);
        caixas_ << e;
        return e;
    };
    // The date pickers are bound directly and are not added to caixas_, so CaixasAtivas and the
    // AddDataBox loop leave them alone.
    auto data = [this](const QString& nome, const QString& campo) {
        auto* d = new DBDateEdit(TabCadastro);
        d->setObjectName(nome);
        d->SetDataField(campo);
        d->SetDataSource(dsVeiculo);
        return d;
    };
    DBText1 = CodigoRegistro(TabCadastro, dsVeiculo);
    DBCheckBox1 = CaixaAtivo(TabCadastro, dsVeiculo);
    edtNome = caixa(QStringLiteral("edtNome"), QStringLiteral("nome"));
    // The PLACA box edits column endereco, the same column the PLACA filter and edtPlacaExit
    // search.
    edtPlaca = caixa(QStringLiteral("edtPlaca"), QStringLiteral("endereco"));
    edtTipo = caixa(QStringLiteral("edtTipo"), QStringLiteral("tipo"));
    dbModelo = caixa(QStringLiteral("dbModelo"), QStringLiteral("modelo"));
    AdvDBDateTimePicker2 = data(QStringLiteral("AdvDBDateTimePicker2"), QStringLiteral("dtemplacamento"));
    AdvDBDateTimePicker1 = data(QStringLiteral("AdvDBDateTimePicker1"), QStringLiteral("dttrocaoleo"));
    dbTroca = caixa(QStringLiteral("dbTroca"), QStringLiteral("oleolocal"));

    page->addWidget(rotulo(QStringLiteral("ID:")), 0, 0);
    page->addWidget(DBText1, 0, 1);
    page->addWidget(DBCheckBox1, 0, 3, Qt::AlignRight);
    page->addWidget(rotulo(QStringLiteral("DESCRIÇÃO:")), 1, 0);
    page->addWidget(edtNome, 1, 1, 1, 3);
    page->addWidget(rotulo(QStringLiteral("PLACA:")), 2, 0);
    page->addWidget(edtPlaca, 2, 1);
    page->addWidget(rotulo(QStringLiteral("TIPO:")), 2, 2);
    page->addWidget(edtTipo, 2, 3);
    page->addWidget(rotulo(QStringLiteral("MODELO:")), 3, 0);
    page->addWidget(dbModelo, 3, 1);
    page->addWidget(rotulo(QStringLiteral("DT. EMPLACAMENTO:")), 3, 2);
    page->addWidget(AdvDBDateTimePicker2, 3, 3);
    page->addWidget(rotulo(QStringLiteral("DT. TROCA OLEO:")), 4, 0);
    page->addWidget(AdvDBDateTimePicker1, 4, 1);
    page->addWidget(rotulo(QStringLiteral("LOCAL TROCA:")), 4, 2);
    page->addWidget(dbTroca, 4, 3);
    page->setRowStretch(5, 1);
    page->setColumnStretch(1, 1);
    page->setColumnStretch(3, 1);
    setTabOrder(edtNome, edtPlaca);
    setTabOrder(edtPlaca, edtTipo);
    setTabOrder(edtTipo, dbModelo);
    setTabOrder(dbModelo, AdvDBDateTimePicker2);
    setTabOrder(AdvDBDateTimePicker2, AdvDBDateTimePicker1);
    setTabOrder(AdvDBDateTimePicker1, dbTroca);

    // no toolbar rule here: each button sets the toolbar itself
    regraBarra = false;
    SetRecordSet(qryVeiculo, dsVeiculo);
    // Only the DBEdit boxes from caixas_ become data boxes.
    for (DBEdit* e : caixas_) AddDataBox(e);

    // the list page: search by description or by plate
    btnPesquisa = btnPesquisar;
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    btnPesquisa->setText(QStringLiteral("PESQUISAR"));
    lblPesquisa->setText(QStringLiteral("PESQUISA:"));
    // The group sits in the frame's Filtros layout. FiltroEscolhido reads rbPlaca, and DESCRIÇÃO
    // is checked at start.
    RadioGroup1 = new QGroupBox(QStringLiteral("FILTROS: "), pnlPesquisa);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* filtros = new QHBoxLayout(RadioGroup1);
    filtros->setContentsMargins(6, 2, 6, 2);
    rbDescricao = new QRadioButton(QStringLiteral("DESCRIÇÃO"), RadioGroup1);
    rbDescricao->setObjectName(QStringLiteral("rbDescricao"));
    rbPlaca = new QRadioButton(QStringLiteral("PLACA"), RadioGroup1);
    rbPlaca->setObjectName(QStringLiteral("rbPlaca"));
    rbDescricao->setChecked(true);
    filtros->addWidget(rbDescricao);
    filtros->addWidget(rbPlaca);
    Filtros->addWidget(RadioGroup1);

    DBGrid1->SetRowSelect(false);
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("ID"), 50);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"), 200);
    DBGrid1->AddColumn(QStringLiteral("endereco"), QStringLiteral("PLACA"), 90);
    DBGrid1->AddColumn(QStringLiteral("tipo"), QStringLiteral("TIPO"), 100);
    DBGrid1->AddColumn(QStringLiteral("dataCadastro"), QStringLiteral("CADASTRADO EM"), 112);
    DBGrid1->AddFlagColumn(QStringLiteral("ativo"), QStringLiteral("ATIVO"), 50);

    // no Escape, and Enter neither searches nor opens
    escapeSai = false;
    enterPesquisa = false;
    enterGradeAbre = false;

    // edtPlacaExit runs when focus leaves the plate box.
    AoSair(edtPlaca, this, [this] { edtPlacaExit(); });
    Iniciar();
}

void TfrmCadVeiculo::CaixasAtivas(bool ativas)
{
    // The date pickers and the active check box keep their state.
    for (DBEdit* e : caixas_) e->setEnabled(ativas);
}

void TfrmCadVeiculo::btnPesquisarClick()
{
    // The statement is rebuilt on every search instead of appended to. An empty search box lists
    // every row of lojas with no where clause and no order.
    qryLista->Close();
    qryLista->SQL.Clear();
    qryLista->SQL.Add(QStringLiteral("select * from lojas"));
    const QString texto = MaskEdit1->Text();
    if (!texto.isEmpty()) {
        // For example, with PLACA chosen and "AB1" typed, the statement becomes "select * from
        // lojas where endereco like :paramEdit" with the parameter "%AB1%", matching the text
        // anywhere in the plate.
        qryLista->SQL.Add(FiltroEscolhido() == 1 ? QStringLiteral("where endereco like :paramEdit")
                                                 : QStringLiteral("where nome like :paramEdit"));
        qryLista->ParamByName(QStringLiteral("paramEdit")).SetAsString(QLatin1Char('%') + texto + QLatin1Char('%'));
    }
    qryLista->Open();
}

void TfrmCadVeiculo::AbrirRegistro()
{
    // a double-click only makes Editar available; Editar loads the row
    btnAlterar->setEnabled(true);
}

void TfrmCadVeiculo::btnNovoClick()
{
    // The frame inserts the row first; then, with the toolbar rule off, only Salvar and Cancelar
    // are left available and the boxes are enabled.
    TfrmCadastro::btnNovoClick();
    btnNovo->setEnabled(false);
    btnAlterar->setEnabled(false);
    btnExcluir->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    CaixasAtivas(true);
}

void TfrmCadVeiculo::Padroes()
{
    // A new vehicle starts active and dated today in the short date format, with descricao and ano
    // set to the text "0".
    qryVeiculo->FieldByName(QStringLiteral("ativo")).SetAsInteger(1);
    qryVeiculo->FieldByName(QStringLiteral("dataCadastro")).SetAsString(FormatShortDate(QDate::currentDate()));
    qryVeiculo->FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("0"));
    qryVeiculo->FieldByName(QStringLiteral("ano")).SetAsString(QStringLiteral("0"));
}

void TfrmCadVeiculo::btnAlterarClick()
{
    // Without a listed row there is no id to look for, and nothing changes.
    if (!qryLista->Active() || qryLista->IsEmpty()) return;  // no row in the list
    // The id is read as text and converted; text that is not a number gives 0.
    const qint64 id = qryLista->FieldByName(QStringLiteral("id")).AsString().toLongLong();
    // a pending new row is dropped, never posted unchecked by the move
    if (qryVeiculo->Editing()) qryVeiculo->Cancel();
    if (!qryVeiculo->Active()) qryVeiculo->Open();  // every vehicle
    // A second miss after reading the set again returns with no button or page changed.
    if (!qryVeiculo->Locate(QStringLiteral("id"), id)) {
        // a vehicle stored since the set was read
        qryVeiculo->Close();
        qryVeiculo->Open();
        if (!qryVeiculo->Locate(QStringLiteral("id"), id)) return;
    }
    novo = false;
    MostraCadastro();
    // Editing starts after the record page is shown. Excluir stays available during the edit,
    // unlike after Novo.
    qryVeiculo->Edit();
    btnNovo->setEnabled(false);
    btnAlterar->setEnabled(false);
    btnExcluir->setEnabled(true);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    CaixasAtivas(true);
}

bool TfrmCadVeiculo::Verifica()
{
    // Boxes are checked in screen order and only the first empty one is reported.
    if (edtNome->Text().isEmpty()) return Recusa(edtNome, QStringLiteral("Preencha a DESCRIÇÃO do VEÍCULO antes de Salvar!"));
    if (edtPlaca->Text().isEmpty()) return Recusa(edtPlaca, QStringLiteral("Preencha a PLACA do VEÍCULO antes de Salvar!"));
    if (edtTipo->Text().isEmpty()) return Recusa(edtTipo, QStringLiteral("Preencha o TIPO do VEÍCULO antes de Salvar!"));
    // the column is required: said in the screen's words before the layer would refuse the post
    if (dbModelo->Text().isEmpty()) return Recusa(dbModelo, QStringLiteral("Preencha o MODELO do VEÍCULO antes de Salvar!"));
    return true;
}

void TfrmCadVeiculo::AposSalvar()
{
    // only a post the database took changes the toolbar
    BarraSemRegistro();
    // The record set is closed, so the next Editar opens it again. The list search then reruns
    // with the text and filter still on screen.
    qryVeiculo->Close();
    btnPesquisarClick();
}

void TfrmCadVeiculo::btnCancelarClick()
{
    // The toolbar is set for no record before the frame's cancel runs.
    BarraSemRegistro();
    TfrmCadastro::btnCancelarClick();
}

QString TfrmCadVeiculo::PerguntaExcluir() const
{
    return QStringLiteral("Tem certeza que deseja excluir esse VEICULO?");
}

void TfrmCadVeiculo::btnSairClick()
{
    Close();  // in every state; a pending change is dropped
}

void TfrmCadVeiculo::edtPlacaExit()
{
    // Uses the plate box's current text as the :placa parameter against column endereco.
    DuplicadoAoSair(edtPlaca, QStringLiteral("select * from lojas"), QStringLiteral("where endereco = :placa"),
                    QStringLiteral("placa"), QStringLiteral("A PLACA já está cadastrada! Verifique!"));
}
