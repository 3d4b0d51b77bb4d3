#pragma once
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

// The program's number, date and time settings: always Brazilian (1.234,56; dd/mm/aaaa; hh:mm:ss),
// whatever the machine's locale.
QLocale UserLocale();
// Makes the Brazilian settings Qt's default too, for the controls that format on their own
// (date boxes, calendars); called once at start-up.
void UseBrazilianFormats();
QChar DecimalSeparator();
QChar ThousandSeparator();
QString ShortDateFormat();   // "dd/MM/yyyy" in Brazil
QString LongTimeFormat();    // "HH:mm:ss" in Brazil
QString FormatShortDate(const QDate& d);
QString FormatLongTime(const QTime& t);
QString FormatDateTime(const QDateTime& dt);   // short date + " " + long time
QDate ParseShortDate(const QString& text);     // invalid QDate when the text is no date
QString Yyyymmdd(const QDate& d);              // "20261212": dates written as digits in statements
