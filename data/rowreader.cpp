#include "data/rowreader.h"
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <mysql.h>

namespace {

// Plain digits with an optional minus sign, as the server writes whole numbers; false for anything
// else or more digits than surely fit, which Qt's parser then reads.
bool ParseWhole(const char* p, qsizetype n, qint64& out)
{
    const bool negative = n > 0 && *p == '-';
    if (negative) { ++p; --n; }
    if (n <= 0 || n > 18) return false;
    qint64 v = 0;
    for (const char* e = p + n; p != e; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
    }
    out = negative ? -v : v;
    return true;
}

// "[-]digits[.digits]" with at most 15 significant digits and 22 decimals: the whole digits and
// the power of ten are both exact doubles, so one division gives the correctly rounded value, the
// same double the general parser gives. False for anything else.
bool ParseDecimal(const char* p, qsizetype n, double& out)
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = n > 0 && *p == '-';
    if (negative) { ++p; --n; }
    qint64 digits = 0;
    int count = 0, decimals = -1;
    for (const char* e = p + n; p != e; ++p) {
        if (*p == '.' && decimals < 0) { decimals = 0; continue; }
        if (*p < '0' || *p > '9') return false;
        digits = digits * 10 + (*p - '0');
        if (digits && ++count > 15) return false;
        if (decimals >= 0 && ++decimals > 22) return false;
    }
    if (n == 0 || decimals == 0) return false;
    const double v = double(digits) / kPow10[decimals < 0 ? 0 : decimals];
    out = negative ? -v : v;
    return true;
}

int Digits(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "yyyy-MM-dd": the date, or an invalid one when the text is not a valid date in that form.
QDate ParseDate(const char* p, qsizetype n)
{
    if (n < 10 || p[4] != '-' || p[7] != '-') return {};
    const int y = Digits(p, 4), m = Digits(p + 5, 2), d = Digits(p + 8, 2);
    return y > 0 && m >= 0 && d >= 0 ? QDate(y, m, d) : QDate();
}

// "yyyy-MM-dd hh:mm:ss" (no fraction): the time, or an invalid one.
QTime ParseTime(const char* p, qsizetype n)
{
    if (n != 19 || (p[10] != ' ' && p[10] != 'T') || p[13] != ':' || p[16] != ':') return {};
    const int h = Digits(p + 11, 2), m = Digits(p + 14, 2), s = Digits(p + 17, 2);
    return h >= 0 && m >= 0 && s >= 0 ? QTime(h, m, s) : QTime();
}

// The value of a column of `type` from its text, given to `put`: the common forms read here,
// anything unusual through Qt's parsers, as the driver does.
template <class Put>
void Convert(QMetaType type, const char* p, qsizetype n, Put put)
{
    const QByteArrayView bytes(p, n);
    qint64 whole = 0;
    switch (type.id()) {
    case QMetaType::LongLong: return put(ParseWhole(p, n, whole) ? whole : bytes.toLongLong());
    case QMetaType::ULongLong:
        return put(ParseWhole(p, n, whole) && whole >= 0 ? qulonglong(whole) : bytes.toULongLong());
    case QMetaType::Char: case QMetaType::Short: case QMetaType::Int:
        return put(ParseWhole(p, n, whole) && whole == int(whole) ? int(whole) : bytes.toInt());
    case QMetaType::UChar: case QMetaType::UShort: case QMetaType::UInt:
        return put(ParseWhole(p, n, whole) && whole == qint64(uint(whole)) ? uint(whole) : bytes.toUInt());
    case QMetaType::Double: {
        double d = 0;
        bool ok = ParseDecimal(p, n, d);
        if (!ok) d = bytes.toDouble(&ok);
        return ok ? put(d) : put(QVariant());
    }
    case QMetaType::QDate: {
        const QDate d = ParseDate(p, n);
        return put(n == 10 && d.isValid() ? d : QDate::fromString(QString::fromUtf8(p, n), Qt::ISODate));
    }
    case QMetaType::QDateTime: {
        if (const QDate d = ParseDate(p, n); d.isValid())
            if (const QTime t = ParseTime(p, n); t.isValid()) return put(QDateTime(d, t));
        QString text = QString::fromUtf8(p, n);
        if (text.size() == 14)  // a TIMESTAMP written yyyyMMddhhmmss
            text.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
        return put(text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate));
    }
    case QMetaType::QByteArray: return put(QByteArray(p, n));
    default: return put(QString::fromUtf8(p, n));
    }
}

} // namespace

RowReader::RowReader(const QSqlQuery& query)
{
    const QSqlResult* r = query.result();
    if (!r || !query.isActive() || !query.isSelect() || query.numericalPrecisionPolicy() != QSql::LowPrecisionDouble)
        return;
    const QVariant h = r->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "MYSQL_RES*") != 0 && qstrcmp(h.typeName(), "st_mysql_res*") != 0)) return;
    MYSQL_RES* result = *static_cast<MYSQL_RES* const*>(h.constData());
    if (!result) return;
    const QSqlRecord rec = query.record();
    if (int(mysql_num_fields(result)) != rec.count()) return;
    for (int i = 0; i < rec.count(); ++i) {
        if (rec.field(i).typeID() == MYSQL_TYPE_BIT) return;
        types_ << rec.field(i).metaType();
    }
    result_ = result;
}

qint64 RowReader::Size() const { return result_ ? qint64(mysql_num_rows(result_)) : 0; }

bool RowReader::Next()
{
    row_ = mysql_fetch_row(result_);
    lengths_ = row_ ? mysql_fetch_lengths(result_) : nullptr;
    return row_ != nullptr;
}

QVariant RowReader::Value(int field) const
{
    if (!row_[field]) return QVariant(types_[field]);
    return FromBytes(types_[field], row_[field], qsizetype(lengths_[field]));
}

QVariant RowReader::FromBytes(QMetaType type, const char* p, qsizetype n)
{
    QVariant v;
    Convert(type, p, n, [&v](auto&& value) { v = QVariant(std::forward<decltype(value)>(value)); });
    return v;
}

// Each value is made in its place in the row: this runs for every value read.
void RowReader::AppendTo(int field, QList<QVariant>& row) const
{
    if (!row_[field]) {
        row.emplace_back(types_[field]);
        return;
    }
    Convert(types_[field], row_[field], qsizetype(lengths_[field]),
            [&row](auto&& value) { row.emplace_back(std::forward<decltype(value)>(value)); });
}

qint64 RowReader::Integer(int field) const
{
    qint64 v = 0;
    if (!row_[field]) return 0;
    if (ParseWhole(row_[field], qsizetype(lengths_[field]), v)) return v;
    return Value(field).toLongLong();
}

double RowReader::Real(int field) const
{
    double v = 0;
    if (!row_[field]) return 0;
    if (ParseDecimal(row_[field], qsizetype(lengths_[field]), v)) return v;
    return Value(field).toDouble();
}

QString RowReader::Text(int field) const
{
    if (!row_[field]) return {};
    const int type = types_[field].id();
    if (type == QMetaType::QString || type == QMetaType::QByteArray)
        return QString::fromUtf8(row_[field], qsizetype(lengths_[field]));
    return Value(field).toString();
}

QDate RowReader::Date(int field) const
{
    if (!row_[field]) return {};
    if (types_[field].id() == QMetaType::QDate && lengths_[field] == 10)
        if (const QDate d = ParseDate(row_[field], 10); d.isValid()) return d;
    return Value(field).toDate();
}
