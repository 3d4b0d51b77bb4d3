/*
 * Translates a classic mask into a Qt input mask once, at construction, recording for each
 * displayed position whether it is a literal. StoredText then uses that record to keep or drop
 * literals from the edit's text.
 */
#include "widgets/editmask.h"

namespace {

// Classic mask character -> Qt optional mask character.
QChar qtPositionChar(QChar c)
{
    // Any other character returns a null QChar, which the caller turns into a literal.
    switch (c.unicode()) {
    case '0': case '9': return QLatin1Char('0');
    case 'L': case 'l': return QLatin1Char('a');
    case 'A': case 'a': return QLatin1Char('n');
    case 'C': case 'c': return QLatin1Char('x');
    case '#': return QLatin1Char('#');
    default: return QChar();
    }
}

bool isQtMeta(QChar c)
{
    // Qt gives these characters a meaning in input masks, so a literal among them must be escaped.
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\{}[]").contains(c);
}

} // namespace

EditMask::EditMask(const QString& mask) : source_(mask)
{
    if (mask.isEmpty()) return;
    // The sections are split at the last two ';' so that a literal ';' stays possible in the mask.
    QString body = mask;
    QStringList tail;
    for (int k = 0; k < 2; ++k) {
        const int at = int(body.lastIndexOf(QLatin1Char(';')));
        // An escaped ';' stops the split and stays in the body, so "00\;00" has no sections.
        if (at < 0 || (at > 0 && body[at - 1] == QLatin1Char('\\'))) break;
        tail.prepend(body.mid(at + 1));
        body.truncate(at);
    }
    // Any value but 0 keeps literals; "000-00;0;_" stores digits only.
    if (tail.size() >= 1) saveLiterals_ = tail[0].trimmed() != QLatin1String("0");
    if (tail.size() >= 2 && !tail[1].isEmpty()) blank_ = tail[1][0];

    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == QLatin1Char('!')) continue;
        if (c == QLatin1Char('<') && i + 1 < body.size() && body[i + 1] == QLatin1Char('>')) {
            qtMask_ += QLatin1Char('!');
            ++i;
            continue;
        }
        // Case switches take no displayed position, so nothing is pushed to literal_.
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) { qtMask_ += c; continue; }
        if (c == QLatin1Char('\\') && i + 1 < body.size()) {
            const QChar lit = body[++i];
            qtMask_ += isQtMeta(lit) ? QString(QLatin1Char('\\')) + lit : QString(lit);
            literal_ << true;
            continue;
        }
        const QChar q = qtPositionChar(c);
        if (!q.isNull()) {
            qtMask_ += q;
            literal_ << false;
        } else {
            const QChar lit = c == QLatin1Char('_') ? QLatin1Char(' ') : c;
            qtMask_ += isQtMeta(lit) ? QString(QLatin1Char('\\')) + lit : QString(lit);
            literal_ << true;
        }
    }
    // Qt's ';c' suffix sets the blank character the edit displays.
    qtMask_ += QLatin1Char(';') + blank_;
}

QString EditMask::StoredText(const QString& displayText) const
{
    if (IsEmpty()) return displayText;
    QString out;
    bool typed = false;
    for (int i = 0; i < displayText.size() && i < literal_.size(); ++i) {
        const QChar c = displayText[i];
        if (literal_[i]) {
            if (saveLiterals_) out += c;
            continue;
        }
        // Untyped positions become spaces so typed characters keep their places.
        if (c == blank_) {
            out += QLatin1Char(' ');
        } else {
            out += c;
            typed = true;
        }
    }
    if (!typed) return {};
    // Without literals the untyped ends are trimmed: with "000-00;0;_", the display "1__-__"
    // becomes "1    " and then "1".
    return saveLiterals_ ? out : out.trimmed();
}
