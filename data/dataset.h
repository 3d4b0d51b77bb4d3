#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>
#include "data/dberror.h"
#include "data/field.h"

enum class DataSetState { Inactive, Browse, Insert, Edit };
enum class WriteOutcome;  // data/connection.h

class Transaction;
struct PostedChange;
enum class PostKind { Inserted, Edited, Deleted };

// What happened to a data set, as its data sources learn it.
enum class DataEvent { Opened, Closed, Scrolled, StateChanged, FieldChanged, RecordsChanged };

// A fully fetched result (or an in-memory table) with a current row, in the spirit of the classic
// dataset components: First/Next/Eof, RecNo, Locate, client-side sort, and editing through
// Append/Insert/Edit/Post/Cancel/Delete. Subclasses say how rows are fetched and written.
class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // Fields declared before opening: they take precedence over what the server reports, and
    // calculated ones are added after the fetched columns.
    void AddFieldDef(const FieldDef& def);
    void AddField(const QString& name, FieldKind kind, int size = 0, bool required = false);
    void AddCalculatedField(const QString& name, FieldKind kind, int size = 0);
    const QVector<FieldDef>& FieldDefs() const { return defs_; }
    void ClearFieldDefs() { defs_.clear(); }

    // Display formats are the data set's, kept by field name, and reach the fields each time these
    // are made (open, refresh, another statement, an in-memory table's fields), so a reopened
    // result shows as before. A format given for one field (here or by Field::SetDisplayFormat)
    // wins over a declared one, which wins over the one of every floating-point field. An empty
    // format takes the field's own back.
    void SetDisplayFormat(const QString& field, const QString& format);
    void SetFloatDisplayFormat(const QString& format);
    const QString& FloatDisplayFormat() const { return floatFormat_; }

    bool Active() const { return state_ != DataSetState::Inactive; }
    DataSetState State() const { return state_; }
    bool Editing() const { return state_ == DataSetState::Insert || state_ == DataSetState::Edit; }
    void Close();

    int FieldCount() const { return int(fields_.size()); }
    Field& Fields(int i) { return *fields_[size_t(i)]; }
    Field* FindField(const QString& name) const;
    Field& FieldByName(const QString& name) const;  // throws DbError when there is none

    // Navigation. RecNo is 1-based and 0 when the set is empty.
    int RecordCount() const { return int(rows_.size()); }
    bool IsEmpty() const { return rows_.isEmpty(); }
    int RecNo() const { return cur_ + 1; }
    void SetRecNo(int recNo);
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };
    bool Locate(const QString& field, const QVariant& value, int options = 0);

    // Client-side order: "F ASC", "F DESC", "F1 ASC, F2 DESC"; empty for the fetched order.
    void SetSort(const QString& spec);
    const QString& Sort() const { return sort_; }

    // Editing. Scrolling, refreshing, sorting or appending while a row is being edited drops the
    // row when nothing was typed in it, and is refused (Refusal, UnsavedRowMessage) when something
    // was: only an explicit Post saves, so a screen saves through its own path (and guard) or
    // cancels. Closing discards. A post (or delete) made while a Transaction is open on the set's
    // connection is taken back on these rows too if it rolls back.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return modified_; }
    // "Há uma alteração não gravada: grave ou cancele antes de mudar de registro."
    static QString UnsavedRowMessage();
    // The row being inserted or edited had a post whose outcome the server did not confirm
    // (DbError::outcomeUnknown): it is never written again before it is looked up. Post looks it
    // up first; ResolveUnconfirmed does only that: true when it was stored (the row is then read
    // again as stored and the set is in browse, as after a post), false when it was not (the row
    // stays to be posted). Throws DbError while it cannot be told (the server out of reach, or
    // nothing to find it by: then only Cancel leaves the row).
    bool Unconfirmed() const { return unconfirmed_; }
    bool ResolveUnconfirmed();
    // The look-up alone: Done (as ResolveUnconfirmed's true), NotDone (the row stays to be posted),
    // Unknown (it stays unconfirmed). Throws DbError while the server is out of reach.
    WriteOutcome LookUpUnconfirmed();
    // The row being posted was sent by a transaction whose COMMIT went unanswered, `check` its
    // look-up (DbError::check).
    void MarkUnconfirmed(quint64 check)
    {
        unconfirmed_ = Editing();
        unconfirmedCheck_ = check;
    }
    // Posted again without the look-up: for a write that cannot be made twice (its operation key).
    void ClearUnconfirmed() { unconfirmed_ = false; }

    // What is typed in the row being inserted or edited: the fields set since Append or Edit, with
    // their values. A transaction that posted the row and rolled back takes the post back, typed
    // values included; TypeAgain puts them back to post again (the transaction run again whole,
    // or the user's next Salvar), over what the row holds now.
    struct Typed {
        DataSetState state = DataSetState::Browse;
        QVector<QPair<int, QVariant>> values;
    };
    Typed TypedRow() const;
    // Appends a row (or edits the current one) with the fields `typed` holds; nothing when it holds
    // no insert or edit.
    void TypeAgain(const Typed& typed);

    // While disabled (nested), data sources report nothing; enabling reports the whole set anew.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disabled_ > 0; }

    // Called for each row as it becomes known and after changes, to fill calculated fields.
    std::function<void(DataSet&)> OnCalcFields;

    // Row access without moving (grids).
    const QVariant& ValueAt(int row, int field) const { return Cell(row, field); }
    const QVariant& CurrentValue(int field) const;
    void SetCurrentValue(int field, const QVariant& v);

