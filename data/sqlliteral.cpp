#include "data/sqlliteral.h"
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include "data/dberror.h"

QString ReplacePlaceholders(const QString& text, const std::function<QString(const QString&)>& replace)
{
    QString out;
    out.reserve(text.size());
    const int n = int(text.size());
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            out += c;
            for (++i; i < n; ++i) {
                out += text[i];
                if (text[i] == QLatin1Char('\\') && c != QLatin1Char('`') && i + 1 < n) { out += text[++i]; continue; }
                if (text[i] == c) {
                    if (i + 1 < n && text[i + 1] == c) { out += text[++i]; continue; }
                    break;
                }
            }
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            while (i < n && text[i] != QLatin1Char('\n')) out += text[i++];
            if (i < n) out += text[i];
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out += text.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == QLatin1Char('?')) {
            out += replace(QString());
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == QLatin1Char('_')) &&
            (i == 0 || (!identChar(text[i - 1]) && text[i - 1] != QLatin1Char(':')))) {
            int j = i + 1;
            while (j < n && identChar(text[j])) ++j;
            out += replace(text.mid(i + 1, j - i - 1));
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

static QString quoted(const QString& s)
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
        if (!std::isfinite(d)) throw DbError(QStringLiteral("Valor numérico inválido"));
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QDate: return quoted(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QTime: return quoted(v.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QDateTime: return quoted(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return b.isEmpty() ? QStringLiteral("''") : QStringLiteral("X'") + QString::fromLatin1(b.toHex()) + QLatin1Char('\'');
    }
    default: return quoted(v.toString());
    }
}
