/*
 * Exercises TextReport through its public calls. It covers where each printing operation places
 * text, in column units and pitch, and how font modes pick the pitch. It also covers how ImpVal
 * pads to its mask, horizontal rules and page breaks with a header rerun on each page. The
 * remaining tests cover replacing the page-count token, accent handling and calls made before
 * Abrir or after Fechar. Most checks open a report, print, call Fechar and read the resulting
 * PageModel.
 */
#include <gtest/gtest.h>
#include "core/money.h"
#include "tests/report/samplereport.h"

namespace {

ReportSettings Narrow()
{
    return {.title = QStringLiteral("Despesas"), .columns = 96, .cpi = 12};
}

// The single text of a one-line report made by `place`.
TextItem PlacedAlone(const std::function<void(TextReport&)>& place)
{
    TextReport r(Narrow());
    r.Abrir();
    place(r);
    const PageModel& m = r.Fechar();
    EXPECT_EQ(m.Page(1).texts.size(), 1);
    return m.Page(1).texts.value(0);
}

}

TEST(TextReport, PlacesTextByOperation)
{
    const double c17 = 12.0 / 17;   // columns taken by a letter at 17 cpi in a 12 cpi report
    struct Case {
        const char* what;
        std::function<void(TextReport&)> place;
        double left, right;
        int cpi;
        bool bold;
    };
    // Left and Right are in columns, with column n spanning n−1 to n: ABC from column 10 covers
    // 9–12, and ImpD ending at 96 covers 93–96. Nine C17 letters are 9 × 12/17 ≈ 6.35 columns
    // wide. Eight letters ending at column 5 would start at −3, so they start at 0. ImpC centres
    // on the right edge of its column, so ABCD at 48 covers 46–50, and ten C20 letters take 10 ×
    // 12/20 = 6 columns, 45–51.
    const Case cases[] = {
        {"Imp from the column", [](TextReport& r) { r.Imp(5, 10, "ABC"); }, 9, 12, 12, false},
        {"ImpF in B17", [](TextReport& r) { r.ImpF(5, 1, "ABCDEF", Fonte::B17); }, 0, 6 * c17, 17, true},
        {"ImpD ends at the column", [](TextReport& r) { r.ImpD(5, 96, "ABC"); }, 93, 96, 12, false},
        {"ImpD condensed ends at the column", [](TextReport& r) { r.ImpD(5, 96, "SUB-TOTAL", Fonte::C17); },
         96 - 9 * c17, 96, 17, false},
        {"ImpD exactly as long as its room", [](TextReport& r) { r.ImpD(5, 8, "ABCDEFGH"); }, 0, 8, 12, false},
        {"ImpD longer than its room starts at column 1", [](TextReport& r) { r.ImpD(5, 5, "ABCDEFGH"); },
         0, 8, 12, false},
        {"ImpC on the middle of the page", [](TextReport& r) { r.ImpC(5, 48, "ABCD"); }, 46, 50, 12, false},
        {"ImpC of odd length", [](TextReport& r) { r.ImpC(5, 48, "ABC", Fonte::B12); }, 46.5, 49.5, 12, true},
        {"ImpC in C20", [](TextReport& r) { r.ImpC(5, 48, "ABCDEFGHIJ", Fonte::C20); }, 45, 51, 20, false},
    };
    for (const Case& c : cases) {
        const TextItem t = PlacedAlone(c.place);
        EXPECT_EQ(t.line, 5) << c.what;
        EXPECT_NEAR(t.Left(), c.left, 1e-9) << c.what;
        EXPECT_NEAR(t.Right(), c.right, 1e-9) << c.what;
        EXPECT_EQ(t.cpi, c.cpi) << c.what;
        EXPECT_EQ(t.Bold(), c.bold) << c.what;
    }
}

TEST(TextReport, FontModesGiveThePitch)
{
    struct Case { ModosFonte modes; int cpi; };
    // Without modes, the report's own cpi applies, and bold leaves it unchanged. With several
    // compression modes the largest cpi wins, so comp12 | comp20 gives 20.
    const Case cases[] = {{{}, 12}, {negrito, 12}, {comp12, 12}, {comp15, 15}, {Fonte::B17, 17},
                          {comp20, 20}, {comp12 | comp20, 20}, {comp15 | comp17, 17}};
    for (const Case& c : cases) EXPECT_EQ(CpiDosModos(c.modes, 12), c.cpi) << c.modes.toInt();
    EXPECT_EQ(CpiDosModos(negrito, 20), 20);
}

