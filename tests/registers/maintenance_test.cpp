// Register maintenance: customers' and municipalities' text rewritten without accents and in upper
// case, row by row, with the window alive and the progress moving during a long pass.
#include <gtest/gtest.h>
#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include "registers/tfrmmanutencaocadastro.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdb.h"
#include "widgets/scriptedui.h"

namespace {

// The thirteen columns that InsertCustomers and the bulk insert in the long-pass test both fill,
// in this order; each values list must match it position by position, with numero, the contacts,
// obs, idRef, dataCadastro and ativo given as literals.
const char* kColunas = "nome, rua, numero, bairro, cidade, estado, complemento, contato1, contato2, obs, idRef, dataCadastro, ativo";

// Inserts customers whose nome, rua, bairro, cidade, complemento and estado are given.
void InsertCustomers(const QList<QStringList>& rows)
{
    // The row's order is nome, rua, bairro, cidade, complemento, estado, but kColunas puts estado
    // before complemento, so the binding swaps them as r[5] then r[4]. For example,
    // {"a","b","c","d","x","e"} stores estado 'e' and complemento 'x'.
    for (const QStringList& r : rows)
        testdb::Exec(QStringLiteral("insert into clientes (%1) values (?, ?, '1', ?, ?, ?, ?, '', '', '', 0, now(), 1)")
                         .arg(QLatin1String(kColunas)),
                     {r[0], r[1], r[2], r[3], r[5], r[4]});
}

// Reads back the same six columns, in the same order as an InsertCustomers row, with one query per
// column, so the result compares directly with a case's before or after list.
QStringList Customer(int id)
{
    QStringList out;
    for (const char* c : {"nome", "rua", "bairro", "cidade", "complemento", "estado"})
        out << testdb::Scalar(QStringLiteral("select %1 from clientes where id = ?").arg(QLatin1String(c)), {id}).toString();
    return out;
}

// Each test starts on empty clientes and municipios tables with a new maintenance window shown and
// active.
class MaintenanceScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing both tables means that counts, min(id) and group_concat see only the rows the
        // test itself inserts.
        testdb::Clear({QStringLiteral("clientes"), QStringLiteral("municipios")});
        Abre();
    }
    void Abre()
    {
        t = new TfrmManutencaoCadastro(nullptr);
        t->show();
        QApplication::setActiveWindow(t);
        // An ASSERT in a void helper only returns from Abre; gtest still records the fatal failure
        // against the running test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(t));
    }
    // If a test has already deleted the form, the QPointer is null and deleting a null pointer
    // does nothing.
    void TearDown() override { delete t.data(); }
    // The QPointer turns null when the form is destroyed, which lets SairAndEscapeLeave know when
    // to reopen it.
    QPointer<TfrmManutencaoCadastro> t;
};

TEST_F(MaintenanceScreen, CustomersAreRewrittenWithoutAccentsInUpperCase)
{
    // nome, rua, bairro, cidade, complemento, estado: as typed, then as stored after the pass
    const struct { QStringList antes, depois; } casos[] = {
        {{QStringLiteral("José D'Ávila"), QStringLiteral("Rua Conceição"), QStringLiteral("Jardim Brasília"),
          QStringLiteral("São Paulo"), QStringLiteral("apto 3º"), QStringLiteral("sp")},
         {QStringLiteral("JOSE D AVILA"), QStringLiteral("RUA CONCEICAO"), QStringLiteral("JARDIM BRASILIA"),
          QStringLiteral("SAO PAULO"), QStringLiteral("APTO 3º"), QStringLiteral("SP")}},
        {{QStringLiteral("MARIA SAO JOAO"), QStringLiteral("AV GOIAS"), QStringLiteral("CENTRO"),
          QStringLiteral("GOIANIA"), QString(), QStringLiteral("GO")},
         {QStringLiteral("MARIA SAO JOAO"), QStringLiteral("AV GOIAS"), QStringLiteral("CENTRO"),
          QStringLiteral("GOIANIA"), QString(), QStringLiteral("GO")}},  // already normalised: unchanged
        {{QStringLiteral("Åsa Ñandú"), QStringLiteral("rua ü"), QStringLiteral("b"), QStringLiteral("Ýcity"),
          QStringLiteral("-"), QStringLiteral("xx")},
         {QStringLiteral("ÅSA NANDU"), QStringLiteral("RUA U"), QStringLiteral("B"), QStringLiteral("ÝCITY"),
          QStringLiteral("-"), QStringLiteral("XX")}},  // letters outside the table keep their form
    };
    // Row one loses its accents and has its apostrophe turned into a space ("D'Ávila" becomes "D
    // AVILA"). Row two is already in the target form and has a null QString complement. Row three
    // shows that Ñ and ü are mapped while Å, Ý and º are kept.
    QList<QStringList> rows;
    for (const auto& c : casos) rows << c.antes;
    InsertCustomers(rows);
    // Customer(primeiro + i) relies on the three rows getting consecutive ids in insertion order.
    const QVariant primeiro = testdb::Scalar(QStringLiteral("select min(id) from clientes"));

    // the pass says what it will do and waits for yes; No leaves every row as it was
    ui::ScriptedMessages msgs;
    // The first pass is answered No. The check on row one then shows that nothing was written
    // before the question was confirmed.
    msgs.Answer(ui::MsgAnswer::No);
    t->AdvGlowButton1->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Os nomes serão gravados em maiúsculas e sem acentos. Deseja continuar?"));
    EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::YesNo);
    EXPECT_TRUE(msgs.Last().defaultNo);  // Enter keeps the names as they are
    EXPECT_EQ(Customer(primeiro.toInt()), casos[0].antes);
    // The recorded messages are cleared, so the count of 2 below is this pass's question plus its
    // completion message.
    msgs.Clear();
    msgs.Answer(ui::MsgAnswer::Yes);
    t->AdvGlowButton1->click();
    ASSERT_EQ(msgs.Count(), 2);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Concluído: 3 registros atualizados"));
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Information);
    // SCOPED_TRACE labels any failure with the row's original values joined by '|'.
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].antes.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(Customer(primeiro.toInt() + i), casos[i].depois);
    }
    // After a finished pass the gauge stands at its maximum and the label reads "processed de
    // total".
    EXPECT_EQ(t->Gauge1->value(), t->Gauge1->maximum());
    EXPECT_EQ(t->Label1->text(), QStringLiteral("3 de 3"));
    Grab(t, QStringLiteral("manutencao.png"));
}

