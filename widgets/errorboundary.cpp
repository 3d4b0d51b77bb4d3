#include "widgets/errorboundary.h"
#include <QWidget>
#include <exception>
#include "data/datamodule.h"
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

QString MensagemGravacaoConferida(const CheckedWrite& gravacao)
{
    return QStringLiteral("Conferida no servidor a gravação que não pôde ser confirmada (%1). %2")
        .arg(gravacao.what, OutcomeMessage(gravacao.outcome));
}

namespace {
// What the connection found, once it was back, about writes it could not confirm: told after the
// handler that reconnected, unless the screen that made the write told it already.
void ContaGravacoesConferidas(QWidget* screen)
{
    if (!DataModule1) return;
    for (const CheckedWrite& c : DataModule1->UniConnection1.takeChecked())
        MsgBox(QStringLiteral("Atenção"), MensagemGravacaoConferida(c), MsgIcon::Warning, MsgButtons::Ok, screen);
}

bool Run(QWidget* screen, const std::function<void()>& fn)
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
} // namespace

bool Guard(QWidget* screen, const std::function<void()>& fn)
{
    const bool ok = Run(screen, fn);
    ContaGravacoesConferidas(screen);
    return ok;
}

} // namespace ui
