// The five settlement reports read back from their page models: headers, columns, font modes,
// accents, padded amounts, the advancing rule and page breaks, totals and the empty-list warnings.
#include <gtest/gtest.h>
#include <algorithm>
#include "settlement/calc/acerto.h"
#include "report/textreport.h"
#include "settlement/reports/relatorios.h"
#include "tests/settlement/acertodb.h"
#include "tests/support/testdb.h"

using namespace acertodb;

namespace {

// Printer name and print time passed to every report; each header's "IMPRESSO EM" and "IMPRESSO
// POR" texts are expected to show exactly these two values.
const DadosImpressao kDados{QStringLiteral("MARIA"), QDateTime(QDate(2026, 2, 1), QTime(10, 20, 30))};

// Short names for the three alignments so that the expected-item tables below stay one row per
// text.
constexpr auto E = Alinhamento::Esquerda;
constexpr auto D = Alinhamento::Direita;
constexpr auto C = Alinhamento::Centro;

// A text expected on a page: where it is placed, what it says (exactly, blanks included) and how.
struct Item {
    int line;
    // For right-aligned text this is the right edge (136 on a 136-column page). For centred text
    // it is the middle (68 of 136, 48 of 96).
    int column;
    Alinhamento align;
    QString text;
    // The font mode the text must carry; divider lines made of traco are expected with no modes at
    // all.
    ModosFonte modes;
};

// Each expected item is looked up by line, column and exact text. If several texts match, the last
// one is checked. Alignment and modes are compared only after the match, so a wrong font is
// reported as a wrong font and not as a missing text. ASSERT_NE returns from this helper, so the
// items after the first missing one are not checked.
void EsperaItens(const PageModel& m, int page, const QList<Item>& itens)
{
    for (const Item& e : itens) {
        // Adds the page, line and expected text to every failure message raised inside this loop.
        SCOPED_TRACE(QStringLiteral("page %1 line %2 \"%3\"").arg(page).arg(e.line).arg(e.text).toStdString());
        const TextItem* found = nullptr;
        for (const TextItem& t : m.Page(page).texts)
            if (t.line == e.line && t.column == e.column && t.text == e.text) found = &t;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->align, e.align);
        EXPECT_EQ(found->modes, e.modes);
    }
}

// A line's texts from left to right with their blanks collapsed.
QString NaLinha(const PageModel& m, int page, int line)
{
    // simplified() trims the line and collapses runs of blanks. A right-padded amount like "
    // 10,00" therefore compares as "10,00", and a line with nothing on it compares as an empty
    // string.
    return m.LineText(page, line).simplified();
}
// Lines first..first+n-1 of a page.
QStringList NasLinhas(const PageModel& m, int page, int first, int n)
{
    // Lines past the last printed one come back empty, which lets a test check that a page ends
    // where it should.
    QStringList out;
    for (int line = first; line < first + n; ++line) out << NaLinha(m, page, line);
    return out;
}

// The divider text the reports print; the tests expect it both as a page item and as a whole line.
QString Traco() { return traco; }

// The rules of a page as "line:first-last".
QStringList Reguas(const PageModel& m, int page)
{
    QStringList out;
    for (const RuleItem& r : m.Page(page).rules) out << QStringLiteral("%1:%2-%3").arg(r.line).arg(r.first).arg(r.last);
    return out;
}

// Every test gets a route whose seller and customers have accented names, so it can check which
// reports keep accents and which drop them.
class Relatorios : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Limpa runs before any row is created. The empty-case test calls it again when it needs
        // no route at all.
        Limpa();
        vendedor = Vendedor(QStringLiteral("CARLOS EDUARDO SOUZA"));
        rota = Rota(vendedor, QStringLiteral("RIBEIRÃO PRETO"));
        joao = Cliente(QStringLiteral("JOÃO DA CONCEIÇÃO"), vendedor);
        maria = Cliente(QStringLiteral("MARIA JOSÉ"), vendedor, QStringLiteral("SERTÃOZINHO"));
    }
    // Reports read what this search loaded. Rows written after the call are seen only by reports
    // that reload their list, as the tests below show for some reports and not for others.
    void Pesquisa()
    {
        // The route must be selectable among those just opened; ASSERT_TRUE stops this helper if
        // it is not.
        a.AbrirRotas();
        ASSERT_TRUE(a.SelecionaRota(rota));
        a.Pesquisar();
    }
    // Cards with the odd things a route holds: a card number that is not a whole number, a
    // negative quantity, a price with more than two decimals; listed 7A, 9, 10.
    void TresFichas()
    {
        toalha = Produto(QStringLiteral("TOALHA DE BANHO"));
        panela = Produto(QStringLiteral("PANELA INOX"));
        sabonete = Produto(QStringLiteral("SABONETE"));
        f10 = Ficha(rota, QStringLiteral("10"), maria, vendedor);
        // 3 × 2.675 = 8.025, printed as "8,03"; the price itself prints as "2,68".
        Linha(f10, panela, 2.675, 3);
        f9 = Ficha(rota, QStringLiteral("9"), joao, vendedor);
        Linha(f9, toalha, 25.9, 2);
        // A quantity of -1 gives a subtotal of -3,50, so card 9 totals 51,80 - 3,50 = 48,30.
        Linha(f9, sabonete, 3.5, -1);
        f7 = Ficha(rota, QStringLiteral("7A"), joao, vendedor);
        Linha(f7, panela, 10, 1);
    }

    // Row ids returned by the helpers. They are kept so expected texts can include the generated
    // numbers.
    int vendedor = 0, rota = 0, joao = 0, maria = 0;
    int toalha = 0, panela = 0, sabonete = 0, f7 = 0, f9 = 0, f10 = 0;
    // The settlement object whose queries every report reads and whose cursors the tests check
    // afterwards.
    Acerto a;
};

