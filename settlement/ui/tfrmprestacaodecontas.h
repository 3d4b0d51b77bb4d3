#pragma once
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include "data/datasource.h"
#include "frame/tfrmmodelo.h"
#include "settlement/calc/acerto.h"
#include "settlement/reports/relatorios.h"
#include "widgets/datetimeedits.h"
#include "widgets/dbgrid.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/dbtext.h"
#include "widgets/graficobarras.h"

class TfrmPrestacaoDeContas;
class AbaFechamento;

// The printed reports of the settlement.

// What the settlement opens outside its own folder, given by the program. An empty entry does nothing.
struct AberturasPrestacao {
    // The new-sale screen for route `rota`: a new card (idPedido 0) or the correction of card
    // idPedido. pesquisarDeNovo runs the settlement's search again (after a save or a deletion).
    std::function<void(QWidget* owner, int rota, int idPedido, std::function<void()> pesquisarDeNovo)> NovaVenda;
    // Builds and shows a report from the screen's settlement (`tela.acerto`, the figures as shown);
    // the VENDAS tab's bar `Gauge1` is there for the progress. For Cobrancas the collections have
    // just been loaded again; for Ficha the card is the current row of `acerto.qryPedidos`.
    std::function<void(TfrmPrestacaoDeContas& tela, Relatorio relatorio)> Imprimir;
    // The statement of the customer of card idPedido (NÃO COBRADAS' pop-up menu).
    std::function<void(QWidget* owner, qint64 idPedido)> ExtratoDaFicha;
    // Every report of the route in one preview ("Imprimir tudo"; the program gives ImprimeTudo).
    std::function<void(TfrmPrestacaoDeContas& tela)> ImprimirTudo;
};

