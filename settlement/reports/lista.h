#pragma once
// A list of the settlement screen printed as it is shown: one line per row of its data set, the
// columns shown with their titles, under the common page header.
#include <QStringList>
#include <QVector>
#include "data/planilha.h"
#include "settlement/reports/relatorios.h"

class DataSet;

struct ListaImpressa {
    QString titulo;                      // line 1 of the header and the preview's caption
    QString rota;                        // line 2 of the header (the route's vendedor)
    const DataSet* dados = nullptr;
    QVector<ColunaPlanilha> colunas;     // in the order printed
    QStringList somar;                   // fields of money columns totalled under the list
};

inline const QString kSemLinhas = QStringLiteral("Não há dados a serem impressos");

// Lines 1 to 3 are the common header, line 4 the column titles in bold and line 5 a rule; every
// row of the set follows, each cell as the screens show it (numbers right-aligned, text cut to its
// column where the list is wider than the page). Below a closing rule, the total of each money
// column under it, with "TOTAL" at the left. A narrow list prints 96 columns at 12 characters per
// inch, a wider one 136 at 17. A closed or empty set gives the warning kSemLinhas instead.
// The set is read where it is: it does not move.
Impressao ImprimeLista(const ListaImpressa& lista, const DadosImpressao& dados);
