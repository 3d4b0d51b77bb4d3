// What the settlement screen writes: deleting a returned item, entering and deleting expenses (the
// amount's key filter, its refusal, the boxes emptied once saved, the result's figure following the
// list), and removing duplicated card lines for one card or all after a question, told line by line.
// Amounts beyond one entry's ceiling or beyond what money holds are refused before anything is
// written, in the expense box and in the closing's counted boxes; a stored one stops the search
// naming its row.
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include "settlement/ui/abafechamento.h"
#include "tests/settlement/prestacaodriver.h"

namespace {

// Builds the example routes before each test. r keeps the ids used to check single rows.
class PrestacaoEdicao : public TelaPrestacao {
protected:
    void SetUp() override { r = CriaRotasDeExemplo(); }
    // Reads the first column of the query's only row as an int.
    static int Conta(const QString& sql, const QVariantList& values = {})
    {
        return testdb::Scalar(sql, values).toInt();
    }
    RotasDeExemplo r;
};

TEST_F(PrestacaoEdicao, DeletingAReturnedItemAsksAndLeavesTheTotalsToAtualizar)
{
    Abre();
    Aba(t->PageControl1, QStringLiteral("ESTOQUE"));
    Aba(t->PageControl2, QStringLiteral("DEVOLUÇÕES X CLIENTES"));
    // The first card with returns, 8, whose only returned item is AGUA.
    ClickRow(t->DBGrid19, 0, QStringLiteral("8"));
    ASSERT_EQ(Coluna(t->DBGrid20, "DESCRIÇÃO"), QStringList({QStringLiteral("AGUA")}));

    ui::ScriptedMessages msgs;
    // The first question gets No and the second Yes, so the first trigger must leave the row in
    // place.
    msgs.Answer(ui::MsgAnswer::No).Answer(ui::MsgAnswer::Yes);
    t->EXCLUIRDEVOLUO1->trigger();
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from recolhimentomercadoria where id=?"), {r.devolucaoAgua}), 1);
    EXPECT_EQ(t->DBGrid20->GridModel()->rowCount(), 1);
    t->EXCLUIRDEVOLUO1->trigger();
    // Exactly the two questions appeared: the No answer did not bring up any other box.
    ASSERT_EQ(msgs.Count(), 2);
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Deseja excluir esta devolução"));
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
    EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from recolhimentomercadoria where id=?"), {r.devolucaoAgua}), 0);
    // One returned row is left in the whole table, the DOCE of card 007.
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from recolhimentomercadoria")), 1);
    EXPECT_EQ(t->DBGrid20->GridModel()->rowCount(), 0);
    // the other lists wait for Atualizar
    EXPECT_EQ(Coluna(t->DBGrid10, "DESCRIÇÃO"), QStringList({QStringLiteral("AGUA"), QStringLiteral("DOCE")}));
    EXPECT_EQ(Coluna(t->DBGrid19, "FICHA"), QStringList({QStringLiteral("007"), QStringLiteral("8")}));

    // nothing left to delete on this card: no question
    t->EXCLUIRDEVOLUO1->trigger();
    EXPECT_EQ(msgs.Count(), 2);

    // Atualizar reloads the stock lists, but not the result figures.
    t->btnAtualizar->click();
    EXPECT_EQ(Coluna(t->DBGrid10, "DESCRIÇÃO"), QStringList({QStringLiteral("DOCE")}));
    EXPECT_EQ(Coluna(t->DBGrid19, "FICHA"), QStringList({QStringLiteral("007")}));
    EXPECT_EQ(Coluna(t->DBGrid20, "DESCRIÇÃO"), QStringList({QStringLiteral("DOCE")}));
    EXPECT_EQ(Coluna(t->DBGrid3, "DEVOLVIDA"), QStringList({QString(), QString(), QString()}));
    EXPECT_EQ(Coluna(t->DBGrid3, "SALDO").at(0), QStringLiteral("7"));
    // the result's figures follow the search only
    EXPECT_EQ(t->Label30->text(), QStringLiteral("21,00"));
    t->btnPesquisar->click();
    EXPECT_EQ(t->Label30->text(), QStringLiteral("1,00"));
    // Every box shown got one of the two scripted answers.
    EXPECT_EQ(msgs.Unscripted(), 0);
}

TEST_F(PrestacaoEdicao, AnExpenseIsTypedThroughTheDecimalKeyFilterAndSavedOrRefused)
{
    Abre();
    Aba(t->PageControl1, QStringLiteral("DESPESAS"));
    EXPECT_EQ(t->ComboBox1->currentText(), QStringLiteral("ALIMENTAÇÃO"));
    EXPECT_EQ(t->edtVelor->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(t->edtVelor->alignment() & Qt::AlignRight);

    struct Caso {
        const char* digitado;
        int tipo;
        bool enter;            // saved with Enter in the box, else with Salvar
        const char* mostrado;
        int bipes;
        const char* gravado;   // nullptr: refused with "Valor inválido"
    };
    // The key filter drops letters and a second comma, beeping once each time: "1a2" shows "12",
    // "1,2,3" shows "1,23". A typed point shows as a comma. A lone "," passes the filter and is
    // refused only on save.
    const Caso casos[] = {
        {"12,50", 1, false, "12,50", 0, "12.5"},
        {"7.5", 8, true, "7,5", 0, "7.5"},
        {"1a2", 0, false, "12", 1, "12"},
        {"1,2,3", 5, true, "1,23", 1, "1.23"},
        {"x", 0, false, "", 1, nullptr},
        {",", 0, true, ",", 0, nullptr},
    };
    ui::ScriptedMessages msgs;
    // Counts beeps, so each case can check how many keys the filter dropped.
    ui::BeepCounter bipes;
    int linhas = Conta(QStringLiteral("select count(*) from despesas"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        msgs.Clear();
        bipes.Reset();
        t->ComboBox1->setCurrentIndex(c.tipo);
        t->dt1->setDate(QDate(2024, 3, 4));
        // The observation is stored in upper case: "posto shell" becomes "POSTO SHELL".
        Digita(t->edtObs, QStringLiteral("posto shell"));
        t->edtVelor->setFocus();
        t->edtVelor->selectAll();
        QTest::keyClick(t->edtVelor, Qt::Key_Backspace);
        QTest::keyClicks(t->edtVelor, QString::fromUtf8(c.digitado));
        EXPECT_EQ(t->edtVelor->text(), QString::fromUtf8(c.mostrado));
        EXPECT_EQ(bipes.Count(), c.bipes);
        // Enter in the amount box saves just as the Salvar button does.
        if (c.enter) QTest::keyClick(t->edtVelor, Qt::Key_Return);
        else t->btnSalvar->click();
        if (!c.gravado) {
            ASSERT_EQ(msgs.Count(), 1);
            EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
            EXPECT_EQ(msgs.Last().text, QStringLiteral("Valor inválido"));
            EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
            // After "Valor inválido" the focus goes back to the amount box.
            EXPECT_EQ(QApplication::focusWidget(), t->edtVelor);
            EXPECT_EQ(Conta(QStringLiteral("select count(*) from despesas")), linhas);
            continue;
        }
        EXPECT_EQ(msgs.Count(), 0);
        // Increments linhas, so each later case expects one more row.
        ASSERT_EQ(Conta(QStringLiteral("select count(*) from despesas")), ++linhas);
        const QString ultima = QStringLiteral("select %1 from despesas order by id desc limit 1");
        EXPECT_EQ(testdb::Scalar(ultima.arg(QStringLiteral("valor"))).toDouble(), QString::fromUtf8(c.gravado).toDouble());
        EXPECT_EQ(testdb::Scalar(ultima.arg(QStringLiteral("tipoLanc"))).toInt(), c.tipo);
        // Route 4 is the one Abre loaded, so the expense goes to it.
        EXPECT_EQ(testdb::Scalar(ultima.arg(QStringLiteral("idRota"))).toInt(), 4);
        EXPECT_EQ(testdb::Scalar(ultima.arg(QStringLiteral("dtPagamento"))).toDate(), QDate(2024, 3, 4));
        EXPECT_EQ(testdb::Scalar(ultima.arg(QStringLiteral("Detalhes"))).toString(), QStringLiteral("POSTO SHELL"));
        // the amount and the observation are emptied; the type and the date stay
        EXPECT_EQ(t->edtVelor->text(), QString());
        EXPECT_EQ(t->edtObs->text(), QString());
        EXPECT_EQ(t->ComboBox1->currentIndex(), c.tipo);
        EXPECT_EQ(t->dt1->date(), QDate(2024, 3, 4));
    }
    // 0,10 and 12,50 before; 12,50 + 7,50 + 12,00 + 1,23 now
    EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("45,83"));
    // One row per type in code order: ALIMENTAÇÃO 12,00, COMBUTÍVEL 12,50 + 12,50 = 25,00,
    // DEPÓSITO DE CLIENTES 0,10, HOSPEDAGEM 1,23, OUTROS 7,50.
    EXPECT_EQ(Coluna(t->DBGrid15, "VALOR"),
              QStringList({"12,00", "25,00", "0,00", "0,10", "0,00", "1,23", "0,00", "0,00", "7,50"}));
    EXPECT_EQ(Coluna(t->DBGrid4, "TIPO"),
              QStringList({"DEPÓSITO DE CLIENTES", "COMBUTÍVEL", "COMBUTÍVEL", "OUTROS", "ALIMENTAÇÃO", "HOSPEDAGEM"}));
    // Row 2 holds the 12,50 fuel expense typed here, the first one saved.
    EXPECT_EQ(Coluna(t->DBGrid4, "OBESERVAÇÃO").at(2), QStringLiteral("POSTO SHELL"));
    // the result's expense figure follows the list at once
    EXPECT_EQ(t->Label28->text(), QStringLiteral("45,83"));
}

TEST_F(PrestacaoEdicao, AnAmountEmptyNotANumberOrZeroIsRefusedAndOneSavedIsNotSavedTwice)
{
    Abre();
    Aba(t->PageControl1, QStringLiteral("DESPESAS"));
    // Empties the box before typing, as the expense tests above do.
    auto digita = [this](const QString& texto) {
        t->edtVelor->setFocus();
        t->edtVelor->selectAll();
        QTest::keyClick(t->edtVelor, Qt::Key_Backspace);
        QTest::keyClicks(t->edtVelor, texto);
    };
    struct Caso {
        const char* nome;
        std::function<void()> entra;
        const char* mostrado;
    };
    // Pasting goes around the key filter, so the box shows "abc". It must still be refused on
    // save, as must the zero amounts.
    const Caso recusados[] = {
        {"the box as it opens", [] {}, "0,00"},
        {"emptied", [&] { digita(QString()); }, ""},
        {"letters typed (the filter drops them)", [&] { digita(QStringLiteral("abc")); }, ""},
        {"letters pasted",
         [this, &digita] {
             digita(QString());
             QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
             QTest::keyClick(t->edtVelor, Qt::Key_V, Qt::ControlModifier);
         },
         "abc"},
        {"0", [&] { digita(QStringLiteral("0")); }, "0"},
        {"0,00", [&] { digita(QStringLiteral("0,00")); }, "0,00"},
    };
    const int linhas = Conta(QStringLiteral("select count(*) from despesas"));
    ui::ScriptedMessages msgs;
    // A refused save shows one warning, adds no row and leaves the expenses total as it was.
    auto salvaRecusado = [&](int guardadas, const QString& total) {
        msgs.Clear();
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Valor inválido"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        EXPECT_EQ(Conta(QStringLiteral("select count(*) from despesas")), guardadas);
        EXPECT_EQ(t->lblDespesas->text(), total);
    };
    for (const Caso& c : recusados) {
        SCOPED_TRACE(c.nome);
        c.entra();
        EXPECT_EQ(t->edtVelor->text(), QString::fromUtf8(c.mostrado));
        // 12,60 is the route's expenses as loaded: 0,10 + 12,50.
        salvaRecusado(linhas, QStringLiteral("12,60"));
    }

    Digita(t->edtObs, QStringLiteral("pedagio"));
    digita(QStringLiteral("12,50"));
    t->btnSalvar->click();
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from despesas")), linhas + 1);
    EXPECT_EQ(t->edtVelor->text(), QString());
    EXPECT_EQ(t->edtObs->text(), QString());
    // 12,60 + 12,50 = 25,10.
    EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("25,10"));
    {
        SCOPED_TRACE("a second click");
        // The successful save emptied the box, so a second click is refused instead of storing the
        // expense again.
        salvaRecusado(linhas + 1, QStringLiteral("25,10"));
    }
}

TEST_F(PrestacaoEdicao, AnAmountBeyondTheCeilingOrWhatMoneyHoldsIsRefusedAndNothingIsStored)
{
    Abre();
    Aba(t->PageControl1, QStringLiteral("DESPESAS"));
    struct Caso {
        const char* teto;  // RETAGUARDA_VALOR_MAXIMO, or the default
        const char* valor;
        bool colado;       // pasted, else typed
        const char* mensagem;
    };
    const Caso casos[] = {
        {nullptr, "999999999999999", true, "Valor acima do permitido (máximo 1.000.000,00)."},
        {nullptr, "100000000000000", true, "Valor acima do permitido (máximo 1.000.000,00)."},
        {nullptr, "1000000,01", false, "Valor acima do permitido (máximo 1.000.000,00)."},
        {"50", "50,01", false, "Valor acima do permitido (máximo 50,00)."},
    };
    const int despesas = Conta(QStringLiteral("select count(*) from despesas"));
    const int auditoria = Conta(QStringLiteral("select count(*) from auditoria"));
    ui::ScriptedMessages msgs;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        // The ceiling comes from the environment only for this case. It is removed right after
        // Salvar, so the next cases see the default of 1.000.000,00.
        if (c.teto) qputenv("RETAGUARDA_VALOR_MAXIMO", c.teto);
        msgs.Clear();
        t->edtVelor->setFocus();
        t->edtVelor->selectAll();
        QTest::keyClick(t->edtVelor, Qt::Key_Backspace);
        if (c.colado) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.valor));
            QTest::keyClick(t->edtVelor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(t->edtVelor, QString::fromUtf8(c.valor));
        }
        t->btnSalvar->click();
        qunsetenv("RETAGUARDA_VALOR_MAXIMO");
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        // Neither an expense nor its audit row is written before the refusal.
        EXPECT_EQ(Conta(QStringLiteral("select count(*) from despesas")), despesas);
        EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria")), auditoria);
        EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("12,60"));
        // the route stays searchable
        t->btnPesquisar->click();
        EXPECT_EQ(msgs.Count(), 1);
        EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("12,60"));
    }
    // the ceiling itself is an amount
    Digita(t->edtVelor, QStringLiteral("1000000"));
    t->btnSalvar->click();
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from despesas")), despesas + 1);
    // Each stored expense writes one audit row.
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from auditoria")), auditoria + 1);
    EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("1.000.012,60"));
    EXPECT_EQ(msgs.Unscripted(), 1);  // only the refusals' OK boxes
}

