/*
 * Writes audit rows and builds and reads their "CAMPO=valor; ..." summaries. RegistraAuditoria
 * inserts one row with the server's NOW() and a fresh token, cutting each text to its column. It
 * registers a look-up of that token with the connection when the insert's outcome is unknown. When
 * a Transaction is open on the connection, it hands that Transaction the same look-up.
 * ResumoRegistro escapes values with EscapaValorDoResumo; CamposDoResumo and ResumoLegivel undo
 * that escaping to split or show a summary.
 */
#include "data/auditoria.h"
#include <QUuid>
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/field.h"
#include "data/transaction.h"

namespace {
// Fits the column; the audit says what changed, it is no copy of the row.
QString Curto(const QString& texto, int maximo = 1000)
{
    // Longer text keeps maximo - 1 characters plus '…', exactly maximo in all: 70 characters with
    // maximo 60 become 59 and the ellipsis.
    if (texto.size() <= maximo) return texto;
    return texto.left(maximo - 1) + QChar(0x2026);
}

QVariant IdOuNulo(qint64 id)
{
    // Zero or less becomes a typed NULL, so the column stores NULL instead of 0.
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong));
}
}  // namespace

void RegistraAuditoria(Connection& connection, const RegistroAuditoria& r, qint64 idUsuario,
                       const QString& usuario)
{
    // the row's own mark finds it again (and the change with it) when the commit goes unanswered
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    const WriteCheck achada{r.acao, QStringLiteral("SELECT id FROM auditoria WHERE Token = ?"), {token}};
    try {
        connection.run(QStringLiteral(
                           "INSERT INTO auditoria (DataHora, idUsuario, Usuario, Acao, Tabela, idRegistro, "
                           "idRota, Anterior, Novo, Token) VALUES (NOW(), ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {idUsuario, Curto(usuario, 250), Curto(r.acao, 60), Curto(r.tabela, 60),
                        IdOuNulo(r.idRegistro), IdOuNulo(r.idRota), Curto(r.anterior), Curto(r.novo), token});
    } catch (DbError& e) {
        // The connection queues the look-up and the error carries its number, for a check after
        // reconnecting; the error is thrown again either way.
        if (e.outcomeUnknown()) e.setOutcomeUnknown(connection.checkOnReconnect(achada));
        throw;
    }
    if (Transaction* t = Transaction::OpenOn(connection)) t->FindBy(achada);
}

QString ResumoRegistro(const DataSet& set, const QStringList& campos)
{
    QStringList partes;
    for (const QString& c : campos) {
        const Field& f = set.FieldByName(c);
        partes << c + QLatin1Char('=') + (f.IsNull() ? QStringLiteral("-") : EscapaValorDoResumo(f.AsString()));
    }
    return partes.join(QStringLiteral("; "));
}

QString EscapaValorDoResumo(const QString& valor)
{
    QString out;
    out.reserve(valor.size());
    for (const QChar c : valor) {
        // Each backslash, ';' and '=' gets a backslash before it: "a;b=c" becomes "a\;b\=c".
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char('=')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QVector<CampoDoResumo> CamposDoResumo(const QString& resumo)
{
    // "; " and "=" split only where they are not escaped; the first "=" of a part ends the name
    QVector<CampoDoResumo> campos;
    CampoDoResumo atual;
    bool noValor = false, escapado = false;
    const auto fecha = [&] {
        // Empty parts add no field, so an empty summary gives none; a backslash at the very end
        // adds nothing.
        if (!atual.campo.isEmpty() || !atual.valor.isEmpty()) campos << atual;
        atual = {};
        noValor = false;
    };
    for (qsizetype i = 0; i < resumo.size(); ++i) {
        const QChar c = resumo[i];
        if (escapado) {
            (noValor ? atual.valor : atual.campo) += c;
            escapado = false;
        } else if (c == QLatin1Char('\\')) {
            escapado = true;
        } else if (c == QLatin1Char(';') && i + 1 < resumo.size() && resumo[i + 1] == QLatin1Char(' ')) {
            fecha();
            ++i;
        } else if (c == QLatin1Char('=') && !noValor) {
            noValor = true;
        } else {
            (noValor ? atual.valor : atual.campo) += c;
        }
    }
    fecha();
    return campos;
}

QString ResumoLegivel(const QString& resumo, const QString& separador)
{
    QString out;
    out.reserve(resumo.size());
    for (qsizetype i = 0; i < resumo.size(); ++i) {
        const QChar c = resumo[i];
        // A backslash escapes the next character; a backslash at the very end is kept as it is.
        if (c == QLatin1Char('\\') && i + 1 < resumo.size()) {
            out += resumo[++i];
        } else if (c == QLatin1Char(';') && i + 1 < resumo.size() && resumo[i + 1] == QLatin1Char(' ')) {
            out += separador;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
