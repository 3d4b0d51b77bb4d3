/*
 * Fixed Brazilian formats: the separators and the date and time patterns are constants, not read
 * from any locale. UserLocale is built once and made Qt's default by UseBrazilianFormats. Invalid
 * dates, times and date-times format as empty text.
 */
#include "core/userformats.h"

QLocale UserLocale()
{
    // Brazilian whatever the machine says: the office reads 1.234,56 and dd/mm/aaaa everywhere.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

void UseBrazilianFormats() { QLocale::setDefault(UserLocale()); }

QChar DecimalSeparator() { return QLatin1Char(','); }
QChar ThousandSeparator() { return QLatin1Char('.'); }
QString ShortDateFormat() { return QStringLiteral("dd/MM/yyyy"); }
QString LongTimeFormat() { return QStringLiteral("HH:mm:ss"); }

QString FormatShortDate(const QDate& d) { return d.isValid() ? d.toString(ShortDateFormat()) : QString(); }
QString FormatLongTime(const QTime& t) { return t.isValid() ? t.toString(LongTimeFormat()) : QString(); }

QString FormatDateTime(const QDateTime& dt)
{
    if (!dt.isValid()) return {};
    return FormatShortDate(dt.date()) + QLatin1Char(' ') + FormatLongTime(dt.time());
}

QDate ParseShortDate(const QString& text)
{
    // The text is trimmed first; text that does not match dd/MM/yyyy exactly gives an invalid
    // QDate.
    return QDate::fromString(text.trimmed(), ShortDateFormat());
}

QString Yyyymmdd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }
