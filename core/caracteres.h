#pragma once
#include <QString>
#include <QStringView>

// The length of a text as the server counts it in a utf8mb4 column: in characters (code points),
// so an emoji, two UTF-16 units in a QString, is one.
inline qsizetype Caracteres(QStringView texto)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < texto.size(); ++i, ++n)
        if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) ++i;
    return n;
}

// The first `maximo` characters of the text, never cutting one in half.
inline QString CortaEmCaracteres(const QString& texto, qsizetype maximo)
{
    qsizetype i = 0;
    for (qsizetype n = 0; n < maximo && i < texto.size(); ++n)
        i += texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
    return i < texto.size() ? texto.left(i) : texto;
}
