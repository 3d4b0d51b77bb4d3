// A route's rows are written by the program only inside a guarded write: a statement or a data
// set's post that skipped it is refused before it reaches the server (logged instead, in the
// program), while the sellers' app and the registers write as before.
#include <gtest/gtest.h>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <vector>
#include "data/correcaodarota.h"
#include "data/datamodule.h"
#include "data/errorlog.h"
#include "data/guardedwrite.h"
#include "data/privatefile.h"
#include "data/query.h"
#include "data/statementtables.h"
#include "tests/support/testdb.h"

namespace {

Connection& Programa() { return DataModule1->UniConnection1; }

QStringList Nomes(const QVector<TableRef>& tabelas)
{
    QStringList nomes;
    for (const TableRef& t : tabelas) nomes << (t.database.isEmpty() ? t.name : t.database + QLatin1Char('.') + t.name);
    return nomes;
}

TEST(WrittenTables, AreTheTablesAWriteChangesNotTheOnesItReads)
{
    const std::vector<std::pair<QString, QStringList>> casos = {
        {QStringLiteral("insert into estoquerota set idloja=:idloja, qnt=:qnt"), {QStringLiteral("estoquerota")}},
        {QStringLiteral("INSERT INTO cadKitsRota SET\nidRota=:idRota"), {QStringLiteral("cadKitsRota")}},
        {QStringLiteral("insert ignore into `despesas` (idRota, valor) values (?, ?)"), {QStringLiteral("despesas")}},
        {QStringLiteral("insert into auditoria (idRegistro) select id from pedidocliente"), {QStringLiteral("auditoria")}},
        {QStringLiteral("INSERT INTO travas (nome, vez) VALUES (?, 1) ON DUPLICATE KEY UPDATE vez = vez + 1"),
         {QStringLiteral("travas")}},
        {QStringLiteral("replace into fechamentos values (1)"), {QStringLiteral("fechamentos")}},
        {QStringLiteral("/* nota */ update estoquerota set qnt=qnt-:qnt where id=1"), {QStringLiteral("estoquerota")}},
        {QStringLiteral("update clientes set cpf=null where id in (select idCliente from pedidocliente)"),
         {QStringLiteral("clientes")}},
        {QStringLiteral("update low_priority pedidocliente p join clientes c on c.id = p.idCliente set p.ficha = 1"),
         {QStringLiteral("pedidocliente"), QStringLiteral("clientes")}},
        {QStringLiteral("delete from estoqueficha where id=:id"), {QStringLiteral("estoqueficha")}},
        {QStringLiteral("delete quick from retaguarda.despesas where id=1"), {QStringLiteral("retaguarda.despesas")}},
        {QStringLiteral("delete e from estoqueficha e join pedidocliente p on p.id = e.idPedido where p.rota = 1"),
         {QStringLiteral("estoqueficha")}},
        {QStringLiteral("delete r, e from recolhimentomercadoria r, estoqueficha e where e.id = r.idProduto"),
         {QStringLiteral("recolhimentomercadoria"), QStringLiteral("estoqueficha")}},
        {QStringLiteral("delete from recolhimentomercadoria using recolhimentomercadoria join estoqueficha "
                        "on estoqueficha.id = recolhimentomercadoria.idProduto"),
         {QStringLiteral("recolhimentomercadoria")}},
        {QStringLiteral("select * from pedidocliente"), {}},
        {QStringLiteral("select 'delete from despesas'"), {}},
    };
    for (const auto& [comando, esperadas] : casos) {
        SCOPED_TRACE(comando.toStdString());
        EXPECT_EQ(Nomes(WrittenTables(comando)), esperadas);
    }
}

class UnguardedWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::Clear({QStringLiteral("travas"), QStringLiteral("lojas")});
        for (const QString& t : TabelasDaRota()) Prepara(t);
    }
    // The table holding one row, 900 (IGNORE: every other column takes its type's empty value,
    // and a date one the sessions write back, not 0000-00-00).
    static void Prepara(const QString& tabela)
    {
        testdb::Clear({tabela});
        testdb::Exec(QStringLiteral("insert ignore into %1 (id) values (900)").arg(tabela));
        QSqlQuery datas = testdb::Admin().run(
            QStringLiteral("select COLUMN_NAME from information_schema.COLUMNS where TABLE_SCHEMA = DATABASE() "
                           "and TABLE_NAME = ? and DATA_TYPE in ('date', 'datetime', 'timestamp')"),
            {tabela});
        while (datas.next())
            testdb::Exec(QStringLiteral("update %1 set `%2` = '2026-09-20' where id = 900").arg(tabela, datas.value(0).toString()));
    }
    static int Linhas(const QString& tabela, int id)
    {
        return testdb::Scalar(QStringLiteral("select count(*) from %1 where id = ?").arg(tabela), {id}).toInt();
    }
};

