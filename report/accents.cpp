#include "report/accents.h"

QString SemAcentos(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x80) { out += c; continue; }
        if (c.category() == QChar::Mark_NonSpacing) continue;  // an accent typed on its own
        // A precomposed letter decomposes into its base letter followed by the marks.
        const QString parts = QString(c).normalized(QString::NormalizationForm_D);
        out += parts.size() > 1 && parts[0].isLetter() ? parts[0] : c;
    }
    return out;
}

QString AplicaAcentuacao(const QString& text, Acentuacao modo)
{
    return modo == Acentuacao::SemAcento ? SemAcentos(text) : text;
}
