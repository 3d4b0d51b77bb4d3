/*
 * Puts on the box an event filter object that the box owns, so the filter ends when the box does.
 * Each focus-out, except one caused by a window switch or a pop-up, queues fn, and fn runs later
 * inside ui::Guard only if the screen still exists and is visible.
 */
#include "frame/aosair.h"
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include "widgets/errorboundary.h"

namespace {

class SaidaDaCaixa : public QObject {
public:
    SaidaDaCaixa(QWidget* box, QWidget* screen, std::function<void()> fn)
        : QObject(box), screen_(screen), fn_(std::move(fn))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // the window losing the focus or a pop-up opening is not leaving the box
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                QPointer<QWidget> screen = screen_;
                // Queued, so fn runs only once the focus has settled on its new control; the
                // QPointer copy catches a screen deleted before then.
                QMetaObject::invokeMethod(this, [this, screen] {
                    if (screen && screen->isVisible()) ui::Guard(screen, fn_);
                }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> screen_;
    std::function<void()> fn_;
};

} // namespace

void AoSair(QWidget* box, QWidget* screen, std::function<void()> fn)
{
    new SaidaDaCaixa(box, screen, std::move(fn));
}
