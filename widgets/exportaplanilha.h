#pragma once
#include <QDate>
#include <QString>

class DBGrid;

// "Exportar para planilha…" of a grid: asks where to save (proposing a name made of the screen's
// caption, the captions of the tabs the grid sits on, the screen's hint such as the route, and the
// date), then writes the grid's visible columns of every row of its list as CSV or .xlsx, as the
// dialog's file type says. Tells the user where the file went, or why it could not be written.
void ExportaParaPlanilha(DBGrid* grade);

// The file name proposed for a grid's list on that day, without folder or extension.
QString NomeProposto(const DBGrid* grade, const QDate& dia);
