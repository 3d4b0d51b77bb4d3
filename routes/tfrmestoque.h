#pragma once
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include "core/money.h"
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dblookupcombobox.h"

// "Estoque Rota": one route's stock with its value; a product is added by hand (once per route)
// and a row is taken out from the grid's pop-up menu.
class TfrmEstoque : public TfrmModelo {
    Q_OBJECT
public:
    // The route, its seller (written into new rows) and the seller's name shown at the top.
    TfrmEstoque(QWidget* owner, qint64 numrota, qint64 CodVendedor, const QString& nomeVendedor = {});

    QLabel* Label7;        // the route number
    QLabel* lblVendedor;
    Query* qryProd;        // active products to choose from
    DataSource* dsProd;
    DBLookupComboBox* dblProduto;
    DBEdit* edtPreco;      // the chosen product's price, read-only
    QLineEdit* edtQtde;
    QPushButton* btnInserir;
    Query* qryLista;       // the route's stock
    DataSource* dsLista;
    DBGrid* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Excluir1;
    QLabel *lblQt, *lblValor;

    // The stock's value and pieces, each row's figures rounded to 1/10000 before they are added.
    Money Valor;
    Money qt;

    void btnInserirClick();
    void Excluir1Click();
    void AbreLista();

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    // Inserir; false when the quantity was refused (the focus is then back in the quantity box). A
    // change the route refuses is thrown (Refusal).
    bool Inserir();
    void AtualizaTotais();

    qint64 numrota_;
    qint64 codVendedor_;
};

extern TfrmEstoque* frmEstoque;
