#pragma once
#include <QPushButton>
#include "frame/tfrmcadastro.h"
#include "widgets/dbcheckbox.h"
#include "widgets/dbedit.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/dbtext.h"

// The product register: names, cost and sale prices and the supplier of the goods carried in kits;
// its "Cadastro de Kits" button opens the kit register.
class TfrmCadProduto : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadProduto(QWidget* owner);

    Query* qryProduto;
    DataSource* dsProduto;
    Query* qryFornecedor;
    DataSource* dsFornecedor;

    DBText* DBText1;
    DBCheckBox* DBCheckBox1;
    DBEdit* edtNome;
    DBEdit* edtPrecoC;
    DBEdit* edtPrecoV;
    DBLookupComboBox* dblFornecedor;
    QPushButton* btnInserir;  // "Cadastro de Kits"
    QToolButton* btnFornecedores;  // beside FORNECEDOR: the suppliers register

    void AbrirRegistro() override;
    void btnInserirClick();
    // Opens the suppliers register; afterwards the supplier list is read again.
    void btnFornecedoresClick();

protected:
    void AposPesquisar() override { FormataNumeroQuery(); }
    void Padroes() override;
    bool Verifica() override;
    QString PerguntaExcluir() const override { return QStringLiteral("Deseja excluir este produto?"); }
    void AposExcluir() override;
};

extern TfrmCadProduto* frmCadProduto;