TEST_F(Relatorios, RelacaoDeFichasPrintsEveryCardWithItsItemsAndTotal)
{
    TresFichas();
    Pesquisa();
    // a card written after the search is printed too: the list is read again first
    const int f11 = Ficha(rota, QStringLiteral("11"), maria, vendedor);
    Linha(f11, toalha, 20, 1);
    // Moves the cursor away from the first card, so the final RecNo check shows the report goes
    // back to the start.
    a.qryPedidos.Last();

    // Each call of the progress callback is recorded as a (done, total) pair.
    QList<std::pair<int, int>> progresso;
    const Impressao r = RelacaoDeFichas(a, kDados, [&](int feitas, int total) { progresso.append({feitas, total}); });
    EXPECT_TRUE(r.aviso.isEmpty());
    const PageModel& m = r.paginas;
    ASSERT_EQ(m.PageCount(), 1);
    EXPECT_EQ(m.Settings().title, QStringLiteral("Relação de Fichas"));
    EXPECT_EQ(m.Settings().columns, 136);
    EXPECT_EQ(m.Settings().cpi, 20);

    EsperaItens(m, 1, {
        {1, 68, C, QStringLiteral("RELAÇÃO DE PRODUTOS"), Fonte::B12},
        {1, 136, D, QStringLiteral("PÁGINA 1 de 1"), Fonte::C20},
        {2, 68, C, QStringLiteral("RIBEIRÃO PRETO - CARLOS EDUARDO SOUZA"), Fonte::C15},
        {2, 136, D, QStringLiteral("IMPRESSO EM: 01/02/2026 10:20:30"), Fonte::C20},
        {3, 136, D, QStringLiteral("IMPRESSO POR: MARIA"), Fonte::C20},
        {5, 1, E, QStringLiteral("REGISTRO: %1").arg(f7), Fonte::C17},
        {6, 1, E, QStringLiteral("FICHA...: 7A"), Fonte::C17},
        {7, 1, E, QStringLiteral("DATA....: 01/03/2024 09:00:00"), Fonte::C17},
        {8, 1, E, QStringLiteral("CLIENTE.: JOÃO DA CONCEIÇÃO"), Fonte::C17},
        {10, 1, E, QStringLiteral("CÓDIGO"), Fonte::C17},
        {10, 20, E, QStringLiteral("PRODUTO"), Fonte::C17},
        {10, 96, D, QStringLiteral("PREÇO"), Fonte::C17},
        {10, 116, D, QStringLiteral("QTDE."), Fonte::C17},
        {10, 136, D, QStringLiteral("SUB-TOTAL"), Fonte::C17},
        {11, 1, E, QString::number(panela), Fonte::C17},
        {11, 20, E, QStringLiteral("PANELA INOX"), Fonte::C17},
        {11, 96, D, QStringLiteral("10,00"), Fonte::C17},
        {11, 116, D, QStringLiteral("01"), Fonte::C17},
        {11, 136, D, QStringLiteral("10,00"), Fonte::C17},
        {12, 136, D, QStringLiteral("TOTAL: 10,00"), Fonte::B17},
    });
    const QString titulos = QStringLiteral("CÓDIGO PRODUTO PREÇO QTDE. SUB-TOTAL");
    EXPECT_EQ(NasLinhas(m, 1, 13, 26), (QStringList{
        QStringLiteral("REGISTRO: %1").arg(f9), QStringLiteral("FICHA...: 09"),
        QStringLiteral("DATA....: 01/03/2024 09:00:00"), QStringLiteral("CLIENTE.: JOÃO DA CONCEIÇÃO"), QString(), titulos,
        // by product name; the negative quantity keeps its sign
        QStringLiteral("%1 SABONETE 3,50 -01 -3,50").arg(sabonete),
        QStringLiteral("%1 TOALHA DE BANHO 25,90 02 51,80").arg(toalha),
        QStringLiteral("TOTAL: 48,30"),
        QStringLiteral("REGISTRO: %1").arg(f10), QStringLiteral("FICHA...: 10"),
        QStringLiteral("DATA....: 01/03/2024 09:00:00"), QStringLiteral("CLIENTE.: MARIA JOSÉ"), QString(), titulos,
        QStringLiteral("%1 PANELA INOX 2,68 03 8,03").arg(panela),
        QStringLiteral("TOTAL: 8,03"),
        QStringLiteral("REGISTRO: %1").arg(f11), QStringLiteral("FICHA...: 11"),
        QStringLiteral("DATA....: 01/03/2024 09:00:00"), QStringLiteral("CLIENTE.: MARIA JOSÉ"), QString(), titulos,
        QStringLiteral("%1 TOALHA DE BANHO 20,00 01 20,00").arg(toalha),
        QStringLiteral("TOTAL: 20,00"),
        QString()}));
    // the header's rule and the closing rule on the line after the last card
    EXPECT_EQ(Reguas(m, 1), (QStringList{"4:0-136", "38:0-136"}));
    EXPECT_EQ(m.LastLine(1), 38);

    // One call with 0 done before any card is printed, then one after each card. The total is 4
    // because the reloaded list includes card 11.
    EXPECT_EQ(progresso, (QList<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(a.qryPedidos.RecNo(), 1);  // back on the first card
}

TEST_F(Relatorios, FichaPrintsTheCurrentCardWithoutAccents)
{
    TresFichas();
    Pesquisa();
    // The second card in list order (7A, 9, 10) is card 9.
    a.qryPedidos.SetRecNo(2);

    const Impressao r = Ficha(a, kDados);
    EXPECT_TRUE(r.aviso.isEmpty());
    const PageModel& m = r.paginas;
    ASSERT_EQ(m.PageCount(), 1);
    EXPECT_EQ(m.Settings().title, QStringLiteral("Ficha"));
    EXPECT_EQ(m.Settings().columns, 136);
    // The page has the same layout as the list report, but every text, the route name included, is
    // printed without accents.
    EsperaItens(m, 1, {
        {1, 68, C, QStringLiteral("IMPRESSAO DE FICHA DE VENDA"), Fonte::B12},
        {1, 136, D, QStringLiteral("PAGINA 1 de 1"), Fonte::C20},
        {2, 68, C, QStringLiteral("RIBEIRAO PRETO - CARLOS EDUARDO SOUZA"), Fonte::C15},
        {2, 136, D, QStringLiteral("IMPRESSO EM: 01/02/2026 10:20:30"), Fonte::C20},
        {3, 136, D, QStringLiteral("IMPRESSO POR: MARIA"), Fonte::C20},
        {13, 136, D, QStringLiteral("TOTAL: 48,30"), Fonte::B17},
    });
    EXPECT_EQ(NasLinhas(m, 1, 5, 9), (QStringList{
        QStringLiteral("REGISTRO: %1").arg(f9), QStringLiteral("FICHA...: 09"), QStringLiteral("DATA....: 01/03/2024 09:00:00"),
        QStringLiteral("CLIENTE.: JOAO DA CONCEICAO"), QString(), QStringLiteral("CODIGO PRODUTO PRECO QTDE. SUB-TOTAL"),
        QStringLiteral("%1 SABONETE 3,50 -01 -3,50").arg(sabonete), QStringLiteral("%1 TOALHA DE BANHO 25,90 02 51,80").arg(toalha),
        QStringLiteral("TOTAL: 48,30")}));
    // The page has only the header's rule; this report draws no closing rule under the card.
    EXPECT_EQ(Reguas(m, 1), QStringList{"4:0-136"});
    EXPECT_EQ(m.LastLine(1), 13);
    EXPECT_EQ(a.qryPedidos.RecNo(), 2);  // the current card stays current
}

TEST_F(Relatorios, ACardsTotalIsTheSumOfTheItemsPrintedEvenWhenTheCardChangedSinceTheSearch)
{
    // The card holds TOALHA twice at 10 and PANO once at 5, so the search-time value is 25.
    const int pano = Produto(QStringLiteral("PANO"));
    toalha = Produto(QStringLiteral("TOALHA"));
    const int f = Ficha(rota, QStringLiteral("1"), joao, vendedor);
    Linha(f, toalha, 10, 1);
    const int repetida = Linha(f, toalha, 10, 1);
    Linha(f, pano, 5, 1);
    Pesquisa();
    // the repeated line taken away after the search, as "Resolver Duplicidade" does
    testdb::Exec(QStringLiteral("delete from estoqueficha where id=?"), {repetida});

    // A table of the two report functions, so the same expectations run against each one.
    struct Caso {
        const char* nome;
        Impressao (*imprime)(Acerto&, const DadosImpressao&);
    };
    // RelacaoDeFichas is wrapped in a capture-free lambda. That lambda converts to the plain
    // function pointer, while the call inside drops the progress argument that Ficha does not
    // take.
    const Caso casos[] = {
        {"Relação de Fichas", [](Acerto& x, const DadosImpressao& d) { return RelacaoDeFichas(x, d); }},
        {"Ficha", Ficha},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const PageModel m = c.imprime(a, kDados).paginas;
        ASSERT_EQ(m.PageCount(), 1);
        EXPECT_EQ(NasLinhas(m, 1, 11, 3), (QStringList{QStringLiteral("%1 PANO 5,00 01 5,00").arg(pano),
                                                       QStringLiteral("%1 TOALHA 10,00 01 10,00").arg(toalha),
                                                       QStringLiteral("TOTAL: 15,00")}));
    }
}

TEST_F(Relatorios, WithoutCardsNothingIsPrinted)
{
    // a route without cards, and no route at all
    Pesquisa();
    // Counts progress calls; none must happen when there is nothing to print.
    int chamadas = 0;
    const Impressao r = RelacaoDeFichas(a, kDados, [&](int, int) { ++chamadas; });
    EXPECT_EQ(r.aviso, QStringLiteral("Não há fichas a serem impressas"));
    EXPECT_EQ(r.paginas.PageCount(), 0);
    EXPECT_EQ(chamadas, 0);
    // For a single card, an empty list gives no pages and no warning, unlike the list report.
    const Impressao f = Ficha(a, kDados);
    EXPECT_TRUE(f.aviso.isEmpty());
    EXPECT_EQ(f.paginas.PageCount(), 0);

    Limpa();
    // A fresh settlement object after Limpa, so there is not even a route to select.
    Acerto vazio;
    vazio.AbrirRotas();
    vazio.Pesquisar();
    EXPECT_EQ(RelacaoDeFichas(vazio, kDados).aviso, QStringLiteral("Não há fichas a serem impressas"));
    EXPECT_EQ(Ficha(vazio, kDados).paginas.PageCount(), 0);
}

// Every printed line and total is what the VENDAS list shows for the card: a fractional quantity
// is taken as it is stored, and a line whose product was deleted is printed and counted.
TEST_F(Relatorios, RelacaoDeFichasAndFichaPrintTheCardsValueAsTheScreenShowsIt)
{
    const int toalha = Produto(QStringLiteral("TOALHA DE BANHO"));
    const int apagado = Produto(QStringLiteral("PANELA"));
    const int f = Ficha(rota, QStringLiteral("5"), joao, vendedor);
    // 1.5 × 3.2 = 4,80. Fractional quantities print with two decimals ("3,20"), while whole ones
    // keep the two-digit form ("02").
    Linha(f, toalha, 1.5, 3.2);
    Linha(f, apagado, 10, 2);
    // 2 × -0.5 = -1,00. The card total is 4,80 + 20,00 - 1,00 = 23,80, and the search's valor1 is
    // checked to agree with it.
    Linha(f, toalha, 2, -0.5);
    // The product row is deleted while its card line stays. The line must still print, under a
    // placeholder name built from the product id, and still count in the total.
    testdb::Exec(QStringLiteral("delete from produtos where id = ?"), {apagado});
    Pesquisa();
    ASSERT_EQ(a.qryPedidos.RecordCount(), 1);
    EXPECT_EQ(a.qryPedidos.FieldByName(QStringLiteral("valor1")).AsFloat(), 23.8);

    // The deleted product's line comes first, ahead of the two TOALHA DE BANHO lines.
    const QStringList esperadas{QStringLiteral("%1 (produto %1 excluído) 10,00 02 20,00").arg(apagado),
                                QStringLiteral("%1 TOALHA DE BANHO 1,50 3,20 4,80").arg(toalha),
                                QStringLiteral("%1 TOALHA DE BANHO 2,00 -0,50 -1,00").arg(toalha),
                                QStringLiteral("TOTAL: 23,80")};
    EXPECT_EQ(NasLinhas(RelacaoDeFichas(a, kDados).paginas, 1, 11, 4), esperadas);
    // the single card's print goes without accents
    QStringList semAcentos = esperadas;
    semAcentos[0].replace(QStringLiteral("excluído"), QStringLiteral("excluido"));
    EXPECT_EQ(NasLinhas(Ficha(a, kDados).paginas, 1, 11, 4), semAcentos);
}

TEST_F(Relatorios, CardBlocksContinueOnTheNextPageUnderAFreshHeader)
{
    // 80 lines a card: the first card's items run past line 88, the second card's too
    const int item = Produto(QStringLiteral("ITEM"));
    const int fa = Ficha(rota, QStringLiteral("1"), joao, vendedor);
    const int fb = Ficha(rota, QStringLiteral("2"), maria, vendedor);
    for (int card : {fa, fb}) {
        QStringList values;
        // The value columns are idPedido, idProduto, preco, qnt, brindes and ativo.
        for (int n = 1; n <= 80; ++n) values << QStringLiteral("(%1, %2, %3, 1, 0, 1)").arg(card).arg(item).arg(n);
        testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, ativo) values ") +
                     values.join(QLatin1Char(',')));
    }
    Pesquisa();
    const auto itemLine = [&](int n) { return QStringLiteral("%1 ITEM %2,00 01 %2,00").arg(item).arg(n); };

    const PageModel m = RelacaoDeFichas(a, kDados).paginas;
    ASSERT_EQ(m.PageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EsperaItens(m, page, {{1, 68, C, QStringLiteral("RELAÇÃO DE PRODUTOS"), Fonte::B12},
                              {1, 136, D, QStringLiteral("PÁGINA %1 de 3").arg(page), Fonte::C20},
                              {3, 136, D, QStringLiteral("IMPRESSO POR: MARIA"), Fonte::C20}});
        EXPECT_EQ(Reguas(m, page).first(), QStringLiteral("4:0-136"));
    }
    // "PÁGINA 1 de 3" ends at the right edge
    for (const TextItem& t : m.Page(1).texts)
        if (t.line == 1 && t.align == D) EXPECT_DOUBLE_EQ(t.Right(), 136);

    // first card: items on lines 11 to 88, then on page 2 from line 5
    EXPECT_EQ(NaLinha(m, 1, 11), itemLine(1));
    EXPECT_EQ(NaLinha(m, 1, 88), itemLine(78));
    EXPECT_EQ(m.LastLine(1), 88);
    EXPECT_EQ(NasLinhas(m, 2, 5, 5), (QStringList{itemLine(79), itemLine(80), QStringLiteral("TOTAL: 3.240,00"),
                                              QStringLiteral("REGISTRO: %1").arg(fb), QStringLiteral("FICHA...: 02")}));
    EXPECT_EQ(NaLinha(m, 2, 14), itemLine(1));
    EXPECT_EQ(NaLinha(m, 2, 88), itemLine(75));
    // second card ends on page 3; the closing rule under it
    EXPECT_EQ(NasLinhas(m, 3, 5, 6), (QStringList{itemLine(76), itemLine(77), itemLine(78), itemLine(79), itemLine(80),
                                              QStringLiteral("TOTAL: 3.240,00")}));
    EXPECT_EQ(Reguas(m, 3), (QStringList{"4:0-136", "11:0-136"}));
}

