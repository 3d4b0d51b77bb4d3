#include "data/sqlscanner.h"
#include <algorithm>
#include "data/dberror.h"

namespace sql {
namespace {

// The server's blanks are ASCII only (a no-break space is part of a name to it).
bool blank(QChar c) { return c == QLatin1Char(' ') || (c.unicode() >= 9 && c.unicode() <= 13); }
// Any character above ASCII counts as part of a name.
bool identChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 127; }
// What the server takes for a blank or a control character after "--".
bool blankOrControl(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7f; }

[[noreturn]] void refuse(const QString& why, const QString& text)
{
    throw DbError(QStringLiteral("Comando não enviado: %1.").arg(why), text);
}

} // namespace

std::vector<Token> Tokenize(const QString& s)
{
    std::vector<Token> out;
    const int n = int(s.size());
    bool executable = false;  // inside /*! */
    int i = 0;
    // Each branch below calls push (or refuse), and push moves `i` to the token's end, so the loop
    // always advances.
    auto push = [&](Tok kind, int start, int end, QString name = {}) {
        out.push_back(Token{kind, start, end - start, std::move(name)});
        i = end;
    };
    // The comment takes its newline; with none, it runs to the end of the text.
    auto lineEnd = [&](int from) {
        const int nl = int(s.indexOf(QLatin1Char('\n'), from));
        return nl < 0 ? n : nl + 1;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (blank(c)) {
            int j = i;
            while (j < n && blank(s[j])) ++j;
            push(Tok::Blank, i, j);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // X'..' and B'..' take no backslash escapes; names in backquotes neither
            const bool hexOrBits = c == QLatin1Char('\'') && !out.empty() && out.back().kind == Tok::Word &&
                                   out.back().length == 1 && out.back().start + 1 == i &&
                                   QStringLiteral("xXbB").contains(s[i - 1]);
            const bool escapes = c != QLatin1Char('`') && !hexOrBits;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                // The escaped character is skipped, so 'it\'s' is one token; a trailing backslash
                // takes j past n and leaves the quote open.
                if (escapes && s[j] == QLatin1Char('\\')) { j += 2; continue; }
                if (s[j] == c) {
                    // A doubled quote stands for itself: 'it''s' is one token.
                    if (j + 1 < n && s[j + 1] == c) { j += 2; continue; }
                    closed = true;
                    ++j;
                    break;
                }
                ++j;
            }
            if (!closed) refuse(QStringLiteral("aspas sem fechamento no texto do comando"), s);
            push(Tok::Quoted, i, j);
        } else if (c == QLatin1Char('#') ||
                   (c == QLatin1Char('-') && next == QLatin1Char('-') && (i + 2 >= n || blankOrControl(s[i + 2])))) {
            push(Tok::Comment, i, lineEnd(i));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const QChar third = i + 2 < n ? s[i + 2] : QChar();
            if (third == QLatin1Char('!') || (third.toUpper() == QLatin1Char('M') && i + 3 < n && s[i + 3] == QLatin1Char('!'))) {
                const int body = i + (third == QLatin1Char('!') ? 3 : 4);
                if (third != QLatin1Char('!') || (body < n && s[body].isDigit()))
                    refuse(QStringLiteral("comentário que só alguns servidores executam"), s);
                if (executable) refuse(QStringLiteral("comentário dentro de comentário"), s);
                executable = true;
                // The token covers only the opener; the body is tokenized as statement text.
                push(Tok::Other, i, body);
            } else {
                if (executable) refuse(QStringLiteral("comentário dentro de comentário"), s);
                const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
                if (end < 0) refuse(QStringLiteral("comentário sem fechamento no texto do comando"), s);
                push(Tok::Comment, i, end + 2);
            }
        } else if (c == QLatin1Char('*') && next == QLatin1Char('/') && executable) {
            executable = false;
            push(Tok::Other, i, i + 2);
        } else if (c == QLatin1Char('?')) {
            push(Tok::Placeholder, i, i + 1);
        } else if (c == QLatin1Char(':') && (next.isLetter() || next == QLatin1Char('_')) &&
                   (i == 0 || (!identChar(s[i - 1]) && s[i - 1] != QLatin1Char(':')))) {
            int j = i + 1;
            while (j < n && identChar(s[j]) && s[j] != QLatin1Char('$')) ++j;
            push(Tok::Placeholder, i, j, s.mid(i + 1, j - i - 1));
        } else if (c == QLatin1Char(';')) {
            push(Tok::Semicolon, i, i + 1);
        } else if (identChar(c)) {
            int j = i;
            while (j < n && identChar(s[j])) ++j;
            push(Tok::Word, i, j);
        } else {
            push(Tok::Other, i, i + 1);
        }
    }
    if (executable) refuse(QStringLiteral("comentário sem fechamento no texto do comando"), s);
    // One statement: after a ";" only blanks and comments. The body of a stored program
    // (CREATE ... BEGIN ...; ... END) is one statement with ";" inside; there the server, which
    // takes one statement per text from this program, is the judge.
    const auto first = std::find_if(out.begin(), out.end(), [](const Token& t) { return t.kind != Tok::Blank && t.kind != Tok::Comment; });
    // The check is skipped when the first significant token is CREATE and any token is the word
    // BEGIN.
    const bool storedProgram = first != out.end() && IsWord(s, *first, QLatin1String("create")) &&
                               std::any_of(out.begin(), out.end(), [&](const Token& t) { return IsWord(s, t, QLatin1String("begin")); });
    bool ended = false;
    for (const Token& t : out) {
        if (storedProgram) break;
        // "select 1; -- end" passes; "select 1; select 2" is refused.
        if (t.kind == Tok::Semicolon) ended = true;
        else if (ended && t.kind != Tok::Blank && t.kind != Tok::Comment)
            refuse(QStringLiteral("o texto tem mais de um comando"), s);
    }
    return out;
}

bool IsWord(const QString& text, const Token& t, QLatin1String word)
{
    // Case is ignored: "Like" and "LIKE" both match "like"; quoted names never match.
    return t.kind == Tok::Word && TextOf(text, t).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace sql
