#pragma once
#include <QLabel>
#include <QTabWidget>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "widgets/dbgrid.h"
#include "widgets/dbtext.h"

// "DETALHES DA ROTA", read only: the route's header, its stock as loaded ("ESTOQUE INICIAL") with
// its value, and per product what its sale cards hold, sold and returned ("ESTOQUE FINAL") with the
// value of sales and returns. A double-click on a product shows its history on the route.
class TfrmDetRota : public TfrmModelo {
    Q_OBJECT
public:
    TfrmDetRota(QWidget* owner, qint64 idRota);

    Query* qryRota;          // header
    DataSource* dsRota;
    DBText *DBText1, *DBText2, *DBText3, *DBText4, *DBText5, *DBText6;  // id, rota, nome, vehicle name, inicio, fim
    QTabWidget* PageControl1;
    QWidget *TabEstoque, *TabHistorico;
    Query* qryEstoque;       // the stock as loaded
    DataSource* dsEstoque;
    DBGrid* DBGrid1;
    QLabel* Label7;          // its value
    Query* qryHistorico;     // per product, from the sale cards
    DataSource* dsHistorico;
    DBGrid* DBGrid2;
    QLabel *Label10, *Label12;  // value of sales, of returns

    // Double-click on a product of "ESTOQUE FINAL".
    void DBGrid2DblClick();

private:
    void Valores();
    qint64 idRota_;
};

extern TfrmDetRota* frmDetRota;
