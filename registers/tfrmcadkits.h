#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "frame/tfrmcadastro.h"
#include "widgets/calcedit.h"
#include "widgets/dbcheckbox.h"
#include "widgets/dbedit.h"
#include "widgets/dbtext.h"

// The kit register: a kit header follows the register pattern, its items (products with quantity
// and price) are written straight to the database, one statement per action, while the header is
// shown. The list has no search text: only "SOMENTE ATIVOS" narrows it.
class TfrmCadKits : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadKits(QWidget* owner);

    Query* tblKits;        // the kit header
    DataSource* dscKits;
    DataSource* dscLista;  // the kit list's source (the pattern's dsLista)
    Query* qryItens;
    DataSource* dscItens;
    Query* qryProd;        // the product being added
    DataSource* dsProd;

    // Header page
    DBEdit* DBEdit1;       // id
    DBEdit* edtDescricao;
    DBEdit* DBEdit2;       // dtCadastro
    DBEdit* DBEdit3;       // hrCadastro
    DBEdit* DBEdit5;       // usuario
    DBCheckBox* cbAtivo;
    // Item entry
    QLineEdit* edtCodProd;
    DBText* DBText1;       // the found product's name
    CalcEdit* edtQt;
    CalcEdit* edtPunit;
    CalcEdit* edtSubTotal;
    QPushButton* btnInserir;
    // The items grid takes the record page's name DBGrid1; the kit list is DBGrid2 (the pattern's
    // list grid, reached through TfrmCadastro::DBGrid1).
    DBGrid* DBGrid1;
    DBGrid* DBGrid2;
    QLabel* lblTotalCusto;  // the kit's items at cost
    QLabel* lblTotal;       // the kit's items at their price
    // List page
    MaskEdit* Edit1;       // the pattern's search box, captioned "DESCRIÇÃO": part of the description
    QCheckBox* CheckBox1;  // "SOMENTE ATIVOS"

    void AchaLista();
    void AchaProd(const QString& CodProd);
    void CalculaSubTotal();
    void MostraTotais();
    void btnInserirClick();
    // The Delete key in the items grid.
    void ExcluiItem();

    void btnPesquisarClick() override { AchaLista(); }
    void AbrirRegistro() override;
    void btnAlterarClick() override;
    void btnCancelarClick() override;
    void btnSairClick() override { Close(); }

protected:
    void Padroes() override;
    void AposSalvar() override { CarregaItens(); }
    QString PerguntaExcluir() const override { return QStringLiteral("Deseja excluir esse registro?"); }
    // A kit's items go with it, in one write: no item is left without its kit, no kit loses only
    // some of its items.
    void AntesExcluir() override;
    void ExcluiJunto() override;
    void AposExcluir() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    // The toolbar rule from the set that reported, then the item entry follows Sair.
    void dscKitsDataChange(DataSet* set);
    void CarregaItens();
    // The id of the saved header shown; -1 when none is (closed, empty or new).
    qint64 HeaderId() const;
    void ReabreItens();
    void Aviso(const QString& texto);
    qint64 itensDoKit_ = -1;  // the header whose items qryItens lists
    qint64 excluido_ = -1;    // the header being deleted
};

extern TfrmCadKits* frmCadKits;
