// The rules of the one way to write what another workstation could contradict, on the single test
// server: which refusals run the write again and how often, with which pauses; what a lost
// connection, a nested write and an unknown outcome change; what becomes of the row the user typed;
// and that the lock, the transaction and the shared row are in place before the first read.
#include <gtest/gtest.h>
#include <QSqlQuery>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "data/datamodule.h"
#include "data/guardedwrite.h"
#include "data/query.h"
#include "data/refusal.h"
#include "data/servererrors.h"
#include "tests/support/testdb.h"

namespace {

Connection& Conexao() { return DataModule1->UniConnection1; }

// The pauses the gateway asks for, recorded instead of slept.
class Pauses {
public:
    Pauses() : previous_(guarded::SetSleeper([this](unsigned ms) { taken.push_back(ms); })) {}
    ~Pauses() { guarded::SetSleeper(std::move(previous_)); }
    std::vector<unsigned> taken;

private:
    guarded::Sleeper previous_;
};

// What a work raises: a server's refusal, a lost connection, a COMMIT not answered, a refusal of
// the business.
enum class Raises { Refused, Lost, Unknown, Refusal };
[[noreturn]] void Raise(Raises kind, int code)
{
    switch (kind) {
    case Raises::Refused:
        throw DbError(QStringLiteral("recusado"), {}, false, code);
    case Raises::Lost:
        throw DbError(QStringLiteral("conexão perdida"), {}, true, code);
    case Raises::Unknown: {
        DbError e(QStringLiteral("sem resposta ao COMMIT"), {}, true, code);
        e.setOutcomeUnknown();
        throw e;
    }
    case Raises::Refusal:
        throw Refusal(QStringLiteral("não pode"));
    }
    throw 0;
}

class GuardedWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::Clear({QStringLiteral("lojas"), QStringLiteral("travas")});
    }
    static void Insert(const QString& nome)
    {
        Query q;
        q.SQL.Add(QStringLiteral("insert into lojas (nome, modelo) values (:nome, 'M')"));
        q.ParamByName(QStringLiteral("nome")).SetAsString(nome);
        q.ExecSQL();
    }
    static QString Stored()
    {
        return testdb::Scalar(QStringLiteral("select coalesce(group_concat(nome order by id), '') from lojas")).toString();
    }
    static int Vez(const QString& key)
    {
        return testdb::Scalar(QStringLiteral("select coalesce(max(vez), 0) from travas where nome=?"), {key}).toInt();
    }
};

