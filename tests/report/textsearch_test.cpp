#include <gtest/gtest.h>
#include "report/textsearch.h"
#include "tests/report/samplereport.h"

namespace {

// Two pages: "ÁGUA" once on page 1, twice in one text on page 2, and once more below it.
PageModel TwoPages()
{
    TextReport r({.columns = 96, .cpi = 12});
    r.Abrir();
    r.Imp(9, 1, "SEM NADA");
    r.Imp(7, 40, "água mineral");      // placed after line 9 but read before it
    r.Novapagina();
    r.Imp(5, 50, "ÁGUA E ÁGUA");
    r.Imp(5, 1, "COMEÇO");             // left of the previous text on the same line
    r.Imp(6, 1, "Agua");
    return r.Fechar();
}

QString Found(const PageModel& m, const SearchHit& h)
{
    return m.Page(h.page).texts[h.item].text.mid(h.offset, h.length);
}

}

TEST(TextSearch, FindsInReadingOrderAndGoesRound)
{
    const PageModel m = TwoPages();
    struct Step { int page; int line; int offset; const char* text; };
    const Step steps[] = {{1, 7, 0, "água"}, {2, 5, 0, "ÁGUA"}, {2, 5, 7, "ÁGUA"}, {2, 6, 0, "Agua"}, {1, 7, 0, "água"}};
    SearchHit hit;
    for (const Step& s : steps) {
        hit = FindText(m, QStringLiteral("agua"), hit);
        ASSERT_TRUE(hit.Valid());
        EXPECT_EQ(hit.page, s.page);
        EXPECT_EQ(m.Page(hit.page).texts[hit.item].line, s.line);
        EXPECT_EQ(hit.offset, s.offset);
        EXPECT_EQ(Found(m, hit), QString::fromUtf8(s.text));
    }
    // Line 5 of page 2 is read from the left: COMEÇO comes before the second page's ÁGUA.
    const SearchHit c = FindText(m, QStringLiteral("e"), FindText(m, QStringLiteral("nada")));
    EXPECT_EQ(m.Page(c.page).texts[c.item].text, QStringLiteral("COMEÇO"));
    EXPECT_EQ(Found(m, FindText(m, QStringLiteral("meco"))), QStringLiteral("MEÇO"));
}

TEST(TextSearch, MissingOrEmptyTextFindsNothing)
{
    const PageModel m = TwoPages();
    EXPECT_FALSE(FindText(m, QStringLiteral("cerveja")).Valid());
    EXPECT_FALSE(FindText(m, QString()).Valid());
    EXPECT_FALSE(FindText(PageModel(), QStringLiteral("agua")).Valid());
    // The only occurrence is found again from itself.
    const SearchHit once = FindText(m, QStringLiteral("mineral"));
    EXPECT_EQ(FindText(m, QStringLiteral("mineral"), once), once);
}
