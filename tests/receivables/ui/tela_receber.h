// Rows for the receivables screens' tests: five customers of two sellers on a reference date, one
// card in each age band, a card paid in full, a card with two payments and a return, a customer
// with cards of both sellers; and the way the screens' grids and pages are read.
#pragma once
#include <QDate>
#include "report/pagemodel.h"
#include "tests/settlement/acertodb.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdb.h"

namespace telareceber {

inline const QDate kPosicao(2024, 6, 30);

struct Carteira {
    int carlos = 0, marcos = 0;
    int ana = 0, beto = 0, cida = 0, dino = 0, elza = 0;
    int ficha10 = 0, ficha11 = 0, ficha12 = 0, ficha20 = 0, ficha30 = 0, ficha40 = 0, ficha50 = 0;
};

// A customer at an address.
inline int Cliente(const QString& nome, int vendedor, const QString& cidade, const QString& bairro, const QString& rua)
{
    const int id = acertodb::Cliente(nome, vendedor, cidade);
    testdb::Exec(QStringLiteral("update clientes set bairro = ?, rua = ? where id = ?"), {bairro, rua, id});
    return id;
}

// A card of one line (preco × qnt) issued and due on the given days.
inline int Ficha(int rota, const QString& numero, int cliente, int vendedor, const QDate& emissao,
                 const QDate& vencimento, double preco, double qnt = 1, int* linha = nullptr)
{
    static int produto = 0;
    if (!produto || testdb::Scalar(QStringLiteral("select count(*) from produtos")).toInt() == 0)
        produto = acertodb::Produto(QStringLiteral("TOALHA DE BANHO"));
    const int id = acertodb::Ficha(rota, numero, cliente, vendedor, emissao);
    testdb::Exec(QStringLiteral("update pedidocliente set vencimento = ? where id = ?"), {vencimento, id});
    const int l = acertodb::Linha(id, produto, preco, qnt);
    if (linha) *linha = l;
    return id;
}

// A payment of `valor` leaving `resta` on the card.
inline int Pagamento(int ficha, double valor, double resta, const QDate& data, int forma = 2)
{
    const int id = acertodb::Pagamento(ficha, 'N', forma, valor, 2, data);
    testdb::Exec(QStringLiteral("update prestacaoconta set resta = ? where id = ?"), {resta, id});
    return id;
}

//                 seller  card  route  due        open    band
//  ANA   FRANCA    CARLOS  10    1      D-10      100,00   1 A 30 (no payment: its value)
//  ANA             MARCOS  11    2      D-45       25,00   31 A 60 (two payments, a return of 50,00)
//  ANA             CARLOS  12    1      D-121       0,00   QUITADA
//  BETO  ARARAQUARA CARLOS 20    1      D+5       200,00   A VENCER
//  CIDA  FRANCA    MARCOS  30    2      D-100      10,00   MAIS DE 90
//  DINO  FRANCA    CARLOS  40    1      D          20,00   A VENCER (due on the day)
//  ELZA  FRANCA    CARLOS  50    1      D-31       60,00   31 A 60
inline Carteira CriaCarteira()
{
    using namespace acertodb;
    Limpa();
    Carteira c;
    c.carlos = Vendedor(QStringLiteral("CARLOS"));
    c.marcos = Vendedor(QStringLiteral("MARCOS"));
    Rota(c.carlos, QStringLiteral("SP"), 1);
    Rota(c.marcos, QStringLiteral("BA"), 2);
    c.ana = Cliente(QStringLiteral("ANA"), c.carlos, QStringLiteral("FRANCA"), QStringLiteral("CENTRO"), QStringLiteral("RUA B"));
    c.beto = Cliente(QStringLiteral("BETO"), c.carlos, QStringLiteral("ARARAQUARA"), QStringLiteral("VILA"), QStringLiteral("RUA A"));
    c.cida = Cliente(QStringLiteral("CIDA"), c.marcos, QStringLiteral("FRANCA"), QStringLiteral("ALTO"), QStringLiteral("RUA C"));
    c.dino = Cliente(QStringLiteral("DINO"), c.carlos, QStringLiteral("FRANCA"), QStringLiteral("CENTRO"), QStringLiteral("RUA A"));
    c.elza = Cliente(QStringLiteral("ELZA"), c.carlos, QStringLiteral("FRANCA"), QStringLiteral("ALTO"), QStringLiteral("RUA Z"));
    const QDate d = kPosicao;
    c.ficha10 = Ficha(1, QStringLiteral("10"), c.ana, c.carlos, QDate(2024, 5, 21), d.addDays(-10), 100);
    int linha11 = 0;
    c.ficha11 = Ficha(2, QStringLiteral("11"), c.ana, c.marcos, QDate(2024, 4, 16), d.addDays(-45), 50, 2, &linha11);
    Pagamento(c.ficha11, 15, 25, QDate(2024, 6, 1));
    Pagamento(c.ficha11, 30, 40, QDate(2024, 5, 1));
    Devolucao(c.ficha11, linha11, 1, 2, QDate(2024, 6, 1));
    c.ficha12 = Ficha(1, QStringLiteral("12"), c.ana, c.carlos, QDate(2024, 1, 31), d.addDays(-121), 30);
    Pagamento(c.ficha12, 30, 0, QDate(2024, 3, 1), 0);
    c.ficha20 = Ficha(1, QStringLiteral("20"), c.beto, c.carlos, QDate(2024, 6, 5), d.addDays(5), 200);
    c.ficha30 = Ficha(2, QStringLiteral("30"), c.cida, c.marcos, QDate(2024, 2, 22), d.addDays(-100), 10);
    c.ficha40 = Ficha(1, QStringLiteral("40"), c.dino, c.carlos, QDate(2024, 5, 31), d, 20);
    c.ficha50 = Ficha(1, QStringLiteral("50"), c.elza, c.carlos, QDate(2024, 4, 30), d.addDays(-31), 60);
    return c;
}

// The column of a grid under this title, as shown.
inline QStringList Coluna(const DBGrid* grade, const QString& titulo)
{
    for (int c = 0; c < grade->ColumnCount(); ++c)
        if (grade->ColumnTitle(c) == titulo) return GridColumn(grade, c);
    ADD_FAILURE() << "no column " << titulo.toStdString();
    return {};
}

// A grid's rows as read, cells joined by " | ".
inline QStringList Linhas(const DBGrid* grade)
{
    QStringList out;
    for (int r = 0; r < grade->GridModel()->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < grade->ColumnCount(); ++c) celulas << grade->CellText(r, c);
        out << celulas.join(QStringLiteral(" | "));
    }
    return out;
}

// Every line of every page that holds text, page after page.
inline QStringList Texto(const PageModel& p)
{
    QStringList out;
    for (int pagina = 1; pagina <= p.PageCount(); ++pagina)
        for (int l = 1; l <= p.LastLine(pagina); ++l)
            if (const QString t = p.LineText(pagina, l); !t.isEmpty()) out << t;
    return out;
}

} // namespace telareceber
