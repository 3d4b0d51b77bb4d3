#include "core/userformats.h"

QLocale UserLocale()
{
    static const QLocale locale = [] {
        const QLocale sys = QLocale::system();
        if (sys.language() == QLocale::C || sys.language() == QLocale::Portuguese)
            return QLocale(QLocale::Portuguese, QLocale::Brazil);
        return sys;
    }();
    return locale;
}

QChar DecimalSeparator() { return UserLocale().decimalPoint().at(0); }
QChar ThousandSeparator() { return UserLocale().groupSeparator().at(0); }

QString ShortDateFormat()
{
    QString f = UserLocale().dateFormat(QLocale::ShortFormat);
    // Qt's short formats may carry a two-digit year; the program always shows four.
    if (!f.contains(QLatin1String("yyyy"))) f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    if (!f.contains(QLatin1String("dd"))) f.replace(QLatin1Char('d'), QLatin1String("dd"));
    if (!f.contains(QLatin1String("MM"))) f.replace(QLatin1Char('M'), QLatin1String("MM"));
    return f;
}

QString LongTimeFormat()
{
    QString f = UserLocale().timeFormat(QLocale::LongFormat);
    // Drop the time-zone part Qt adds to long formats ("HH:mm:ss t").
    f.remove(QLatin1Char('t'));
    return f.trimmed();
}

QString FormatShortDate(const QDate& d) { return d.isValid() ? d.toString(ShortDateFormat()) : QString(); }
QString FormatLongTime(const QTime& t) { return t.isValid() ? t.toString(LongTimeFormat()) : QString(); }

QString FormatDateTime(const QDateTime& dt)
{
    if (!dt.isValid()) return {};
    return FormatShortDate(dt.date()) + QLatin1Char(' ') + FormatLongTime(dt.time());
}

QDate ParseShortDate(const QString& text)
{
    return QDate::fromString(text.trimmed(), ShortDateFormat());
}

QString Yyyymmdd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }
