/*
 * A data set holds rows as vectors of QVariant cells, one per field, with a current-row index and
 * a state (Inactive, Browse, Insert or Edit). Fields come from the columns the server reports,
 * merged with declared definitions; a cell may hold a pending value that is converted the first
 * time it is read. Navigation, sorting and editing pass through CheckBrowseMode, which refuses to
 * leave a modified row. Post writes through the write hooks, remembers a write whose outcome is
 * unknown so the next post can look it up, and records each post into an open transaction so
 * TakeBack can undo it. Events are held while controls are disabled.
 */
#include "data/dataset.h"
#include "data/refusal.h"
#include "data/connection.h"
#include "data/pendingcell.h"
#include "data/transaction.h"
#include <QCollator>
#include <algorithm>
#include <numeric>

DataSet::DataSet(QObject* parent) : QObject(parent) {}
DataSet::~DataSet() = default;

void DataSet::AddFieldDef(const FieldDef& def)
{
    // A definition with the same name in any case replaces the earlier one where it stands, so
    // redeclaring a field keeps its position.
    for (FieldDef& d : defs_)
        if (d.name.compare(def.name, Qt::CaseInsensitive) == 0) { d = def; return; }
    defs_ << def;
}

void DataSet::AddField(const QString& name, FieldKind kind, int size, bool required)
{
    AddFieldDef(FieldDef{name, kind, size, required, false, {}});
}

void DataSet::AddCalculatedField(const QString& name, FieldKind kind, int size)
{
    AddFieldDef(FieldDef{name, kind, size, false, true, {}});
}

