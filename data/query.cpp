#include "data/query.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include "data/datamodule.h"
#include "data/sqlliteral.h"

QString SubstituteParams(const QString& text, QStringList& names)
{
    return ReplacePlaceholders(text, [&](const QString& name) {
        if (name.isEmpty()) return QStringLiteral("?");
        names << name;
        return QStringLiteral("?");
    });
}

namespace {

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

QString quoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

} // namespace

Query::Query(QObject* parent, Connection* connection) : DataSet(parent), connection_(connection) {}

Connection& Query::GetConnection() const
{
    if (connection_) return *connection_;
    if (!DataModule1) throw DbError(QStringLiteral("Sem conexão com o banco de dados."));
    return DataModule1->UniConnection1;
}

QStringList Query::ParamNames() const
{
    QStringList names;
    SubstituteParams(SQL.Text(), names);
    names.removeDuplicates();
    return names;
}

Param& Query::ParamByName(const QString& name)
{
    const QStringList names = ParamNames();
    const bool inText = std::any_of(names.begin(), names.end(),
                                    [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    if (!inText) throw DbError(QStringLiteral("Parameter '%1' not found").arg(name), SQL.Text());
    for (Param& p : params_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return p;
    params_ << Param(name);
    return params_.last();
}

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

QString Query::UpdateTable() const
{
    if (!updateTable_.isEmpty()) return updateTable_;
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+`?([A-Za-z0-9_$]+)`?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(SQL.Text());
    return m.hasMatch() ? m.captured(1) : QString();
}

void Query::Fetch()
{
    QVariantList values;
    const QString text = Prepare(values);
    QSqlQuery q = GetConnection().run(text, values);
    const QSqlRecord rec = q.record();
    const QString table = UpdateTable();
    QVector<FieldDef> reported;
    QStringList tables;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        FieldDef d;
        d.name = f.name();
        d.kind = kindOf(f);
        // the server reports text sizes in bytes of utf8mb4
        d.size = d.kind == FieldKind::String && f.length() > 0 ? int(f.length() / 4) : 0;
        d.required = f.requiredStatus() == QSqlField::Required && !f.isAutoValue() &&
                     f.tableName().compare(table, Qt::CaseInsensitive) == 0;
        reported << d;
        tables << f.tableName();
    }
    BuildFields(reported, tables);
    // columns whose declared kind differs from what the server sends are converted once here
    QVector<int> convert;
    for (int i = 0; i < rec.count(); ++i)
        if (fields_[size_t(i)]->Kind() != reported[i].kind || reported[i].kind == FieldKind::Time) convert << i;
    QVector<Row> rows;
    const int n = FieldCount();
    while (q.next()) {
        Row r(n);
        for (int i = 0; i < rec.count(); ++i) {
            QVariant v = q.value(i);
            if (v.isNull()) continue;
            r[i] = convert.contains(i) ? fields_[size_t(i)]->Convert(v) : v;
        }
        rows << std::move(r);
    }
    if (q.lastError().isValid())
        throw DbError(q.lastError().text(), SQL.Text(), q.lastError().type() == QSqlError::ConnectionError);
    SetRows(std::move(rows));
}

void Query::Open()
{
    Close();
    Fetch();
    BecomeActive();
    Emit(DataEvent::Opened);
    emit AfterOpen();
}

void Query::ExecSQL()
{
    QVariantList values;
    const QString text = Prepare(values);
    QSqlQuery q = GetConnection().run(text, values);
    rowsAffected_ = q.numRowsAffected();
}

void Query::Refresh()
{
    if (!Active()) throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    CheckBrowseMode();
    const Field* key = FindField(QStringLiteral("id"));
    const QVariant keyValue = key ? CurrentValue(key->Index()) : QVariant();
    const int recNo = RecNo();
    Fetch();
    BecomeActive();
    int target = -1;
    if (key && !keyValue.isNull()) {
        const int k = FindField(QStringLiteral("id"))->Index();
        for (int i = 0; i < rows_.size(); ++i)
            if (rows_[i][k] == keyValue) { target = i; break; }
    }
    if (target < 0 && !rows_.isEmpty()) target = std::min(recNo, int(rows_.size())) - 1;
    if (target >= 0) { cur_ = target; bof_ = eof_ = false; }
    Emit(DataEvent::RecordsChanged);
    emit AfterRefresh();
}

bool Query::Writable(const Field& f) const
{
    return !f.Calculated() && !f.Table().isEmpty() &&
           f.Table().compare(UpdateTable(), Qt::CaseInsensitive) == 0;
}

Field& Query::KeyField() const
{
    Field* key = FindField(QStringLiteral("id"));
    if (!key) throw DbError(QStringLiteral("A tabela %1 não tem a coluna id").arg(UpdateTable()), SQL.Text());
    return *key;
}

void Query::WriteInsert(Row& row)
{
    const QString table = UpdateTable();
    QStringList cols, marks;
    QVariantList values;
    for (const auto& f : fields_) {
        if (!Writable(*f) || row[f->Index()].isNull()) continue;
        cols << quoteName(f->FieldName());
        marks << QStringLiteral("?");
        values << row[f->Index()];
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoteName(table), cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    QSqlQuery q = GetConnection().run(sql, values);
    if (Field* key = FindField(QStringLiteral("id")); key && row[key->Index()].isNull())
        row[key->Index()] = key->Convert(q.lastInsertId());
}

void Query::WriteUpdate(Row& row, const Row& old, const QVector<int>& changed)
{
    QStringList sets;
    QVariantList values;
    for (int i : changed) {
        const Field& f = *fields_[size_t(i)];
        if (!Writable(f)) continue;
        sets << quoteName(f.FieldName()) + QStringLiteral(" = ?");
        values << row[i];
    }
    if (sets.isEmpty()) return;
    const Field& key = KeyField();
    values << old[key.Index()];
    QSqlQuery q = GetConnection().run(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                                          .arg(quoteName(UpdateTable()), sets.join(QLatin1String(", "))),
                                      values);
    // the row is gone (deleted elsewhere): the edit must not pass for saved
    if (q.numRowsAffected() == 0)
        throw DbError(QStringLiteral("Update failed. Found 0 records"), SQL.Text());
}

void Query::WriteDelete(const Row& row)
{
    const Field& key = KeyField();
    QSqlQuery q = GetConnection().run(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(quoteName(UpdateTable())),
                                      {row[key.Index()]});
    if (q.numRowsAffected() == 0)
        throw DbError(QStringLiteral("Delete failed. Found 0 records"), SQL.Text());
}