TEST_F(PrestacaoEdicao, ACountedAmountBeyondTheCeilingIsRefusedAndTheClosingStoresTheOneBefore)
{
    // No closing may exist before the test, so the counts below start at 0.
    testdb::Exec(QStringLiteral("delete from fechamentos"));
    Abre();
    Aba(t->PageControl1, QStringLiteral("FECHAMENTO"));
    AbaFechamento& a = *t->abaFechamento;
    ui::ScriptedMessages msgs;
    ui::ScriptedModal telas;  // the closing's statement is closed at once
    a.edtConferido[0]->setFocus();
    // Ctrl+A selects the box's whole text, so what is typed or pasted replaces it.
    QTest::keyClick(a.edtConferido[0], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(a.edtConferido[0], QStringLiteral("70"));
    // The counted total with 70 in the cash box, the figure each refusal must leave as it is.
    const QString total = a.lblTotalConferido->text();
    for (const char* valor : {"999999999999999", "100000000000000", "1000000,01"}) {
        SCOPED_TRACE(valor);
        msgs.Clear();
        a.edtConferido[0]->setFocus();
        QTest::keyClick(a.edtConferido[0], Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(valor));
        // Pasting alone brings the refusal, with no click. The box keeps 70 and the total keeps
        // its value.
        QTest::keyClick(a.edtConferido[0], Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Valor acima do permitido (máximo 1.000.000,00)."));
        EXPECT_DOUBLE_EQ(a.edtConferido[0]->Value(), 70);
        EXPECT_EQ(a.lblTotalConferido->text(), total);
    }
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from fechamentos")), 0);
    msgs.Clear();
    msgs.Answer(ui::MsgAnswer::Yes);
    a.btnFecharRota->click();
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from fechamentos")), 1);
    // The closing stores the last accepted counted amount, 70.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ConferidoDinheiro from fechamentos")).toDouble(), 70);
    // Removes the closing, so tests run later do not find route 4 closed.
    testdb::Exec(QStringLiteral("delete from fechamentos"));
}

TEST_F(PrestacaoEdicao, AStoredAmountBeyondWhatMoneyHoldsStopsTheSearchNamingItsRow)
{
    struct Caso {
        double valor;
        const char* texto;
    };
    // Amounts too large for Money, named in the message with all their digits.
    for (const Caso& c : {Caso{1e15, "1000000000000000"}, Caso{1e14, "100000000000000"}}) {
        SCOPED_TRACE(c.texto);
        // An expense of type 8 on route 4, dated 3 March 2024. Its id is needed for the message
        // and the cleanup.
        const int id = acertodb::Despesa(4, 8, c.valor, QDate(2024, 3, 3));
        ui::ScriptedMessages msgs;
        Abre();  // opening searches the newest route, 4
        // Exactly one warning, naming the expense id and the route.
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().text,
                  QStringLiteral("Despesa %1 da rota 4 tem valor fora do alcance: %2.").arg(id).arg(QLatin1String(c.texto)));
        // no figure of a route half read
        EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("0,00"));
        EXPECT_EQ(t->DBGrid4->GridModel()->rowCount(), 0);
        // corrected in the database, the route is searched again
        testdb::Exec(QStringLiteral("update despesas set valor=10 where id=?"), {id});
        t->btnPesquisar->click();
        EXPECT_EQ(msgs.Count(), 1);
        // The route's 12,60 plus the corrected 10,00.
        EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("22,60"));
        // Removes the row, so the next pass starts from the same expenses.
        testdb::Exec(QStringLiteral("delete from despesas where id=?"), {id});
        delete t.data();
    }
}

