#pragma once
#include <QLabel>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "widgets/dbgrid.h"
#include "widgets/dbtext.h"

// The order view ("ITENS DO PEDIDO"), read only: the order's customer and seller, the settlement
// records of the order and its item lines with what was sold and returned of each.
class TfrmPedidoItens : public TfrmModelo {
    Q_OBJECT
public:
    // numped: the order's id, as digits.
    TfrmPedidoItens(QWidget* owner, const QString& numped);

    DBText *dbtNome, *dbtCpf, *dbtPedido, *dbtFicha, *dbtVendedor;
    DBGrid* DBGrid1;  // settlement records ("SITUAÇÃO")
    DBGrid* DBGrid2;  // items ("ITENS PEDIDO")
    QLabel* lblTotal; // the card's total: Σ quantity × price of its lines
    Query *qryPedido, *qryPrestacao, *qryItens;
    DataSource *dsPedido, *dsPrestacao, *dsItens;

private:
    void Abre(const QString& numped);
};

extern TfrmPedidoItens* frmPedidoItens;