Field* DataSet::FindField(const QString& name) const
{
    // names are nearly always written as the server reports them: the exact match first, cheaply
    for (const auto& f : fields_)
        if (f->FieldName() == name) return f.get();
    // Falls back to a case-insensitive match; the first match wins, and nullptr is returned when
    // none matches.
    for (const auto& f : fields_)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& DataSet::FieldByName(const QString& name) const
{
    Field* f = FindField(name);
    if (!f) throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return *f;
}

const FieldDef* DataSet::Declared(const QString& name) const
{
    for (const FieldDef& d : defs_)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

// Fields are the reported columns in server order, and declared fields the server did not report
// follow them.
void DataSet::BuildFields(const QVector<FieldDef>& reported, const QStringList& tables)
{
    fields_.clear();
    // Each field's index equals its position in fields_, which is the index of its cell in every
    // row.
    for (int i = 0; i < reported.size(); ++i) {
        FieldDef def = reported[i];
        if (const FieldDef* d = Declared(def.name)) {
            const QString serverName = def.name;
            def = *d;
            def.name = serverName;
            // A reported column keeps the server's spelling, and a declared calculated field the
            // server reports becomes a stored one.
            def.calculated = false;
        }
        def.displayFormat = FormatFor(def.name, def.kind, def.displayFormat);
        // tables.value(i) yields an empty name when fewer table names than columns were given.
        fields_.push_back(std::make_unique<Field>(this, int(fields_.size()), def, tables.value(i)));
    }
    for (const FieldDef& d : defs_) {
        if (FindField(d.name)) continue;
        // With a non-empty report, a declared stored field the server left out is an error. With
        // no report, as in MemTable, every declaration becomes a field.
        if (!d.calculated && !reported.isEmpty())
            throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(d.name));
        FieldDef def = d;
        def.displayFormat = FormatFor(def.name, def.kind, def.displayFormat);
        fields_.push_back(std::make_unique<Field>(this, int(fields_.size()), def));
    }
}

// Display formats --------------------------------------------------------------------------------

QString DataSet::FormatFor(const QString& name, FieldKind kind, const QString& declared) const
{
    // Precedence: a format set by SetDisplayFormat (kept under the case-folded name), then the
    // declared one, then the float format for Float fields, else none.
    const auto given = displayFormats_.constFind(name.toCaseFolded());
    if (given != displayFormats_.cend()) return *given;
    if (!declared.isEmpty()) return declared;
    return kind == FieldKind::Float ? floatFormat_ : QString();
}

void DataSet::ApplyDisplayFormat(Field& f)
{
    const FieldDef* d = Declared(f.FieldName());
    const QString format = FormatFor(f.FieldName(), f.Kind(), d ? d->displayFormat : QString());
    // An unchanged format sends no event.
    if (f.def_.displayFormat == format) return;
    f.def_.displayFormat = format;
    // the controls showing the field show it anew in the new format
    if (Active()) Emit(DataEvent::FieldChanged, &f);
}

void DataSet::SetDisplayFormat(const QString& field, const QString& format)
{
    // An empty format removes the override, so the field falls back to its declared or float
    // format.
    if (format.isEmpty()) displayFormats_.remove(field.toCaseFolded());
    else displayFormats_.insert(field.toCaseFolded(), format);
    if (Field* f = FindField(field)) ApplyDisplayFormat(*f);
}

void DataSet::SetFloatDisplayFormat(const QString& format)
{
    if (floatFormat_ == format) return;
    floatFormat_ = format;
    // Each field is reapplied; a field with an override or a declared format keeps it.
    for (const auto& f : fields_) ApplyDisplayFormat(*f);
}

// Each row is padded with null cells or cut to the field count. Calculated fields are filled
// before sorting, so the sort can use them.
void DataSet::SetRows(QVector<Row> rows)
{
    rows_ = std::move(rows);
    const int n = FieldCount();
    for (Row& r : rows_) r.resize(n);
    if (OnCalcFields)
        for (int i = 0; i < rows_.size(); ++i) CalcRow(i);
    ApplySort();
}

void DataSet::BecomeActive()
{
    state_ = DataSetState::Browse;
    modified_ = false;
    changed_.clear();
    cur_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
}

void DataSet::Close()
{
    if (state_ == DataSetState::Inactive) return;
    BeforeCloseHook();
    state_ = DataSetState::Inactive;  // a pending insert or edit is discarded
    unconfirmed_ = false;
    rows_.clear();
    // Bumping opening_ makes TakeBack ignore posts recorded against the rows just dropped.
    ++opening_;
    cur_ = -1;
    eof_ = bof_ = true;
    modified_ = false;
    Emit(DataEvent::Closed);
    emit AfterClose();
}

void DataSet::Emit(DataEvent e, Field* f)
{
    // While controls are disabled, events collapse into one flag, and which event and field it was
    // is lost.
    if (disabled_ > 0) { pendingNotify_ = true; return; }
    emit Notify(e, f);
}

void DataSet::DisableControls() { ++disabled_; }

void DataSet::EnableControls()
{
    // An EnableControls without a matching DisableControls is ignored.
    if (disabled_ == 0) return;
    // Only the outermost enable sends anything. After two disables, the first enable sends
    // nothing; the second sends one RecordsChanged, or Closed when inactive.
    if (--disabled_ == 0 && pendingNotify_) {
        pendingNotify_ = false;
        Emit(Active() ? DataEvent::RecordsChanged : DataEvent::Closed);
    }
}

// The row is made current for the duration, so OnCalcFields reads and writes it through the
// current-row accessors. calculating_ makes SetCurrentValue store silently.
void DataSet::CalcRow(int row)
{
    if (!OnCalcFields || row < 0 || row >= rows_.size()) return;
    const int saved = cur_;
    cur_ = row;
    calculating_ = true;
    try {
        OnCalcFields(*this);
    } catch (...) {
        calculating_ = false;
        cur_ = saved;
        throw;
    }
    calculating_ = false;
    cur_ = saved;
}

const QVariant& DataSet::Cell(int row, int field) const
{
    const QVariant& v = rows_[row][field];
    if (!IsPending(v)) return v;
    // rows are never shared while they hold pending values (ConvertRow before any copy), so this
    // converts in place and earlier references into the row stay valid
    QVariant& slot = const_cast<DataSet*>(this)->rows_[row][field];
    slot = ConvertPending(slot, field);
    return slot;
}

void DataSet::ConvertRow(int row)
{
    if (row < 0 || row >= rows_.size()) return;
    // Converts every cell, so the row can then be copied without pending values.
    for (int i = 0; i < rows_[row].size(); ++i) Cell(row, i);
}

const QVariant& DataSet::CurrentValue(int field) const
{
    static const QVariant null;
    // With no current row, reads return a shared null.
    if (cur_ < 0 || cur_ >= rows_.size()) return null;
    return Cell(cur_, field);
}

void DataSet::SetCurrentValue(int field, const QVariant& v)
{
    if (cur_ < 0 || cur_ >= rows_.size()) return;
    // A pending cell is converted first, so the comparison below sees the real value.
    Cell(cur_, field);
    QVariant& slot = rows_[cur_][field];
    // While calculating, a value is stored without marking the row modified, sending an event or
    // calculating again.
    if (calculating_) { slot = v; return; }
    // Nullness is compared too, so replacing a null with an equal-looking non-null value, or back,
    // counts as a change.
    if (slot == v && slot.isNull() == v.isNull()) return;
    slot = v;
    modified_ = true;
    // changed_ lists each field once, in the order it was first changed; TypedRow replays it.
    if (!changed_.contains(field)) changed_ << field;
    // Calculated fields are recomputed after a stored field changes, but not after one of them is
    // set.
    if (OnCalcFields && !fields_[size_t(field)]->Calculated()) CalcRow(cur_);
    Emit(DataEvent::FieldChanged, fields_[size_t(field)].get());
}

// Navigation ------------------------------------------------------------------------------------

void DataSet::CheckBrowseMode()
{
    if (state_ == DataSetState::Inactive)
        throw DbError(QStringLiteral("Operação impossível: a consulta está fechada"));
    if (!Editing()) return;
    // A changed row is saved by the screen's own save, which runs it through the guarded write it
    // needs: a post on the way to another row would skip that.
    if (modified_) throw Refusal(UnsavedRowMessage());
    // An unmodified edit or insert is dropped silently; an unmodified inserted row is removed.
    Cancel();
}

QString DataSet::UnsavedRowMessage()
{
    return QStringLiteral("Há uma alteração não gravada: grave ou cancele antes de mudar de registro.");
}

void DataSet::Scrolled()
{
    Emit(DataEvent::Scrolled);
    emit AfterScroll();
}

void DataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    if (rows_.isEmpty()) return;
    // recNo counts from 1 and is clamped: with 5 rows, 9 gives index 4 and 0 gives index 0.
    const int target = std::clamp(recNo - 1, 0, int(rows_.size()) - 1);
    // bof and eof are cleared even when the row does not change.
    bof_ = eof_ = false;
    if (target == cur_) return;
    cur_ = target;
    Scrolled();
}

