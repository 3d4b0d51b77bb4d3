#pragma once
#include <QDate>
#include <QLabel>
#include <QToolButton>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "receivables/calc/contasareceber.h"
#include "widgets/datetimeedits.h"
#include "widgets/dbgrid.h"

// "EXTRATO DO CLIENTE": one customer's whole history at once. The header shows the customer's data
// and contacts; the grid every card that counts, newest first, with its figures as the receivables
// computation gives them and its situation on the reference date; under it the selected card's
// items, payments and returns; at the bottom the totals. Imprimir shows the statement in the
// preview; every grid exports to a spreadsheet.
class TfrmExtratoCliente : public TfrmModelo {
    Q_OBJECT
public:
    TfrmExtratoCliente(QWidget* owner, qint64 idCliente, const QDate& data = QDate::currentDate());

    const qint64 idCliente;
    // What the screen shows, as computed at the last reading.
    ClienteAReceber cliente;
    QVector<FichaAReceber> fichas;

    QToolButton* btnImprimir;
    DateEdit* dtPosicao;   // the reference date: it ages the cards
    QLabel *lblCliente, *lblCPF, *lblApelido, *lblEndereco, *lblBairro, *lblCidade, *lblTelefones, *lblEmail,
        *lblVendedor;
    DBGrid* DBGrid1;       // the cards
    MemTable* memFichas;
    DataSource* dsFichas;
    DBGrid* DBGrid2;       // the selected card's items
    Query* qryItens;
    DataSource* dsItens;
    DBGrid* DBGrid3;       // its payments
    Query* qryPagamentos;
    DataSource* dsPagamentos;
    DBGrid* DBGrid4;       // its returns
    Query* qryDevolucoes;
    DataSource* dsDevolucoes;
    QLabel *lblValor, *lblPago, *lblEmAberto;

    // Reads the customer and every card again, aged on the reference date.
    void Carrega();
    // The selected card's items, payments and returns.
    void dsFichasDataChange();
    void btnImprimirClick();

private:
    void MontaCabecalho(QWidget* p);
    void MostraCliente();
    void PreencheFichas();
    qint64 fichaMostrada_ = -1;
};

extern TfrmExtratoCliente* frmExtratoCliente;

// How other screens open the statement (through the openers the program gives them), on today's
// date: of a customer (the register, the orders browser), or of the customer of a card (the
// settlement's NÃO COBRADAS, which lists cards).
void AbreExtratoDoCliente(QWidget* owner, qint64 idCliente);
void AbreExtratoDaFicha(QWidget* owner, qint64 idPedido);