TEST_F(PrestacaoEdicao, DeletingAnExpenseAsksFirstAndAnEmptyListDoesNothing)
{
    Abre();
    Aba(t->PageControl1, QStringLiteral("DESPESAS"));
    // Row 2 is the fuel expense, r.despesaCombustivel.
    ClickRow(t->DBGrid4, 2, QStringLiteral("COMBUTÍVEL"));
    ui::ScriptedMessages msgs;
    // The first delete gets No and keeps the row. The second gets Yes.
    msgs.Answer(ui::MsgAnswer::No).Answer(ui::MsgAnswer::Yes);
    t->Excluir1->trigger();
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from despesas where id=?"), {r.despesaCombustivel}), 1);
    t->Excluir1->trigger();
    ASSERT_EQ(msgs.Count(), 2);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Deseja excluir este lançamento?"));
    EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from despesas where id=?"), {r.despesaCombustivel}), 0);
    // Only DEPÓSITO DE CLIENTES, 0,10, is left in the table.
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from despesas")), 1);
    EXPECT_EQ(Coluna(t->DBGrid4, "TIPO"), QStringList({"DEPÓSITO DE CLIENTES"}));
    EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("0,10"));
    EXPECT_EQ(t->Label28->text(), QStringLiteral("0,10"));
    // Row 1 is COMBUTÍVEL, back to 0,00 once its only expense is gone.
    EXPECT_EQ(Coluna(t->DBGrid15, "VALOR").at(1), QStringLiteral("0,00"));

    // a route without expenses: Excluir asks nothing
    EscolheRota(QStringLiteral("MG - CARLOS"));
    t->Excluir1->trigger();
    EXPECT_EQ(msgs.Count(), 2);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from despesas")), 1);
}

