/*
 * Reads and writes one column of the owning data set's current row. Every read goes through
 * Value(), which asks the owner for the cell. Every write goes through SetValue, which checks the
 * owner's state and stores what Convert returns. The As* readers take a fast path for the types
 * rows hold, and otherwise fall back to general QVariant conversion or to parsing text in the
 * user's formats. Format and DisplayText build screen text from the kind and display format.
 * Convert turns typed or text input into the field's kind, throwing DbError for text it cannot
 * read.
 */
#include "data/field.h"
#include <cmath>
#include "core/brnumber.h"
#include "core/caracteres.h"
#include "core/numberformat.h"
#include "core/userformats.h"
#include "data/dataset.h"

namespace {

QTime ClockTime(const QString& t)
{
    // Only exactly "hh:mm:ss" is accepted here. "9:05:00" or a fraction of a second gives an
    // invalid time, and the caller tries its other formats.
    if (t.size() != 8 || t[2] != u':' || t[5] != u':') return {};
    int part[3];
    for (int i = 0; i < 3; ++i) {
        const QChar a = t[3 * i], b = t[3 * i + 1];
        // QChar::isDigit also accepts digits of other scripts; the code range keeps only '0' to
        // '9'.
        if (!a.isDigit() || !b.isDigit() || a.unicode() > '9' || b.unicode() > '9') return {};
        part[i] = (a.unicode() - '0') * 10 + (b.unicode() - '0');
    }
    // Out-of-range parts, such as 25 hours, give an invalid QTime.
    return QTime(part[0], part[1], part[2]);
}

} // namespace

void Field::SetDisplayFormat(const QString& f) { owner_->SetDisplayFormat(def_.name, f); }

const QVariant& Field::Value() const { return owner_->CurrentValue(index_); }
bool Field::IsNull() const { return Value().isNull(); }

QString Field::AsString() const
{
    const QVariant& v = Value();
    if (v.isNull()) return {};
    switch (def_.kind) {
    case FieldKind::Date: return FormatShortDate(v.toDate());
    case FieldKind::Time: return FormatLongTime(v.toTime());
    case FieldKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        // A date and time at midnight shows as the date alone.
        return dt.time() == QTime(0, 0) ? FormatShortDate(dt.date()) : FormatDateTime(dt);
    }
    case FieldKind::Float: {
        // Shortest text that reads back as the value, with the user's decimal separator.
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), DecimalSeparator());
        return s;
    }
    default: return v.toString();
    }
}

int Field::AsInteger() const { return int(AsLargeInt()); }

qint64 Field::AsLargeInt() const
{
    const QVariant& v = Value();
    if (v.isNull()) return 0;
    // Rounded to the nearest integer, with halves going away from zero: 2.5 gives 3 and -2.5 gives
    // -3.
    if (def_.kind == FieldKind::Float) return qint64(std::llround(v.toDouble()));
    // the types rows hold, read without the general conversion
    switch (v.typeId()) {
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(v.constData());
    case QMetaType::UInt: return *static_cast<const uint*>(v.constData());
    default: break;
    }
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok) return n;
    return qint64(std::llround(v.toString().trimmed().toDouble()));
}

double Field::AsFloat() const
{
    const QVariant& v = Value();
    if (v.typeId() == QMetaType::Double) return *static_cast<const double*>(v.constData());  // as rows hold it
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        // Text is read by ParseBrNumber; text it refuses reads as 0.
        return ParseBrNumber(v.toString(), d) ? d : 0;
    }
    return v.toDouble();
}

Money Field::AsCurrency() const { return Money::fromDouble(AsFloat()); }

QDate Field::AsDate() const
{
    const QVariant& v = Value();
    // a date is read as it is: through a date and time it would cost a local-time conversion
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    // Text, date-times and other types go through AsDateTime, where a null gives an invalid date.
    return AsDateTime().date();
}

QTime Field::AsTime() const
{
    const QVariant& v = Value();
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QTime) return v.toTime();
    return AsDateTime().time();
}

QDateTime Field::AsDateTime() const
{
    const QVariant& v = Value();
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // Text is tried first in the user's short date format, at midnight, then as ISO. If
        // neither reads, the result is an invalid QDateTime.
        const QDate d = ParseShortDate(s);
        if (d.isValid()) return QDateTime(d, QTime(0, 0));
        return QDateTime::fromString(s, Qt::ISODate);
    }
    default: return v.toDateTime();
    }
}

