/*
 * Turns a failed query's QSqlError into the DbError the office sees. ErroDoServidor reads the
 * error number and the server's own text (TextoDoServidor), then asks MensagemDoServidor for a
 * Portuguese message built from the connection settings (host, port, user, database name). When a
 * message comes back, the server's text is kept beside it; when none does, that text is the
 * message itself. Two numbers are translated only when the server's text confirms their meaning.
 * RecusaDeTodoServidor picks out the refusals that depend on the user, the password or the
 * database rather than on one server.
 */
#include "data/mensagemservidor.h"
#include <QSqlError>
#include "data/servererrors.h"
#include "data/settings.h"

using namespace servererror;

bool RecusaDeTodoServidor(int code)
{
    // Only the credential and database refusals are listed; a server that does not answer or drops
    // the connection is not, since those can differ between servers.
    return code == kAccessDenied || code == kAccessDeniedToDatabase || code == kUnknownDatabase;
}

QString MensagemAtualizarBanco()
{
    return QStringLiteral("O banco de dados precisa ser atualizado: peça ao responsável para rodar "
                          "retaguarda-admin atualizar.");
}

QString MensagemDoServidor(int code, const QString& serverText, const DbSettings& s)
{
    switch (code) {
    case kNoSocket:
    case kNoServer:
        return QStringLiteral("Não foi possível conectar ao servidor %1 na porta %2: nenhum servidor de banco de "
                              "dados respondeu. Verifique o servidor, a porta e se o servidor está ligado.")
            .arg(s.host)
            .arg(s.port);
    case kUnknownHost:
        return QStringLiteral("O servidor \"%1\" não foi encontrado. Verifique o nome do servidor.").arg(s.host);
    case kServerGone:
    case kConnectionLost:
    case kConnectionLostDetail:
        return QStringLiteral("A conexão com o servidor %1 caiu. Tente novamente: a conexão é refeita na próxima ação.")
            .arg(s.host);
    case kAccessDenied:
        return QStringLiteral("O servidor recusou o usuário \"%1\" ou a senha do banco de dados.").arg(s.user);
    case kAccessDeniedToDatabase:
        return QStringLiteral("O usuário \"%1\" não tem acesso ao banco de dados \"%2\".").arg(s.user, s.name);
    case kUnknownDatabase:
        return QStringLiteral("O banco de dados \"%1\" não existe no servidor %2.").arg(s.name, s.host);
    case kNoSuchTable:
    case kUnknownColumn:
        return MensagemAtualizarBanco();
    case kTableDenied:
    case kColumnDenied:
    case kNoPrivilege:
        return QStringLiteral("O usuário \"%1\" do banco de dados não tem permissão para esta operação.").arg(s.user);
    case kOptionPrevents:
        // the same number serves other options of the server; only read-only is named
        if (!serverText.contains(QStringLiteral("read-only"), Qt::CaseInsensitive) &&
            !serverText.contains(QStringLiteral("read_only"), Qt::CaseInsensitive))
            return {};
        // A text naming read-only falls into the same message as the two read-only numbers; any
        // other option keeps the server's own text through the empty return above.
        [[fallthrough]];
    case kReadOnlyTransaction:
    case kReadOnlyMode:
        return QStringLiteral("O servidor do banco de dados está somente para leitura: nada foi gravado.");
    case kLockWaitTimeout:
        return QStringLiteral("Outra estação está gravando os mesmos dados e não os liberou a tempo: nada foi "
                              "gravado. Tente novamente em instantes.");
    case kDeadlock:
        return QStringLiteral("Outra estação gravou os mesmos dados ao mesmo tempo. Tente novamente.");
    case kUnknownCommand:
        // Only a text naming WSREP gets the cluster message; any other unknown command returns
        // empty and is shown with the server's words.
        if (!serverText.contains(QStringLiteral("WSREP"), Qt::CaseInsensitive)) return {};
        return QStringLiteral("O servidor %1 está separado dos outros servidores do banco de dados e não aceita "
                              "comandos agora: nada foi gravado. Tente novamente em instantes.")
            .arg(s.host);
    case kTooManyConnections:
        return QStringLiteral("O servidor do banco de dados está com conexões demais. Tente novamente em instantes.");
    default:
        // Empty tells ErroDoServidor to use the server's text as the message.
        return {};
    }
}

QString TextoDoServidor(const QSqlError& e)
{
    // Falls back from the database text to the driver text to the generic one; trimming makes a
    // text of blanks count as empty.
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    return text;
}

DbError ErroDoServidor(const QSqlError& e, const QString& statement, bool lost, const DbSettings& s)
{
    // The native code arrives as a string; an empty or non-numeric one gives 0, which hits the
    // default case, so such an error keeps the server's text as its message.
    const int code = e.nativeErrorCode().toInt();
    const QString text = TextoDoServidor(e);
    const QString mensagem = MensagemDoServidor(code, text, s);
    if (mensagem.isEmpty()) return DbError(text, statement, lost, code);
    // A translated error still carries the server's text, so its exact words are not lost behind
    // the Portuguese message.
    DbError erro(mensagem, statement, lost, code);
    erro.setServerText(text);
    return erro;
}
