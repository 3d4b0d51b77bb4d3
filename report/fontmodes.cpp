/*
 * Picks characters per inch from the font modes, testing the condensed modes from most to least
 * condensed so that comp12 | comp17 gives 17 and negrito alone gives cpiPadrao.
 */
#include "report/fontmodes.h"

int CpiDosModos(ModosFonte modos, int cpiPadrao)
{
    if (modos.testFlag(comp20)) return 20;
    if (modos.testFlag(comp17)) return 17;
    if (modos.testFlag(comp15)) return 15;
    if (modos.testFlag(comp12)) return 12;
    return cpiPadrao;
}
