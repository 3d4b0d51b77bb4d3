#include "data/rowreader.h"
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <mysql.h>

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
    const QMetaType type = types_[field];
    const char* p = row_[field];
    if (!p) return QVariant(type);
    const qsizetype n = qsizetype(lengths_[field]);
    const QByteArrayView bytes(p, n);
    switch (type.id()) {
    case QMetaType::LongLong: return QVariant(bytes.toLongLong());
    case QMetaType::ULongLong: return QVariant(bytes.toULongLong());
    case QMetaType::Char: case QMetaType::Short: case QMetaType::Int: return QVariant(bytes.toInt());
    case QMetaType::UChar: case QMetaType::UShort: case QMetaType::UInt: return QVariant(bytes.toUInt());
    case QMetaType::Double: {
        bool ok = false;
        const double d = bytes.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case QMetaType::QDate: return QVariant(QDate::fromString(QString::fromUtf8(p, n), Qt::ISODate));
    case QMetaType::QDateTime: {
        QString text = QString::fromUtf8(p, n);
        if (text.isEmpty()) return QVariant(QDateTime());
        if (text.size() == 14)  // a TIMESTAMP written yyyyMMddhhmmss
            text.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
        return QVariant(QDateTime::fromString(text, Qt::ISODate));
    }
    case QMetaType::QByteArray: return QVariant(QByteArray(p, n));
    default: return QVariant(QString::fromUtf8(p, n));
    }
}
