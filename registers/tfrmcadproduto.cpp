/*
 * Product register screen built on the TfrmCadastro frame. The constructor ties a products query
 * to the record page's data boxes. It ties a suppliers query to the supplier combo, fills in the
 * list grid's statement and columns, and ends with Iniciar. The frame then calls the overrides:
 * Padroes fills a new row, Verifica stops a save at the first empty box, AposExcluir rereads after
 * a delete, and AposPesquisar formats the list's numbers. qryFornecedor is opened in the
 * constructor, reopened by AbrirRegistro if closed, and reread whenever the suppliers button is
 * used.
 */
#include "registers/tfrmcadproduto.h"
#include <QGridLayout>
#include <QLabel>
#include "core/userformats.h"
#include "frame/openscreen.h"
#include "frame/recordpage.h"
#include "registers/tfrmcadfornecedor.h"
#include "registers/tfrmcadkits.h"

// Starts null; nothing in this file assigns it.
TfrmCadProduto* frmCadProduto = nullptr;


TfrmCadProduto::TfrmCadProduto(QWidget* owner)
    : TfrmCadastro(owner, QStringLiteral("CADASTRO DE PRODUTOS"), QStringLiteral("CADASTRO"))
{
    setObjectName(QStringLiteral("frmCadProduto"));

    qryProduto = new Query(this);
    qryProduto->setObjectName(QStringLiteral("qryProduto"));
    qryProduto->SQL.Add(QStringLiteral("select * from produtos"));
    // declared so the prices take the screen's number format even before the first opening
    qryProduto->AddField(QStringLiteral("precoCusto"), FieldKind::Float);
    qryProduto->AddField(QStringLiteral("preco"), FieldKind::Float);
    dsProduto = new DataSource(qryProduto, this);
    dsProduto->setObjectName(QStringLiteral("dsProduto"));
    qryFornecedor = new Query(this);
    qryFornecedor->setObjectName(QStringLiteral("qryFornecedor"));
    qryFornecedor->SQL.Add(QStringLiteral("select * from fornecedores"));
    dsFornecedor = new DataSource(qryFornecedor, this);
    dsFornecedor->setObjectName(QStringLiteral("dsFornecedor"));

    // Built with no parent; the grid layout below places them on TabCadastro.
    DBText1 = CodigoRegistro(nullptr, dsProduto);
    DBCheckBox1 = CaixaAtivo(nullptr, dsProduto);
    edtNome = CaixaDados(nullptr, QStringLiteral("edtNome"), dsProduto, QStringLiteral("nome"));
    // The price boxes pass CharCase::Normal, while edtNome takes CaixaDados' default case.
    edtPrecoC = CaixaDados(nullptr, QStringLiteral("edtPrecoC"), dsProduto, QStringLiteral("precoCusto"), CharCase::Normal);
    edtPrecoV = CaixaDados(nullptr, QStringLiteral("edtPrecoV"), dsProduto, QStringLiteral("preco"), CharCase::Normal);
    for (DBEdit* preco : {edtPrecoC, edtPrecoV}) {
        preco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        preco->setMaximumWidth(140);
    }
    // Following the argument order also used for the users' level box, the combo shows
    // fornecedores.nome and stores fornecedores.id in produtos.idFornecedor.
    dblFornecedor = Lista(nullptr, QStringLiteral("dblFornecedor"), dsFornecedor, QStringLiteral("id"),
                          QStringLiteral("nome"), dsProduto, QStringLiteral("idFornecedor"));
    btnFornecedores = new QToolButton;
    btnFornecedores->setObjectName(QStringLiteral("btnFornecedores"));
    btnFornecedores->setText(QStringLiteral("Fornecedores..."));
    btnFornecedores->setToolTip(QStringLiteral("Cadastrar ou corrigir fornecedores"));
    btnInserir = new QPushButton(QStringLiteral("Cadastro de Kits"));
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    // Kept from becoming an automatic default button, so Enter in a box does not open the kits
    // screen.
    btnInserir->setAutoDefault(false);

    // Rows are: 0 code and active flag, 1 name across three columns, 2 the two prices, 3 supplier
    // with its button, 4 the kits button. Column 2 and row 5 stretch, so the fields stay at the
    // top left.
    auto* pagina = new QGridLayout(TabCadastro);
    pagina->setContentsMargins(10, 10, 10, 10);
    pagina->setHorizontalSpacing(12);
    pagina->addWidget(Rotulado(QStringLiteral("CÓDIGO"), DBText1), 0, 0);
    pagina->addWidget(DBCheckBox1, 0, 1, Qt::AlignBottom | Qt::AlignLeft);
    pagina->addWidget(Rotulado(QStringLiteral("NOME:"), edtNome), 1, 0, 1, 3);
    pagina->addWidget(Rotulado(QStringLiteral("PREÇO DE CUSTO:"), edtPrecoC), 2, 0);
    pagina->addWidget(Rotulado(QStringLiteral("PRECO DE VENDA:"), edtPrecoV), 2, 1);
    pagina->addWidget(Rotulado(QStringLiteral("FORNECEDOR:"), dblFornecedor), 3, 0, 1, 2);
    pagina->addWidget(btnFornecedores, 3, 2, Qt::AlignBottom | Qt::AlignLeft);
    pagina->addWidget(btnInserir, 4, 0, Qt::AlignLeft);
    pagina->setColumnStretch(2, 1);
    pagina->setRowStretch(5, 1);

    // the check box stays out of the rule: clicking it on a shown row starts editing that row
    SetRecordSet(qryProduto, dsProduto);
    for (QWidget* box : {static_cast<QWidget*>(edtNome), static_cast<QWidget*>(edtPrecoC),
                         static_cast<QWidget*>(edtPrecoV), static_cast<QWidget*>(dblFornecedor)})
        AddDataBox(box);

    // The list runs listSelect followed by listOrder, so products come sorted by name.
    listSelect = QStringLiteral("select * from produtos");
    listOrder = QStringLiteral("order by nome");
    recordSelect = QStringLiteral("select * from produtos");
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("PRODUTO"), 230);
    DBGrid1->AddColumn(QStringLiteral("precoCusto"), QStringLiteral("CUSTO"), 70);
    DBGrid1->AddColumn(QStringLiteral("preco"), QStringLiteral("VENDA"), 70);
    DBGrid1->AddColumn(QStringLiteral("dataCadastro"), QStringLiteral("CADASTRO"), 80);
    DBGrid1->AddFlagColumn(QStringLiteral("ativo"), QStringLiteral("ATIVO"), 45);

    ui::OnClick(btnInserir, this, [this] { btnInserirClick(); });
    ui::OnClick(btnFornecedores, this, [this] { btnFornecedoresClick(); });

    // Opened before Iniciar, so the supplier combo already has names when the first row is shown.
    qryFornecedor->Open();
    Iniciar();
}