// A card whose block would not end on the page it starts on begins on the next page instead: its
// header is never left at the foot of a page without its items.
TEST_F(Relatorios, RelacaoDeFichasStartsACardThatWouldNotFitOnTheNextPage)
{
    const int item = Produto(QStringLiteral("ITEM"));
    const int fa = Ficha(rota, QStringLiteral("1"), joao, vendedor);
    const int fb = Ficha(rota, QStringLiteral("2"), maria, vendedor);
    // Number of items on the first card, and the page and line where the second card's REGISTRO is
    // expected.
    struct Caso { int itensDaPrimeira; int paginaDaSegunda, linhaDaSegunda; };
    // the first card takes lines 5 to 11 + its items; the second needs 9 lines up to line 88
    const Caso casos[] = {{68, 1, 80}, {70, 2, 5}, {75, 2, 5}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.itensDaPrimeira);
        // Each case starts from an empty item table and searches again, so the cases do not depend
        // on each other.
        testdb::Exec(QStringLiteral("delete from estoqueficha"));
        QStringList values;
        for (int n = 1; n <= c.itensDaPrimeira; ++n) values << QStringLiteral("(%1, %2, 1, 1, 0, 1)").arg(fa).arg(item);
        values << QStringLiteral("(%1, %2, 1, 1, 0, 1)").arg(fb).arg(item) << QStringLiteral("(%1, %2, 1, 1, 0, 1)").arg(fb).arg(item);
        testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, ativo) values ") +
                     values.join(QLatin1Char(',')));
        Pesquisa();
        const PageModel m = RelacaoDeFichas(a, kDados).paginas;
        ASSERT_GE(m.PageCount(), c.paginaDaSegunda);
        EXPECT_EQ(NaLinha(m, c.paginaDaSegunda, c.linhaDaSegunda), QStringLiteral("REGISTRO: %1").arg(fb));
        // Eight lines below REGISTRO comes the second card's total: two items of 1.
        EXPECT_EQ(NaLinha(m, c.paginaDaSegunda, c.linhaDaSegunda + 8), QStringLiteral("TOTAL: 2,00"));
    }
}

