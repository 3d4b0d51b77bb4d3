#pragma once
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <functional>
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
// order; "Nova Venda" records a sale card for the chosen route; the grid's pop-up menu opens the
// statement of the card's customer.
class TfrmPedidos : public TfrmModelo {
    Q_OBJECT
public:
    // The customer's statement, opened by the program's opener (none: no such menu entry).
    using AbreExtrato = std::function<void(QWidget* owner, qint64 idCliente)>;
    // The customer register, for the new sale's "Cadastro de Clientes".
    using AbreClientes = std::function<void(QWidget* owner)>;
    explicit TfrmPedidos(QWidget* owner, AbreExtrato abreExtrato = {}, AbreClientes abreClientes = {});

    QToolButton* btnPesquisar;
    QToolButton* AdvGlowButton1;  // "Nova Venda"
    MaskEdit* Edit1;              // part of a customer's name
    DateEdit *dt1, *dt2;          // the period
    DBLookupComboBox* DBLookupComboBox1;  // the route, or "<< TODAS >>"
    QLabel* Label4;               // orders found
    QLabel* lblTotal;             // VALOR of the cards listed
    DBGrid* DBGrid1;
    Query *qryLista, *qryPedidos;
    DataSource *dsLista, *dsPedidos;
    int registros = 0;
    QMenu* PopupMenu1;
    QAction* Extrato1;            // "Extrato do Cliente" of the card's customer (with an opener only)

    void btnPesquisarClick();
    void DBGrid1DblClick();
    void AdvGlowButton1Click();
    void Extrato1Click();

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    AbreExtrato abreExtrato_;
    AbreClientes abreClientes_;
};

extern TfrmPedidos* frmPedidos;
