#pragma once
#include <QPointer>
#include <QScopeGuard>
#include "widgets/errorboundary.h"
#include "widgets/seams.h"

// Opens a screen the way every button does: create it with its owner, keep it in its program-wide
// reference while it is shown modally, then clear the reference and dispose of it, also when an
// error escaped while it was created or shown (the error is shown and the owner stays as it was).
template <typename Screen, typename... Args>
void OpenScreen(Screen*& reference, QWidget* owner, Args&&... args)
{
    ui::Guard(owner, [&] {
        QPointer<Screen> screen;
        auto dispose = qScopeGuard([&] {
            reference = nullptr;
            delete screen.data();
        });
        screen = new Screen(owner, std::forward<Args>(args)...);
        reference = screen.data();
        ui::ShowModal(screen.data());
    });
}
