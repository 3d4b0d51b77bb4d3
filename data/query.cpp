/*
 * Query runs its SQL text on a connection, turns a result set into typed fields and rows, and
 * writes edits back to the table the statement reads from. Named placeholders in the text are
 * swapped for ? and matched to params_ by name, ignoring case, in the order they appear. Fetch
 * reads the rows and keeps texts, dates and binaries as raw bytes until ConvertPending decodes
 * them; Open and Refresh build on it. The Write methods build statements against Target() and
 * attach WriteCheck queries, which let the connection or an open transaction learn whether a write
 * with a lost outcome took effect.
 */
#include "data/query.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include "data/datamodule.h"
#include "data/mensagemservidor.h"
#include "data/pendingcell.h"
#include "data/rowreader.h"
#include "data/sqlliteral.h"
#include "data/transaction.h"

// Every placeholder becomes ?, and named ones add their name in text order, repeats included, so
// values can be bound by position: ":a + :b + :a" gives a, b, a.
QString SubstituteParams(const QString& text, QStringList& names)
{
    return ReplacePlaceholders(text, [&](const Placeholder& p) {
        if (!p.name.isEmpty()) names << p.name;
        return QStringLiteral("?");
    });
}

namespace {

// Maps the driver's column type to a FieldKind: Bool and the small integers count as Integer, and
// any unlisted type becomes String.
FieldKind kindOf(const QSqlField& f)
{
    constexpr int kMysqlTypeTime = 11;  // the driver hands TIME columns over as text
    if (f.typeID() == kMysqlTypeTime) return FieldKind::Time;
    switch (f.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::UChar: case QMetaType::Bool:
        return FieldKind::Integer;
    case QMetaType::LongLong: case QMetaType::ULongLong:
        return FieldKind::LargeInt;
    case QMetaType::Double: case QMetaType::Float:
        return FieldKind::Float;
    case QMetaType::QDate: return FieldKind::Date;
    case QMetaType::QTime: return FieldKind::Time;
    case QMetaType::QDateTime: return FieldKind::DateTime;
    default: return FieldKind::String;
    }
}

// Backtick-quotes an identifier, doubling any backtick inside it: a`b becomes `a``b`.
QString quoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

// A column's placeholder in the statements the layer writes: named after the column, so the log
// shows which value went where (never the value itself).
QString placeholder(const QString& column, const QString& suffix = {})
{
    // Only a plain identifier becomes a named placeholder: "valor_total" gives ":valor_total"
    // (":valor_total_lido" with the suffix), while "valor total" gives "?".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(column).hasMatch() ? QLatin1Char(':') + column + suffix : QStringLiteral("?");
}

// An empty name never matches, so a column the driver reports with no table never counts as one of
// the target's.
bool sameTable(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

Query::Query(QObject* parent, Connection* connection) : DataSet(parent), connection_(connection) {}

// A query built without a connection uses the shared module's connection, and throws DbError when
// there is none.
Connection& Query::GetConnection() const
{
    if (connection_) return *connection_;
    if (!DataModule1) throw DbError(QStringLiteral("Sem conexão com o banco de dados."));
    return DataModule1->UniConnection1;
}

QString Query::ChangedElsewhereMessage()
{
    return QStringLiteral("Este registro foi alterado em outra estação. Cancele e abra-o novamente.");
}

QString Query::DeletedElsewhereMessage() { return QStringLiteral("Este registro foi excluído em outra estação."); }

// Each name once, in the order of its first appearance.
QStringList Query::ParamNames() const
{
    QStringList names;
    SubstituteParams(SQL.Text(), names);
    names.removeDuplicates();
    return names;
}

// Throws when the name is not a placeholder of the current text. Otherwise it returns the param of
// that name, appending one if needed. Params set for an older text stay in params_, and Prepare
// simply skips them.
Param& Query::ParamByName(const QString& name)
{
    const QStringList names = ParamNames();
    const bool inText = std::any_of(names.begin(), names.end(),
                                    [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    if (!inText) throw DbError(QStringLiteral("Parâmetro '%1' não encontrado no comando").arg(name), SQL.Text());
    for (Param& p : params_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return p;
    params_ << Param(name);
    // The reference points into params_ and stays good only until params_ grows again.
    return params_.last();
}

// One value per placeholder occurrence, so a name used twice is bound twice. A placeholder with no
// param gets a null QVariant, and if two params share a name, the last one wins.
QString Query::Prepare(QVariantList& values)
{
    QStringList names;
    const QString text = SubstituteParams(SQL.Text(), names);
    for (const QString& n : names) {
        const Param* found = nullptr;
        for (const Param& p : params_)
            if (p.Name().compare(n, Qt::CaseInsensitive) == 0) found = &p;
        values << (found ? found->Value() : QVariant());
    }
    return text;
}

// Sets the query's own text on any DbError before rethrowing, so the message shows the statement
// with its placeholders as written.
QSqlQuery Query::RunOwn(const QString& text, const QVariantList& values)
{
    try {
        return GetConnection().run(text, values);
    } catch (DbError& e) {
        e.setStatement(SQL.Text());
        throw;
    }
}

// With no update table set, the target is the first table of the FROM list. Otherwise it is the
// FROM entry of that name, keeping its database, or a reference holding only the name when the
// statement does not read from it.
TableRef Query::Target() const
{
    const QVector<TableRef> tables = FromTables(SQL.Text());
    if (updateTable_.isEmpty()) return tables.isEmpty() ? TableRef() : tables.first();
    for (const TableRef& t : tables)
        if (sameTable(t.name, updateTable_)) return t;
    return TableRef{QString(), updateTable_, QString()};
}

QString Query::UpdateTable() const { return Target().name; }

// Throws when there is no table to write to; with a database the name comes out as `db`.`tabela`.
QString Query::TargetName(const TableRef& t) const
{
    if (t.name.isEmpty())
        throw DbError(QStringLiteral("Este resultado não pode ser gravado: o comando não lê de uma tabela."), SQL.Text());
    return t.database.isEmpty() ? quoteName(t.name) : quoteName(t.database) + QLatin1Char('.') + quoteName(t.name);
}

// Runs the statement and rebuilds the fields. The new rows and pending bytes replace the old ones
// only at the end, after the server has reported no error.
void Query::Fetch()
{
    QVariantList values;
    const QString text = Prepare(values);
    QSqlQuery q = RunOwn(text, values);
    const QSqlRecord rec = q.record();
    const TableRef target = Target();
    QVector<FieldDef> reported;
    QStringList tables;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        FieldDef d;
        d.name = f.name();
        d.kind = kindOf(f);
        // the server reports text sizes in bytes of utf8mb4
        d.size = d.kind == FieldKind::String && f.length() > 0 ? int(f.length() / 4) : 0;
        // Required only for a NOT NULL column of the target table that is not filled
        // automatically, so a joined table's columns never block a write.
        d.required = f.requiredStatus() == QSqlField::Required && !f.isAutoValue() &&
                     sameTable(f.tableName(), target.ReportedName());
        reported << d;
        tables << f.tableName();
    }
    BuildFields(reported, tables);
    // columns whose declared kind differs from what the server sends are converted once here
    const int columns = rec.count();
    QVector<bool> convert(columns, false);
    // comparable_ marks the columns kept exactly as the server sent them; only these go into the
    // WHERE comparisons of InsertCheck and WriteUpdate.
    comparable_ = QVector<bool>(FieldCount(), false);
    for (int i = 0; i < columns; ++i) {
        const bool sameKind = fields_[size_t(i)]->Kind() == reported[i].kind;
        comparable_[i] = sameKind;
        // TIME columns are always converted, since the driver hands them over as text (see
        // kindOf).
        convert[i] = !sameKind || reported[i].kind == FieldKind::Time;
    }
    QVector<Row> rows;
    const int n = FieldCount();
    // the values straight from the client library where it can (as the driver would give them),
    // each made in its place in the row
    RowReader reader(q);
    // the rows on hand keep their bytes until the new ones replace them (a failure on the way
    // leaves them as they were)
    QByteArray pendingBytes;
    QVector<QMetaType> pendingTypes;
    // The RowReader path when the client library can be read directly; otherwise the QSqlQuery
    // path below, which defers nothing.
    if (reader.Valid()) {
        // texts, dates and binary values stay the server's bytes until read: converting them (an
        // allocation each, a local-time computation for every date and time) is most of the cost
        // of a long list, and a screen shows or uses a small part of it
        QVector<bool> deferred(columns, false);
        for (int i = 0; i < columns; ++i) {
            const int type = reader.Type(i).id();
            deferred[i] = !convert[i] && (type == QMetaType::QString || type == QMetaType::QByteArray ||
                                          type == QMetaType::QDate || type == QMetaType::QDateTime);
        }
        // Each column's type is kept for ConvertPending, which decodes a deferred cell later.
        pendingTypes = reader.Types();
        rows.reserve(reader.Size());
        while (reader.Next()) {
            Row& r = rows.emplace_back();
            r.reserve(n);
            for (int i = 0; i < columns; ++i) {
                if (reader.IsNull(i)) {
                    r.emplace_back();
                } else if (deferred[i]) {
                    const QByteArrayView bytes = reader.Bytes(i);
                    // The cell holds only an offset and a length into pendingBytes: a 5-byte text
                    // stored after 120 bytes becomes PendingCell{120, 5}.
                    r.emplace_back(QVariant::fromValue(PendingCell{quint32(pendingBytes.size()), quint32(bytes.size())}));
                    pendingBytes.append(bytes);
                } else if (!convert[i]) {
                    reader.AppendTo(i, r);
                } else {
                    r.emplace_back(fields_[size_t(i)]->Convert(reader.Value(i)));
                }
            }
            // Every row gets FieldCount() cells even when the fields outnumber the server's
            // columns; the extra cells start null.
            r.resize(n);
        }
    } else {
        while (q.next()) {
            Row r(n);
            for (int i = 0; i < columns; ++i) {
                QVariant v = q.value(i);
                if (!v.isNull()) r[i] = convert[i] ? fields_[size_t(i)]->Convert(v) : std::move(v);
            }
            rows << std::move(r);
        }
    }
    // Catches an error raised while the rows were being read, marked as a connection error when
    // the driver says so; the old rows are still in place at this point.
    if (q.lastError().isValid())
        throw ErroDoServidor(q.lastError(), SQL.Text(), q.lastError().type() == QSqlError::ConnectionError,
                             GetConnection().settings());
    pendingBytes_ = std::move(pendingBytes);
    pendingTypes_ = std::move(pendingTypes);
    SetRows(std::move(rows));
}

// Closes first, so the old rows and bytes go before the fetch; AfterOpen fires only once the new
// rows are active.
void Query::Open()
{
    Close();
    Fetch();
    BecomeActive();
    Emit(DataEvent::Opened);
    emit AfterOpen();
}

// For statements with no result set; keeps the driver's count of affected rows.
void Query::ExecSQL()
{
    QVariantList values;
    const QString text = Prepare(values);
    QSqlQuery q = RunOwn(text, values);
    rowsAffected_ = q.numRowsAffected();
}

// Streams the rows to the callback without storing them, after closing the set. The same ReadRow
// object is passed for every row, and it reads whatever row the cursor is on.
void Query::ForEachRow(const std::function<void(const ReadRow&)>& row)
{
    Close();
    QVariantList values;
    const QString text = Prepare(values);
    QSqlQuery q = RunOwn(text, values);
    if (RowReader reader(q); reader.Valid()) {
        const ReadRow r(reader);
        while (reader.Next()) row(r);
    } else {
        const ReadRow r(q);
        while (q.next()) row(r);
    }
    if (q.lastError().isValid())
        throw ErroDoServidor(q.lastError(), SQL.Text(), q.lastError().type() == QSqlError::ConnectionError,
                             GetConnection().settings());
}

void Query::Refresh()
{
    // Reloads the rows and tries to stay on the same record: first by the id column's value, then
    // by the old position.
    if (!Active()) throw DbError(QStringLiteral("Operação impossível: a consulta está fechada"));
    CheckBrowseMode();
    const Field* key = FindField(QStringLiteral("id"));
    const QVariant keyValue = key ? CurrentValue(key->Index()) : QVariant();
    const int recNo = RecNo();
    Fetch();
    BecomeActive();
    int target = -1;
    if (key && !keyValue.isNull()) {
        // Fetch rebuilt the fields, so the index comes from a fresh lookup.
        const int k = FindField(QStringLiteral("id"))->Index();
        for (int i = 0; i < rows_.size(); ++i)
            if (Cell(i, k) == keyValue) { target = i; break; }
    }
    // recNo counts from 1: at record 7 of a set now 5 rows long, the target is min(7, 5) - 1 = 4,
    // the last row. With no rows, the cursor is left as it was.
    if (target < 0 && !rows_.isEmpty()) target = std::min(recNo, int(rows_.size())) - 1;
    if (target >= 0) { cur_ = target; bof_ = eof_ = false; }
    Emit(DataEvent::RecordsChanged);
    emit AfterRefresh();
}

// Decodes a deferred cell with the column type recorded when its rows were read.
QVariant Query::ConvertPending(const QVariant& pending, int field) const
{
    const PendingCell c = pending.value<PendingCell>();
    return RowReader::FromBytes(pendingTypes_[field], pendingBytes_.constData() + c.offset, c.length);
}

// The deferred bytes belong to the rows being closed, so they go with them.
void Query::BeforeCloseHook()
{
    pendingBytes_.clear();
    pendingTypes_.clear();
}

// Writable only when the field is not calculated and the driver reported it as a column of the
// target table; fields from joined tables are never written.
bool Query::Writable(const Field& f, const TableRef& t) const
{
    return !f.Calculated() && sameTable(f.Table(), t.ReportedName());
}

Transaction* Query::OpenTransaction() const { return Transaction::OpenOn(GetConnection()); }

// The index of the target's writable id column, or -1 when there is none.
int Query::RowKey() const { return KeyIndex(Target()); }

int Query::KeyIndex(const TableRef& t) const
{
    // The key is always a column named id, in any case, that belongs to the target.
    for (const auto& f : fields_)
        if (f->FieldName().compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 && Writable(*f, t)) return f->Index();
    return -1;
}

Field& Query::KeyField(const TableRef& t) const
{
    const int key = KeyIndex(t);
    if (key < 0) throw DbError(QStringLiteral("A tabela %1 não tem a coluna id no resultado").arg(t.name), SQL.Text());
    return *fields_[size_t(key)];
}

// Calculated fields are ignored. Any other field outside the target stops the whole write before
// any SQL is sent, and the message names every such field.
void Query::CheckWritable(const QVector<int>& fields, const TableRef& t) const
{
    QStringList lost;
    for (int i : fields)
        if (!fields_[size_t(i)]->Calculated() && !Writable(*fields_[size_t(i)], t)) lost << fields_[size_t(i)]->FieldName();
    if (lost.isEmpty()) return;
    throw DbError(QStringLiteral("%1 %2 não %3 à tabela %4: nada foi gravado.")
                      .arg(lost.size() == 1 ? QStringLiteral("O campo") : QStringLiteral("Os campos"),
                           lost.join(QLatin1String(", ")), lost.size() == 1 ? QStringLiteral("pertence")
                                                                            : QStringLiteral("pertencem"),
                           t.name),
                  SQL.Text());
}

// When the connection cannot tell whether the write reached the server, the check is built and run
// by the connection on reconnect to settle the outcome. A check with no statement leaves the error
// as it is, and the error is rethrown either way.
QSqlQuery Query::RunPost(const QString& sql, const QVariantList& values, const std::function<WriteCheck()>& check)
{
    try {
        return GetConnection().run(sql, values);
    } catch (DbError& e) {
        if (e.outcomeUnknown())
            if (const WriteCheck c = check(); !c.statement.isEmpty()) e.setOutcomeUnknown(GetConnection().checkOnReconnect(c));
        throw;
    }
}

// The condition, as text with a placeholder, that the stored column matches the value sent. For
// floats a match within 0.00005 counts: 1.234567 stored as 1.2346 differs by 0.000033 and still
// matches.
QString Query::Holds(const Field& f, const QVariant& value) const
{
    const QString& name = f.FieldName();
    // a DECIMAL column keeps fewer digits than the number sent
    if (f.Kind() == FieldKind::Float) return QStringLiteral("ABS(%1 - %2) < 0.00005").arg(quoteName(name), placeholder(name));
    return StillHolds(name, placeholder(name), f.Kind() == FieldKind::String && value.typeId() != QMetaType::QByteArray);
}

// Finds a just-inserted row by its comparable written values, newest id first, with LIMIT 1. It
// selects 1 when the table has no id, and it returns an empty check when no value can be compared.
WriteCheck Query::InsertCheck(const TableRef& t, const Row& row, const QVector<int>& filled) const
{
    QStringList holds;
    QVariantList values;
    for (int i : filled) {
        if (!comparable_.value(i)) continue;  // declared as another kind than the column's
        holds << Holds(*fields_[size_t(i)], row[i]);
        values << row[i];
    }
    if (holds.isEmpty()) return {};
    const int key = KeyIndex(t);
    const QString id = key >= 0 ? quoteName(fields_[size_t(key)]->FieldName()) : QStringLiteral("1");
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(id, TargetName(t), holds.join(QLatin1String(" AND ")));
    if (key >= 0) sql += QStringLiteral(" ORDER BY %1 DESC").arg(id);
    return {QStringLiteral("inclusão em %1").arg(t.name), sql + QStringLiteral(" LIMIT 1"), values};
}

// For gone, the query returns the id only when no row has it any longer. The id is passed twice
// because :id occurs twice in the text and each occurrence is bound by position.
WriteCheck Query::KeyCheck(const TableRef& t, const QVariant& id, bool gone) const
{
    const Field& key = KeyField(t);
    const QString where = QStringLiteral("%1 = :id").arg(quoteName(key.FieldName()));
    if (gone)
        return {QStringLiteral("exclusão em %1 (código %2)").arg(t.name, id.toString()),
                QStringLiteral("SELECT :id FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(TargetName(t), where),
                {id, id}};
    return {QStringLiteral("inclusão em %1").arg(t.name),
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(quoteName(key.FieldName()), TargetName(t), where), {id}};
}

// After the connection settles an unknown outcome, re-reads the stored row by key and copies its
// writable columns into row, so values set by the server appear. An insert uses the id the check
// found; otherwise the row's own id is used.
WriteOutcome Query::LookUpPost(quint64 check, Row& row)
{
    const CheckedWrite found = GetConnection().check(check);
    const TableRef t = Target();
    const int key = KeyIndex(t);
    // Any outcome but Done, or a target with no id, is returned as it stands, and row is left
    // untouched.
    if (found.outcome != WriteOutcome::Done || key < 0) return found.outcome;
    const QVariant id = state_ == DataSetState::Insert ? found.id : row[key];
    // the row as stored: the columns of the table, by name
    QSqlQuery q = GetConnection().run(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(TargetName(t), quoteName(fields_[size_t(key)]->FieldName())), {id});
    if (!q.next()) return WriteOutcome::Unknown;  // gone again since
    const QSqlRecord stored = q.record();
    for (const auto& f : fields_) {
        const int column = Writable(*f, t) ? stored.indexOf(f->FieldName()) : -1;
        if (column >= 0) row[f->Index()] = q.isNull(column) ? QVariant() : f->Convert(q.value(column));
    }
    return WriteOutcome::Done;
}

// Sends only the non-null, non-calculated cells, so the server fills the other columns itself;
// throws when there is none to send.
void Query::WriteInsert(Row& row)
{
    const TableRef t = Target();
    const QString table = TargetName(t);
    QVector<int> filled;
    for (const auto& f : fields_)
        if (!f->Calculated() && !row[f->Index()].isNull()) filled << f->Index();
    CheckWritable(filled, t);
    if (filled.isEmpty())
        throw DbError(QStringLiteral("Nada a gravar: nenhum campo da tabela %1 foi preenchido.").arg(t.name), SQL.Text());
    QStringList cols, marks;
    QVariantList values;
    for (int i : filled) {
        const QString& name = fields_[size_t(i)]->FieldName();
        cols << quoteName(name);
        marks << placeholder(name);
        values << row[i];
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    QSqlQuery q = RunPost(sql, values, [&] { return InsertCheck(t, row, filled); });
    Field* key = FindField(QStringLiteral("id"));
    const bool keyed = key && Writable(*key, t);
    // A generated id is copied back into the row only when the row had none.
    if (keyed && row[key->Index()].isNull()) row[key->Index()] = key->Convert(q.lastInsertId());
    // Inside an open transaction, the transaction is handed a check to find the row again: by id
    // when it is known, otherwise by the inserted values.
    if (Transaction* open = OpenTransaction()) {
        if (keyed && !row[key->Index()].isNull()) open->FindBy(KeyCheck(t, row[key->Index()], false));
        else if (const WriteCheck c = InsertCheck(t, row, filled); !c.statement.isEmpty()) open->FindBy(c, false);
    }
}

// Updates by id with an optimistic check. Each comparable changed column must still hold the value
// that was read (bound as :col_lido) or already the new one; otherwise no row is matched and
// nothing is overwritten.
void Query::WriteUpdate(Row& row, const Row& old, const QVector<int>& changed)
{
    const TableRef t = Target();
    const QString table = TargetName(t);
    CheckWritable(changed, t);
    QStringList sets, checks, written;
    QVariantList setValues, checkValues, writtenValues;
    for (int i : changed) {
        const Field& f = *fields_[size_t(i)];
        if (f.Calculated()) continue;
        sets << quoteName(f.FieldName()) + QStringLiteral(" = ") + placeholder(f.FieldName());
        setValues << row[i];
        if (!comparable_.value(i)) continue;  // read through a conversion: not comparable as stored
        // the column still holds what was read, or already what is being written
        const bool text = f.Kind() == FieldKind::String && old[i].typeId() != QMetaType::QByteArray &&
                          row[i].typeId() != QMetaType::QByteArray;
        checks << QStringLiteral("(%1 OR %2)")
                      .arg(StillHolds(f.FieldName(), placeholder(f.FieldName(), QStringLiteral("_lido")), text),
                           StillHolds(f.FieldName(), placeholder(f.FieldName()), text));
        // Bound in text order: the SET values, then the id, then, for each check, the old value
        // before the new one, which is how the call below joins them.
        checkValues << old[i] << row[i];
        written << Holds(f, row[i]);
        writtenValues << row[i];
    }
    // Only calculated fields changed, so nothing is sent.
    if (sets.isEmpty()) return;
    const Field& key = KeyField(t);
    const QString where = quoteName(key.FieldName()) + QStringLiteral(" = :id");
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QLatin1String(", ")), where);
    for (const QString& c : checks) sql += QStringLiteral(" AND ") + c;
    // found again: the row holding what was written (nothing to go by when no column compares)
    WriteCheck found;
    // The check that finds the row holding the written values; it stays empty when no column
    // compares, and then neither the reconnect nor the transaction gets anything to look for.
    if (!written.isEmpty())
        found = {QStringLiteral("alteração em %1 (código %2)").arg(t.name, old[key.Index()].toString()),
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4")
                     .arg(quoteName(key.FieldName()), table, where, written.join(QLatin1String(" AND "))),
                 QVariantList{old[key.Index()]} + writtenValues};
    QSqlQuery q = RunPost(sql, setValues + QVariantList{old[key.Index()]} + checkValues, [&] { return found; });
    if (q.numRowsAffected() > 0) {
        if (Transaction* open = OpenTransaction(); open && !found.statement.isEmpty()) open->FindBy(found, false);
        return;
    }
    // nothing written: the row changed meanwhile, or it is gone
    QSqlQuery gone = GetConnection().run(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, where), {old[key.Index()]});
    // The row still exists with the id, so it was changed elsewhere; with no row, it was deleted.
    throw DbError(gone.next() ? ChangedElsewhereMessage() : DeletedElsewhereMessage(), sql);
}

// Deletes by id; zero affected rows means the row was already gone. The same gone check serves the
// reconnect and any open transaction.
void Query::WriteDelete(const Row& row)
{
    const TableRef t = Target();
    const QString table = TargetName(t);
    const Field& key = KeyField(t);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(table, quoteName(key.FieldName()));
    const WriteCheck gone = KeyCheck(t, row[key.Index()], true);
    QSqlQuery q = RunPost(sql, {row[key.Index()]}, [&] { return gone; });
    if (q.numRowsAffected() == 0) throw DbError(DeletedElsewhereMessage(), sql);
    if (Transaction* open = OpenTransaction()) open->FindBy(gone);
}
