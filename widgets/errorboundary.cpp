#include "widgets/errorboundary.h"
#include <exception>
#include "data/dberror.h"
#include "widgets/seams.h"

namespace ui {

void ShowError(QWidget* screen, const QString& message)
{
    MsgBox(kErrorTitle, message, MsgIcon::Error, MsgButtons::Ok, screen);
}

bool Guard(QWidget* screen, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const DbError& e) {
        ShowError(screen, e.message());
    } catch (const std::exception& e) {
        ShowError(screen, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowError(screen, QStringLiteral("Erro desconhecido"));
    }
    return false;
}

} // namespace ui