TEST_F(MaintenanceScreen, ANullComplementIsWrittenAsEmptyText)
{
    // the reference structure forbids a null complement; databases made earlier allow it
    testdb::Exec(QStringLiteral("alter table clientes modify complemento varchar(100) null"));
    // The complement is inserted as "x" and then nulled by the update, because the insert binds it
    // as text.
    InsertCustomers({{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                      QStringLiteral("x"), QStringLiteral("e")}});
    testdb::Exec(QStringLiteral("update clientes set complemento = null"));
    ui::ScriptedMessages msgs;
    msgs.Answer(ui::MsgAnswer::Yes);
    t->AdvGlowButton1->click();
    // Both results are read before the column is made not null again, so later tests get the
    // reference structure whatever these checks find.
    const QVariant complemento = testdb::Scalar(QStringLiteral("select complemento from clientes"));
    const int nulos = testdb::Scalar(QStringLiteral("select count(*) from clientes where complemento is null")).toInt();
    testdb::Exec(QStringLiteral("alter table clientes modify complemento varchar(100) not null"));
    EXPECT_EQ(nulos, 0);
    EXPECT_EQ(complemento.toString(), QString());
    // The nome going from "a" to "A" shows that the row with the null complement was still
    // rewritten.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select nome from clientes")).toString(), QStringLiteral("A"));
}

TEST_F(MaintenanceScreen, CitiesAreRewrittenAndAnEmptyTableWritesNothing)
{
    // This customer is the control: the municipality pass must never touch clientes.
    InsertCustomers({{QStringLiteral("intocado"), QStringLiteral("r"), QStringLiteral("b"), QStringLiteral("c"),
                      QString(), QStringLiteral("e")}});
    // Progresso is emitted once per row visited, so the spy counts rows.
    QSignalSpy linhas(t.data(), &TfrmManutencaoCadastro::Progresso);
    ui::ScriptedMessages msgs;
    // each pass: yes to its question, then OK to its count
    msgs.Answer(ui::MsgAnswer::Yes).Answer(ui::MsgAnswer::Ok).Answer(ui::MsgAnswer::Yes).Answer(ui::MsgAnswer::Ok);
    t->AdvGlowButton2->click();  // no municipality yet
    // An empty municipios table emits no progress at all.
    EXPECT_EQ(linhas.count(), 0);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select nome from clientes")).toString(), QStringLiteral("intocado"));

    testdb::Exec(QStringLiteral("insert into municipios (iduf, nome, uf) values (35, 'São José dos Campos', 'SP'), "
                                "(52, 'Goiânia', 'GO'), (52, null, 'GO')"));
    t->AdvGlowButton2->click();
    // The row whose nome is null is visited too, giving three signals for three rows.
    EXPECT_EQ(linhas.count(), 3);
    // MySQL's group_concat skips NULL values, so the trailing '|' shows that the null name was
    // written back as empty text rather than left null.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select group_concat(nome order by id separator '|') from municipios")).toString(),
              QStringLiteral("SAO JOSE DOS CAMPOS|GOIANIA|"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select uf from municipios where iduf = 35")).toString(), QStringLiteral("SP"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select nome from clientes")).toString(), QStringLiteral("intocado"));
    EXPECT_EQ(t->Label1->text(), QStringLiteral("3 de 3"));
}