void TfrmCadProduto::AbrirRegistro()
{
    if (!qryLista->Active() || qryLista->IsEmpty()) return;  // nothing to open
    MostraCadastro();
    TfrmCadastro::AbrirRegistro();
    // The combo needs this set open to turn the stored idFornecedor back into a name.
    if (!qryFornecedor->Active()) qryFornecedor->Open();
}

void TfrmCadProduto::Padroes()
{
    // A new product starts active, dated today in the short date format, with rota 1, empty codigo
    // and descricao, and zero prices. The price boxes are therefore only empty in Verifica if the
    // user clears them.
    qryProduto->FieldByName(QStringLiteral("ativo")).SetAsInteger(1);
    qryProduto->FieldByName(QStringLiteral("dataCadastro")).SetAsString(FormatShortDate(QDate::currentDate()));
    qryProduto->FieldByName(QStringLiteral("rota")).SetAsInteger(1);
    qryProduto->FieldByName(QStringLiteral("codigo")).SetAsString(QString(""));
    qryProduto->FieldByName(QStringLiteral("descricao")).SetAsString(QString(""));
    qryProduto->FieldByName(QStringLiteral("precoCusto")).SetAsFloat(0);
    qryProduto->FieldByName(QStringLiteral("preco")).SetAsFloat(0);
}

bool TfrmCadProduto::Verifica()
{
    // Boxes are checked in screen order and only the first empty one is reported; whatever Recusa
    // returns becomes the result.
    if (edtNome->Text().isEmpty()) return Recusa(edtNome, QStringLiteral("Preencha o NOME do PRODUTO antes de Salvar!"));
    if (edtPrecoC->Text().isEmpty())
        return Recusa(edtPrecoC, QStringLiteral("Preencha o PREÇO DE CUSTO do PRODUTO antes de Salvar!"));
    if (edtPrecoV->Text().isEmpty())
        return Recusa(edtPrecoV, QStringLiteral("Preencha o PREÇO DE VENDA do PRODUTO antes de Salvar!"));
    if (dblFornecedor->Text().isEmpty())
        return Recusa(dblFornecedor, QStringLiteral("Preencha o FORNECEDOR do PRODUTO antes de Salvar!"));
    return true;
}

void TfrmCadProduto::AposExcluir()
{
    // The record set is closed before being opened again, so it reads the table fresh.
    qryProduto->Close();
    qryProduto->Open();  // the same statement: the deleted row is gone
    btnPesquisarClick();  // and it leaves the list, so it cannot be opened blank
    MostraListagem();
    BarraSemRegistro();
}

void TfrmCadProduto::btnInserirClick()
{
    // Hands the kits screen's global pointer and this screen to OpenScreen.
    OpenScreen(frmCadKits, this);
}

void TfrmCadProduto::btnFornecedoresClick()
{
    OpenScreen(frmCadFornecedor, this);
    // what was added or renamed there is offered here at once
    qryFornecedor->Close();
    qryFornecedor->Open();
}