void DataSet::First()
{
    CheckBrowseMode();
    const int old = cur_;
    cur_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
    if (old != cur_) Scrolled();
}

void DataSet::Last()
{
    CheckBrowseMode();
    const int old = cur_;
    cur_ = int(rows_.size()) - 1;
    eof_ = true;
    // On an empty set, cur_ becomes -1, and both bof and eof are true.
    bof_ = rows_.isEmpty();
    if (old != cur_) Scrolled();
}

void DataSet::Next()
{
    CheckBrowseMode();
    // At the last row, and on an empty set where -1 + 1 reaches 0, Next only sets eof and sends
    // nothing.
    if (cur_ + 1 >= rows_.size()) { eof_ = true; return; }
    ++cur_;
    bof_ = false;
    Scrolled();
}

void DataSet::Prior()
{
    CheckBrowseMode();
    // At the first row, or with no current row, Prior only sets bof.
    if (cur_ <= 0) { bof_ = true; return; }
    --cur_;
    eof_ = false;
    Scrolled();
}

static bool sameValue(const QVariant& a, const QVariant& b, int options)
{
    // A null matches only a null.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    const bool numeric = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
        case QMetaType::ULongLong: case QMetaType::Double: return true;
        default: return false;
        }
    }(a);
    // The type of a decides: with an integer or double a, b is read as a number, so the string "5"
    // matches 5, while a non-numeric b never matches.
    if (numeric) {
        bool ok = false;
        const double db = b.toDouble(&ok);
        return ok && a.toDouble() == db;
    }
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        const Qt::CaseSensitivity cs = (options & DataSet::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString sa = a.toString(), sb = b.toString();
        // With PartialKey, "Sil" matches "Silva"; the CaseInsensitive option applies to both kinds
        // of string match.
        return (options & DataSet::PartialKey) ? sa.startsWith(sb, cs) : sa.compare(sb, cs) == 0;
    }
    // Other types compare by QVariant equality.
    return a == b;
}

// Moves to the first matching row from the top. When no row matches, it returns false and leaves
// the cursor where it was.
bool DataSet::Locate(const QString& field, const QVariant& value, int options)
{
    CheckBrowseMode();
    const Field& f = FieldByName(field);
    for (int i = 0; i < rows_.size(); ++i) {
        if (sameValue(Cell(i, f.Index()), value, options)) {
            bof_ = eof_ = false;
            // No scroll event is sent when the match is already the current row.
            if (i != cur_) { cur_ = i; Scrolled(); }
            return true;
        }
    }
    return false;
}

// Sorting ---------------------------------------------------------------------------------------

