#include "frame/screens.h"

// Filled in as the subsystems' screens land; an empty entry opens an empty screen.
ScreenOpeners ProgramScreens()
{
    return {};
}