TEST_F(MaintenanceScreen, ARowTheDatabaseRefusesStopsThePassThere)
{
    // The ids are fixed at 1 to 3 so that the trigger can refuse exactly the middle row.
    testdb::Exec(QStringLiteral("insert into municipios (id, iduf, nome) values (1, 1, 'Araçá'), (2, 1, 'Bagé'), (3, 1, 'Cuiabá')"));
    testdb::Exec(QStringLiteral("create trigger municipio_recusado before update on municipios for each row "
                                "begin if new.id = 2 then signal sqlstate '45000' set message_text = 'linha recusada'; end if; end"));
    ui::ScriptedMessages msgs;
    msgs.Answer(ui::MsgAnswer::Yes);
    t->AdvGlowButton2->click();
    // The trigger is dropped right after the pass and before any ASSERT can return early, so it
    // never outlives this test.
    testdb::Exec(QStringLiteral("drop trigger municipio_recusado"));
    ASSERT_EQ(msgs.Count(), 2);  // the question, then the refusal: no count of a pass that stopped
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Error);
    EXPECT_TRUE(msgs.Last().text.contains(QStringLiteral("linha recusada")));
    // Row 1 keeps its update while rows 2 and 3 keep their accents. The pass stops at the refused
    // row, and what it already wrote stays written.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select group_concat(nome order by id separator '|') from municipios")).toString(),
              QStringLiteral("ARACA|Bagé|Cuiabá"));
    // The label stays at the last row that succeeded, "1 de 3".
    EXPECT_EQ(t->Label1->text(), QStringLiteral("1 de 3"));
    // the screen is usable again
    EXPECT_TRUE(t->AdvGlowButton1->isEnabled());
    EXPECT_TRUE(t->AdvGlowButton2->isEnabled());
    EXPECT_TRUE(t->btnSair->isEnabled());
    EXPECT_FALSE(t->Rodando());
}

TEST_F(MaintenanceScreen, RowsAnotherWorkstationChangesDuringThePassAreLeftAndCounted)
{
    InsertCustomers({{QStringLiteral("Ana"), QStringLiteral("r"), QStringLiteral("b"), QStringLiteral("c"), QString(), QStringLiteral("e")},
                     {QStringLiteral("Bia"), QStringLiteral("r"), QStringLiteral("b"), QStringLiteral("c"), QString(), QStringLiteral("e")},
                     {QStringLiteral("Cid"), QStringLiteral("r"), QStringLiteral("b"), QStringLiteral("c"), QString(), QStringLiteral("e")},
                     {QStringLiteral("Dan"), QStringLiteral("r"), QStringLiteral("b"), QStringLiteral("c"), QString(), QStringLiteral("e")}});
    // The offsets from primeiro assume the four rows took consecutive ids in the order given.
    const int primeiro = testdb::Scalar(QStringLiteral("select min(id) from clientes")).toInt();
    // after the first row, the other workstation edits the third and fourth and deletes the second
    QObject::connect(t.data(), &TfrmManutencaoCadastro::Progresso, t.data(), [&](int posicao, int) {
        // posicao is 1 after the first row has been handled.
        if (posicao != 1) return;
        testdb::Exec(QStringLiteral("update clientes set bairro = 'Vila Nova' where id = ?"), {primeiro + 2});
        // The name is set to exactly what the pass would write, yet the row still counts as
        // changed elsewhere.
        testdb::Exec(QStringLiteral("update clientes set nome = 'DAN' where id = ?"), {primeiro + 3});  // as it would be
        testdb::Exec(QStringLiteral("delete from clientes where id = ?"), {primeiro + 1});
    });
    ui::ScriptedMessages msgs;
    msgs.Answer(ui::MsgAnswer::Yes);
    t->AdvGlowButton1->click();
    EXPECT_EQ(Customer(primeiro)[0], QStringLiteral("ANA"));
    // The whole row, including the original-case "Cid", is left as the other workstation made it.
    EXPECT_EQ(Customer(primeiro + 2), (QStringList{QStringLiteral("Cid"), QStringLiteral("r"), QStringLiteral("Vila Nova"),
                                                   QStringLiteral("c"), QString(), QStringLiteral("e")}));
    EXPECT_EQ(Customer(primeiro + 3)[0], QStringLiteral("DAN"));
    EXPECT_EQ(Customer(primeiro + 3)[1], QStringLiteral("r"));  // changed meanwhile too: left as it was
    // Four rows are visited. Two are counted as changed by the other workstation (the third and
    // fourth), only Ana's row is updated, and the deleted second row falls in neither count: 2 + 1
    // of 4.
    EXPECT_EQ(t->Label1->text(), QStringLiteral("4 de 4 (2 alterados por outra estação)"));
    ASSERT_EQ(msgs.Count(), 2);
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
    EXPECT_TRUE(msgs.Last().text.startsWith(QStringLiteral("2 registro(s) alterados por outra estação"))) << qPrintable(msgs.Last().text);
    EXPECT_TRUE(msgs.Last().text.endsWith(QStringLiteral("Concluído: 1 registros atualizados"))) << qPrintable(msgs.Last().text);
}

