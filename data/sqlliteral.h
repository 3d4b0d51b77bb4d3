#pragma once
#include <QString>
#include <QVariant>
#include <functional>

// A placeholder of a statement: ":name", or "?" with an empty name. `likePattern` when it stands
// right after LIKE (without an ESCAPE clause), where the server reads a backslash as an escape.
struct Placeholder {
    QString name;
    bool likePattern = false;
};

// Walks a statement by the server's lexical rules and replaces each placeholder by what `replace`
// returns; quoted text ('', "" with doubled quotes and backslash escapes), quoted names (``),
// comments (#, "-- " with its blank, /* */) are left as they stand, and the inside of /*! */ is
// read as the statement it is. Throws DbError, sending nothing, for a text that cannot be read
// safely: a quote or comment left open, more than one statement, a comment that runs only on some
// servers (/*!50000 */, /*M! */).
QString ReplacePlaceholders(const QString& text, const std::function<QString(const Placeholder&)>& replace);

// The statement as the log keeps it: the inside of every quoted text left out ('…'), so no typed
// value is ever written to a file. Parameters are kept by name.
QString StatementForLog(const QString& text);

// A value as an SQL literal: NULL (a null date or time too), digits, a date in quotes, or text
// escaped the way the MySQL client library escapes it (valid because the connection makes sure
// the session never runs with NO_BACKSLASH_ESCAPES).
QString SqlLiteral(const QVariant& value);
// The same for the pattern of a LIKE: a backslash is searched as itself; "%" and "_" keep their
// meaning.
QString SqlLikeLiteral(const QVariant& value);

// The condition that a column still holds the value bound to `param` (a value read earlier):
// null-safe, and text compared exactly (the tables' collation would take "JOSE" for "José").
QString StillHolds(const QString& column, const QString& param, bool text = true);
