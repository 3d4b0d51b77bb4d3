#pragma once
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "widgets/dbgrid.h"
#include "widgets/maskedit.h"

// The route list behind the main window's "Despesas" button ("DESPESAS"): routes with their
// seller, filtered by id, seller or route name; a double-click opens the route's detail.
class TfrmDespesas : public TfrmModelo {
    Q_OBJECT
public:
    // Opens the detail of a route over the given owner (the routes' screen, given by the program).
    using AbreRota = std::function<void(QWidget* owner, int rota)>;
    TfrmDespesas(QWidget* owner, AbreRota abreRota);

    QTabWidget* PageControl1;
    MaskEdit* Edit1;
    QToolButton* btnPesquisar;
    QGroupBox* RadioGroup1;   // "FILTROS:": ID, VENDEDOR, ROTA
    QButtonGroup* filtros;    // the options by index
    DBGrid* DBGrid1;
    Query* qryLista;
    DataSource* dsLista;

    // The option chosen: 0 ID, 1 VENDEDOR, 2 ROTA.
    int ItemIndex() const { return filtros->checkedId(); }
    void btnPesquisarClick();
    void DBGrid1DblClick();

private:
    AbreRota abreRota_;
};

extern TfrmDespesas* frmDespesas;
