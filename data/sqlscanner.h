#pragma once
#include <QString>
#include <QStringView>
#include <vector>

// A statement cut into tokens the way the server reads it, with backslash escapes on and
// ANSI_QUOTES off (the connection keeps the session so). What the layer sends is scanned here
// first, so that a value bound to a placeholder always lands where the server reads a value.
namespace sql {

enum class Tok { Blank, Comment, Quoted, Word, Placeholder, Semicolon, Other };

struct Token {
    Tok kind;
    int start;
    int length;
    QString name;  // a placeholder's name ("" for "?")
};

// Throws DbError, naming why, for a text that cannot be read safely: a quote or comment left open,
// more than one statement, a comment that runs only on some servers (/*!50000 */, /*M! */).
std::vector<Token> Tokenize(const QString& text);

inline QStringView TextOf(const QString& text, const Token& t) { return QStringView(text).mid(t.start, t.length); }
bool IsWord(const QString& text, const Token& t, QLatin1String word);

} // namespace sql
