#pragma once
#include "report/pagemodel.h"

class QPrinter;

// Prepares a printer for the report: its paper, orientation, copies and name, the whole sheet
// addressable (the report keeps its own margins), pages 1 to the last selectable.
void PreparaImpressora(QPrinter& printer, const PageModel& model);

// Prints the pages in the printer's range (all when it has none). False when printing could not
// start (no printer, output file not writable).
bool ImprimeRelatorio(QPrinter& printer, const PageModel& model);
