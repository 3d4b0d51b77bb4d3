#include "frame/idioma.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void DatasBrasileirasNosDialogos()
{
    // Qt's dialogs format dates with the system locale, read from these variables when the
    // application starts; LC_ALL, when set, decides everything and is left to the user.
    if (!qEnvironmentVariableIsSet("LC_ALL")) qputenv("LC_TIME", "pt_BR.UTF-8");
}

bool TraduzDialogosDoQt()
{
    auto* traducao = new QTranslator(QCoreApplication::instance());
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    QCoreApplication::installTranslator(traducao);
    return true;
}
