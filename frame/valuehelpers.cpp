/*
 * Text helpers for entry boxes and statements: they keep only digits, swap commas for points,
 * strip accents and filter the keys typed into an amount box. Each works only on its arguments and
 * keeps no state.
 */
#include "frame/valuehelpers.h"
#include "widgets/seams.h"

QString SoNumeros(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
    return out.isEmpty() ? QStringLiteral("00000000000") : out;
}

QString TrocaVirgula(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString RetiraAcentuacao(const QString& text)
{
    static const struct { const char16_t* from; char16_t to; } table[] = {
        {u"'", u' '},          {u"ÀÁÂÃÄ", u'A'}, {u"Ç", u'C'}, {u"ÈÉÊË", u'E'}, {u"ÌÍÎÏ", u'I'},
        {u"Ñ", u'N'},          {u"ÒÓÔÕÖ", u'O'}, {u"ÙÚÛÜ", u'U'}, {u"àáâãä", u'a'}, {u"ç", u'c'},
        {u"èéêë", u'e'},       {u"ìíîï", u'i'},  {u"ñ", u'n'}, {u"òóôõö", u'o'}, {u"ùúûü", u'u'},
    };
    QString out = text;
    for (QChar& c : out)
        for (const auto& row : table)
            if (QStringView(row.from).contains(c)) { c = QChar(row.to); break; }
    return out;
}

void PontoDecimal(QChar& key, const QString& cValor)
{
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        // A point becomes a comma before the check, so with "12,5" in the box either separator
        // beeps and is dropped.
        key = QLatin1Char(',');
        if (cValor.contains(QLatin1Char(','))) { ui::Beep(); key = QChar(); return; }
    }
    const bool allowed = (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char(',') ||
                         key == QChar(8) || key == QChar(7);
    if (!allowed) { ui::Beep(); key = QChar(); }
}
