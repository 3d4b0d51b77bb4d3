#pragma once
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "widgets/dbgrid.h"

// "HISTÓRICO DO PRODUTO": every sale line of one product on one route's cards, with what was sold
// and returned of it, read only.
class TfrmProdRota : public TfrmModelo {
    Q_OBJECT
public:
    TfrmProdRota(QWidget* owner, qint64 numrota, qint64 produto);

    Query* qryHistorico;
    DataSource* dsHistorico;
    DBGrid* DBGrid1;
};

extern TfrmProdRota* frmProdRota;
