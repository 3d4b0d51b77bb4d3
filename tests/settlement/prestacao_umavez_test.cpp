// An expense saved while the COMMIT is held back on its way to the server (a relay between the
// program and the server holds it longer than the program waits): the program cannot confirm it,
// the clerk clicks Salvar again with the same values as told, and the expense is stored once
// whichever lands first — the held COMMIT or the repeat. Clicked again after "foi feita", the
// clerk is told it was made, and only the choice to write it again as a new entry, or another
// value, stores a second one.
#include <QScopeGuard>
#include "tests/settlement/prestacaodriver.h"
#include "tests/support/relay.h"
#include "widgets/scriptedui.h"

namespace {

const QString kSemResposta = QStringLiteral("O servidor não respondeu em 3 s. Não foi possível confirmar se a gravação "
                                            "foi feita. Confira antes de gravar de novo.");
const QString kJaFeita = QStringLiteral("A gravação já tinha sido feita. Gravar de novo como um novo lançamento?");
QString Conferida(const char* resultado)
{
    return QStringLiteral("Conferida no servidor a gravação que não pôde ser confirmada (inclusão de despesa na rota 4). ") +
           QString::fromUtf8(resultado);
}

int Guardadas(const QString& valor)
{
    return testdb::Scalar(QStringLiteral("select count(*) from despesas where Detalhes = 'UMA VEZ' and valor = ?"), {valor})
        .toInt();
}

class DespesaUmaVez : public TelaPrestacao {
protected:
    void SetUp() override
    {
        CriaRotasDeExemplo();
        via = std::make_unique<ViaRelay>();
        Abre();
        Aba(t->PageControl1, QStringLiteral("DESPESAS"));
    }
    void TearDown() override
    {
        delete t.data();
        via.reset();
    }
    void Lanca(const QString& valor)
    {
        Digita(t->edtObs, QStringLiteral("UMA VEZ"));
        t->edtVelor->setFocus();
        t->edtVelor->selectAll();
        QTest::keyClick(t->edtVelor, Qt::Key_Backspace);
        QTest::keyClicks(t->edtVelor, valor);
    }
    // Salvar with the COMMIT held `segundos`: the clerk is told it cannot be confirmed, the boxes
    // keep what was typed.
    void SalvaSemResposta(double segundos)
    {
        ui::ScriptedMessages msgs;
        via->relay.HoldNext(QStringLiteral("COMMIT"), segundos);
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, kSemResposta);
        EXPECT_EQ(t->edtVelor->text(), QStringLiteral("7,50"));
    }
    std::unique_ptr<ViaRelay> via;
};

TEST_F(DespesaUmaVez, TheRepeatAsToldStoresItOnceWhicheverLandsFirst)
{
    struct Caso {
        const char* nome;
        bool originalPrimeiro;  // the held COMMIT lands before the repeat; else the repeat first
        const char* conferida;
    };
    const Caso casos[] = {
        {"the held COMMIT lands first", true, "A gravação foi feita."},
        {"the repeat lands first", false, "A gravação não foi feita."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        testdb::Exec(QStringLiteral("delete from despesas where Detalhes = 'UMA VEZ'"));
        // the screen closed and opened again: the same values are a new action
        delete t.data();
        Abre();
        Aba(t->PageControl1, QStringLiteral("DESPESAS"));
        Lanca(QStringLiteral("7,50"));
        SalvaSemResposta(c.originalPrimeiro ? 4.5 : 10);
        if (c.originalPrimeiro) ASSERT_TRUE(via->relay.WaitSent(15000));

        ui::ScriptedMessages msgs;
        t->btnSalvar->click();  // as told: the same values again
        QStringList ditas;
        for (const ui::MsgRequest& m : msgs.Shown()) ditas << m.text;
        if (c.originalPrimeiro) EXPECT_EQ(ditas, QStringList({kJaFeita, Conferida(c.conferida)}));
        else EXPECT_EQ(ditas, QStringList({Conferida(c.conferida)}));
        if (!c.originalPrimeiro) ASSERT_TRUE(via->relay.WaitSent(15000));  // the late COMMIT, of a session killed
        EXPECT_EQ(Guardadas(QStringLiteral("7.50")), 1);
        // the list shows the one stored
        EXPECT_EQ(Coluna(t->DBGrid4, "OBESERVAÇÃO").count(QStringLiteral("UMA VEZ")), 1);
    }
}

TEST_F(DespesaUmaVez, MadeItIsToldSoUntilTheClerkChoosesANewEntryOrTypesAnotherValue)
{
    Lanca(QStringLiteral("7,50"));
    SalvaSemResposta(4.5);
    ASSERT_TRUE(via->relay.WaitSent(15000));
    ui::ScriptedMessages msgs;
    for (int vez = 0; vez < 2; ++vez) {
        msgs.Clear();
        t->btnSalvar->click();  // "Não": nothing more is written
        ASSERT_GE(msgs.Count(), 1);
        EXPECT_EQ(msgs.Shown().front().text, kJaFeita);
        EXPECT_TRUE(msgs.Shown().front().defaultNo);
        EXPECT_EQ(Guardadas(QStringLiteral("7.50")), 1);
    }
    msgs.Clear();
    msgs.Answer(ui::MsgAnswer::Yes);
    t->btnSalvar->click();  // a new entry, under a new key
    EXPECT_EQ(msgs.Count(), 1);
    EXPECT_EQ(Guardadas(QStringLiteral("7.50")), 2);
    EXPECT_EQ(t->edtVelor->text(), QString());  // saved: the boxes emptied as after any save

    // another value after an unknown outcome is another expense
    Lanca(QStringLiteral("7,50"));
    SalvaSemResposta(4.5);
    ASSERT_TRUE(via->relay.WaitSent(15000));
    Lanca(QStringLiteral("7,60"));
    msgs.Clear();
    t->btnSalvar->click();
    EXPECT_EQ(Guardadas(QStringLiteral("7.50")), 3);
    EXPECT_EQ(Guardadas(QStringLiteral("7.60")), 1);
}

} // namespace
