#pragma once
// What the five reports share: their component settings and page headers, and how they write and
// add amounts.
#include "core/money.h"
#include "report/textreport.h"
#include "settlement/reports/relatorios.h"

class DataSet;
class Field;

namespace relatorios {

inline const QString kMoeda = QStringLiteral("##,##0.00");
// Where the Despesas report prints an expense's observation: clear of the longest type name
// ("DEPÓSITO DE CLIENTES" from column 10 reaches past column 23).
inline constexpr int kColunaDetalhe = 25;

// The route as the headers print it on line 2: the selected route's `vendedor` as it is now
// (route name and seller), empty without a route.
QString VendedorDaRota(const Acerto& acerto);
// Lines 1 to 3 of every header: the title centred on line 1 in B12, the route (when not empty)
// centred on line 2 in C15, and at the report's right edge in C20 the page number of the total,
// when and by whom it was printed.
void CabecalhoComum(TextReport& s, int pagina, const QString& titulo, const QString& vendedor,
                    const DadosImpressao& dados);

// The report's component, its page header wired: title, the route's `vendedor` as it is now,
// page number, date and user at the right edge, and the rules under them.
TextReport Componente(Relatorio qual, const Acerto& acerto, const DadosImpressao& dados);
// The right edge of every header, in C20 ending at column `borda`: "PÁGINA n de &page&" on line 1,
// "IMPRESSO EM:" on line 2, "IMPRESSO POR:" on line 3.
void CantoDoCabecalho(TextReport& r, int borda, int pagina, const DadosImpressao& dados);

// The width, in the report's columns, of `letras` letters in these modes.
double Largura(const TextReport& r, int letras, ModosFonte modos);
// Free text placed from `coluna` cut to what fits before `ate` (the left edge, in columns, of the
// next text on the line) with a blank left between them: on paper the next column would print
// over the rest and neither would be readable.
QString Cabe(const TextReport& r, const QString& texto, int coluna, double ate, ModosFonte modos);

// An amount written with the money mask.
QString Valor(const Field& valor);
// Text preceded by spaces up to 16 characters (none when it is already as long).
QString Em16(const QString& texto);
// A report total takes each printed amount exactly, rounded to 1/10000 after each addition.
void Soma(Money& total, const Field& valor);

// A summary table printed as it stands, one row a line from its first row: the name at column 1
// and the amount padded to 16 ending at column 40, in C15; advances after each row. Returns the
// report total of the amounts printed. The table's grids do not follow, and it ends on its first row.
Money Resumo(TextReport& r, DataSet& tabela, const QString& nome, const QString& valor);
// The "TOTAL...:" line under a summary, in B15, on the current line.
void TotalDoResumo(TextReport& r, Money total);

} // namespace relatorios
