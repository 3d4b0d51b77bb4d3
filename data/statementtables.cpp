#include "data/statementtables.h"
#include <QStringList>
#include <algorithm>
#include "data/scancache.h"
#include "data/sqlscanner.h"

namespace {

using sql::Tok;

// Words after a table reference that are not its alias.
const QStringList kNotAlias = {
    QStringLiteral("where"), QStringLiteral("join"), QStringLiteral("inner"), QStringLiteral("left"),
    QStringLiteral("right"), QStringLiteral("cross"), QStringLiteral("natural"), QStringLiteral("straight_join"),
    QStringLiteral("full"), QStringLiteral("outer"), QStringLiteral("on"), QStringLiteral("using"),
    QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("limit"), QStringLiteral("having"),
    QStringLiteral("union"), QStringLiteral("for"), QStringLiteral("lock"), QStringLiteral("window"),
    QStringLiteral("partition"), QStringLiteral("use"), QStringLiteral("force"), QStringLiteral("ignore"),
    QStringLiteral("procedure"), QStringLiteral("into"), QStringLiteral("except"), QStringLiteral("intersect")};
// Words that end the FROM clause.
const QStringList kClauseEnd = {QStringLiteral("where"), QStringLiteral("group"), QStringLiteral("having"),
                                QStringLiteral("order"), QStringLiteral("limit"), QStringLiteral("for"),
                                QStringLiteral("lock"), QStringLiteral("window"), QStringLiteral("procedure"),
                                QStringLiteral("into")};
// Words after which a new table reference starts.
const QStringList kJoin = {QStringLiteral("join"), QStringLiteral("straight_join")};

struct Item {
    QString text;   // a word in lower case, a name without its backquotes, or the character
    bool name;      // a word or a quoted name
    bool quoted;    // a `quoted` name (never a keyword)
    int depth;      // parentheses around it
};

QVector<Item> items(const QString& statement)
{
    QVector<Item> out;
    int depth = 0;
    for (const sql::Token& t : sql::Tokenize(statement)) {
        const QStringView v = sql::TextOf(statement, t);
        switch (t.kind) {
        case Tok::Blank: case Tok::Comment: break;
        case Tok::Word: out << Item{v.toString(), true, false, depth}; break;
        case Tok::Quoted:
            if (v.front() == QLatin1Char('`'))
                out << Item{v.mid(1, v.size() - 2).toString().replace(QLatin1String("``"), QLatin1String("`")), true, true, depth};
            else out << Item{QStringLiteral("'"), false, false, depth};
            break;
        default:
            if (v == QLatin1String("(")) out << Item{v.toString(), false, false, depth++};
            else if (v == QLatin1String(")")) out << Item{v.toString(), false, false, --depth};
            else out << Item{v.toString(), false, false, depth};
        }
    }
    return out;
}

bool keyword(const Item& it, const QStringList& words)
{
    return it.name && !it.quoted && words.contains(it.text, Qt::CaseInsensitive);
}

bool is(const Item& it, const char* word) { return it.name && !it.quoted && it.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

// The table references from `it[start]` on, up to the end of the clause (or one of `ends`).
QVector<TableRef> tableRefs(const QVector<Item>& it, int start, const QStringList& ends = {})
{
    const int n = int(it.size());
    QVector<TableRef> tables;
    bool expectTable = true;
    for (int i = start; i < n; ++i) {
        const Item& cur = it[i];
        if (cur.depth != 0) continue;
        if (keyword(cur, kClauseEnd) || keyword(cur, ends) || is(cur, "union")) break;
        if (cur.text == QLatin1String(",") || keyword(cur, kJoin)) { expectTable = true; continue; }
        if (!expectTable) continue;
        expectTable = false;
        TableRef ref;
        int j = i;
        if (cur.text == QLatin1String("(")) {
            while (j + 1 < n && it[j + 1].depth > 0) ++j;  // a derived table: no name
            ++j;                                          // its ")"
        } else if (cur.name) {
            ref.name = cur.text;
            if (j + 2 < n && it[j + 1].text == QLatin1String(".") && it[j + 2].name) {
                ref.database = ref.name;
                ref.name = it[j + 2].text;
                j += 2;
            }
        } else {
            continue;
        }
        if (j + 1 < n && is(it[j + 1], "as")) ++j;
        if (j + 1 < n && it[j + 1].name && !keyword(it[j + 1], kNotAlias) && !keyword(it[j + 1], ends))
            ref.alias = it[++j].text;
        tables << ref;
        i = j;
    }
    return tables;
}

QVector<TableRef> fromTables(const QString& statement)
{
    const QVector<Item> it = items(statement);
    int from = -1;
    for (int i = 0; i < it.size(); ++i) {
        if (it[i].depth != 0) continue;
        if (is(it[i], "union") || is(it[i], "except") || is(it[i], "intersect")) return {};
        if (from < 0 && is(it[i], "from")) from = i;
    }
    return from < 0 ? QVector<TableRef>() : tableRefs(it, from + 1);
}

// Words between a write's first word and its table.
const QStringList kWriteOptions = {QStringLiteral("low_priority"), QStringLiteral("delayed"),
                                   QStringLiteral("high_priority"), QStringLiteral("quick"), QStringLiteral("ignore"),
                                   QStringLiteral("into")};

QVector<TableRef> writtenTables(const QString& statement)
{
    const QVector<Item> it = items(statement);
    const int n = int(it.size());
    if (n == 0) return {};
    int i = 1;
    while (i < n && keyword(it[i], kWriteOptions)) ++i;
    if (is(it[0], "insert") || is(it[0], "replace")) {
        // one table, then its columns, VALUES, SET or SELECT (whose FROM is only read)
        QVector<TableRef> t = tableRefs(it, i, {QStringLiteral("values"), QStringLiteral("value"), QStringLiteral("set"),
                                                QStringLiteral("select"), QStringLiteral("partition")});
        return t.mid(0, 1);
    }
    if (is(it[0], "update")) return tableRefs(it, i, {QStringLiteral("set")});
    if (is(it[0], "delete")) {
        // DELETE FROM t ..., DELETE FROM t1, t2 USING ...: the tables before USING;
        // DELETE t1, t2 FROM ...: the tables before FROM
        const bool from = i < n && is(it[i], "from");
        const QVector<TableRef> named = tableRefs(it, from ? i + 1 : i, {from ? QStringLiteral("using") : QStringLiteral("from")});
        int refs = from ? i + 1 : i;
        while (refs < n && !(it[refs].depth == 0 && (from ? is(it[refs], "using") : is(it[refs], "from")))) ++refs;
        if (refs == n) return named;  // DELETE FROM t ...
        // the tables named are those of the list after USING or FROM, by their names or aliases
        const QVector<TableRef> list = tableRefs(it, refs + 1);
        QVector<TableRef> written;
        for (const TableRef& t : named) {
            const auto same = std::find_if(list.begin(), list.end(), [&](const TableRef& r) {
                return r.ReportedName().compare(t.name, Qt::CaseInsensitive) == 0;
            });
            written << (same != list.end() ? *same : t);
        }
        return written;
    }
    return {};
}

} // namespace

QVector<TableRef> FromTables(const QString& statement)
{
    static ScanCache<QVector<TableRef>> cache(fromTables);
    return *cache.Get(statement);
}

QVector<TableRef> WrittenTables(const QString& statement)
{
    static ScanCache<QVector<TableRef>> cache(writtenTables);
    return *cache.Get(statement);
}
