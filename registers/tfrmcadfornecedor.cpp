/*
 * Builds the supplier register on the TfrmCadastro pattern. A query and data source over
 * fornecedores feed a record page with the code and a name box, and the list grid shows code and
 * name ordered by name. Saving is refused while the name is blank, and deleting is refused while
 * any product still points at the supplier.
 */
#include "registers/tfrmcadfornecedor.h"
#include <QGridLayout>
#include "data/refusal.h"
#include "frame/recordpage.h"

TfrmCadFornecedor* frmCadFornecedor = nullptr;

TfrmCadFornecedor::TfrmCadFornecedor(QWidget* owner)
    : TfrmCadastro(owner, QStringLiteral("FORNECEDORES"), QStringLiteral("CADASTRO"))
{
    setObjectName(QStringLiteral("frmCadFornecedor"));
    resize(560, 420);

    qryFornecedor = new Query(this);
    qryFornecedor->setObjectName(QStringLiteral("qryFornecedor"));
    qryFornecedor->SQL.Add(QStringLiteral("select * from fornecedores"));
    dsFornecedor = new DataSource(qryFornecedor, this);
    dsFornecedor->setObjectName(QStringLiteral("dsFornecedor"));

    // The code display and the name box are bound to dsFornecedor, the same source SetRecordSet
    // hands to the pattern below.
    DBText1 = CodigoRegistro(nullptr, dsFornecedor);
    edtNome = CaixaDados(nullptr, QStringLiteral("edtNome"), dsFornecedor, QStringLiteral("nome"));

    auto* pagina = new QGridLayout(TabCadastro);
    pagina->setContentsMargins(10, 10, 10, 10);
    pagina->addWidget(Rotulado(QStringLiteral("CÓDIGO"), DBText1), 0, 0);
    pagina->addWidget(Rotulado(QStringLiteral("NOME:"), edtNome), 1, 0);
    pagina->setRowStretch(2, 1);

    SetRecordSet(qryFornecedor, dsFornecedor);
    AddDataBox(edtNome);

    listSelect = QStringLiteral("select * from fornecedores");
    listOrder = QStringLiteral("order by nome");
    recordSelect = QStringLiteral("select * from fornecedores");
    DBGrid1->AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60);
    DBGrid1->AddColumn(QStringLiteral("nome"), QStringLiteral("FORNECEDOR"), 380);

    // Called last, once the record set, the data box and the list and record SQL are all set.
    Iniciar();
}

bool TfrmCadFornecedor::Verifica()
{
    // A name of only spaces counts as empty; the result Recusa gives for the name box is what
    // Verifica returns.
    if (edtNome->Text().trimmed().isEmpty())
        return Recusa(edtNome, QStringLiteral("Preencha o NOME do FORNECEDOR antes de Salvar!"));
    return true;
}

void TfrmCadFornecedor::AntesExcluir()
{
    // a product keeps its supplier: one still named by products stays
    Query uso;
    uso.SQL.Add(QStringLiteral("select count(*) as n from produtos"));
    uso.SQL.Add(QStringLiteral("where idFornecedor = :id"));
    // The count is for the id of the supplier currently open in qryFornecedor.
    uso.ParamByName(QStringLiteral("id")).SetAsInteger(qryFornecedor->FieldByName(QStringLiteral("id")).AsInteger());
    uso.Open();
    const int produtos = uso.FieldByName(QStringLiteral("n")).AsInteger();
    // Zero products lets the delete go on; any other count throws a Refusal carrying the count,
    // e.g. 3 gives "Fornecedor usado por 3 produtos".
    if (produtos == 1) throw Refusal(QStringLiteral("Fornecedor usado por 1 produto"));
    if (produtos > 1) throw Refusal(QStringLiteral("Fornecedor usado por %1 produtos").arg(produtos));
}
