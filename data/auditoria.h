#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include "data/connection.h"

class DataSet;

// One office change to data the sellers' app produced or that decides money.
struct RegistroAuditoria {
    QString acao;           // what was done, e.g. "DESPESA EXCLUIDA"
    QString tabela;         // the table changed
    qint64 idRegistro = 0;  // the row changed (0: none)
    qint64 idRota = 0;      // the route it concerns (0: none)
    QString anterior;       // the values before, short text ("" for a new row)
    QString novo;           // the values after ("" for a deleted row)
};

// Writes the audit row on `connection`. Call it inside the change's own Transaction so that the
// row stays exactly when the change does. The time is the server's, as on every workstation. The
// row carries a mark of its own (Token), by which the transaction is found committed or not when
// its COMMIT goes unanswered.
void RegistraAuditoria(Connection& connection, const RegistroAuditoria& registro, qint64 idUsuario,
                       const QString& usuario);

// "CAMPO=valor; CAMPO=valor" of the current row of `set` for the fields named (NULL as "-"). A
// value's own "\\", ";" and "=" are written "\\\\", "\\;" and "\\=", so each field can be told apart.
QString ResumoRegistro(const DataSet& set, const QStringList& campos);
QString EscapaValorDoResumo(const QString& valor);

// The fields of a summary, their values as they were (unescaped), in order.
struct CampoDoResumo {
    QString campo, valor;
    bool operator==(const CampoDoResumo&) const = default;
};
QVector<CampoDoResumo> CamposDoResumo(const QString& resumo);
// The summary for reading: "CAMPO=valor" pairs, unescaped, joined by `separador`.
QString ResumoLegivel(const QString& resumo, const QString& separador = QStringLiteral("; "));
