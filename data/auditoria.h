#pragma once
#include <QString>
#include <QStringList>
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
// row stays exactly when the change does. The time is the server's, as on every workstation.
void RegistraAuditoria(Connection& connection, const RegistroAuditoria& registro, qint64 idUsuario,
                       const QString& usuario);

// "CAMPO=valor; CAMPO=valor" of the current row of `set` for the fields named (NULL as "-").
QString ResumoRegistro(const DataSet& set, const QStringList& campos);