TEST_F(Relatorios, DespesasListsTheExpensesThenTheSummaryByType)
{
    // The arguments are route, expense type, value, date and an optional detail. They are inserted
    // out of date order, and the listing shows them by date.
    Despesa(rota, 8, 10, QDate(2024, 3, 3));
    Despesa(rota, 0, 10, QDate(2024, 3, 1), QStringLiteral("ALMOÇO"));
    Despesa(rota, 3, 10, QDate(2024, 3, 2));
    Pesquisa();

    const Impressao r = Despesas(a, kDados);
    EXPECT_TRUE(r.aviso.isEmpty());
    const PageModel& m = r.paginas;
    ASSERT_EQ(m.PageCount(), 1);
    EXPECT_EQ(m.Settings().title, QStringLiteral("Despesas"));
    // This report is 96 columns at 12 cpi. Centred texts sit at 48 and right-aligned ones end at
    // 96.
    EXPECT_EQ(m.Settings().columns, 96);
    EXPECT_EQ(m.Settings().cpi, 12);
    // 11 blanks before "10,00" make 16 characters. The listing total "     TOTAL 30,00" and the
    // summary amounts use the same width.
    const QString dez = QStringLiteral("           10,00");  // padded to 16
    EsperaItens(m, 1, {
        {1, 48, C, QStringLiteral("RELAÇÃO DE DESPESAS"), Fonte::B12},
        {1, 96, D, QStringLiteral("PÁGINA 1 de 1"), Fonte::C20},
        {2, 96, D, QStringLiteral("IMPRESSO EM: 01/02/2026 10:20:30"), Fonte::C20},
        {3, 96, D, QStringLiteral("IMPRESSO POR: MARIA"), Fonte::C20},
        {4, 1, E, QStringLiteral("DATA"), Fonte::B17},
        {4, 10, E, QStringLiteral("DESPESA"), Fonte::B17},
        {4, 25, E, QStringLiteral("DETALHE"), Fonte::B17},
        {4, 96, D, QStringLiteral("VALOR"), Fonte::B17},
        {5, 1, E, Traco(), {}},
        {6, 1, E, QStringLiteral("01/03/2024"), Fonte::C17},
        {6, 10, E, QStringLiteral("ALIMENTAÇÃO"), Fonte::C17},
        {6, 25, E, QStringLiteral("ALMOÇO"), Fonte::C17},
        {6, 96, D, dez, Fonte::C17},
        {9, 1, E, Traco(), {}},
        {10, 96, D, QStringLiteral("     TOTAL 30,00"), Fonte::B17},
        {12, 1, E, QStringLiteral("RESUMO"), Fonte::B15},
        {13, 1, E, QStringLiteral("ALIMENTAÇÃO"), Fonte::C15},
        {13, 40, D, dez, Fonte::C15},
        {22, 1, E, QStringLiteral("TOTAL...:"), Fonte::B15},
        {22, 40, D, QStringLiteral("           30,00"), Fonte::B15},
        {23, 1, E, Traco(), {}},
    });
    EXPECT_EQ(NaLinha(m, 1, 2), QStringLiteral("IMPRESSO EM: 01/02/2026 10:20:30"));  // no seller on this report
    EXPECT_EQ(NasLinhas(m, 1, 6, 18), (QStringList{
        QStringLiteral("01/03/2024 ALIMENTAÇÃO ALMOÇO 10,00"), QStringLiteral("02/03/2024 DEPÓSITO DE CLIENTES 10,00"),
        QStringLiteral("03/03/2024 OUTROS 10,00"), Traco(), QStringLiteral("TOTAL 30,00"), QString(),
        QStringLiteral("RESUMO"), QStringLiteral("ALIMENTAÇÃO 10,00"), QStringLiteral("COMBUTÍVEL 0,00"),
        QStringLiteral("DEPÓSITO 0,00"), QStringLiteral("DEPÓSITO DE CLIENTE 10,00"), QStringLiteral("DINHEIRO 0,00"),
        QStringLiteral("HOSPEDAGEM 0,00"), QStringLiteral("VALE DO VENDEDOR 0,00"), QStringLiteral("VALE DO AJUDANTE 0,00"),
        QStringLiteral("OUTROS 10,00"), QStringLiteral("TOTAL...: 30,00"), Traco()}));
    EXPECT_EQ(m.LastLine(1), 23);
    // Both the expense query and its summary table are back on their first record after printing.
    EXPECT_EQ(a.qryDespesas.RecNo(), 1);
    EXPECT_EQ(a.memDespesas.RecNo(), 1);
}