TEST_F(PrestacaoEdicao, DuplicatedLinesGoOnePerProductAfterAQuestionAndTheMessageNamesThem)
{
    using acertodb::Linha;
    // The id of the later AGUA line on card 10, the one the action must delete.
    const int aguaDeNovo = Linha(r.ficha10, r.agua, 2.5, 2);  // card 10: AGUA and CANETA twice
    Linha(r.ficha10, r.caneta, 1, 1);
    Linha(r.ficha10, r.caneta, 1, 3);
    Linha(r.ficha9, r.bolsa, 333.33, 6);                        // card 9: BOLSA three times
    Linha(r.ficha9, r.bolsa, 100, 1);
    auto linhas = [](int ficha) {
        return testdb::Scalar(QStringLiteral("select count(*) from estoqueficha where idPedido=?"), {ficha}).toInt();
    };
    Abre();
    // Card 10 totals 14,00 with its repeats. Deleting AGUA 5,00 and CANETA 3,00 leaves 6,00.
    EXPECT_EQ(Coluna(t->DBGrid1, "VALOR"), QStringList({"4.102,46", "14,00"}));
    ui::ScriptedMessages msgs;
    auto pergunta = [&](const char* texto) {
        ASSERT_GE(msgs.Count(), 1);
        const ui::MsgRequest& m = msgs.Shown().front();
        EXPECT_EQ(m.title, QStringLiteral("Atenção"));
        EXPECT_EQ(m.text, QString::fromUtf8(texto));
        EXPECT_EQ(m.icon, ui::MsgIcon::Question);
        EXPECT_EQ(m.buttons, ui::MsgButtons::YesNo);
        // The question's default button is No.
        EXPECT_TRUE(m.defaultNo);
    };
    auto informou = [&](const QStringList& linhasDaMensagem) {
        ASSERT_EQ(msgs.Count(), 2);
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Information);
        EXPECT_EQ(msgs.Last().text.split(QLatin1Char('\n')), linhasDaMensagem);
    };

    // this card: "Não" deletes nothing, "Sim" the later entry of each repeated product
    ClickRow(t->DBGrid1, 1, QStringLiteral("10"));
    msgs.Answer(ui::MsgAnswer::No);
    t->ResolverDuplicidade1->trigger();
    // One line per repeated product: the AGUA and CANETA entries.
    pergunta("2 linhas repetidas serão excluídas. Continuar?");
    EXPECT_EQ(msgs.Count(), 1);
    EXPECT_EQ(linhas(r.ficha10), 4);
    msgs.Clear();
    msgs.Answer(ui::MsgAnswer::Yes);
    t->ResolverDuplicidade1->trigger();
    pergunta("2 linhas repetidas serão excluídas. Continuar?");
    // Each deleted line is listed with quantity and amount: AGUA 2 × 2,50 = 5,00. For CANETA it is
    // the later line, qtde 3, 3,00.
    informou({"Duplicados retirados com sucesso", "Ficha 10: AGUA, qtde 2, valor 5,00",
              "Ficha 10: CANETA, qtde 3, valor 3,00"});
    EXPECT_EQ(linhas(r.ficha10), 2);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from estoqueficha where id=?"), {aguaDeNovo}), 0);
    // This action only touches the selected card, so card 9 keeps its four lines.
    EXPECT_EQ(linhas(r.ficha9), 4);
    // the list waits for the next search
    EXPECT_EQ(Coluna(t->DBGrid1, "VALOR"), QStringList({"4.102,46", "14,00"}));
    // nothing repeated left on the card: told, not asked
    msgs.Clear();
    t->ResolverDuplicidade1->trigger();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Nenhuma linha repetida para excluir."));
    EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::Ok);

    // every card: "Não" first, then "Sim" with the bar moving meanwhile, then searched again
    msgs.Clear();
    msgs.Answer(ui::MsgAnswer::No);
    t->ResolverDuplicidadetodasasfichas1->trigger();
    // Card 9's BOLSA appears three times, yet one run deletes only one line per product.
    pergunta("1 linha repetida será excluída. Continuar?");
    EXPECT_EQ(msgs.Count(), 1);
    EXPECT_EQ(linhas(r.ficha9), 4);
    bool barraNoMeio = false;
    int maximo = 0;
    // The zero-delay timer fires while the action runs, with the bar shown. It records the bar's
    // visibility and its maximum: 2, as many as the two cards listed.
    QTimer::singleShot(0, t, [&] {
        barraNoMeio = t->Gauge1->isVisible();
        maximo = t->Gauge1->maximum();
    });
    msgs.Clear();
    msgs.Answer(ui::MsgAnswer::Yes);
    t->ResolverDuplicidadetodasasfichas1->trigger();
    EXPECT_TRUE(barraNoMeio);
    EXPECT_EQ(maximo, 2);
    EXPECT_FALSE(t->Gauge1->isVisible());
    // The latest BOLSA line goes first: qtde 1, 100,00.
    informou({"Duplicados retirados com sucesso", "Ficha 9: BOLSA, qtde 1, valor 100,00"});
    EXPECT_EQ(linhas(r.ficha9), 3);
    EXPECT_EQ(linhas(r.ficha10), 2);
    // This action searches again: card 9 goes from 4.102,46 to 4.002,46, and the total is 4.002,46
    // + 6,00 = 4.008,46.
    EXPECT_EQ(Coluna(t->DBGrid1, "VALOR"), QStringList({"4.002,46", "6,00"}));
    EXPECT_EQ(t->lblTotal->text(), QStringLiteral("4.008,46"));

    // a second run takes the next BOLSA; a card without repeats is left as it is
    msgs.Clear();
    msgs.Answer(ui::MsgAnswer::Yes);
    t->ResolverDuplicidadetodasasfichas1->trigger();
    // The next BOLSA line goes: 6 × 333,33 = 1.999,98.
    informou({"Duplicados retirados com sucesso", "Ficha 9: BOLSA, qtde 6, valor 1.999,98"});
    EXPECT_EQ(linhas(r.ficha9), 2);
    EXPECT_EQ(linhas(r.ficha10), 2);
    msgs.Clear();
    t->ResolverDuplicidadetodasasfichas1->trigger();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Nenhuma linha repetida para excluir."));
    // No scripted answer is left unused.
    EXPECT_EQ(msgs.Pending(), 0);
}

} // namespace
