// DIÁRIO's calendar marks the days of the searched route that have sales or collections, and
// only those: another route searched takes the marks of the previous one away.
#include <QTextCharFormat>
#include "tests/settlement/prestacaodriver.h"

namespace {

class DiarioNaTela : public TelaPrestacao {
protected:
    void SetUp() override { CriaRotasDeExemplo(); }

    // The days of March 2024 shown in bold.
    QList<int> DiasMarcados() const
    {
        QList<int> dias;
        for (QDate d(2024, 3, 1); d.month() == 3; d = d.addDays(1))
            if (t->CalendarView1->dateTextFormat(d).fontWeight() == QFont::Bold) dias << d.day();
        return dias;
    }
};

TEST_F(DiarioNaTela, TheCalendarMarksTheDaysWithSalesOrCollections)
{
    Abre();
    const struct { const char* rota; QList<int> dias; } casos[] = {
        {"BAHIA - MARCOS", {1}},         // Marcos's card on 1 March
        {"MG - CARLOS", {}},             // a route with nothing
        {"SP NOVEMBRO - CARLOS", {2, 5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rota);
        EscolheRota(QString::fromUtf8(c.rota));
        EXPECT_EQ(DiasMarcados(), c.dias);
    }
    EXPECT_EQ(t->CalendarView1->dateTextFormat(QDate(2024, 3, 5)).foreground().color(), QColor(0, 0, 128));
    t->resize(1366, 768);
    Aba(t->PageControl1, QStringLiteral("DIÁRIO"));
    t->CalendarView1->setSelectedDate(QDate(2024, 3, 5));
    Grab(t, QStringLiteral("diario-calendario"));
}

} // namespace