TEST_F(Relatorios, DespesasContinueFromLineSixAndTheTotalCountsEveryExpenseListed)
{
    QStringList values;
    // The columns are idRota, dtPagamento, valor and tipoLanc.
    for (int n = 0; n < 84; ++n) values << QStringLiteral("(%1, '2024-03-01', 1, 0)").arg(rota);
    values << QStringLiteral("(%1, '2024-03-02', 5, 9)").arg(rota);  // a type outside the summary
    testdb::Exec(QStringLiteral("insert into despesas (idRota, dtPagamento, valor, tipoLanc) values ") +
                 values.join(QLatin1Char(',')));
    Pesquisa();

    const PageModel m = Despesas(a, kDados).paginas;
    ASSERT_EQ(m.PageCount(), 2);
    EXPECT_EQ(NaLinha(m, 1, 6), QStringLiteral("01/03/2024 ALIMENTAÇÃO 1,00"));
    EXPECT_EQ(NaLinha(m, 1, 88), QStringLiteral("01/03/2024 ALIMENTAÇÃO 1,00"));
    EXPECT_EQ(m.LastLine(1), 88);
    // Type 9 prints with an empty type name. The total 89 = 84 × 1 + 5 still counts it.
    EXPECT_EQ(NasLinhas(m, 2, 1, 9), (QStringList{
        QStringLiteral("RELAÇÃO DE DESPESAS PÁGINA 2 de 2"), QStringLiteral("IMPRESSO EM: 01/02/2026 10:20:30"),
        QStringLiteral("IMPRESSO POR: MARIA"), QStringLiteral("DATA DESPESA DETALHE VALOR"), Traco(),
        QStringLiteral("01/03/2024 ALIMENTAÇÃO 1,00"), QStringLiteral("02/03/2024 5,00"), Traco(),
        QStringLiteral("TOTAL 89,00")}));
    // The summary shows 84 under ALIMENTAÇÃO, yet its total is 89, so the summary total includes
    // the type-9 expense that no row shows.
    EXPECT_EQ(NaLinha(m, 2, 12), QStringLiteral("ALIMENTAÇÃO 84,00"));
    EXPECT_EQ(NaLinha(m, 2, 21), QStringLiteral("TOTAL...: 89,00"));
}

