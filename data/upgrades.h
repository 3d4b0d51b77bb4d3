#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include "data/connection.h"

// Making a database and bringing it up to date from the scripts installed with the program
// (schema.sql and the upgrade-*.sql beside it). Which upgrades a database has is kept in its
// table versoes_banco (script name, when applied), which only this code writes.
namespace upgrades {

// The upgrade scripts, in the order they are applied: a new one goes at the end.
const QStringList& Scripts();

// Runs every statement of the .sql file, in order, on `conn`. Throws DbError (the file's name
// and the statement that failed in it) when one fails, and when the file cannot be read.
void ExecutaArquivo(Connection& conn, const QString& caminho);

// The tables the database on `conn` holds (none: an empty database).
QStringList Tabelas(Connection& conn);

// Loads pasta/schema.sql and every upgrade script on an empty database, recording the upgrades
// as applied. Throws Refusal when the database already has tables.
void CriaBanco(Connection& conn, const QString& pasta);

// The upgrade scripts already recorded in versoes_banco (made here when missing).
QStringList Aplicados(Connection& conn);

// Applies, in order, the upgrade scripts of pasta not yet recorded, recording each after it ran;
// `aplicado` hears each name. Returns the names applied (none when the database was up to date).
QStringList Atualiza(Connection& conn, const QString& pasta,
                     const std::function<void(const QString&)>& aplicado = {});

// Deletes the operation keys (table operacoes) older than `dias` days, in slices so that no
// long transaction holds the table; returns how many went. The screens never prune: a key is
// needed while a write whose answer was lost may still be repeated, which is a matter of minutes.
int PodaOperacoes(Connection& conn, int dias = 30);

// The users of the program as the login reads them: name, login and password in upper case as
// the user register stores them, the password in plain text (the sellers' app reads it so).
// Creates a user (active) and returns its id; the first user of an empty table is the master
// account (id 1), which must be of level "1": anything else is refused (Refusal), as is a login
// already taken.
int CriaUsuario(Connection& conn, const QString& nome, const QString& login, const QString& senha, const QString& nivel);
// Sets the password of the user with that login; Refusal when there is no such user.
void MudaSenha(Connection& conn, const QString& login, const QString& senha);

} // namespace upgrades