signals:
    void AfterOpen();
    void AfterPost();
    void AfterRefresh();
    void AfterScroll();
    void AfterClose();
    // For data sources: see DataEvent.
    void Notify(DataEvent event, Field* field);

protected:
    using Row = QVector<QVariant>;
    // A value of the rows: a value fetched as bytes is converted here, at its first read.
    const QVariant& Cell(int row, int field) const;
    // Converts every value of a row still held as bytes (before it is copied or written).
    void ConvertRow(int row);
    // Converts a value held as bytes; only subclasses that fetch such values have any.
    virtual QVariant ConvertPending(const QVariant& pending, int field) const { return pending; }
    // Builds fields from the declared ones and what the source reports (name, kind, size,
    // required, table); declared definitions win.
    void BuildFields(const QVector<FieldDef>& reported, const QStringList& tables);
    void SetRows(QVector<Row> rows);
    void BecomeActive();
    void Emit(DataEvent e, Field* f = nullptr);
    void CalcRow(int row);
    void ApplySort();
    virtual void BeforeCloseHook() {}
    // Writes of a subclass; the row is the one being posted. Throw DbError to refuse.
    virtual void WriteInsert(Row& row) {}
    virtual void WriteUpdate(Row& row, const Row& old, const QVector<int>& changed) {}
    virtual void WriteDelete(const Row& row) {}
    // The transaction open on the connection the data set writes to, which keeps the posts made
    // meanwhile to take them back here if it rolls back; none for a set that writes nowhere.
    virtual Transaction* OpenTransaction() const { return nullptr; }
    // The field that tells the rows apart (the key posts write by), or -1.
    virtual int RowKey() const { return -1; }
    // Looks up a post whose outcome is unknown by its check number; when stored, `row` is made
    // what is stored. Sets that write nowhere cannot have one.
    virtual WriteOutcome LookUpPost(quint64 check, Row& row);
    void CheckBrowseMode();
    void Scrolled();
    // The row being edited is now the stored one: browse, and the post's events.
    void Posted();
    // A new empty row at `at`, in insert state.
    void BeginInsert(int at);

    QVector<FieldDef> defs_;
    std::vector<std::unique_ptr<Field>> fields_;
    QVector<Row> rows_;
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    QString sort_;
    int disabled_ = 0;
    bool pendingNotify_ = false;
    bool calculating_ = false;
    // editing
    Row old_;
    bool modified_ = false;
    QVector<int> changed_;
    int insertedFrom_ = -1;  // the current row before the row being inserted was added
    bool unconfirmed_ = false;    // see Unconfirmed()
    quint64 unconfirmedCheck_ = 0;
    quint64 opening_ = 0;    // counts the sets of rows the data set has held (closing ends one)

private:
    const FieldDef* Declared(const QString& name) const;
    QString FormatFor(const QString& name, FieldKind kind, const QString& declared) const;
    void ApplyDisplayFormat(Field& f);
    // Hands a post just written to the open transaction, if any.
    void RecordPost(PostKind kind, const Row& before);
    // Takes a recorded post back on the rows (the transaction rolled back).
    void TakeBack(const PostedChange& change);
    int RowOfPosted(const PostedChange& change) const;

    QHash<QString, QString> displayFormats_;  // by case-folded field name
    QString floatFormat_;
    friend class Field;
    friend class Transaction;
};

// A post of a data set made inside a transaction, as the transaction keeps it to take it back on
// the client if it rolls back.
struct PostedChange {
    QPointer<DataSet> dataSet;
    PostKind kind = PostKind::Edited;
    QVector<QVariant> before;  // the edited row as it was, or the deleted row
    QVector<QVariant> after;   // the row as posted (insert, edit)
    int row = -1;              // where it was posted
    int current = -1;          // the current row before it ...
    QVariant currentKey;       // ... and its key, which finds it wherever it is now
    int key = -1;              // the field that tells the rows apart, or -1
    quint64 opening = 0;       // the set of rows it was made on
};

// Rows that live only in memory, with declared and calculated fields.
class MemTable : public DataSet {
    Q_OBJECT
public:
    using DataSet::DataSet;
    void Open();             // an empty table with the declared fields
    void CreateDataSet() { Open(); }
    void EmptyDataSet();
};
