#include "data/namedlock.h"
#include <QSqlQuery>
#include "data/connection.h"
#include "data/dberror.h"

NamedLock::NamedLock(Connection& connection, const QString& name, int waitSeconds)
    : connection_(connection), name_(name), session_(0)
{
    QSqlQuery q = connection_.run(QStringLiteral("SELECT GET_LOCK(CONCAT(DATABASE(), '.', :nome), :espera)"),
                                  {name_, waitSeconds});
    if (!q.next() || q.value(0).toInt() != 1)
        throw DbError(QStringLiteral("Outra estação está gravando o mesmo cadastro agora; tente de novo em instantes."));
    session_ = connection_.session();
}

NamedLock::~NamedLock()
{
    // a session lost meanwhile let go of the lock; connecting again for it could only wait
    if (!connection_.isOpen() || connection_.session() != session_) return;
    try {
        connection_.run(QStringLiteral("SELECT RELEASE_LOCK(CONCAT(DATABASE(), '.', :nome))"), {name_});
    } catch (const DbError&) {
        // a lost connection has let go of the lock already
    }
}
