#pragma once
// What the CSV and the xlsx writers of planilha.h share: the columns' fields, the cells' values
// and the error text.
#include <QString>
#include <QVariant>
#include <QVector>
#include "data/field.h"
#include "data/planilha.h"

namespace planilha {

// The field of each column, null where the set has no such field (or is closed).
QVector<Field*> Campos(const DataSet& dados, const QVector<ColunaPlanilha>& colunas);
// The rows of the set, 0 when it is closed.
int Linhas(const DataSet& dados);
// The decimals of a floating field's display mask; 0 for whole numbers; -1 when a floating field
// has no mask (as many as the value has).
int CasasDecimais(const Field& campo);
// A cell as text (CSV); a NULL is empty.
QString Texto(const Field& campo, const QVariant& valor);
// The message for a file that could not be written, with the system's reason.
QString ErroAoGravar(const QString& arquivo, const QString& motivo);

QString GravaXlsx(const QString& arquivo, const DataSet& dados, const QVector<ColunaPlanilha>& colunas);

} // namespace planilha
