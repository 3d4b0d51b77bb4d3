/*
 * Splits a script into statements in one forward pass. A quoted run or a comment is skipped whole,
 * so a ";" inside it never cuts, and each ";" outside them ends the text since the previous cut.
 * Each piece is kept, trimmed, only if TemComando finds something in it besides blanks and
 * comments. For example, "select 1; -- fim\n" yields just "select 1".
 */
#include "data/scriptsql.h"
#include "data/dberror.h"

namespace {

// Whether the text between two cuts holds anything but blanks and comments.
bool TemComando(const QString& s)
{
    for (int i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'#' || (c == u'-' && s.mid(i, 2) == QLatin1String("--"))) {
            const int fim = s.indexOf(u'\n', i);
            // A line comment with no line break after it runs to the end of the piece, so nothing
            // follows it.
            if (fim < 0) return false;
            i = fim + 1;
            continue;
        }
        if (c == u'/' && s.mid(i, 2) == QLatin1String("/*")) {
            const int fim = s.indexOf(QLatin1String("*/"), i + 2);
            if (fim < 0) return false;
            i = fim + 2;
            continue;
        }
        return true;
    }
    return false;
}

} // namespace

QStringList SeparaComandos(const QString& script)
{
    QStringList comandos;
    int inicio = 0;
    auto corta = [&](int fim) {
        const QString comando = script.mid(inicio, fim - inicio);
        if (TemComando(comando)) comandos << comando.trimmed();
    };
    const int n = int(script.size());
    for (int i = 0; i < n;) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // a doubled quote stays inside; a backslash escapes the next character (not in `names`)
            int j = i + 1;
            for (;; ++j) {
                if (j >= n) throw DbError(QStringLiteral("Aspas não fechadas no script, perto de: ") + script.mid(i, 40));
                // Outside backticks a backslash skips the next character, so 'it\'s' stays one
                // string; a doubled quote, as in 'it''s', also stays inside.
                if (script[j] == u'\\' && c != u'`') { ++j; continue; }
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) { ++j; continue; }
                    break;
                }
            }
            i = j + 1;
        } else if (c == u'#' || (c == u'-' && i + 2 < n && script[i + 1] == u'-' && script[i + 2].isSpace())) {
            const int fim = script.indexOf(u'\n', i);
            i = fim < 0 ? n : fim + 1;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const int fim = script.indexOf(QLatin1String("*/"), i + 2);
            if (fim < 0) throw DbError(QStringLiteral("Comentário não fechado no script, perto de: ") + script.mid(i, 40));
            i = fim + 2;
        } else if (c == u';') {
            corta(i);
            // The next piece starts after the ";", so no statement keeps its separator.
            inicio = ++i;
        } else {
            ++i;
        }
    }
    // The text after the last ";" is cut too, so a final statement without one is kept.
    corta(n);
    return comandos;
}
