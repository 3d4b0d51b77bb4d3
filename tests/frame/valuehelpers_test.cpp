/*
 * Each text helper from valuehelpers.h is checked by input and expected output, and PontoDecimal,
 * which rewrites a typed key in place, is checked by the key it leaves and by how many beeps a
 * ui::BeepCounter records.
 */
#include <gtest/gtest.h>
#include "frame/valuehelpers.h"
#include "widgets/scriptedui.h"

TEST(ValueHelpers, DigitsCommasAndAccents)
{
    EXPECT_EQ(SoNumeros(QStringLiteral("123.456.789-09")), QStringLiteral("12345678909"));
    // Input with no digit at all comes back as eleven zeros, but "1; drop" comes back as just "1",
    // so the zero padding appears only when no digit is found.
    EXPECT_EQ(SoNumeros(QString()), QStringLiteral("00000000000"));
    EXPECT_EQ(SoNumeros(QStringLiteral("abc")), QStringLiteral("00000000000"));
    EXPECT_EQ(SoNumeros(QStringLiteral("1; drop")), QStringLiteral("1"));
    // Every comma becomes a point and points already there stay, so "1.234,50" ends as "1.234.50".
    EXPECT_EQ(TrocaVirgula(QStringLiteral("1.234,50")), QStringLiteral("1.234.50"));
    EXPECT_EQ(TrocaVirgula(QStringLiteral("12,5")), QStringLiteral("12.5"));
    // The apostrophe turns into a space, while letters outside the handled accents, as in
    // "ÅÆØÝýÿ", pass through unchanged.
    EXPECT_EQ(RetiraAcentuacao(QStringLiteral("JOÃO D'ÁVILA")), QStringLiteral("JOAO D AVILA"));
    EXPECT_EQ(RetiraAcentuacao(QStringLiteral("São Paulo, açúcar, Ñandú")), QStringLiteral("Sao Paulo, acucar, Nandu"));
    EXPECT_EQ(RetiraAcentuacao(QStringLiteral("ÅÆØÝýÿ")), QStringLiteral("ÅÆØÝýÿ"));
}

TEST(ValueHelpers, DecimalKeyFilter)
{
    struct Case { QChar key; const char* valor; QChar result; bool beep; };
    // A point becomes a comma only while the value has none; a second separator, a letter or a
    // minus sign leaves a null QChar and one beep; backspace (8) and digits after the comma pass
    // untouched.
    const Case cases[] = {
        {QLatin1Char('5'), "12", QLatin1Char('5'), false},
        {QLatin1Char('.'), "12", QLatin1Char(','), false},
        {QLatin1Char(','), "12", QLatin1Char(','), false},
        {QLatin1Char('.'), "12,5", QChar(), true},
        {QLatin1Char(','), "12,5", QChar(), true},
        {QLatin1Char('a'), "12", QChar(), true},
        {QLatin1Char('-'), "", QChar(), true},
        {QChar(8), "12,5", QChar(8), false},
        {QLatin1Char('7'), "12,5", QLatin1Char('7'), false},
    };
    for (const Case& c : cases) {
        // A new counter for each case keeps each case's beep count apart from the others.
        ui::BeepCounter beeps;
        QChar key = c.key;
        PontoDecimal(key, QString::fromLatin1(c.valor));
        EXPECT_EQ(key, c.result) << c.valor << " key " << int(c.key.unicode());
        EXPECT_EQ(beeps.Count(), c.beep ? 1 : 0) << c.valor << " key " << int(c.key.unicode());
    }
}
