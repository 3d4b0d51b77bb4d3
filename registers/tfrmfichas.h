#pragma once
#include <QLabel>
#include <QToolButton>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "widgets/dbgrid.h"

// A customer's sale cards, read only, opened from the customer list: card, date, value (the sum
// of its lines) and route, in card order.
class TfrmFichas : public TfrmModelo {
    Q_OBJECT
public:
    TfrmFichas(QWidget* owner, qint64 idCliente, const QString& nomeCliente = {});

    QFrame* pnlTitulo;     // navy header
    QLabel* lblFichas;     // "FICHAS"
    QLabel* lblCliente;    // the customer's name
    DBGrid* DBGrid1;
    Query* qryFichas;
    DataSource* dsFichas;
};

extern TfrmFichas* frmFichas;
