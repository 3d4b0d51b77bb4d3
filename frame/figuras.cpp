/*
 * Builds one icon from the 22 and 32 pixel resources of the name, skipping any size that is not
 * compiled in.
 */
#include "frame/figuras.h"
#include <QFile>

QIcon Figura(const QString& nome)
{
    QIcon icon;
    for (const char* tamanho : {"22", "32"}) {
        const QString arquivo = QStringLiteral(":/figuras/%1/%2.png").arg(QLatin1String(tamanho), nome);
        if (QFile::exists(arquivo)) icon.addFile(arquivo);
    }
    return icon;
}
