#pragma once
#include <QByteArrayView>
#include <QDate>
#include <QMetaType>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

// The rows of a query's result read straight from the client library, each value converted exactly
// as Qt's MySQL driver converts it (the same types, NULL as the column type's null), without the
// text copy the driver makes of every value first. Not valid (read through the query instead) for
// a result that is not the MySQL driver's stored result, or that has a column the driver reads its
// own way (BIT), or under another numerical precision than the default.
class RowReader {
public:
    explicit RowReader(const QSqlQuery& query);
    bool Valid() const { return result_ != nullptr; }
    qint64 Size() const;
    bool Next();
    bool IsNull(int field) const { return row_[field] == nullptr; }
    QMetaType Type(int field) const { return types_[field]; }
    const QVector<QMetaType>& Types() const { return types_; }
    // The server's text of a value that is not NULL.
    QByteArrayView Bytes(int field) const { return {row_[field], qsizetype(lengths_[field])}; }
    // A value of `type` from the server's text, as Value converts it.
    static QVariant FromBytes(QMetaType type, const char* p, qsizetype n);
    QVariant Value(int field) const;
    // The value, appended to `row`.
    void AppendTo(int field, QList<QVariant>& row) const;
    // The value as one type, read from the server's text without a QVariant: what Value gives,
    // converted as QVariant converts it (text that is no number gives 0); a NULL gives 0, an empty
    // text, an invalid date.
    qint64 Integer(int field) const;
    double Real(int field) const;
    QString Text(int field) const;
    QDate Date(int field) const;

private:
    struct st_mysql_res* result_ = nullptr;
    char** row_ = nullptr;
    unsigned long* lengths_ = nullptr;
    QVector<QMetaType> types_;
};

// One row of a result being read forward (Query::ForEachRow): straight from the client library
// when a RowReader can read it, else through the query's values.
class ReadRow {
public:
    explicit ReadRow(const RowReader& reader) : reader_(&reader) {}
    explicit ReadRow(const QSqlQuery& query) : query_(&query) {}
    bool IsNull(int field) const { return reader_ ? reader_->IsNull(field) : query_->isNull(field); }
    qint64 Integer(int field) const { return reader_ ? reader_->Integer(field) : query_->value(field).toLongLong(); }
    double Real(int field) const { return reader_ ? reader_->Real(field) : query_->value(field).toDouble(); }
    QString Text(int field) const
    {
        return reader_ ? reader_->Text(field) : IsNull(field) ? QString() : query_->value(field).toString();
    }
    QDate Date(int field) const { return reader_ ? reader_->Date(field) : query_->value(field).toDate(); }
    QVariant Value(int field) const { return reader_ ? reader_->Value(field) : query_->value(field); }

private:
    const RowReader* reader_ = nullptr;
    const QSqlQuery* query_ = nullptr;
};
