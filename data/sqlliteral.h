#pragma once
#include <QString>
#include <QVariant>
#include <functional>

// Walks a statement and replaces each placeholder (":name", or "?" with an empty name) by what
// `replace` returns; quoted text, quoted names and comments are left as they stand.
QString ReplacePlaceholders(const QString& text, const std::function<QString(const QString& name)>& replace);

// A value as an SQL literal: NULL, digits, a date in quotes, or text escaped the way the MySQL client
// library escapes it (valid because the session never runs with NO_BACKSLASH_ESCAPES).
QString SqlLiteral(const QVariant& value);
