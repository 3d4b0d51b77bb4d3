#pragma once
#include "data/auditoria.h"

// Writes the audit row for the user logged in (see data/auditoria.h: call it inside the change's
// Transaction).
void Audita(Connection& connection, const RegistroAuditoria& registro);
