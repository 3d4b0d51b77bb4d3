#include "widgets/errorboundary.h"
#include <QWidget>
#include <exception>
#include "data/dberror.h"
#include "data/errorlog.h"
#include "data/recusa.h"
#include "widgets/seams.h"

namespace ui {

void ShowError(QWidget* screen, const QString& message, const QString& details)
{
    MsgBox(MsgRequest{kErrorTitle, message, MsgIcon::Error, MsgButtons::Ok, screen, details});
}

QString ScreenName(QWidget* screen)
{
    QWidget* w = screen ? screen->window() : nullptr;
    if (!w) return QStringLiteral("(sem tela)");
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() ? cls : QStringLiteral("%1 (%2)").arg(w->objectName(), cls);
}

bool Guard(QWidget* screen, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const Recusa& e) {
        MsgBox(QStringLiteral("Atenção"), e.message(), MsgIcon::Warning, MsgButtons::Ok, screen);
    } catch (const DbError& e) {
        LogDbError(e, ScreenName(screen));
        ShowError(screen, e.message(), e.statement());
    } catch (const std::exception& e) {
        ShowError(screen, QString::fromUtf8(e.what()));  // the program's own texts are UTF-8
    } catch (...) {
        ShowError(screen, QStringLiteral("Erro desconhecido"));
    }
    return false;
}

} // namespace ui
