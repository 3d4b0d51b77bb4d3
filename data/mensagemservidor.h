#pragma once
#include <QString>
#include "data/dberror.h"

class QSqlError;
struct DbSettings;

// The server's (or the client library's) own text of an error.
QString TextoDoServidor(const QSqlError& e);
// The error as the office reads it: a common failure in Portuguese with the server's text kept
// beside it (DbError::serverText), any other with the server's text as its message.
DbError ErroDoServidor(const QSqlError& e, const QString& statement, bool lost, const DbSettings& s);

// The failures an office meets most — the server cannot be reached, the connection fell, the
// database user or password is refused, the database is missing, a table or column is missing,
// the server takes no writes, a lock waited too long — said in Portuguese, in words the office can
// act on. "" for any other error number (its own text is then shown as it is).
QString MensagemDoServidor(int code, const QString& serverText, const DbSettings& s);

// A refusal every server of a cluster gives alike (the user, the password, the database): no use
// trying the next server of the host list.
bool RecusaDeTodoServidor(int code);

// What the office is told when the database lacks a table or column this version needs.
QString MensagemAtualizarBanco();