TEST_F(Relatorios, DespesasWithoutExpensesWarns)
{
    // The expense belongs to a new route of the same seller, so the selected route has none.
    Despesa(Rota(vendedor), 0, 10);  // another route's
    Pesquisa();
    const Impressao r = Despesas(a, kDados);
    EXPECT_EQ(r.aviso, QStringLiteral("Não há despesas lançadas"));
    EXPECT_EQ(r.paginas.PageCount(), 0);
}

TEST_F(Relatorios, PrestacaoDeContasPrintsBothSummariesAsTheyStand)
{
    Despesa(rota, 1, 12.5);
    Despesa(rota, 6, 100);
    Pesquisa();
    // This 50 is written after the search. The expense summary here stays at 12,50 + 100 = 112,50
    // because this report prints what the search loaded.
    Despesa(rota, 1, 50);  // written after the search: the summary on the screen does not have it

    const PageModel m = PrestacaoDeContas(a, kDados).paginas;
    ASSERT_EQ(m.PageCount(), 1);
    EXPECT_EQ(m.Settings().title, QStringLiteral("Prestaçao de Contas"));
    EsperaItens(m, 1, {
        {1, 48, C, QStringLiteral("PRESTACAO DE CONTAS"), Fonte::B12},
        {1, 96, D, QStringLiteral("PAGINA 1 de 1"), Fonte::C20},
        {2, 48, C, QStringLiteral("RIBEIRAO PRETO - CARLOS EDUARDO SOUZA"), Fonte::C15},
        {4, 1, E, Traco(), {}},
        {5, 1, E, QStringLiteral("DESPESAS:"), Fonte::B12},
        {7, 1, E, QStringLiteral("COMBUTIVEL"), Fonte::C15},
        {7, 40, D, QStringLiteral("           12,50"), Fonte::C15},
        {15, 40, D, QStringLiteral("          112,50"), Fonte::B15},
        {17, 1, E, QStringLiteral("COBRANCAS:"), Fonte::B12},
        {18, 40, D, QStringLiteral("            0,00"), Fonte::C15},
        {23, 1, E, QStringLiteral("TOTAL...:"), Fonte::B15},
        {23, 40, D, QStringLiteral("            0,00"), Fonte::B15},
    });
    // without collections the five forms are listed at zero
    EXPECT_EQ(NasLinhas(m, 1, 5, 19), (QStringList{
        QStringLiteral("DESPESAS:"), QStringLiteral("ALIMENTACAO 0,00"), QStringLiteral("COMBUTIVEL 12,50"),
        QStringLiteral("DEPOSITO 0,00"), QStringLiteral("DEPOSITO DE CLIENTE 0,00"), QStringLiteral("DINHEIRO 0,00"),
        QStringLiteral("HOSPEDAGEM 0,00"), QStringLiteral("VALE DO VENDEDOR 100,00"), QStringLiteral("VALE DO AJUDANTE 0,00"),
        QStringLiteral("OUTROS 0,00"), QStringLiteral("TOTAL...: 112,50"), QString(), QStringLiteral("COBRANCAS:"),
        QStringLiteral("DINHEIRO 0,00"), QStringLiteral("CARTAO 0,00"), QStringLiteral("PIX 0,00"),
        QStringLiteral("TRANFERENCIA 0,00"), QStringLiteral("DEPOSITO 0,00"), QStringLiteral("TOTAL...: 0,00")}));
    EXPECT_EQ(m.LastLine(1), 23);
}