TEST_F(GuardedWriteTest, ConflictsAreTriedThreeTimesWithGrowingPausesAndNothingElseIsTriedAgain)
{
    const int kDuplicate = servererror::kDuplicateKey;
    struct Case {
        const char* what;
        Raises raises;
        int code;
        int failures;               // tries that fail before one succeeds
        std::vector<int> conflicts;  // the guard's own
        int tries;
        std::vector<unsigned> pauses;
        bool fails;
    };
    const Case cases[] = {
        {"a deadlock or cluster conflict, always", Raises::Refused, servererror::kDeadlock, 9, {}, 3, {40, 160}, true},
        {"a lock waited for too long, always", Raises::Refused, servererror::kLockWaitTimeout, 9, {}, 3, {40, 160}, true},
        {"a conflict once", Raises::Refused, servererror::kDeadlock, 1, {}, 2, {40}, false},
        {"a conflict twice", Raises::Refused, servererror::kLockWaitTimeout, 2, {}, 3, {40, 160}, false},
        {"a duplicate key", Raises::Refused, kDuplicate, 9, {}, 1, {}, true},
        {"a duplicate key the guard counts as a conflict", Raises::Refused, kDuplicate, 1, {kDuplicate}, 2, {40}, false},
        {"a missing table", Raises::Refused, servererror::kNoSuchTable, 9, {}, 1, {}, true},
        {"a lost connection", Raises::Lost, servererror::kConnectionLost, 9, {}, 1, {}, true},
        {"a conflict on a lost connection", Raises::Lost, servererror::kDeadlock, 9, {}, 1, {}, true},
        {"a COMMIT not answered", Raises::Unknown, servererror::kConnectionLost, 9, {}, 1, {}, true},
        {"a refusal of the business", Raises::Refusal, 0, 9, {}, 1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Pauses pauses;
        WriteGuard guard = WriteGuard::Key(QStringLiteral("teste.regras"));
        guard.conflicts = c.conflicts;
        int tries = 0;
        bool failed = false;
        try {
            const int result = GuardedWrite(Conexao(), guard, [&] {
                ++tries;
                Insert(QStringLiteral("TENTATIVA %1").arg(tries));
                if (tries <= c.failures) Raise(c.raises, c.code);
                return tries;
            });
            EXPECT_EQ(result, tries);
        } catch (const DbError&) {
            failed = true;
        } catch (const Refusal&) {
            failed = true;
        }
        EXPECT_EQ(tries, c.tries);
        EXPECT_EQ(pauses.taken, c.pauses);
        EXPECT_EQ(failed, c.fails);
        // each try starts from nothing: only the last one's row is kept, and only when it succeeded
        EXPECT_EQ(Stored(), c.fails ? QString() : QStringLiteral("TENTATIVA %1").arg(c.tries));
        EXPECT_EQ(Vez(QStringLiteral("teste.regras")), c.fails ? 0 : 1);
        EXPECT_EQ(Transaction::OpenOn(Conexao()), nullptr);
    }
}

TEST_F(GuardedWriteTest, InsideAnOpenTransactionTheWriteIsAPartOfItAndRunsOnce)
{
    struct Case {
        const char* what;
        bool raises;  // the part raises a conflict
        bool outerCommits;
        QString stored;
    };
    const Case cases[] = {
        {"a conflict in the part: run once, the outer write decides", true, true, QStringLiteral("FORA")},
        {"the part kept, the outer committed", false, true, QStringLiteral("FORA,PARTE")},
        {"the part kept, the outer taken back", false, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Pauses pauses;
        int tries = 0;
        {
            Transaction fora(Conexao());
            Insert(QStringLiteral("FORA"));
            try {
                GuardedWrite(Conexao(), WriteGuard::Key(QStringLiteral("teste.parte")), [&] {
                    ++tries;
                    Insert(QStringLiteral("PARTE"));
                    if (c.raises) Raise(Raises::Refused, servererror::kDeadlock);
                });
            } catch (const DbError& e) {
                EXPECT_EQ(e.code(), servererror::kDeadlock);
            }
            if (c.outerCommits) fora.Commit();
        }
        EXPECT_EQ(tries, 1);
        EXPECT_TRUE(pauses.taken.empty());
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(GuardedWriteTest, TheTypedRowIsGivenBackAfterAFailureAndMarkedUnconfirmedAfterAnUnknownOutcome)
{
    struct Case {
        const char* what;
        Raises raises;
        int code;
        int tries;
        bool typedAgain;
    };
    const Case cases[] = {
        {"a refusal of the server", Raises::Refused, servererror::kNoSuchTable, 1, true},
        {"three conflicts", Raises::Refused, servererror::kDeadlock, 3, true},
        {"a refusal of the business", Raises::Refusal, 0, 1, true},
        {"a lost connection", Raises::Lost, servererror::kConnectionLost, 1, true},
        // typed again to be looked up before it is sent again (under the same operation key)
        {"a COMMIT not answered", Raises::Unknown, servererror::kConnectionLost, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Pauses pauses;
        Query loja;
        loja.SQL.Add(QStringLiteral("select * from lojas where id=0"));
        loja.Open();
        loja.Append();
        loja.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("DIGITADA"));
        loja.FieldByName(QStringLiteral("modelo")).SetAsString(QStringLiteral("M"));
        QStringList seen;  // what each try found typed
        EXPECT_ANY_THROW(GuardedWrite(Conexao(), WriteGuard::None(), loja, [&] {
            seen << (loja.Editing() ? loja.FieldByName(QStringLiteral("nome")).AsString() : QStringLiteral("-"));
            loja.Post();
            Raise(c.raises, c.code);
        }));
        EXPECT_EQ(seen, QStringList(c.tries, QStringLiteral("DIGITADA")));
        EXPECT_EQ(Stored(), QString());
        EXPECT_EQ(loja.Editing(), c.typedAgain);
        if (c.typedAgain) EXPECT_EQ(loja.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("DIGITADA"));
        EXPECT_EQ(loja.Unconfirmed(), c.raises == Raises::Unknown);
    }
}

TEST_F(GuardedWriteTest, TheLockTheTransactionAndTheSharedRowComeBeforeTheFirstRead)
{
    struct Case {
        const char* what;
        WriteGuard guard;
        bool nested;
    };
    const Case cases[] = {
        {"a named key", WriteGuard::Key(QStringLiteral("teste.ordem")), false},
        {"a named key inside an open transaction", WriteGuard::Key(QStringLiteral("teste.ordem")), true},
        {"nothing", WriteGuard::None(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        testdb::Exec(QStringLiteral("insert into travas (nome, vez) values ('teste.ordem', 4)"));
        const bool comChave = !c.guard.key.isEmpty();
        QStringList order;
        WriteGuard guard = c.guard;
        guard.check = [&](Connection& conexao) {
            // what this session holds when the check makes the first read
            QSqlQuery q = conexao.run(
                QStringLiteral("select IS_USED_LOCK(CONCAT(DATABASE(), '.', 'teste.ordem')) <=> CONNECTION_ID(), "
                               "(select vez from travas where nome='teste.ordem')"),
                {});
            q.next();
            EXPECT_EQ(q.value(0).toInt(), comChave ? 1 : 0);
            EXPECT_EQ(q.value(1).toInt(), comChave ? 5 : 4);  // the shared row written in this transaction
            EXPECT_NE(Transaction::OpenOn(conexao), nullptr);
            EXPECT_EQ(Vez(QStringLiteral("teste.ordem")), 4);  // not committed yet
            order << QStringLiteral("check");
        };
        {
            std::optional<Transaction> fora;
            if (c.nested) fora.emplace(Conexao());
            GuardedWrite(Conexao(), guard, [&] {
                // the helpers the guarded writes share can tell they are inside one
                EXPECT_TRUE(guarded::Open(Conexao()));
                EXPECT_EQ(guarded::Holds(Conexao(), QStringLiteral("teste.ordem")), comChave);
                order << QStringLiteral("work");
            });
            if (fora) fora->Commit();
        }
        EXPECT_EQ(order, QStringList({QStringLiteral("check"), QStringLiteral("work")}));
        EXPECT_FALSE(guarded::Open(Conexao()));
        EXPECT_EQ(Vez(QStringLiteral("teste.ordem")), comChave ? 5 : 4);
        // the lock is let go with the write
        EXPECT_EQ(testdb::Scalar(QStringLiteral("select IS_USED_LOCK(CONCAT(DATABASE(), '.', 'teste.ordem')) is null")).toInt(), 1);
    }
}

TEST_F(GuardedWriteTest, AWriteWhoseKeyIsHeldElsewhereIsRefusedWithNothingWritten)
{
    testdb::Exec(QStringLiteral("select GET_LOCK(CONCAT(DATABASE(), '.', 'teste.ocupada'), 0)"));
    WriteGuard guard = WriteGuard::Key(QStringLiteral("teste.ocupada"));
    guard.lockWait = 0;
    bool ran = false;
    EXPECT_THROW(GuardedWrite(Conexao(), guard, [&] { ran = true; }), DbError);
    testdb::Exec(QStringLiteral("select RELEASE_LOCK(CONCAT(DATABASE(), '.', 'teste.ocupada'))"));
    EXPECT_FALSE(ran);
    EXPECT_EQ(Vez(QStringLiteral("teste.ocupada")), 0);
    EXPECT_EQ(Transaction::OpenOn(Conexao()), nullptr);
}

} // namespace

namespace {

// The operation key the open write wrote: the one its transaction sees and no other session does.
QString KeyOfTheOpenWrite()
{
    const QStringList committed =
        testdb::Scalar(QStringLiteral("select coalesce(group_concat(chave), '') from operacoes")).toString().split(QLatin1Char(','));
    QSqlQuery q = Conexao().run(QStringLiteral("select chave from operacoes"), {});
    while (q.next())
        if (!committed.contains(q.value(0).toString())) return q.value(0).toString();
    return {};
}

} // namespace

// The operation key: one per write, kept by the program's own tries; after an unknown outcome the
// same action on the same screen sends it again, so a repeat of a write that landed meanwhile
// (here written by another session, as a late COMMIT would) is told JaFeita and writes nothing;
// another action, another screen, or the key let go ("Gravar de novo como um novo lançamento")
// write under a new key.
TEST_F(GuardedWriteTest, AnActionRepeatedAfterAnUnknownOutcomeSendsItsKeyAgain)
{
    testdb::Clear({QStringLiteral("operacoes")});
    Pauses pauses;
    QObject tela, outraTela;
    const auto acao = [](QObject* dono, const QString& qual) {
        return std::make_unique<guarded::Acao>(dono, [qual] { return qual; });
    };
    WriteGuard guarda = WriteGuard::Key(QStringLiteral("teste.chave"));
    guarda.acao = QStringLiteral("inclusão de loja");

    // the program's own tries carry one key
    QStringList tentadas;
    {
        auto a = acao(&tela, QStringLiteral("salvar"));
        GuardedWrite(Conexao(), guarda, [&] {
            tentadas << KeyOfTheOpenWrite();
            Insert(QStringLiteral("UMA"));
            if (tentadas.size() == 1) Raise(Raises::Refused, servererror::kDeadlock);
        });
    }
    ASSERT_EQ(tentadas.size(), 2);
    EXPECT_EQ(tentadas[0], tentadas[1]);
    EXPECT_EQ(tentadas[0].size(), 32);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select acao from operacoes where chave = ?"), {tentadas[0]}).toString(),
              guarda.acao);

    // an unknown outcome: the key stays with the action; it lands meanwhile
    QString chave;
    {
        auto a = acao(&tela, QStringLiteral("salvar"));
        EXPECT_ANY_THROW(GuardedWrite(Conexao(), guarda, [&] {
            chave = KeyOfTheOpenWrite();
            Raise(Raises::Unknown, servererror::kConnectionLost);
        }));
    }
    EXPECT_NE(chave, tentadas[0]);
    testdb::Exec(QStringLiteral("insert into operacoes (chave, feitaEm) values (?, now())"), {chave});
    struct Case {
        const char* what;
        QObject* dono;
        const char* qual;
        bool madeAlready;
    };
    const Case cases[] = {
        {"the same action again", &tela, "salvar", true},
        {"and again", &tela, "salvar", true},
        {"another action", &tela, "salvar com outro valor", false},
        {"another screen", &outraTela, "salvar", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = acao(c.dono, QString::fromUtf8(c.qual));
        try {
            GuardedWrite(Conexao(), guarda, [&] { Insert(QString::fromUtf8(c.what)); });
            EXPECT_FALSE(c.madeAlready);
        } catch (const JaFeita& e) {
            EXPECT_TRUE(c.madeAlready);
            EXPECT_EQ(e.chave(), chave);
            EXPECT_EQ(e.message(), QStringLiteral("A gravação já tinha sido feita."));
        }
    }
    EXPECT_EQ(Stored(), QStringLiteral("UMA,another action,another screen"));
    // let go, the same action is a new entry
    guarded::EsqueceChave(chave);
    {
        auto a = acao(&tela, QStringLiteral("salvar"));
        GuardedWrite(Conexao(), guarda, [&] { Insert(QStringLiteral("DE NOVO")); });
    }
    EXPECT_EQ(Stored(), QStringLiteral("UMA,another action,another screen,DE NOVO"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from operacoes")).toInt(), 5);
}