QString Field::Format(const QVariant& v) const
{
    if (v.isNull()) return {};
    const QString& fmt = def_.displayFormat;
    switch (def_.kind) {
    case FieldKind::Float:
    case FieldKind::Integer:
    case FieldKind::LargeInt:
        // A display format applies to integer kinds too, by way of a double.
        if (!fmt.isEmpty()) return FormatFloat(fmt, v.toDouble());
        if (def_.kind == FieldKind::Float) {
            QString s = QString::number(v.toDouble(), 'g', 15);
            return s.replace(QLatin1Char('.'), DecimalSeparator());
        }
        // Integers without a format come out as plain digits.
        return v.toString();
    case FieldKind::Date:
        return fmt.isEmpty() ? FormatShortDate(v.toDate()) : v.toDate().toString(fmt);
    case FieldKind::Time:
        return fmt.isEmpty() ? FormatLongTime(v.toTime()) : v.toTime().toString(fmt);
    case FieldKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (!fmt.isEmpty()) return dt.toString(fmt);
        return dt.time() == QTime(0, 0) ? FormatShortDate(dt.date()) : FormatDateTime(dt);
    }
    case FieldKind::String:
        return v.toString();
    }
    return v.toString();
}

QString Field::DisplayText() const { return Format(Value()); }
// Formats the cell of any row, not only the current one.
QString Field::DisplayTextAt(int row) const { return Format(owner_->ValueAt(row, index_)); }

QVariant Field::Convert(const QVariant& v) const
{
    // Null or invalid input becomes a null QVariant.
    if (v.isNull() || !v.isValid()) return {};
    switch (def_.kind) {
    case FieldKind::String: {
        // A date put into a text field is written in the user's short date format.
        QString s = v.typeId() == QMetaType::QDate ? FormatShortDate(v.toDate()) : v.toString();
        if (def_.size > 0) s = CortaEmCaracteres(s, def_.size);  // characters as the server counts them
        return s;
    }
    case FieldKind::Integer:
    case FieldKind::LargeInt: {
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            // Blank text becomes a null, not 0.
            if (t.isEmpty()) return {};
            bool ok = false;
            const qint64 n = t.toLongLong(&ok);
            // Text such as "12.5" or "1 000" is refused here.
            if (!ok) throw DbError(QStringLiteral("'%1' não é um número inteiro válido").arg(t));
            return def_.kind == FieldKind::Integer ? QVariant(int(n)) : QVariant(n);
        }
        if (v.typeId() == QMetaType::Double) {
            // A double is rounded (2.5 to 3) before an Integer field narrows it to int.
            const qint64 n = std::llround(v.toDouble());
            return def_.kind == FieldKind::Integer ? QVariant(int(n)) : QVariant(n);
        }
        return def_.kind == FieldKind::Integer ? QVariant(v.toInt()) : QVariant(v.toLongLong());
    }
    case FieldKind::Float: {
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) return {};
            double d = 0;
            if (!ParseBrNumber(t, d)) throw DbError(QStringLiteral("'%1' não é um número válido").arg(t));
            return d;
        }
        return v.toDouble();
    }
    case FieldKind::Date: {
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) return {};
            QDate d = ParseShortDate(t);
            // The user's short date format is tried first, then ISO "yyyy-MM-dd".
            if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
            if (!d.isValid()) throw DbError(QStringLiteral("'%1' não é uma data válida").arg(t));
            return d;
        }
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
        return v.toDate();
    }
    case FieldKind::Time:
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) return {};
            // the server's own "hh:mm:ss" read directly; any other text through the formats
            QTime tm = ClockTime(t);
            if (!tm.isValid()) tm = QTime::fromString(t, LongTimeFormat());
            if (!tm.isValid()) tm = QTime::fromString(t, Qt::ISODate);
            if (!tm.isValid()) throw DbError(QStringLiteral("'%1' não é uma hora válida").arg(t));
            return tm;
        }
        return v.toTime();
    case FieldKind::DateTime:
        if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) return {};
            // Date and time in the user's formats is tried first, then a date alone at midnight,
            // then ISO. If none of them reads, the call throws.
            QDateTime dt = QDateTime::fromString(t, ShortDateFormat() + QLatin1Char(' ') + LongTimeFormat());
            if (!dt.isValid()) { const QDate d = ParseShortDate(t); if (d.isValid()) dt = QDateTime(d, QTime(0, 0)); }
            if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::ISODate);
            if (!dt.isValid()) throw DbError(QStringLiteral("'%1' não é uma data e hora válida").arg(t));
            return dt;
        }
        return v.toDateTime();
    }
    return v;
}

void Field::SetValue(const QVariant& v)
{
    // Writes are allowed only in insert or edit state, except for a calculated field while the
    // owner's calculating_ flag is set.
    if (!owner_->Editing() && !(def_.calculated && owner_->calculating_))
        throw DbError(QStringLiteral("A consulta não está em edição nem em inclusão"));
    // Convert runs before the store, so input it refuses throws and the cell is left as it was.
    owner_->SetCurrentValue(index_, Convert(v));
}
