#pragma once
#include <QWidget>
#include <functional>

// Runs `fn` (inside the screen's error boundary) once the focus has left `box` for another control
// of the screen. It runs after the focus has moved, so a check that refuses the value can put the
// focus back into the box.
void AoSair(QWidget* box, QWidget* screen, std::function<void()> fn);
