#pragma once
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include "data/datasource.h"
#include "data/query.h"
#include "frame/tfrmmodelo.h"
#include "frame/barraregistro.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/dbtext.h"

// A sale card entered or corrected at the office ("Nova Venda") for one route: Novo creates the
// card at once, its customer (among the route seller's), number and due date are kept by Salvar, and
// each item line is written as it is inserted or removed. Cancelar offers to delete the card with
// its lines. The route stock is neither checked nor changed.
class TfrmNovaVenda : public TfrmModelo {
    Q_OBJECT
public:
    // rota: the route the card belongs to. NumID: the card to correct, or 0 for a new sale (the
    // card is then created by Novo). Pesquisar: the opener's search, run again when a card has
    // been saved or deleted so that the opener shows it as it now is. abreClientes: opens the
    // customer register ("Cadastro de Clientes"), as the program wires it.
    using AbreClientes = std::function<void(QWidget* owner)>;
    TfrmNovaVenda(QWidget* owner, int rota, qint64 NumID, std::function<void()> Pesquisar,
                  AbreClientes abreClientes = {});

    QToolButton *btnNovo, *btnAlterar, *btnSalvar, *btnCancelar, *btnExcluir;
    // header: the route and its seller, blinking
    DBText *DBText1, *DBText3;
    QTimer* Timer1;
    // the card
    QToolButton* AdvGlowButton1;  // "Cadastro de Clientes"
    QToolButton* btnAtualizar;
    DBLookupComboBox* DBLookupComboBox2;  // the customer
    QLabel *lblApelido, *lblEndereco, *lblCidade, *lblContato1, *lblContato2;
    DBEdit* DBEdit1;  // ficha
    DBEdit* DBEdit2;  // vencimento
    // item entry
    DBLookupComboBox* DBLookupComboBox1;  // the product
    DBEdit* DBEdit4;                      // its price
    QLineEdit* edtQt;
    QLabel* lblSubTotal;
    QPushButton* btnInserir;
    DBGrid* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Excluir1;
    QLabel* lblItens;
    DBText* DBText2;  // the card's total

    Query *qryRota, *qryClientes, *qryProduto, *tblPedido, *qryLista, *qryTotal, *qryPedidoItens;
    DataSource *dsRota, *dsClientes, *dsProduto, *dscPedido, *dsLista, *dsTotal;
    qint64 NumID = 0;  // the card being worked on (0: none)

    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnInserirClick();
    void Excluir1Click();
    void AdvGlowButton1Click();
    void btnAtualizarClick();
    void edtQtChange();
    void Timer1Timer();

private:
    void MontaTela();
    void dscPedidoDataChange();
    // No card open: NumID 0, the card and its lines closed, only Novo and Sair at hand.
    void EsqueceFicha();
    // Opens card `id` and marks it as being worked on (ativo 0), inside the caller's correction of
    // the route (outside one it throws); the correction of a card the opener gave is audited.
    // False when the card is gone.
    bool ReabreFicha(qint64 id, bool correcao);
    // Opens the card the opener gave for correction, with its lines; refused on a closed route.
    void AbreFicha(qint64 id);
    // The card becomes the one worked on: in edit, its lines shown.
    void EditaFicha(qint64 id);
    Connection& Conexao() const;
    // The audit row of a change of this screen's route, inside the change's transaction.
    void Registra(const QString& acao, const QString& tabela, qint64 id, const QString& anterior, const QString& novo);
    void AbreLista();
    void AtualizaTotal();
    void MostraCliente();
    qint64 RotaCod() const;
    qint64 RotaIdRef() const;

    BarraRegistro barra_;
    std::function<void()> pesquisar_;
    AbreClientes abreClientes_;
};

extern TfrmNovaVenda* frmNovaVenda;
