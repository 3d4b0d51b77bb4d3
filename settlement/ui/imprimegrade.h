#pragma once
#include <QStringList>
#include "settlement/ui/tfrmprestacaodecontas.h"

// The tabs' "Imprimir" of a list: the grid's list as shown (its visible columns, every row) under
// the common page header with `titulo` and the screen's route, the money fields in `somar`
// totalled, in the report preview; or the warning when the list is empty.
void ImprimeGrade(TfrmPrestacaoDeContas& tela, const DBGrid* grade, const QString& titulo,
                  const QStringList& somar = {});
