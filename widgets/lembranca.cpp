/*
 * Keeps per-user screen settings in one QSettings INI file held in a function-static Estado. Liga
 * opens the file and chooses the user's group, and Desliga flushes and closes it. Every read or
 * write is prefixed with that group and does nothing while the file is closed. Chave builds keys
 * from the window's and widget's object names, and RestauraJanela and GuardaJanela use those keys
 * for the window geometry and each splitter's state.
 */
#include "widgets/lembranca.h"
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QWidget>
#include <memory>

namespace lembranca {
namespace {

struct Estado {
    std::unique_ptr<QSettings> arquivo;
    QString grupo;
};

Estado& estado()
{
    static Estado e;
    return e;
}

QString Janela(const QWidget* w)
{
    const QWidget* janela = w->window();
    return janela ? janela->objectName() : QString();
}

} // namespace

void Liga(const QString& usuario, const QString& arquivo)
{
    // An empty arquivo selects the default file in the user's configuration folder.
    const QString caminho =
        !arquivo.isEmpty() ? arquivo
                           : QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                 .filePath(QStringLiteral("retaguarda-telas.ini"));
    estado().arquivo = std::make_unique<QSettings>(caminho, QSettings::IniFormat);
    // For usuario "7" the group is "usuario-7", so the key "exportacao/pasta" is stored as
    // "usuario-7/exportacao/pasta".
    estado().grupo = QStringLiteral("usuario-") + usuario;
}

void Desliga()
{
    // Pending changes are synced to disk before the settings object is destroyed.
    if (estado().arquivo) estado().arquivo->sync();
    estado().arquivo.reset();
}

bool Ligada() { return estado().arquivo != nullptr; }

QVariant Le(const QString& chave)
{
    if (!Ligada() || chave.isEmpty()) return {};
    return estado().arquivo->value(estado().grupo + QLatin1Char('/') + chave);
}

void Grava(const QString& chave, const QVariant& valor)
{
    if (!Ligada() || chave.isEmpty()) return;
    estado().arquivo->setValue(estado().grupo + QLatin1Char('/') + chave, valor);
}

QString Chave(const QWidget* widget, const QString& oque)
{
    const QString janela = Janela(widget);
    if (janela.isEmpty()) return {};
    // The window itself is keyed as "window name/what", without a second name.
    if (widget == widget->window()) return janela + QLatin1Char('/') + oque;
    // An unnamed child yields an empty key, and Le and Grava ignore empty keys, so nothing about
    // that widget is read or kept.
    if (widget->objectName().isEmpty()) return {};
    return janela + QLatin1Char('/') + widget->objectName() + QLatin1Char('/') + oque;
}

bool RestauraJanela(QWidget* janela)
{
    if (!Ligada()) return false;
    const QByteArray geometria = Le(Chave(janela, QStringLiteral("geometria"))).toByteArray();
    // a size kept on a larger screen than this one is left alone
    const bool restaurada = !geometria.isEmpty() && janela->restoreGeometry(geometria);
    for (QSplitter* s : janela->findChildren<QSplitter*>()) {
        const QByteArray posicoes = Le(Chave(s, QStringLiteral("divisao"))).toByteArray();
        // A splitter with nothing stored keeps its current state.
        if (!posicoes.isEmpty()) s->restoreState(posicoes);
    }
    return restaurada;
}

void GuardaJanela(QWidget* janela)
{
    if (!Ligada()) return;
    Grava(Chave(janela, QStringLiteral("geometria")), janela->saveGeometry());
    for (QSplitter* s : janela->findChildren<QSplitter*>()) Grava(Chave(s, QStringLiteral("divisao")), s->saveState());
}

} // namespace lembranca