TEST(TextReport, ImpValPadsToTheMasksLength)
{
    struct Case {
        const char* mask;
        std::function<void(TextReport&, const QString&)> place;
        const char* text;
    };
    // Every ImpVal here starts at column 30 (Left 29) in C15, and the text is left-padded to the
    // mask's length. Under ##,##0.00, 1234.5 becomes 8 characters padded to 9, and the
    // 15-character TOTAL mask pads TOTAL 30,00 with four blanks.
    const auto real = [](double v) { return [v](TextReport& r, const QString& m) { r.ImpVal(7, 30, m, v, Fonte::C15); }; };
    const auto money = [](double v) {
        return [v](TextReport& r, const QString& m) { r.ImpVal(7, 30, m, Money::fromDouble(v), Fonte::C15); };
    };
    const Case cases[] = {
        {"##,##0.00", real(1234.5), " 1.234,50"},
        {"##,##0.00", real(0), "     0,00"},
        {"##,##0.00", real(1234567.891), "1.234.567,89"},   // longer than the mask: kept whole
        {",0.00;-,0.00", real(-1000), "-1.000,00"},         // only the first section counts
        {",0.00;-,0.00", real(5), " 5,00"},
        {"##,##0.00", money(30), "    30,00"},
        {"TOTAL ##,##0.00", money(30), "    TOTAL 30,00"},
    };
    for (const Case& c : cases) {
        const QString mask = QString::fromUtf8(c.mask);
        const TextItem t = PlacedAlone([&](TextReport& r) { c.place(r, mask); });
        EXPECT_EQ(t.text, QString::fromUtf8(c.text)) << c.mask;
        EXPECT_EQ(t.Left(), 29) << c.mask;
        EXPECT_EQ(t.cpi, 15) << c.mask;
    }
}

TEST(TextReport, DrawsHorizontalRules)
{
    TextReport r({.columns = 136, .cpi = 20});
    r.Abrir();
    r.LinhaH(4, 0, 136);
    r.LinhaH(9, 10, 20);
    const PageModel& m = r.Fechar();
    const QList<RuleItem>& rules = m.Page(1).rules;
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].line, 4);
    EXPECT_EQ(rules[0].Left(), 0);      // column 0 is the page's left edge
    EXPECT_EQ(rules[0].Right(), 136);
    EXPECT_EQ(rules[1].Left(), 9);      // from the left edge of column 10 ...
    EXPECT_EQ(rules[1].Right(), 20);    // ... to the right edge of column 20
    // Rules are kept apart from texts, so drawing them adds no text item.
    EXPECT_TRUE(m.Page(1).texts.isEmpty());
}

TEST(TextReport, NewPagesGetAFreshHeaderWithTheirNumber)
{
    TextReport r({.columns = 136, .cpi = 20});
    QList<int> headers;
    // OnNewPage receives the report itself. Recording the page numbers shows that Abrir calls it
    // for page 1 and Novapagina for page 2.
    r.OnNewPage = [&](TextReport& sender, int pagina) {
        EXPECT_EQ(&sender, &r);
        headers << pagina;
        SampleHeader(sender, pagina);
    };
    r.Abrir();
    EXPECT_EQ(headers, QList<int>{1});
    r.Imp(5, 1, "PRIMEIRA");
    r.Novapagina();
    EXPECT_EQ(headers, (QList<int>{1, 2}));
    EXPECT_EQ(r.Pagina(), 2);
    r.Imp(5, 1, "SEGUNDA");
    const PageModel& m = r.Fechar();
    ASSERT_EQ(m.PageCount(), 2);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(m.LineText(p, 1), QStringLiteral("RELAÇÃO DE PRODUTOS PÁGINA %1 de 2").arg(p));
        EXPECT_EQ(m.LineText(p, 3), QStringLiteral("IMPRESSO POR: MARIA"));
        // Each page has the one rule drawn by its header.
        EXPECT_EQ(m.Page(p).rules.size(), 1);
    }
    EXPECT_EQ(m.LineText(1, 5), QStringLiteral("PRIMEIRA"));
    EXPECT_EQ(m.LineText(2, 5), QStringLiteral("SEGUNDA"));
}

TEST(TextReport, AdvancingPastTheLastLineStartsANewPage)
{
    struct Case { int firstBody; int from; int step; int line; int pages; };
    // Body lines run from firstBodyLine to 88, so 87 + 1 stays on 88. 88 + 1 or 87 + 2 would reach
    // 89 and so start page 2 on the first body line. headers equals pages because Abrir also runs
    // the header.
    const Case cases[] = {
        {5, 87, 1, 88, 1},   // line 88 is still on the page
        {5, 88, 1, 5, 2},
        {6, 88, 1, 6, 2},    // the expense report's body starts below a five-line header
        {5, 87, 2, 5, 2},
        {5, 86, 2, 88, 1},
    };
    for (const Case& c : cases) {
        TextReport r({.columns = 96, .cpi = 12, .firstBodyLine = c.firstBody});
        int headers = 0;
        r.OnNewPage = [&](TextReport&, int) { ++headers; };
        r.Abrir();
        EXPECT_EQ(r.linha, c.firstBody);
        r.linha = c.from;
        r.Avanca(c.step);
        EXPECT_EQ(r.linha, c.line) << c.from << "+" << c.step;
        EXPECT_EQ(r.Pagina(), c.pages) << c.from << "+" << c.step;
        EXPECT_EQ(headers, c.pages);
        r.Fechar();
    }
}

