#include "data/auditoria.h"
#include "data/dataset.h"
#include "data/field.h"

namespace {
// Fits the column; the audit says what changed, it is no copy of the row.
QString Curto(const QString& texto, int maximo = 1000)
{
    if (texto.size() <= maximo) return texto;
    return texto.left(maximo - 1) + QChar(0x2026);
}

QVariant IdOuNulo(qint64 id)
{
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong));
}
}  // namespace

void RegistraAuditoria(Connection& connection, const RegistroAuditoria& r, qint64 idUsuario,
                       const QString& usuario)
{
    connection.run(QStringLiteral(
                       "INSERT INTO auditoria (DataHora, idUsuario, Usuario, Acao, Tabela, idRegistro, "
                       "idRota, Anterior, Novo) VALUES (NOW(), ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {idUsuario, Curto(usuario, 250), Curto(r.acao, 60), Curto(r.tabela, 60),
                    IdOuNulo(r.idRegistro), IdOuNulo(r.idRota), Curto(r.anterior), Curto(r.novo)});
}

QString ResumoRegistro(const DataSet& set, const QStringList& campos)
{
    QStringList partes;
    for (const QString& c : campos) {
        const Field& f = set.FieldByName(c);
        partes << c + QLatin1Char('=') + (f.IsNull() ? QStringLiteral("-") : f.AsString());
    }
    return partes.join(QStringLiteral("; "));
}
