#pragma once
#include <QLabel>
#include <QToolButton>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "receivables/calc/contasareceber.h"
#include "receivables/reports/agrupamento.h"
#include "widgets/datetimeedits.h"
#include "widgets/dbgrid.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/graficobarras.h"

// "CONTAS A RECEBER": the pending cards of every customer on a reference date, filtered by the
// card's seller, route and the customer's city. One row per customer and seller with the five age
// bands and the total, grouped by seller with a subtotal each and the grand total at the end; a bar
// chart of the bands. A double-click (or Enter) on a customer opens the customer's statement.
// Imprimir prints the list, "Roteiro de Cobrança" the collection sheet of one seller.
class TfrmContasAReceber : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmContasAReceber(QWidget* owner);

    // What the list shows: the computation on the filter of the last search.
    FiltroReceber filtro;
    ContasAReceber contas;
    QVector<receber::GrupoDoVendedor> grupos;

    QToolButton *btnPesquisar, *btnImprimir, *btnRoteiro;
    DateEdit* dtPosicao;                    // the reference date
    DBLookupComboBox *dblVendedor, *dblRota, *dblCidade;
    Query *qryVendedores, *qryRotas, *qryCidades;
    DataSource *dsVendedores, *dsRotas, *dsCidades;
    DBGrid* DBGrid1;
    MemTable* memContas;
    DataSource* dsContas;
    GraficoDeBarras* grfFaixas;
    QLabel *lblClientes, *lblTotal;

    // Kinds of the list's rows (field `tipo`).
    enum Linha { Cliente = 0, Subtotal = 1, TotalGeral = 2 };

    void btnPesquisarClick();
    // The statement of the customer of the current row (nothing on a total row).
    void DBGrid1DblClick();
    void btnImprimirClick();
    // The collection sheet of the seller chosen in the filter, or else of the current row's seller.
    void btnRoteiroClick();

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    FiltroReceber FiltroDaTela() const;
    // The list, the chart and the figures from `contas`.
    void Mostra();
    // Computes again on the last search's filter, as printing needs a fresh reading: when the
    // figures moved since the search, says so and shows the new ones.
    void LeDeNovo();
    QString TextoDosFiltros() const;
};

extern TfrmContasAReceber* frmContasAReceber;