TEST_F(Relatorios, CobrancasListsOrdinaryCollectionsThenEveryForm)
{
    TresFichas();
    // The arguments are card, kind, form code, value, route and an optional date. 'N' marks the
    // ordinary collections this report lists.
    Pagamento(f10, 'N', 0, 20, rota, QDate(2024, 3, 5));
    Pagamento(f9, 'N', 2, 30, rota);
    Pagamento(f9, 'N', 7, 5, rota);         // a form of no summary row: listed, in no row
    Pagamento(f7, 'S', 0, 40, rota);        // transfers and cash sales are not collections
    Pagamento(f7, 'A', 0, 50, rota);
    Despesa(rota, 0, 10);
    Pesquisa();
    // Printing expenses first must leave the collections total untouched.
    Despesas(a, kDados);                                  // another report's total stays its own
    // Paid by card with 12.345, it prints as 12,35. It was added after the search yet appears, so
    // this report reloads its list.
    Pagamento(f7, 'N', 1, 12.345, rota, QDate(2024, 3, 6));  // the report reloads the collections

    const PageModel m = Cobrancas(a, kDados).paginas;
    ASSERT_EQ(m.PageCount(), 1);
    EXPECT_EQ(m.Settings().title, QStringLiteral("Cobranças"));
    EsperaItens(m, 1, {
        {1, 48, C, QStringLiteral("COBRANCAS"), Fonte::B12},
        {2, 48, C, QStringLiteral("RIBEIRAO PRETO - CARLOS EDUARDO SOUZA"), Fonte::C15},
        {4, 1, E, Traco(), {}},
        {5, 1, E, QStringLiteral("FICHA...: 7"), Fonte::B17},
        {5, 30, E, QStringLiteral("FORMA...: CARTAO"), Fonte::C17},
        {5, 60, E, QStringLiteral("DATA....: 06/03/2024 10:00:00"), Fonte::C17},
        {5, 96, D, QStringLiteral("VALOR...: 12,35"), Fonte::B17},
        {6, 1, E, QStringLiteral("CLIENTE.: JOAO DA CONCEICAO"), Fonte::B17},
        {7, 1, E, QStringLiteral("ENDERECO: RUA DAS FLORES, 10"), Fonte::C17},
        {7, 60, E, QStringLiteral("BAIRRO..: CENTRO"), Fonte::C17},
        {8, 1, E, QStringLiteral("COMPL...: 0"), Fonte::C17},
        {8, 60, E, QStringLiteral("CIDADE..: FRANCA, SP"), Fonte::C17},
        {9, 1, E, QStringLiteral("TELEFONE: (16)99999-0000 "), Fonte::C17},
        {10, 1, E, Traco(), {}},
        {29, 1, E, QStringLiteral("RESUMO"), Fonte::B15},
        {30, 1, E, QStringLiteral("DINHEIRO"), Fonte::C15},
        {30, 30, E, QStringLiteral("    20,00"), Fonte::C15},
        {35, 1, E, QStringLiteral("TOTAL...:"), Fonte::B17},
        {35, 30, E, QStringLiteral("    62,35"), Fonte::B15},
    });
    // Blocks come in card order 7, 9, 9, 10, not date order. The form-7 collection prints an empty
    // form name.
    EXPECT_EQ(NasLinhas(m, 1, 11, 19), (QStringList{
        QStringLiteral("FICHA...: 9 FORMA...: PIX DATA....: 02/03/2024 10:00:00 VALOR...: 30,00"),
        QStringLiteral("CLIENTE.: JOAO DA CONCEICAO"), QStringLiteral("ENDERECO: RUA DAS FLORES, 10 BAIRRO..: CENTRO"),
        QStringLiteral("COMPL...: 0 CIDADE..: FRANCA, SP"), QStringLiteral("TELEFONE: (16)99999-0000"), Traco(),
        QStringLiteral("FICHA...: 9 FORMA...: DATA....: 02/03/2024 10:00:00 VALOR...: 5,00"),
        QStringLiteral("CLIENTE.: JOAO DA CONCEICAO"), QStringLiteral("ENDERECO: RUA DAS FLORES, 10 BAIRRO..: CENTRO"),
        QStringLiteral("COMPL...: 0 CIDADE..: FRANCA, SP"), QStringLiteral("TELEFONE: (16)99999-0000"), Traco(),
        QStringLiteral("FICHA...: 10 FORMA...: DINHEIRO DATA....: 05/03/2024 10:00:00 VALOR...: 20,00"),
        QStringLiteral("CLIENTE.: MARIA JOSE"), QStringLiteral("ENDERECO: RUA DAS FLORES, 10 BAIRRO..: CENTRO"),
        QStringLiteral("COMPL...: 0 CIDADE..: SERTAOZINHO, SP"), QStringLiteral("TELEFONE: (16)99999-0000"), Traco(),
        QStringLiteral("RESUMO")}));
    // every form, those at zero too; the total is the summary's (the form-7 collection is in no row)
    EXPECT_EQ(NasLinhas(m, 1, 30, 6), (QStringList{QStringLiteral("DINHEIRO 20,00"), QStringLiteral("CARTAO 12,35"),
                                                QStringLiteral("PIX 30,00"), QStringLiteral("TRANFERENCIA 0,00"),
                                                QStringLiteral("DEPOSITO 0,00"), QStringLiteral("TOTAL...: 62,35")}));
    EXPECT_EQ(m.LastLine(1), 35);
    // The settlement's own total keeps four decimals and counts every 'N' collection: 20 + 30 + 5
    // + 12.345 = 67.345. That includes the form-7 amount the printed summary leaves out.
    EXPECT_EQ(Texto(a.TotalCobrancas), QStringLiteral("67.3450"));
}