// Each kind of write of each kind of a route's rows: refused outside, stored inside a correction
// of the route; a data set's post the same.
TEST_F(UnguardedWritesTest, ARoutesRowsAreWrittenOnlyInsideAGuardedWrite)
{
    struct Escrita {
        const char* como;
        QString comando;
        std::function<bool(const QString&)> gravou;  // what the write leaves when it runs
    };
    for (const QString& tabela : TabelasDaRota()) {
        const std::vector<Escrita> escritas = {
            {"INSERT", QStringLiteral("insert ignore into %1 (id) values (901)").arg(tabela),
             [](const QString& t) { return Linhas(t, 901) == 1; }},
            {"UPDATE", QStringLiteral("update %1 set id = 902 where id = 900").arg(tabela),
             [](const QString& t) { return Linhas(t, 902) == 1 && Linhas(t, 900) == 0; }},
            {"DELETE", QStringLiteral("delete from %1 where id = 900").arg(tabela),
             [](const QString& t) { return Linhas(t, 900) == 0; }},
            {"REPLACE", QStringLiteral("replace into %1 select * from %1 where id = 900").arg(tabela),
             [](const QString& t) { return Linhas(t, 900) == 1; }},
        };
        for (const Escrita& e : escritas) {
            SCOPED_TRACE(tabela.toStdString() + " " + e.como);
            Prepara(tabela);
            try {
                Programa().run(e.comando, {});
                ADD_FAILURE() << "written outside a guarded write";
            } catch (const DbError& erro) {
                EXPECT_EQ(erro.message(),
                          QStringLiteral("Gravação em %1 fora de uma gravação protegida: recusada, nada foi gravado.").arg(tabela));
                EXPECT_FALSE(erro.connectionLost());
            }
            EXPECT_EQ(Linhas(tabela, 900), 1);
            EXPECT_EQ(Linhas(tabela, 901) + Linhas(tabela, 902), 0);

            GuardedWrite(Programa(), CorrecaoDaRota(1), [&] { Programa().run(e.comando, {}); });
            EXPECT_TRUE(e.gravou(tabela));
        }

        SCOPED_TRACE(tabela.toStdString() + " post");
        Prepara(tabela);
        Query q;
        q.SQL.Add(QStringLiteral("select * from %1 where id = 900").arg(tabela));
        q.Open();
        q.Edit();
        q.FieldByName(QStringLiteral("id")).SetAsInteger(903);
        EXPECT_THROW(q.Post(), DbError);
        EXPECT_EQ(Linhas(tabela, 903), 0);
        q.Cancel();
        q.Edit();
        q.FieldByName(QStringLiteral("id")).SetAsInteger(903);
        GuardedWrite(Programa(), CorrecaoDaRota(1), [&] { q.Post(); });
        EXPECT_EQ(Linhas(tabela, 903), 1);
    }
}

// The sellers' app (the tests' own connection stands for it) writes a route's rows as it always
// did, and the program writes its registers' rows without a guard.
TEST_F(UnguardedWritesTest, OnlyTheProgramsConnectionAndOnlyARoutesRowsAreKept)
{
    testdb::Exec(QStringLiteral("update despesas set id = 904 where id = 900"));
    EXPECT_EQ(Linhas(QStringLiteral("despesas"), 904), 1);
    Programa().run(QStringLiteral("insert into lojas (id, nome, modelo, ativo) values (7, 'VAN', 'M', 1)"), {});
    EXPECT_EQ(Linhas(QStringLiteral("lojas"), 7), 1);
    // reading a route's rows, and writing elsewhere what is read from them, is no write of them
    Programa().run(QStringLiteral("update lojas set ano = (select count(*) from despesas) where id = 7"), {});
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ano from lojas where id = 7")).toString(), QStringLiteral("1"));
}

// Where the program runs, a write that skipped its guard is logged, statement and all, and runs.
TEST_F(UnguardedWritesTest, TheProgramLogsWhatItWouldRefuse)
{
    QTemporaryDir pasta;
    const QByteArray antes = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", pasta.path().toUtf8());
    Connection programa(testdb::Settings());
    programa.keepToGuardedWrites(TabelasDaRota(), UnguardedWrite::Logged);
    programa.run(QStringLiteral("delete from estoquerota where id = 900"), {});
    EXPECT_EQ(Linhas(QStringLiteral("estoquerota"), 900), 0);
    if (!IsWindows()) {  // where the log is the user's profile's, it is not read here
        QFile log(LogFilePath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(log.readAll());
        EXPECT_TRUE(texto.contains(QStringLiteral("Gravação em estoquerota fora de uma gravação protegida.")));
        EXPECT_TRUE(texto.contains(QStringLiteral("delete from estoquerota where id = 900")));
    }
    if (antes.isNull()) qunsetenv("XDG_STATE_HOME");
    else qputenv("XDG_STATE_HOME", antes);
}

} // namespace
