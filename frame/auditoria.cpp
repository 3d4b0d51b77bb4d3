/*
 * Fills in the logged-in user's code and name, then writes the audit row.
 */
#include "frame/auditoria.h"
#include "frame/session.h"

void Audita(Connection& connection, const RegistroAuditoria& registro)
{
    RegistraAuditoria(connection, registro, CODUSUR.toLongLong(), USUARIO);
}
