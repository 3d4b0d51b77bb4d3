#pragma once
#include <QLabel>
#include <QToolButton>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "widgets/datetimeedits.h"
#include "widgets/dbgrid.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/maskedit.h"

// The orders browser ("PEDIDOS"): orders with their value by part of the customer's name, period of
// creation and route (or every route), at most 500, lowest order first. A double-click shows the
// order; "Nova Venda" records a sale card for the chosen route.
class TfrmPedidos : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmPedidos(QWidget* owner);

    QToolButton* btnPesquisar;
    QToolButton* AdvGlowButton1;  // "Nova Venda"
    MaskEdit* Edit1;              // part of a customer's name
    DateEdit *dt1, *dt2;          // the period
    DBLookupComboBox* DBLookupComboBox1;  // the route, or "<< TODAS >>"
    QLabel* Label4;               // orders found
    DBGrid* DBGrid1;
    Query *qryLista, *qryPedidos;
    DataSource *dsLista, *dsPedidos;
    int registros = 0;

    void btnPesquisarClick();
    void DBGrid1DblClick();
    void AdvGlowButton1Click();

protected:
    bool FormKeyDown(QKeyEvent* e) override;
};

extern TfrmPedidos* frmPedidos;
