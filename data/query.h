#pragma once
#include <QStringList>
#include <QVariant>
#include <functional>
#include "data/connection.h"
#include "data/dataset.h"
#include "data/rowreader.h"
#include "data/statementtables.h"

// A statement as lines: Clear, Add, SetText. Lines are joined with line breaks.
class SqlText {
public:
    void Clear() { lines_.clear(); }
    void Add(const QString& line) { lines_ << line; }
    void SetText(const QString& text) { lines_ = text.split(QLatin1Char('\n')); }
    QString Text() const { return lines_.join(QLatin1Char('\n')); }
    int Count() const { return int(lines_.size()); }
    const QStringList& Lines() const { return lines_; }
private:
    QStringList lines_;
};

class Param {
public:
    explicit Param(QString name = {}) : name_(std::move(name)) {}
    const QString& Name() const { return name_; }
    const QVariant& Value() const { return value_; }
    void SetValue(const QVariant& v) { value_ = v; }
    void SetAsString(const QString& v) { value_ = v; }
    void SetAsInteger(qint64 v) { value_ = v; }
    void SetAsFloat(double v) { value_ = v; }
    void SetAsDate(const QDate& v) { value_ = v; }
    void SetAsDateTime(const QDateTime& v) { value_ = v; }
    void Clear() { value_ = QVariant(); }
private:
    QString name_;
    QVariant value_;
};

// A statement on a connection with named parameters ":name" (a name may occur several times and
// takes one value). Open fetches the whole result; a result selected from a table can be edited
// and posted back to it by its key `id`. Executing commits at once, unless a Transaction is open
// on the query's connection: then it is a part of that transaction.
//
// Posts write only the columns changed, and only where the row still holds, in those columns, what
// was read (or already what is being written): an edit never silently undoes another workstation's
// change. A change that cannot be written (a column of no table, of a joined table, a statement
// that selects from no table) is refused with an error: nothing passes for saved. Posts made inside
// a Transaction on the query's connection are taken back on its rows if the transaction rolls back.
//
// A post whose outcome the server did not confirm (DbError::outcomeUnknown) leaves the row as it
// was before the post, and its error carries the look-up that finds it again at the next
// connection: an inserted row by every value written (the newest such row), an edited one by its
// key and new values, a deleted one by its key being gone. A row found stored is read again as it
// is stored (see DataSet::Unconfirmed). Inside a transaction, the posts give the transaction these
// look-ups for an unanswered COMMIT (see Transaction::FindBy).
class Query : public DataSet {
    Q_OBJECT
public:
    // Without a connection the query works on DataModule1's.
    explicit Query(QObject* parent = nullptr, Connection* connection = nullptr);

    SqlText SQL;
    Param& ParamByName(const QString& name);  // throws DbError when the text has no such parameter
    QStringList ParamNames() const;

    void Open();
    void ExecSQL();
    // Runs the statement and hands each row of its result to `row` once, keeping none (the data set
    // stays closed): for a computation that reads many rows once each.
    void ForEachRow(const std::function<void(const ReadRow&)>& row);
    int RowsAffected() const { return rowsAffected_; }
    // Runs the statement again and stays on the same row (by `id` when there is one).
    void Refresh();

    // The table that posts write into; by default the first table of the statement's top-level
    // FROM clause (found by its alias there when it has one). Empty when the statement selects
    // from no table (a UNION, a derived table, no FROM): such a result cannot be posted.
    void SetUpdateTable(const QString& table) { updateTable_ = table; }
    QString UpdateTable() const;

    // The messages of a post that found its row changed or gone.
    static QString ChangedElsewhereMessage();
    static QString DeletedElsewhereMessage();

    Connection& GetConnection() const;

protected:
    QVariant ConvertPending(const QVariant& pending, int field) const override;
    void BeforeCloseHook() override;
    void WriteInsert(Row& row) override;
    void WriteUpdate(Row& row, const Row& old, const QVector<int>& changed) override;
    void WriteDelete(const Row& row) override;
    Transaction* OpenTransaction() const override;
    int RowKey() const override;
    WriteOutcome LookUpPost(quint64 check, Row& row) override;

private:
    // Statement with '?' placeholders and the values in order.
    QString Prepare(QVariantList& values);
    void Fetch();
    // Runs a statement of this query's own text: errors carry that text (parameters by name).
    QSqlQuery RunOwn(const QString& text, const QVariantList& values);
    TableRef Target() const;
    QString TargetName(const TableRef& t) const;
    bool Writable(const Field& f, const TableRef& t) const;
    int KeyIndex(const TableRef& t) const;  // -1 when the table's id is not in the result
    Field& KeyField(const TableRef& t) const;
    // Throws when a field with a value to write belongs to no column of the table.
    void CheckWritable(const QVector<int>& fields, const TableRef& t) const;
    // The look-ups of posts (see above); an empty statement where nothing could find the row.
    QString Holds(const Field& f, const QVariant& value) const;  // the column holds the value written
    WriteCheck InsertCheck(const TableRef& t, const Row& row, const QVector<int>& filled) const;
    WriteCheck KeyCheck(const TableRef& t, const QVariant& id, bool gone) const;
    // Runs a post's statement; when its outcome is unknown, `check` finds it at the next connection.
    QSqlQuery RunPost(const QString& sql, const QVariantList& values, const std::function<WriteCheck()>& check);

    Connection* connection_;
    QVector<Param> params_;
    QString updateTable_;
    int rowsAffected_ = 0;
    // per field: its value as read can be compared with the stored one (read without conversion)
    QVector<bool> comparable_;
    // the bytes of the values not yet converted, and each column's type
    QByteArray pendingBytes_;
    QVector<QMetaType> pendingTypes_;
};

// Writes a statement's text and parameters in order: what Query sends to the server.
// `names` receives each placeholder's name in order of appearance.
QString SubstituteParams(const QString& text, QStringList& names);
