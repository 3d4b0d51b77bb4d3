#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include "core/money.h"

class DataSet;

enum class FieldKind { String, Integer, LargeInt, Float, Date, Time, DateTime };

// What a screen declares of a field before opening (over what the server reports), or what an
// in-memory table is made of.
struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::String;
    int size = 0;            // text fields: at most this many characters (0: no limit)
    bool required = false;   // a post without a value is refused
    bool calculated = false; // filled by the data set's OnCalcFields, never stored
    QString displayFormat;   // number mask for numeric fields, date/time format otherwise
};

// A column of a data set, read and written on the current row. Names compare without case.
class Field {
public:
    Field(DataSet* owner, int index, FieldDef def, QString table = {})
        : owner_(owner), index_(index), def_(std::move(def)), table_(std::move(table)) {}

    const QString& FieldName() const { return def_.name; }
    FieldKind Kind() const { return def_.kind; }
    int Size() const { return def_.size; }
    bool Required() const { return def_.required; }
    void SetRequired(bool r) { def_.required = r; }
    bool Calculated() const { return def_.calculated; }
    const QString& DisplayFormat() const { return def_.displayFormat; }
    // Kept by the data set under the field's name: it stays through reopening and refreshing.
    void SetDisplayFormat(const QString& f);
    bool IsNumeric() const { return def_.kind == FieldKind::Integer || def_.kind == FieldKind::LargeInt || def_.kind == FieldKind::Float; }
    int Index() const { return index_; }
    // The table the column comes from ("" for expressions and in-memory tables).
    const QString& Table() const { return table_; }
    DataSet* Owner() const { return owner_; }

    // Reads of the current row. A NULL reads as empty text, 0, or an invalid date.
    const QVariant& Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    Money AsCurrency() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    // The value as the screens show it: display format applied, dates in the user's formats.
    QString DisplayText() const;
    QString DisplayTextAt(int row) const;

    // Writes into the current row; the data set must be in insert or edit state.
    void SetValue(const QVariant& v);
    void SetAsString(const QString& v) { SetValue(v); }
    void SetAsInteger(qint64 v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsCurrency(Money v) { SetValue(v.toDouble()); }
    void SetAsDate(const QDate& v) { SetValue(v); }
    void SetAsTime(const QTime& v) { SetValue(v); }
    void SetAsDateTime(const QDateTime& v) { SetValue(v); }
    void Clear() { SetValue(QVariant()); }

    // Converts any value to this field's kind (text truncated to the declared size).
    QVariant Convert(const QVariant& v) const;
    QString Format(const QVariant& v) const;

private:
    friend class DataSet;
    DataSet* owner_;
    int index_;
    FieldDef def_;
    QString table_;
};
