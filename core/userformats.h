#pragma once
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

// The user's number, date and time settings. Brazilian when the system locale is C/POSIX or
// Portuguese, the system's own otherwise.
QLocale UserLocale();
QChar DecimalSeparator();
QChar ThousandSeparator();
QString ShortDateFormat();   // "dd/MM/yyyy" in Brazil
QString LongTimeFormat();    // "HH:mm:ss" in Brazil
QString FormatShortDate(const QDate& d);
QString FormatLongTime(const QTime& t);
QString FormatDateTime(const QDateTime& dt);   // short date + " " + long time
QDate ParseShortDate(const QString& text);     // invalid QDate when the text is no date
QString Yyyymmdd(const QDate& d);              // "20261212": dates written as digits in statements