// The settlement of one route: the route chosen at the top, and nine tabs showing what the
// settlement computation (`acerto`) holds after the search. The screen computes no figure itself.
// One file per tab: abavendas.cpp, abaavista.cpp, abacobrancas.cpp, abanaocobradas.cpp,
// abarepasses.cpp, abaestoque.cpp, abadespesas.cpp, abaresultado.cpp, abafechamento.cpp, abadiario.cpp.
class TfrmPrestacaoDeContas : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmPrestacaoDeContas(QWidget* owner, AberturasPrestacao aberturas = {});

    AberturasPrestacao aberturas;
    // The lists and figures shown; its data sets belong to the screen like its own queries.
    Acerto acerto;

    // Top bar
    QToolButton* btnPesquisar;
    DBText* DBText1;                       // the route's cod
    DBLookupComboBox* DBLookupComboBox1;   // the routes
    QProgressBar* pbPesquisa;              // shown while a search runs
    QToolButton* btnImprimirTudo;          // every report of the route in one preview
    DataSource* dsLista;
    QTabWidget* PageControl1;

    // VENDAS
    QToolButton* AdvGlowButton6;           // "Nova Venda"
    QProgressBar* Gauge1;
    QToolButton* btnImprimir;
    DBGrid* DBGrid1;
    DataSource* dsPedidos;
    QLabel *lblTotal, *lblComissao, *lblLiquido, *lblQtFichas;
    QMenu* PopupMenu2;
    QAction *Editar1, *Imprimir1, *ResolverDuplicidade1, *ResolverDuplicidadetodasasfichas1;

    // VENDA A VISTA ("Nova Venda" has no action)
    QToolButton *btnNovaVendaAvista, *btnImprimirAvista;
    QProgressBar* GaugeAvista;
    DBGrid* DBGrid17;
    DataSource* dsAvista;
    QLabel *lblTotalAv, *lblComissaoAv, *lblLiquidoAv, *lblQtAv;

    // COBRANÇAS
    QLabel* Label32;
    QToolButton* AdvGlowButton1;           // "Imprimir": the collections report
    DBGrid* DBGrid6;
    DBGrid* DBGrid16;                      // by payment form
    DataSource *dsCobrancas, *dsMemCobranca;

    // NÃO COBRADAS
    QLabel* lblNaoCobrada;
    DBGrid* DBGrid18;
    DataSource* dsNaoCobradas;

    // REPASSES
    QLabel* Label33;
    QToolButton* btnImprimirRepasses;
    DBGrid* DBGrid7;
    DataSource* dsRepasses;

    // ESTOQUE
    QTabWidget* PageControl2;
    DBGrid *DBGrid2, *DBGrid3, *DBGrid10, *DBGrid11, *DBGrid19, *DBGrid20;
    QToolButton *btnImprimirEstoque, *btnImprimirHistorico, *btnImprimirDevolucoes, *btnImprimirVendas;
    QToolButton* btnAtualizar;
    QMenu* PopupMenu3;
    QAction* EXCLUIRDEVOLUO1;
    DataSource *dsRotaIn, *dsEstoque, *dsDevolucoes, *dsVendas, *dscCliDev, *dsItensDev;

    // DESPESAS
    QComboBox* ComboBox1;                  // the expense type; its position is the code
    DateEdit* dt1;
    QLineEdit* edtObs;
    QLineEdit* edtVelor;
    QToolButton* btnSalvar;
    DBGrid* DBGrid4;
    DBGrid* DBGrid15;                      // by type
    QMenu* PopupMenu1;
    QAction* Excluir1;
    QLabel* lblDespesas;
    QToolButton* AdvGlowButton3;           // "Imprimir": the expenses report
    DataSource *dsDespesas, *dsMemDespesas;

    // RESULTADO DA ROTA
    QLabel *Label27, *Label28, *Label29, *Label30;
    QToolButton* AdvGlowButton4;           // "Imprimir": the settlement statement
    DBGrid *DBGrid12, *DBGrid13, *DBGrid14;
    GraficoDeBarras* grfVendasPorProduto;     // the VENDAS figure by product
    GraficoDeBarras* grfCobrancasPorForma;    // the COBRANÇAS figure by payment form

    // FECHAMENTO: the money counted against what the route expects, and the route's closings
    AbaFechamento* abaFechamento;

    // DIÁRIO
    QCalendarWidget* CalendarView1;
    QLabel *Label22, *Label23, *Label24;
    QTabWidget* PageControl3;
    DBGrid *DBGrid5, *DBGrid8, *DBGrid9;
    DataSource *dsPed, *dsCobDia, *dsRepDia;
    GraficoDeBarras* grfMovimentoPorDia;      // sales and collections of each day of the route

    // Reloads every tab for the chosen route. Not while a search or a run over the cards is going.
    void btnPesquisarClick();
    void DBLookupComboBox1CloseUp();
    // Client-side order of a grid's list by the clicked column: ascending, then descending.
    void OrdenaPorTitulo(DBGrid* grade, const QString& campo);
    void Editar1Click();
    void AdvGlowButton6Click();
    void ResolverDuplicidade1Click();
    void ResolverDuplicidadetodasasfichas1Click();
    void btnAtualizarClick();
    void dscCliDevDataChange();
    void EXCLUIRDEVOLUO1Click();
    void btnSalvarClick();
    void Excluir1Click();
    void CalendarView1Change();
    void Imprime(Relatorio relatorio);

    // True while a search or a run over every card is going.
    bool Ocupado() const { return ocupado_; }

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void FormCreate();
    void MontaVendas();
    void MontaAvista();
    void MontaCobrancas();
    void MontaNaoCobradas();
    void MontaRepasses();
    void MontaEstoque();
    void MontaDespesas();
    void MontaResultado();
    void MontaFechamento();
    void MontaDiario();
    void MontaImprimirTudo();

    // Every tab after a search, or after a search that failed and left the settlement empty.
    void MostraPesquisa();
    // What the labels show, from the settlement's figures.
    void MostraVendas();
    void MostraCobrancas();
    void MostraDespesas();
    void MostraDia();
    void MostraResultado();
    // The charts, from the same lists as the figures: sales with the search, collections (and the
    // days, which hold both) whenever the collections are loaded.
    void MostraGraficoVendas();
    void MostraGraficoCobrancas();
    void MostraGraficoDiario();
    void MarcaDiasNoCalendario();
    QString NomeDaImagem(const QString& grafico) const;

    // A keyboard choice in the closed route list searches too, so the tabs never show a route
    // other than the chosen one.
    void PesquisaSeMudou();
    // The VENDAS tab's way into the new-sale screen.
    void AbreVenda(int idPedido);
    // The amount box's key filter; true when the key was dealt with.
    bool edtVelorKeyPress(QKeyEvent* e);

    bool ocupado_ = false;
    int rotaPedida_ = -1;  // the route of the last search, also when it failed
    QVector<QDate> diasDoGrafico_;  // the day of each column of grfMovimentoPorDia
};

extern TfrmPrestacaoDeContas* frmPrestacaoDeContas;