static int compareValues(const QVariant& a, const QVariant& b)
{
    // Nulls sort before any value in ascending order.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // The type of a picks the comparison, and b is read the same way.
    switch (a.typeId()) {
    case QMetaType::QString: {
        // The collator is built once: Brazilian Portuguese, case-insensitive.
        static const QCollator collator = [] {
            QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        return collator.compare(a.toString(), b.toString());
    }
    case QMetaType::QDate: case QMetaType::QTime: case QMetaType::QDateTime: {
        const QPartialOrdering o = QVariant::compare(a, b);
        return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
    }
    default: {
        // Numbers and any other types compare as doubles.
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

// A spec such as "Nome, Valor DESC" is kept even while inactive and applied when rows are next
// set.
void DataSet::SetSort(const QString& spec)
{
    CheckBrowseMode();
    sort_ = spec.trimmed();
    if (!Active()) return;
    ApplySort();
    Emit(DataEvent::RecordsChanged);
}

void DataSet::ApplySort()
{
    // An empty spec, or fewer than two rows, leaves the order as it is.
    if (sort_.isEmpty() || rows_.size() < 2) return;
    struct Key { int field; bool desc; };
    QVector<Key> keys;
    for (const QString& part : sort_.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A second word of DESC, in any case, sorts descending; anything else sorts ascending.
        // FieldByName throws on an unknown field before any row is moved.
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        keys << Key{FieldByName(words.value(0)).Index(),
                    words.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0};
    }
    QVector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so rows equal on every key keep their previous order.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (const Key& k : keys) {
            const int c = compareValues(Cell(x, k.field), Cell(y, k.field));
            if (c != 0) return k.desc ? c > 0 : c < 0;
        }
        return false;
    });
    QVector<Row> sorted;
    sorted.reserve(rows_.size());
    int newCur = -1;
    for (int i : order) {
        // The cursor follows its row to the row's new position.
        if (i == cur_) newCur = int(sorted.size());
        sorted << std::move(rows_[i]);
    }
    rows_ = std::move(sorted);
    // newCur stays -1 only when no row was current; then the first row becomes current.
    cur_ = newCur >= 0 ? newCur : (rows_.isEmpty() ? -1 : 0);
}

// Editing ---------------------------------------------------------------------------------------

void DataSet::Append()
{
    CheckBrowseMode();
    BeginInsert(int(rows_.size()));
}

void DataSet::Insert()
{
    CheckBrowseMode();
    // Inserts at the current row, or at the top when there is none.
    BeginInsert(cur_ < 0 ? 0 : cur_);
}

void DataSet::BeginInsert(int at)
{
    // The row current before the insert is kept for RecordPost, so a take-back can return to it.
    insertedFrom_ = cur_;
    unconfirmed_ = false;
    // The new row starts with a null cell for every field.
    rows_.insert(at, Row(FieldCount()));
    cur_ = at;
    state_ = DataSetState::Insert;
    old_.clear();
    modified_ = false;
    changed_.clear();
    bof_ = eof_ = false;
    Emit(DataEvent::RecordsChanged);
    Emit(DataEvent::StateChanged);
}

void DataSet::Edit()
{
    // Calling Edit while already editing does nothing.
    if (Editing()) return;
    CheckBrowseMode();
    // On an empty set, Edit starts an append.
    if (rows_.isEmpty()) { Append(); return; }
    // Converting before the copy keeps old_ free of pending values.
    ConvertRow(cur_);
    old_ = rows_[cur_];
    unconfirmed_ = false;
    state_ = DataSetState::Edit;
    modified_ = false;
    changed_.clear();
    Emit(DataEvent::StateChanged);
}

// Holds only the changed fields and their current values; it is empty when not editing.
DataSet::Typed DataSet::TypedRow() const
{
    Typed typed;
    if (!Editing()) return typed;
    typed.state = state_;
    for (int field : changed_) typed.values.append({field, CurrentValue(field)});
    return typed;
}

void DataSet::TypeAgain(const Typed& typed)
{
    // The typed values are replayed onto a new append, or onto an edit of the current row. Both
    // pass CheckBrowseMode, so an unsaved change there is refused.
    if (typed.state == DataSetState::Insert) Append();
    else if (typed.state == DataSetState::Edit) Edit();
    else return;
    // Field indices beyond the current field count are skipped.
    for (const auto& [field, value] : typed.values)
        if (field < FieldCount()) SetCurrentValue(field, value);
}

void DataSet::Post()
{
    // Posting outside an edit does nothing, and on a closed set it throws.
    if (!Editing()) {
        if (state_ == DataSetState::Inactive)
            throw DbError(QStringLiteral("Operação impossível: a consulta está fechada"));
        return;
    }
    ConvertRow(cur_);
    Row& row = rows_[cur_];
    // Calculated fields are exempt from the required check.
    for (const auto& f : fields_)
        if (f->Required() && !f->Calculated() && row[f->Index()].isNull())
            throw DbError(QStringLiteral("Field '%1' must have a value").arg(f->FieldName()));
    if (ResolveUnconfirmed()) return;  // stored by the earlier post: not written twice
    const PostKind kind = state_ == DataSetState::Insert ? PostKind::Inserted : PostKind::Edited;
    try {
        if (kind == PostKind::Inserted) WriteInsert(row);
        else WriteUpdate(row, old_, changed_);
    } catch (const DbError& e) {
        if (e.outcomeUnknown()) {
            unconfirmed_ = true;
            unconfirmedCheck_ = e.check();
        }
        throw;
    }
    CalcRow(cur_);
    // The post is recorded before Posted clears old_, which holds the row before the edit.
    RecordPost(kind, old_);
    Posted();
}

void DataSet::Posted()
{
    state_ = DataSetState::Browse;
    old_.clear();
    modified_ = false;
    changed_.clear();
    Emit(DataEvent::StateChanged);
    emit AfterPost();
}

bool DataSet::ResolveUnconfirmed()
{
    // Returns true when the earlier write was found done (Posted has then run) and false when it
    // is to be written. It throws while the outcome is still unknown, keeping the flag so the next
    // post asks again.
    if (!unconfirmed_ || !Editing()) return false;
    switch (LookUpUnconfirmed()) {
    case WriteOutcome::Done: return true;
    case WriteOutcome::NotDone: return false;
    case WriteOutcome::Unknown: break;
    }
    throw DbError(QStringLiteral("Não foi possível conferir se a gravação anterior deste registro foi feita. Tente de "
                                 "novo em instantes, ou cancele e confira o que está gravado."));
}

WriteOutcome DataSet::LookUpUnconfirmed()
{
    if (!unconfirmed_ || !Editing()) return WriteOutcome::NotDone;
    ConvertRow(cur_);
    // LookUpPost gets a copy that it may fill with the stored values; the copy replaces the row
    // only on Done.
    Row stored = rows_[cur_];
    const WriteOutcome found = LookUpPost(unconfirmedCheck_, stored);
    switch (found) {
    case WriteOutcome::Done:
        unconfirmed_ = false;
        rows_[cur_] = std::move(stored);
        CalcRow(cur_);
        Emit(DataEvent::RecordsChanged);
        Posted();
        break;
    case WriteOutcome::NotDone:
        unconfirmed_ = false;
        break;
    case WriteOutcome::Unknown:
        break;
    }
    return found;
}

// Without a lookup of its own, the set reports Unknown, so a retried post of an unconfirmed write
// throws.
WriteOutcome DataSet::LookUpPost(quint64, Row&) { return WriteOutcome::Unknown; }

void DataSet::Cancel()
{
    if (!Editing()) return;
    // Cancelling forgets an unconfirmed write.
    unconfirmed_ = false;
    if (state_ == DataSetState::Insert) {
        rows_.removeAt(cur_);
        // After the inserted row is removed, the row now in its place becomes current, or the last
        // row.
        if (cur_ >= rows_.size()) cur_ = int(rows_.size()) - 1;
        eof_ = bof_ = rows_.isEmpty();
    } else {
        // An edit gets back the copy taken when it began.
        rows_[cur_] = old_;
    }
    state_ = DataSetState::Browse;
    old_.clear();
    modified_ = false;
    changed_.clear();
    Emit(DataEvent::RecordsChanged);
    Emit(DataEvent::StateChanged);
}

void DataSet::Delete()
{
    // During an insert, Delete only drops the unsaved row. During an edit, it discards the changes
    // and then deletes the stored row.
    if (state_ == DataSetState::Insert) { Cancel(); return; }
    if (state_ == DataSetState::Edit) Cancel();
    if (state_ == DataSetState::Inactive)
        throw DbError(QStringLiteral("Operação impossível: a consulta está fechada"));
    if (rows_.isEmpty())
        throw DbError(QStringLiteral("Operação impossível: a consulta está vazia"));
    ConvertRow(cur_);
    // The write comes first; if it throws, the row stays in place.
    WriteDelete(rows_[cur_]);
    // Recorded before removal, while rows_[cur_] is still the deleted row.
    RecordPost(PostKind::Deleted, rows_[cur_]);
    rows_.removeAt(cur_);
    if (cur_ >= rows_.size()) cur_ = int(rows_.size()) - 1;
    eof_ = rows_.isEmpty();
    bof_ = rows_.isEmpty();
    Emit(DataEvent::RecordsChanged);
}

// Posts taken back ------------------------------------------------------------------------------

void DataSet::RecordPost(PostKind kind, const Row& before)
{
    // Posts are recorded only while OpenTransaction returns a transaction.
    Transaction* t = OpenTransaction();
    if (!t) return;
    PostedChange c;
    c.dataSet = this;
    c.kind = kind;
    // before is kept for edits and deletes, and after for inserts and edits.
    if (kind != PostKind::Inserted) c.before = before;
    if (kind != PostKind::Deleted) c.after = rows_[cur_];
    c.row = cur_;
    c.current = kind == PostKind::Inserted ? insertedFrom_ : cur_;
    c.key = RowKey();
    c.opening = opening_;
    // the row that was current, where it is now: a row inserted before it moved it on
    int current = c.current;
    // For example, with insertedFrom_ 3 and a row inserted at 3, the earlier current row is now at
    // 4.
    if (kind == PostKind::Inserted && current >= cur_) ++current;
    // The current row's key is kept only when the set has a key field (RowKey() >= 0).
    if (c.key >= 0 && current >= 0 && current < rows_.size()) c.currentKey = Cell(current, c.key);
    t->Record(std::move(c));
}

// The row that holds what was posted: by its key when it has one (it may have moved, or the rows
// been read again), else by all its values.
int DataSet::RowOfPosted(const PostedChange& change) const
{
    const Row& posted = change.kind == PostKind::Deleted ? change.before : change.after;
    // A posted row with a null key is matched by all its values instead.
    const bool byKey = change.key >= 0 && !posted[change.key].isNull();
    auto holds = [&](int i) {
        if (byKey) return Cell(i, change.key) == posted[change.key];
        for (int f = 0; f < posted.size(); ++f)
            if (Cell(i, f) != posted[f] || Cell(i, f).isNull() != posted[f].isNull()) return false;
        return true;
    };
    // The recorded index is tried first, then every row from the top.
    if (change.row >= 0 && change.row < rows_.size() && holds(change.row)) return change.row;
    for (int i = 0; i < rows_.size(); ++i)
        if (holds(i)) return i;
    return -1;
}

void DataSet::TakeBack(const PostedChange& change)
{
    // closed or opened again since: the rows on hand are another read
    if (!Active() || change.opening != opening_) return;
    const Row& posted = change.kind == PostKind::Deleted ? change.before : change.after;
    // A post recorded under a different field count is not taken back.
    if (posted.size() != FieldCount()) return;
    if (Editing()) Cancel();  // a change begun after the post goes with it
    const int at = RowOfPosted(change);
    switch (change.kind) {
    case PostKind::Inserted:
        if (at >= 0) rows_.removeAt(at);
        break;
    case PostKind::Edited:
        if (at >= 0) {
            rows_[at] = change.before;
            CalcRow(at);
        }
        break;
    case PostKind::Deleted:
        // put back unless the rows, read again meanwhile, hold it already
        if (at < 0 || change.key < 0)
            rows_.insert(std::clamp(change.row, 0, int(rows_.size())), change.before);
        break;
    }
    // The cursor returns to the recorded index, clamped, and then to the row holding the recorded
    // key when there is one.
    cur_ = rows_.isEmpty() ? -1 : std::clamp(change.current, 0, int(rows_.size()) - 1);
    if (!change.currentKey.isNull())
        for (int i = 0; i < rows_.size(); ++i)
            if (Cell(i, change.key) == change.currentKey) { cur_ = i; break; }
    bof_ = eof_ = rows_.isEmpty();
    Emit(DataEvent::RecordsChanged);
}

// In-memory tables ------------------------------------------------------------------------------

void MemTable::Open()
{
    Close();
    // With no reported columns, every declared field becomes a field, and the table starts with no
    // rows.
    BuildFields({}, {});
    rows_.clear();
    BecomeActive();
    Emit(DataEvent::Opened);
    emit AfterOpen();
}

void MemTable::EmptyDataSet()
{
    if (!Active()) return;
    rows_.clear();
    // Emptying counts as a new reading, so earlier posts are no longer taken back on these rows.
    ++opening_;
    BecomeActive();
    Emit(DataEvent::RecordsChanged);
}
