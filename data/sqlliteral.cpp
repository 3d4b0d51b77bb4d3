/*
 * Turns statements with placeholders into text the server can run, and gives the literals that go
 * into them. ReplacePlaceholders takes the placeholder marks of a text from a ScanCache fed by
 * marksOf, which tokenizes with the scanner and notes whether each placeholder is a LIKE pattern,
 * then splices in what the caller's function returns. SqlLiteral and SqlLikeLiteral build those
 * literals through quoted. StatementForLog reuses the tokens to drop the inside of quoted text,
 * and StillHolds builds a null-safe, exact comparison.
 */
#include "data/sqlliteral.h"
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include "data/dberror.h"
#include "data/scancache.h"
#include "data/sqlscanner.h"

using sql::Tok;
using sql::Token;

namespace {

// The nearest token before or after `at` that is neither blank nor comment (null when none).
const Token* significant(const std::vector<Token>& tokens, int at, int step)
{
    // `step` is -1 or +1, so the walk ends at either end of the token list.
    for (int k = at + step; k >= 0 && k < int(tokens.size()); k += step)
        if (tokens[size_t(k)].kind != Tok::Blank && tokens[size_t(k)].kind != Tok::Comment) return &tokens[size_t(k)];
    return nullptr;
}

// Backslash-escapes NUL, newline, carriage return, backslash, both quotes and Ctrl-Z, so no value
// can end the literal early: O'Brien becomes 'O\'Brien'.
QString quoted(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('\'');
    for (QChar c : s) {
        switch (c.unicode()) {
        case 0: out += QLatin1String("\\0"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '"': out += QLatin1String("\\\""); break;
        case 0x1a: out += QLatin1String("\\Z"); break;
        default: out += c;
        }
    }
    out += QLatin1Char('\'');
    return out;
}

// A placeholder of a statement's text and where it stands.
struct Mark {
    int start;
    int length;
    Placeholder placeholder;
};

std::vector<Mark> marksOf(const QString& text)
{
    const std::vector<Token> tokens = sql::Tokenize(text);
    std::vector<Mark> marks;
    for (int k = 0; k < int(tokens.size()); ++k) {
        const Token& t = tokens[size_t(k)];
        if (t.kind != Tok::Placeholder) continue;
        const Token* before = significant(tokens, k, -1);
        const Token* after = significant(tokens, k, +1);
        // `name LIKE :p` is marked as a pattern; `name LIKE :p ESCAPE '!'` is not.
        const bool like = before && sql::IsWord(text, *before, QLatin1String("like")) &&
                          !(after && sql::IsWord(text, *after, QLatin1String("escape")));
        marks.push_back(Mark{t.start, t.length, Placeholder{t.name, like}});
    }
    return marks;
}

} // namespace

QString ReplacePlaceholders(const QString& text, const std::function<QString(const Placeholder&)>& replace)
{
    // The cache is built once; marksOf is handed over so a text's marks can be given back as a
    // shared pointer.
    static ScanCache<std::vector<Mark>> cache(marksOf);
    const std::shared_ptr<const std::vector<Mark>> marks = cache.Get(text);
    QString out;
    out.reserve(text.size());
    int from = 0;
    // Marks come in text order, so the text between them is copied unchanged: "where id = :id"
    // with replace giving "7" yields "where id = 7".
    for (const Mark& m : *marks) {
        out += QStringView(text).mid(from, m.start - from);
        out += replace(m.placeholder);
        from = m.start + m.length;
    }
    out += QStringView(text).mid(from);
    return out;
}

QString StatementForLog(const QString& text)
{
    try {
        QString out;
        for (const Token& t : sql::Tokenize(text)) {
            const QStringView piece = QStringView(text).mid(t.start, t.length);
            // Backquoted names stay whole; 'abc' and "abc" become '…' and "…", and X'ab' becomes
            // X'…'.
            if (t.kind == Tok::Quoted && piece.front() != QLatin1Char('`')) out += piece.front() + QStringLiteral("…") + piece.front();
            else out += piece;
        }
        return out;
    } catch (const DbError&) {
        // unreadable: keep only what comes before the first quote
        const int quote = int(text.indexOf(QRegularExpression(QStringLiteral("['\"]"))));
        return quote < 0 ? text : text.left(quote) + QStringLiteral("… (resto omitido)");
    }
}

QString SqlLiteral(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return v.toString();
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        // NaN and infinity have no SQL literal.
        if (!std::isfinite(d)) throw DbError(QStringLiteral("Valor numérico inválido"));
        // 17 significant digits keep every double exact: 0.1 becomes 0.10000000000000001.
        return QString::number(d, 'g', 17);
    }
    // an empty date or time is no value: NULL, never '' (which the server refuses)
    case QMetaType::QDate:
        return v.toDate().isValid() ? quoted(v.toDate().toString(QStringLiteral("yyyy-MM-dd"))) : QStringLiteral("NULL");
    case QMetaType::QTime:
        return v.toTime().isValid() ? quoted(v.toTime().toString(QStringLiteral("HH:mm:ss"))) : QStringLiteral("NULL");
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? quoted(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                        : QStringLiteral("NULL");
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // Bytes 0x01 0xff become X'01ff'; an empty array becomes ''.
        return b.isEmpty() ? QStringLiteral("''") : QStringLiteral("X'") + QString::fromLatin1(b.toHex()) + QLatin1Char('\'');
    }
    default: return quoted(v.toString());
    }
}

QString SqlLikeLiteral(const QVariant& v)
{
    // Anything but a non-null string takes the plain literal.
    if (v.typeId() != QMetaType::QString || v.isNull()) return SqlLiteral(v);
    QString pattern = v.toString();
    // Doubled here and again by quoted: a\b is sent as 'a\\\\b', which the string parse turns into
    // a\\b, a literal backslash to LIKE.
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return quoted(pattern);
}

QString StillHolds(const QString& column, const QString& param, bool text)
{
    QString name = column;
    name.replace(QLatin1Char('`'), QLatin1String("``"));
    const QString quoted = QLatin1Char('`') + name + QLatin1Char('`');
    // With text, both sides are compared as utf8mb4 code points; <=> is true when both are NULL.
    // StillHolds("nome", ":v") gives "CONVERT(`nome` USING utf8mb4) COLLATE utf8mb4_bin <=> :v".
    return (text ? QStringLiteral("CONVERT(%1 USING utf8mb4) COLLATE utf8mb4_bin").arg(quoted) : quoted) +
           QStringLiteral(" <=> ") + param;
}
