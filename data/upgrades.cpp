/*
 * Creates a database's schema from .sql files, brings it up to date, and makes a few
 * administrative writes. CriaBanco refuses any database that already has tables, runs schema.sql
 * and then calls Atualiza. Atualiza holds a named lock, reads the recorded scripts through
 * Aplicados (which creates versoes_banco), and runs each listed script not yet recorded through
 * ExecutaArquivo, recording it with Registra only once all of its statements ran. PodaOperacoes
 * deletes old rows in bounded slices, and CriaUsuario and MudaSenha run their checks and writes
 * inside GuardedWrite.
 */
#include "data/upgrades.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>
#include "data/dberror.h"
#include "data/guardedwrite.h"
#include "data/namedlock.h"
#include "data/refusal.h"
#include "data/scriptsql.h"
#include "data/servererrors.h"

namespace upgrades {
namespace {

// Runs before every read of the applied list, so a database that never had an upgrade answers with
// no scripts instead of a missing-table error; IF NOT EXISTS leaves an existing table and its rows
// untouched.
void CriaControle(Connection& conn)
{
    conn.run(QStringLiteral("CREATE TABLE IF NOT EXISTS versoes_banco ("
                            "script VARCHAR(100) NOT NULL, aplicadoEm DATETIME NOT NULL, PRIMARY KEY (script)"
                            ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"), {});
}

// The script name is the primary key, so recording the same script a second time fails with a
// duplicate key error instead of adding a row.
void Registra(Connection& conn, const QString& script)
{
    conn.run(QStringLiteral("INSERT INTO versoes_banco (script, aplicadoEm) VALUES (?, NOW())"), {script});
}

} // namespace

const QStringList& Scripts()
{
    // Atualiza applies them in this order, and versoes_banco records these exact names, so
    // renaming a script makes it count as not applied.
    static const QStringList scripts = {
        QStringLiteral("upgrade-auditoria-fechamento.sql"),
        QStringLiteral("upgrade-indices.sql"),
        QStringLiteral("upgrade-municipios.sql"),
        QStringLiteral("upgrade-travas.sql"),
        QStringLiteral("upgrade-operacoes.sql"),
    };
    return scripts;
}

void ExecutaArquivo(Connection& conn, const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    const QString nome = QFileInfo(caminho).fileName();
    QStringList comandos;
    try {
        // The whole file is split before anything runs, so a file that SeparaComandos rejects
        // changes nothing on the server.
        comandos = SeparaComandos(QString::fromUtf8(arquivo.readAll()));
    } catch (const DbError& e) {
        throw DbError(nome + QStringLiteral(": ") + e.message());
    }
    for (const QString& comando : comandos) {
        try {
            conn.run(comando, {});
        } catch (const DbError& e) {
            // Statements before the failing one have already run and stay applied; the error
            // carries the statement cut to 300 characters, the lost-connection flag and the server
            // code.
            throw DbError(nome + QStringLiteral(": ") + e.fullText(), comando.left(300), e.connectionLost(), e.code());
        }
    }
}

QStringList Tabelas(Connection& conn)
{
    QStringList tabelas;
    QSqlQuery q = conn.run(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                          "ORDER BY TABLE_NAME"), {});
    while (q.next()) tabelas << q.value(0).toString();
    return tabelas;
}

void CriaBanco(Connection& conn, const QString& pasta)
{
    const QStringList existentes = Tabelas(conn);
    // Any table counts, versoes_banco included, so a database where only Aplicados has run is
    // refused too.
    if (!existentes.isEmpty())
        throw Refusal(QStringLiteral("O banco de dados %1 já tem tabelas (%2): criar-banco só trabalha num banco vazio. "
                                    "Para trazer um banco existente a esta versão use: retaguarda-admin atualizar")
                         .arg(conn.settings().name, QString::number(existentes.size())));
    ExecutaArquivo(conn, QDir(pasta).filePath(QStringLiteral("schema.sql")));
    Atualiza(conn, pasta);
}

QStringList Aplicados(Connection& conn)
{
    CriaControle(conn);
    QStringList aplicados;
    QSqlQuery q = conn.run(QStringLiteral("SELECT script FROM versoes_banco ORDER BY aplicadoEm, script"), {});
    while (q.next()) aplicados << q.value(0).toString();
    return aplicados;
}

QStringList Atualiza(Connection& conn, const QString& pasta, const std::function<void(const QString&)>& aplicado)
{
    // one update at a time per database: two people running it together would apply a script twice
    NamedLock trava(conn, QStringLiteral("retaguarda-admin atualizar"), 5);
    const QStringList feitos = Aplicados(conn);
    QStringList agora;
    for (const QString& script : Scripts()) {
        if (feitos.contains(script, Qt::CaseInsensitive)) continue;
        // the scripts change tables (each statement commits by itself): recorded once it all ran
        ExecutaArquivo(conn, QDir(pasta).filePath(script));
        // A script that fails partway throws before it is recorded, so the next run starts it
        // again from its first statement, while the scripts before it stay recorded.
        Registra(conn, script);
        agora << script;
        if (aplicado) aplicado(script);
    }
    return agora;
}

int PodaOperacoes(Connection& conn, int dias)
{
    int total = 0;
    for (;;) {
        // Each DELETE removes at most 5000 rows, and the loop repeats until a slice removes fewer:
        // 12000 old rows go as 5000, 5000 and 2000, and the call returns 12000.
        QSqlQuery q = conn.run(QStringLiteral("DELETE FROM operacoes WHERE feitaEm < NOW() - INTERVAL ? DAY LIMIT 5000"), {dias});
        const int foram = q.numRowsAffected();
        // numRowsAffected gives -1 when the count is unknown; that adds nothing and, being under
        // 5000, ends the loop.
        total += std::max(foram, 0);
        if (foram < 5000) return total;
    }
}

int CriaUsuario(Connection& conn, const QString& nome, const QString& login, const QString& senha, const QString& nivel)
{
    // the login's key, as the users register writes it: one login on every server of a cluster.
    // Two first users of two logins at once both find no users: the id 1 of the second is refused
    // (1062), and run again it is no longer the first.
    WriteGuard guarda = WriteGuard::Key(TravaDoLogin(login));
    guarda.conflicts = {servererror::kDuplicateKey};
    return GuardedWrite(conn, guarda, [&] {
        const QString loginMaiusculo = login.trimmed().toUpper();
        // One scan gives both the row count and how many rows hold this login (a SUM of a
        // comparison); on an empty table the SUM is NULL, which toInt reads as 0.
        QSqlQuery q = conn.run(QStringLiteral("SELECT COUNT(*), SUM(login = ?) FROM usuarios"), {loginMaiusculo});
        q.next();
        const bool vazia = q.value(0).toInt() == 0;
        if (q.value(1).toInt() > 0) throw Refusal(QStringLiteral("Já existe um usuário com o login %1.").arg(loginMaiusculo));
        if (vazia && nivel != QLatin1String("1"))
            throw Refusal(QStringLiteral("Ainda não há usuários: o primeiro é o administrador (código 1, nível SUPER), "
                                        "conta que os demais usuários não veem. Crie-o com --nivel SUPER."));
        const QVariantList valores = {nome.trimmed().toUpper(), loginMaiusculo, senha.toUpper(), nivel};
        if (vazia)
            conn.run(QStringLiteral("INSERT INTO usuarios (id, nome, login, senha, nivel, ativo) VALUES (1, ?, ?, ?, ?, 1)"), valores);
        else
            conn.run(QStringLiteral("INSERT INTO usuarios (nome, login, senha, nivel, ativo) VALUES (?, ?, ?, ?, 1)"), valores);
        q = conn.run(QStringLiteral("SELECT id FROM usuarios WHERE login = ? ORDER BY id DESC LIMIT 1"), {loginMaiusculo});
        q.next();
        return q.value(0).toInt();
    });
}

void MudaSenha(Connection& conn, const QString& login, const QString& senha)
{
    GuardedWrite(conn, WriteGuard::None(), [&] {
        const QString loginMaiusculo = login.trimmed().toUpper();
        QSqlQuery q = conn.run(QStringLiteral("SELECT COUNT(*) FROM usuarios WHERE login = ?"), {loginMaiusculo});
        q.next();
        const int quantos = q.value(0).toInt();
        if (quantos == 0) throw Refusal(QStringLiteral("Não há usuário com o login %1.").arg(loginMaiusculo));
        if (quantos > 1)
            throw Refusal(QStringLiteral("Há %1 usuários com o login %2: corrija no cadastro de usuários.").arg(quantos).arg(loginMaiusculo));
        conn.run(QStringLiteral("UPDATE usuarios SET senha = ? WHERE login = ?"), {senha.toUpper(), loginMaiusculo});
    });
}

} // namespace upgrades
