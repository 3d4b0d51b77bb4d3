#pragma once
#include "frame/screenopeners.h"

// The program's life once the application object exists: the data module, the main window with its
// login, the event loop until the main window closes, and the disposal of each, once. Returns the
// exit status (0 also when the login was left with Escape).
int RunProgram(ScreenOpeners openers);

// The screens of the subsystems, as the main window's buttons open them.
ScreenOpeners ProgramScreens();
