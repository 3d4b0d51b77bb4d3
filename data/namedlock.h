#pragma once
#include <QString>

class Connection;

// A lock every workstation of the database shares (the server's GET_LOCK, named within the
// database), held while the object lives: for a check and a write that must not interleave with
// another workstation's same check and write. The lock belongs to the connection's session, so
// the check and the write must run on that connection; a lost session let go of it.
class NamedLock {
public:
    // Waits up to `waitSeconds` for the lock; throws DbError when another workstation keeps it.
    NamedLock(Connection& connection, const QString& name, int waitSeconds = 10);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

private:
    Connection& connection_;
    QString name_;
    quint64 session_;  // the session that holds it
};

// The key (see GuardedWrite) of one login, for every way of making a user (the users register,
// the admin tool).
inline QString TravaDoLogin(const QString& login) { return QStringLiteral("usuarios.login.") + login.trimmed().toUpper(); }
