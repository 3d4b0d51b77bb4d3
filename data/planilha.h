#pragma once
#include <QString>
#include <QVector>

class DataSet;

// A list written out for a spreadsheet program: the chosen columns of every row of a data set,
// under their titles. Nothing here needs a widget; the grids' "Exportar para planilha…" and tests
// call it the same way.

// A column of the sheet: the field it comes from (a field the set lacks gives empty cells) and the
// title over it.
struct ColunaPlanilha {
    QString campo;
    QString titulo;
};

enum class FormatoPlanilha { Csv, Xlsx };

// The sheet as CSV text for a spreadsheet set to Portuguese: ";" between cells, lines ended by
// CR LF, the titles first. Numbers without thousands separators and with the decimal comma (the
// decimals of the field's display mask, or as many as the value has), dates dd/mm/aaaa (date and
// time when the time is not midnight), NULL as an empty cell. A cell holding ";", a quote or a
// line break is quoted, its quotes doubled. A text cell that starts with "=", "+", "-", "@", a tab or a
// carriage return gets a leading apostrophe, so no spreadsheet runs it as a formula. Rows are read where they are: the set does not move.
QString TextoCsv(const DataSet& dados, const QVector<ColunaPlanilha>& colunas);

// Writes the sheet to `arquivo`: CSV in UTF-8 with a byte-order mark, or an .xlsx workbook with
// bold titles, numbers as numbers and dates as dates. The file appears whole or not at all (an
// existing file is left as it was when the writing fails). Returns the error in Portuguese, empty
// when the file was written.
QString GravaPlanilha(const QString& arquivo, FormatoPlanilha formato, const DataSet& dados,
                      const QVector<ColunaPlanilha>& colunas);

// A text made fit to be a file name on any system: characters that names cannot hold become "-",
// blanks are collapsed, and the name is cut to a reasonable length.
QString NomeDeArquivo(const QString& texto);
