#pragma once
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "widgets/calcedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/dbtext.h"

// "KITS POR ROTA": the kits loaded onto one route, with the items each brought and what they all
// add up to. Inserir loads a number of the chosen kit; the Delete key in the kit list (or "Retirar
// kit" in its pop-up menu) takes the current kit off again, once the user says so, unless the route
// has left for sale.
class TfrmKitRota : public TfrmModelo {
    Q_OBJECT
public:
    TfrmKitRota(QWidget* owner, qint64 idRota);

    Query* qryRota;             // the route: its name, seller and departure
    DataSource* dsRota;
    DBText* DBText1;            // the route's name
    Query* qryKits;             // the active kits to choose from
    DataSource* dsKits;
    DBLookupComboBox* DBLookupComboBox1;
    CalcEdit* edtQt;            // number of kits
    QPushButton* btnInserir;
    Query* qryLista;            // the kits on the route
    DataSource* dsLista;
    DBGrid* DBGrid1;
    QMenu* PopupMenu1;          // the kit list's pop-up menu
    QAction* RetirarKit1;       // "Retirar kit"
    Query* qryItens;            // the copied items of the current kit
    DataSource* dsItens;
    DBGrid* DBGrid2;
    QLabel *lblItens, *lblVolumes, *lblCusto, *lblPreco;

    void btnInserirClick();
    // The Delete key in the kit list, and "Retirar kit".
    void ExcluiKit();
    void AbreLista();

private:
    void dsListaDataChange();
    void Totais();
    void Aviso(const QString& texto);

    qint64 idRota_;
};

extern TfrmKitRota* frmKitRota;
