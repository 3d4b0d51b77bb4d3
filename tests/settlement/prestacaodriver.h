// Driving the settlement screen like a clerk: open it, choose a route, read the grids by their
// column titles, click titles and menu entries; and a small route with something on every tab.
#pragma once
#include <QHeaderView>
#include <QPointer>
#include <vector>
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "tests/settlement/acertodb.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdb.h"

// What the screen asked the program to open.
struct VendaAberta {
    int rota = 0;
    int idPedido = 0;
    bool operator==(const VendaAberta&) const = default;
};

class TelaPrestacao : public ::testing::Test {
protected:
    void TearDown() override { delete t.data(); }

    // Opens the screen, which searches the newest route at once. `venda` plays the new-sale screen.
    void Abre(std::function<void(const std::function<void()>& pesquisarDeNovo)> venda = {})
    {
        AberturasPrestacao aberturas;
        aberturas.NovaVenda = [this, venda](QWidget* owner, int rota, int idPedido, std::function<void()> pesquisar) {
            EXPECT_EQ(owner, t.data());
            vendas.push_back({rota, idPedido});
            if (venda) venda(pesquisar);
        };
        aberturas.Imprimir = [this](TfrmPrestacaoDeContas& tela, Relatorio r) {
            EXPECT_EQ(&tela, t.data());
            relatorios.push_back(r);
        };
        t = new TfrmPrestacaoDeContas(nullptr, aberturas);
        ShowActive(t);
    }

    void EscolheRota(const QString& vendedor) { ASSERT_TRUE(t->DBLookupComboBox1->PickText(vendedor)); }

    // The column of the grid under this title, as shown.
    static QStringList Coluna(const DBGrid* grade, const QString& titulo)
    {
        for (int c = 0; c < grade->ColumnCount(); ++c)
            if (grade->ColumnTitle(c) == titulo) return GridColumn(grade, c);
        ADD_FAILURE() << "no column " << titulo.toStdString();
        return {};
    }
    static QStringList Titulos(const DBGrid* grade)
    {
        QStringList out;
        for (int c = 0; c < grade->ColumnCount(); ++c) out << grade->ColumnTitle(c);
        return out;
    }
    static void ClicaTitulo(DBGrid* grade, const QString& titulo)
    {
        for (int c = 0; c < grade->ColumnCount(); ++c)
            if (grade->ColumnTitle(c) == titulo) {
                QHeaderView* h = grade->horizontalHeader();
                QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                                  QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
                return;
            }
        ADD_FAILURE() << "no column " << titulo.toStdString();
    }
    // Shows the tab with this caption.
    static void Aba(QTabWidget* abas, const QString& caption)
    {
        for (int i = 0; i < abas->count(); ++i)
            if (abas->tabText(i) == caption) { abas->setCurrentIndex(i); return; }
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }
    static void Digita(QLineEdit* caixa, const QString& texto)
    {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
    }

    QPointer<TfrmPrestacaoDeContas> t;
    std::vector<VendaAberta> vendas;
    std::vector<Relatorio> relatorios;
};

// Two sellers. Carlos: route 1 (sale route of route 4), 2 (between), 4 (the one settled, the
// newest); Marcos: route 3 with one card. Route 4 has cards 10 and 9, loaded AGUA, BOLSA (sold
// beyond the load) and CANETA (never sold), returns of AGUA (loaded) and DOCE (not loaded) from
// cards of route 1, collections, transfers, cash sales and two expenses; card 007 of route 1 is
// not collected on route 4.
struct RotasDeExemplo {
    int carlos, marcos, ana, bia, cida, maria;
    int agua, bolsa, caneta, doce;
    int ficha10, ficha9, ficha007, ficha8, ficha12, fichaMarcos;
    int devolucaoDoce, devolucaoAgua;
    int despesaCombustivel, despesaDeposito;
};

inline RotasDeExemplo CriaRotasDeExemplo()
{
    using namespace acertodb;
    Limpa();
    RotasDeExemplo r;
    r.carlos = Vendedor(QStringLiteral("CARLOS"));
    r.marcos = Vendedor(QStringLiteral("MARCOS"));
    r.ana = Cliente(QStringLiteral("ANA"), r.carlos);
    r.bia = Cliente(QStringLiteral("BIA"), r.carlos, QStringLiteral("RIBEIRÃO PRETO"));
    r.cida = Cliente(QStringLiteral("CIDA"), r.carlos);
    r.maria = Cliente(QStringLiteral("MARIA"), r.marcos, QStringLiteral("SALVADOR"));
    Rota(r.carlos, QStringLiteral("SP AGOSTO"), 1);
    Rota(r.carlos, QStringLiteral("MG"), 2);
    Rota(r.marcos, QStringLiteral("BAHIA"), 3);
    Rota(r.carlos, QStringLiteral("SP NOVEMBRO"), 4);
    r.agua = Produto(QStringLiteral("AGUA"));
    r.bolsa = Produto(QStringLiteral("BOLSA"));
    r.caneta = Produto(QStringLiteral("CANETA"));
    r.doce = Produto(QStringLiteral("DOCE"));
    Estoque(4, r.agua, 10, 2.5);
    Estoque(4, r.bolsa, 5, 333.33);
    Estoque(4, r.caneta, 3, 1.2);

    r.ficha10 = Ficha(4, QStringLiteral("10"), r.ana, r.carlos, QDate(2024, 3, 5));
    Linha(r.ficha10, r.agua, 2.5, 2);
    r.ficha9 = Ficha(4, QStringLiteral("9"), r.bia, r.carlos, QDate(2024, 3, 2));
    Linha(r.ficha9, r.agua, 2.5, 1);
    Linha(r.ficha9, r.bolsa, 333.33, 6);

    r.ficha007 = Ficha(1, QStringLiteral("007"), r.ana, r.carlos);
    const int linhaDoce = Linha(r.ficha007, r.doce, 1, 1);
    r.ficha8 = Ficha(1, QStringLiteral("8"), r.bia, r.carlos);
    const int linhaAgua = Linha(r.ficha8, r.agua, 10, 3);
    r.ficha12 = Ficha(1, QStringLiteral("12"), r.cida, r.carlos);
    Linha(r.ficha12, r.bolsa, 1500, 1);
    r.devolucaoDoce = Devolucao(r.ficha007, linhaDoce, 1, 4);
    r.devolucaoAgua = Devolucao(r.ficha8, linhaAgua, 2, 4, QDate(2024, 3, 3));

    Pagamento(r.ficha8, 'N', 2, 40, 4);
    Pagamento(r.ficha8, 'N', 7, 10, 4);
    Pagamento(r.ficha12, 'N', 0, 1000, 4);
    Pagamento(r.ficha8, 'S', 0, 5.5, 4);
    Pagamento(r.ficha12, 'S', 1, 20, 4);
    Pagamento(r.ficha9, 'A', 0, 100, 4);
    Pagamento(r.ficha10, 'A', 0, 50, 4);
    r.despesaCombustivel = Despesa(4, 1, 12.5, QDate(2024, 3, 2), QStringLiteral("POSTO"));
    r.despesaDeposito = Despesa(4, 3, 0.1, QDate(2024, 3, 1));

    r.fichaMarcos = Ficha(3, QStringLiteral("1"), r.maria, r.marcos);
    Linha(r.fichaMarcos, r.agua, 4, 3);
    return r;
}