TEST_F(MaintenanceScreen, ALongPassKeepsTheWindowAliveAndCannotBeEnteredTwice)
{
    const int n = 10000;
    // Ten multi-row inserts of 1000 rows each, numbered lote * 1000 + i, fill the table faster
    // than 10000 single inserts.
    for (int lote = 0; lote < n / 1000; ++lote) {
        QStringList values;
        for (int i = 0; i < 1000; ++i)
            values << QStringLiteral("('Cliente %1', 'Rua São Bento', '1', 'Centro', 'São Paulo', 'sp', '', '', '', '', 0, now(), 1)")
                          .arg(lote * 1000 + i);
        testdb::Exec(QStringLiteral("insert into clientes (%1) values ").arg(QLatin1String(kColunas)) + values.join(QLatin1Char(',')));
    }

    ui::ScriptedMessages msgs;
    msgs.Answer(ui::MsgAnswer::Yes);
    QSignalSpy linhas(t.data(), &TfrmManutencaoCadastro::Progresso);
    int ticks = 0;
    QSet<int> progressoVisto;
    QSet<QString> textoVisto;
    bool botoesLivres = false;
    // The timer only fires if the event loop runs during the pass, so ticks > 2 shows that the
    // window kept processing events.
    QTimer relogio;
    relogio.setInterval(5);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        ++ticks;
        // Samples are taken only while the pass runs, so the values seen at the end cannot make
        // the progress look as if it moved.
        if (!t->Rodando()) return;
        progressoVisto << t->Gauge1->value();
        textoVisto << t->Label1->text();
        // This flag records whether any of the three buttons was ever enabled mid-pass.
        botoesLivres = botoesLivres || t->AdvGlowButton1->isEnabled() || t->AdvGlowButton2->isEnabled() ||
                       t->btnSair->isEnabled();
        // On the second tick the click slot is called directly, bypassing the disabled button, and
        // Escape is pressed. Both must be ignored while the pass runs.
        if (ticks == 2) {
            t->AdvGlowButton1Click();            // a second pass is not started inside the first
            QTest::keyClick(t, Qt::Key_Escape);  // nor is the screen left
        }
    });
    relogio.start();
    // The click returns only once the pass and its scripted messages are done, so the timer is
    // stopped after the whole run.
    t->AdvGlowButton1->click();
    relogio.stop();

    EXPECT_GT(ticks, 2);
    EXPECT_GT(progressoVisto.size(), 1);
    EXPECT_GT(textoVisto.size(), 1);
    // seen moving while it ran, not only at the end
    EXPECT_TRUE(std::any_of(progressoVisto.begin(), progressoVisto.end(), [&](int v) { return v > 0 && v < n; }));
    EXPECT_FALSE(botoesLivres);
    // Exactly n signals means the re-entrant click did not start a second pass over the rows.
    EXPECT_EQ(linhas.count(), n);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(msgs.Count(), 2);  // the confirmation and the final count, nothing in between
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Concluído: 10000 registros atualizados"));
    EXPECT_EQ(t->Gauge1->value(), n);
    EXPECT_EQ(t->Label1->text(), QStringLiteral("10000 de 10000"));
    EXPECT_TRUE(t->AdvGlowButton1->isEnabled());
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from clientes where cidade = 'SAO PAULO' and rua = "
                                            "'RUA SAO BENTO' and estado = 'SP' and nome like 'CLIENTE %'")).toInt(), n);
}

TEST_F(MaintenanceScreen, SairAndEscapeLeave)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Sair");
        // The first iteration uses the form from SetUp. After the delete below, the QPointer is
        // null and the second iteration opens a fresh form.
        if (!t) Abre();
        if (escape) QTest::keyClick(t, Qt::Key_Escape);
        else t->btnSair->click();
        EXPECT_FALSE(t->isVisible());
        // Deleting the form nulls the QPointer, which TearDown then handles as a no-op.
        delete t.data();
    }
}

} // namespace
