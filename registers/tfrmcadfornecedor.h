#pragma once
#include "frame/tfrmcadastro.h"
#include "widgets/dbedit.h"
#include "widgets/dbtext.h"

// The suppliers of the goods (table fornecedores), on the register pattern. A supplier that
// products still name cannot be deleted.
class TfrmCadFornecedor : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadFornecedor(QWidget* owner);

    Query* qryFornecedor;
    DataSource* dsFornecedor;
    DBText* DBText1;
    DBEdit* edtNome;

protected:
    bool Verifica() override;
    QString PerguntaExcluir() const override { return QStringLiteral("Deseja excluir este fornecedor?"); }
    void AntesExcluir() override;
};

extern TfrmCadFornecedor* frmCadFornecedor;