TEST(TextReport, TotalPagesTokenOnAThreePageDocument)
{
    const PageModel m = SampleReport();
    ASSERT_EQ(m.PageCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        const QList<TextItem> line1 = m.TextsOnLine(p, 1);
        ASSERT_EQ(line1.size(), 2);
        EXPECT_EQ(line1[1].text, QStringLiteral("PÁGINA %1 de 3").arg(p));
        // &page& is six characters and 3 is one, so the text is measured again after the swap to
        // keep its right edge on 136. The title's centre stays on column 68.
        EXPECT_NEAR(line1[1].Right(), 136, 1e-9);   // still ends at the edge once the token is replaced
        EXPECT_NEAR(line1[0].Left() + line1[0].Width() / 2, 68, 1e-9);
    }
    // The body continues under each header from line 5.
    EXPECT_EQ(m.LineText(2, 4), QString());
    EXPECT_FALSE(m.LineText(2, 5).isEmpty());
    EXPECT_FALSE(m.LineText(3, 5).isEmpty());
}

TEST(TextReport, AccentsTransliteratedOrStripped)
{
    struct Case { const char* in; const char* stripped; };
    const Case cases[] = {
        {"PRESTAÇÃO", "PRESTACAO"},
        {"ÀÁÂÃÄ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ç Ñ", "AAAAA EEEE IIII OOOOO UUUU C N"},
        {"àáâãä èéêë ìíîï òóôõö ùúûü ç ñ", "aaaaa eeee iiii ooooo uuuu c n"},
        {"Æ Ø ß ª º 1,50 D'ÁVILA", "Æ Ø ß ª º 1,50 D'AVILA"},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        // Only accented letters lose their marks; Æ, Ø, ß and the ordinal signs stay as they are.
        EXPECT_EQ(SemAcentos(in), QString::fromUtf8(c.stripped)) << c.in;
        for (Acentuacao mode : {Acentuacao::Transliterar, Acentuacao::SemAcento}) {
            TextReport r(Narrow());
            // The mode is set before Abrir. Transliterar keeps the text as given and SemAcento
            // stores the stripped form, while the right edge stays on 96 in both.
            r.SetAcentuacao(mode);
            r.Abrir();
            r.ImpD(5, 96, in, Fonte::B17);
            const TextItem t = r.Fechar().Page(1).texts.at(0);
            EXPECT_EQ(t.text, mode == Acentuacao::SemAcento ? QString::fromUtf8(c.stripped) : in) << c.in;
            EXPECT_NEAR(t.Right(), 96, 1e-9);
        }
    }
    const PageModel stripped = SampleReport(Acentuacao::SemAcento);
    // SemAcento also strips the header text written by the callback.
    EXPECT_EQ(stripped.LineText(1, 1), QStringLiteral("RELACAO DE PRODUTOS PAGINA 1 de 3"));
}

TEST(TextReport, OperationsOutsideAnOpenReportAreIgnored)
{
    TextReport r(Narrow());
    r.Imp(5, 1, "ANTES");
    EXPECT_EQ(r.Fechar().PageCount(), 0);   // never opened: nothing to show

    r.Abrir();
    r.Imp(5, 1, "PRIMEIRO");
    // first is held by value, so the calls that follow leave it as checked at the end.
    const PageModel first = r.Fechar();
    r.Imp(6, 1, "DEPOIS");
    r.Novapagina();
    EXPECT_EQ(r.Fechar().LastLine(1), 5);   // the finished report is left as it was
    EXPECT_EQ(r.Pagina(), 1);
    // linha is moved far down to show that Abrir resets it.
    r.linha = 40;
    r.Abrir();            // a second run starts again from page 1, on the first body line
    EXPECT_EQ(r.linha, 5);
    r.Imp(r.linha, 1, "SEGUNDO");
    const PageModel second = r.Fechar();
    EXPECT_EQ(first.PageCount(), 1);
    EXPECT_EQ(first.LastLine(1), 5);
    EXPECT_EQ(first.LineText(1, 5), QStringLiteral("PRIMEIRO"));
    EXPECT_EQ(second.PageCount(), 1);
    EXPECT_EQ(second.LineText(1, 5), QStringLiteral("SEGUNDO"));
}