TEST_F(Relatorios, CobrancasKeepEachCollectionOnOnePage)
{
    const int f = Ficha(rota, QStringLiteral("1"), joao, vendedor);
    QStringList values;
    for (int n = 1; n <= 15; ++n)
        values << QStringLiteral("(%1, 0, %2, 'N', %3, '2024-03-02', '2024-03-02 10:00:00')").arg(f).arg(n).arg(rota);
    testdb::Exec(QStringLiteral("insert into prestacaoconta (idPedido, codForma, prestouconta, repasse, idRotaCobranca,"
                                " data, dataCadastro) values ") + values.join(QLatin1Char(',')));
    Pesquisa();

    const PageModel m = Cobrancas(a, kDados).paginas;
    ASSERT_EQ(m.PageCount(), 2);
    // fourteen blocks of six lines fill lines 5 to 88; the fifteenth starts page 2 on line 5
    EXPECT_TRUE(NaLinha(m, 1, 83).startsWith(QStringLiteral("FICHA...: 1 ")));
    EXPECT_EQ(NaLinha(m, 1, 88), Traco());
    EXPECT_EQ(m.LastLine(1), 88);
    EXPECT_EQ(NaLinha(m, 2, 1), QStringLiteral("COBRANCAS PAGINA 2 de 2"));
    EXPECT_EQ(NaLinha(m, 2, 4), Traco());
    EXPECT_TRUE(NaLinha(m, 2, 5).startsWith(QStringLiteral("FICHA...: 1 ")));
    EXPECT_EQ(NasLinhas(m, 2, 10, 3), (QStringList{Traco(), QStringLiteral("RESUMO"), QStringLiteral("DINHEIRO 120,00")}));
    EXPECT_EQ(NaLinha(m, 2, 17), QStringLiteral("TOTAL...: 120,00"));
}

TEST_F(Relatorios, LongFreeTextStopsBeforeTheNextColumn)
{
    // what would run into the next column is cut with a blank left before it
    auto longo = [](const char* palavra, int letras) {
        // Repeats the word and cuts the result to exactly the given number of characters.
        QString t;
        while (t.size() < letras) t += QLatin1String(palavra);
        return t.left(letras);
    };
    const QString produto = longo("JOGO DE CAMA ", 150), rua = longo("AVENIDA ", 100), complemento = longo("BLOCO ", 100);
    const QString detalhes = longo("ABASTECIMENTO ", 250);
    const int p = Produto(produto);
    const int f = Ficha(rota, QStringLiteral("1"), joao, vendedor);
    Linha(f, p, 10, 1);
    testdb::Exec(QStringLiteral("update clientes set rua=?, complemento=? where id=?"), {rua, complemento, joao});
    Pagamento(f, 'N', 0, 10, rota);
    Despesa(rota, 3, 10, QDate(2024, 3, 1), detalhes);
    Pesquisa();

    // The expected text is the stored text cut to the given number of characters, at the given
    // line and column of page 1.
    struct Case { const char* relatorio; PageModel m; int line; int column; QString texto; int letras; };
    const Case cases[] = {
        {"fichas", RelacaoDeFichas(a, kDados).paginas, 11, 20, produto, 55},
        {"despesas", Despesas(a, kDados).paginas, 6, 25, detalhes, 85},
        {"cobrancas", Cobrancas(a, kDados).paginas, 7, 1, QStringLiteral("ENDERECO: ") + rua + QStringLiteral(", 10"), 82},
        {"cobrancas", Cobrancas(a, kDados).paginas, 8, 1, QStringLiteral("COMPL...: ") + complemento, 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relatorio);
        const QList<TextItem> linha = c.m.TextsOnLine(1, c.line);
        const auto it = std::find_if(linha.begin(), linha.end(), [&](const TextItem& t) { return t.column == c.column; });
        ASSERT_NE(it, linha.end());
        // A following text must exist on the line, since the cut is measured against it.
        ASSERT_NE(it + 1, linha.end());
        EXPECT_EQ(it->text, c.texto.left(c.letras));
        // At least one character width must separate the cut text's right edge from the next
        // text's left edge. The 1e-9 allows for floating-point error.
        EXPECT_LE(it->Right() + it->charWidth, (it + 1)->Left() + 1e-9);
    }
}

TEST_F(Relatorios, ImprimeBuildsTheReportAskedFor)
{
    TresFichas();
    Despesa(rota, 0, 10);
    Pesquisa();
    struct Case { Relatorio qual; const char* titulo; };
    // Each enum value must produce the report with the matching title. The data set gives every
    // report exactly one page.
    for (const Case c : {Case{Relatorio::RelacaoDeFichas, "Relação de Fichas"}, Case{Relatorio::Ficha, "Ficha"},
                         Case{Relatorio::Despesas, "Despesas"}, Case{Relatorio::PrestacaoDeContas, "Prestaçao de Contas"},
                         Case{Relatorio::Cobrancas, "Cobranças"}}) {
        const Impressao r = Imprime(c.qual, a, kDados);
        // The expected titles are UTF-8 narrow strings, so they are converted before comparing
        // with the QString title.
        EXPECT_EQ(r.paginas.Settings().title, QString::fromUtf8(c.titulo));
        EXPECT_EQ(r.paginas.PageCount(), 1) << c.titulo;
    }
}

} // namespace
