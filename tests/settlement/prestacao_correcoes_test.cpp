// The settlement screen's corrections and the route they go to: a closed route takes none (checked
// again inside each change, for a closing made at another workstation meanwhile), and a search
// that fails half-way leaves no tab on the route searched before, nor an expense going to it.
#include <QScopeGuard>
#include "settlement/ui/abafechamento.h"
#include "tests/settlement/prestacaodriver.h"

namespace {

// The text FechaRota's row produces: the stored 2024-03-05 18:30 shown as "05/03/2024 18:30", with
// the user MARIA.
const char* const kFechada = "Rota fechada em 05/03/2024 18:30 por MARIA. Reabra a rota para corrigir.";

// Each correction runs on route 4 from the example data. The fixture lets a case close that route
// behind the screen's back and check whether anything was written.
class PrestacaoCorrecoes : public TelaPrestacao {
protected:
    void SetUp() override { Arruma(); }
    // Rebuilds the example routes and removes every closing and audit row. The second AGUA line
    // gives card 10 a repeated product, so the duplicate actions have something to delete.
    void Arruma()
    {
        r = CriaRotasDeExemplo();
        testdb::Clear({QStringLiteral("fechamentos"), QStringLiteral("auditoria")});
        acertodb::Linha(r.ficha10, r.agua, 2.5, 2);  // card 10: AGUA twice
    }
    // Another workstation closes the route.
    static void FechaRota(int rota)
    {
        // Three fixed columns plus Esperado, Conferido and Diferenca for each of the five forms:
        // 18 columns, each given 0 by ",0" repeated 18 times.
        QStringList colunas{QStringLiteral("Comissao"), QStringLiteral("DespesasDinheiro"), QStringLiteral("Depositos")};
        for (const char* forma : {"Dinheiro", "Cartao", "Pix", "Transferencia", "Deposito"})
            for (const char* figura : {"Esperado", "Conferido", "Diferenca"})
                colunas << QLatin1String(figura) + QLatin1String(forma);
        // Atual=1 makes this the route's current closing, the row a closed route is recognised by.
        testdb::Exec(QStringLiteral("insert into fechamentos (idRota, DataHora, idUsuario, Usuario, ComissaoRetida, Atual, %1)"
                                    " values (?, '2024-03-05 18:30:00', 9, 'MARIA', 0, 1%2)")
                         .arg(colunas.join(QLatin1Char(',')), QStringLiteral(",0").repeated(int(colunas.size()))),
                     {rota});
    }
    // What the corrections write, audit rows included.
    static QString Dados()
    {
        // MySQL's CHECKSUM TABLE returns the table name and a checksum. Any row inserted, changed
        // or deleted in these four tables changes the joined string, so equal strings mean nothing
        // was written.
        QStringList out;
        for (const char* tabela : {"estoqueficha", "recolhimentomercadoria", "despesas", "auditoria"}) {
            QSqlQuery q = testdb::Admin().run(QStringLiteral("checksum table %1").arg(QLatin1String(tabela)), {});
            q.next();
            out << QLatin1String(tabela) + QLatin1Char('=') + q.value(1).toString();
        }
        return out.join(QLatin1Char(' '));
    }
    void DigitaValor(const QString& valor)
    {
        // Selecting all and pressing Backspace empties the box first. Otherwise the typed text
        // would be added to its current "0,00".
        t->edtVelor->setFocus();
        t->edtVelor->selectAll();
        QTest::keyClick(t->edtVelor, Qt::Key_Backspace);
        QTest::keyClicks(t->edtVelor, valor);
    }
    static bool Avisou(const ui::ScriptedMessages& msgs, const QString& texto)
    {
        // The first box with this exact text decides. It counts only if it is an "Atenção"
        // warning.
        for (const ui::MsgRequest& m : msgs.Shown())
            if (m.text == texto) return m.title == QStringLiteral("Atenção") && m.icon == ui::MsgIcon::Warning;
        return false;
    }

    RotasDeExemplo r;
};

TEST_F(PrestacaoCorrecoes, AClosedRouteTakesNoCorrectionEvenOneClosedWhileTheUserWasAsked)
{
    struct Acao {
        const char* nome;
        // True when the action asks a yes/no question before writing. Only those actions can be
        // closed while the question is open.
        bool pergunta;
        std::function<void()> faz;
    };
    const Acao acoes[] = {
        {"EXCLUIR DEVOLUÇÃO", true,
         [this] {
             Aba(t->PageControl1, QStringLiteral("ESTOQUE"));
             Aba(t->PageControl2, QStringLiteral("DEVOLUÇÕES X CLIENTES"));
             ClickRow(t->DBGrid19, 0, QStringLiteral("8"));
             t->EXCLUIRDEVOLUO1->trigger();
         }},
        {"Salvar despesa", false,
         [this] {
             Aba(t->PageControl1, QStringLiteral("DESPESAS"));
             DigitaValor(QStringLiteral("12,50"));
             t->btnSalvar->click();
         }},
        {"Excluir despesa", true,
         [this] {
             Aba(t->PageControl1, QStringLiteral("DESPESAS"));
             ClickRow(t->DBGrid4, 2, QStringLiteral("COMBUTÍVEL"));
             t->Excluir1->trigger();
         }},
        {"Resolver Duplicidade (dessa ficha)", true,
         [this] {
             ClickRow(t->DBGrid1, 1, QStringLiteral("10"));
             t->ResolverDuplicidade1->trigger();
         }},
        {"Resolver Duplicidade (todas as fichas)", true, [this] { t->ResolverDuplicidadetodasasfichas1->trigger(); }},
    };
    // Open route; route closed after the screen loaded it; route closed from inside the question
    // box, after the screen's own check.
    enum class Quando { Aberta, FechadaDepoisDaPesquisa, FechadaEnquantoPergunta };
    for (const Acao& a : acoes)
        for (Quando quando : {Quando::Aberta, Quando::FechadaDepoisDaPesquisa, Quando::FechadaEnquantoPergunta}) {
            // An action without a question has no box in which to close the route.
            if (quando == Quando::FechadaEnquantoPergunta && !a.pergunta) continue;
            SCOPED_TRACE(std::string(a.nome) + " / " + std::to_string(int(quando)));
            // Every pass starts from fresh data and a freshly opened screen, so one pass's writes
            // cannot hide the next one's.
            Arruma();
            Abre();
            ui::ScriptedMessages msgs;
            // The screen loaded the route while it was open. Only a check made inside the action
            // can see this closing.
            if (quando == Quando::FechadaDepoisDaPesquisa) FechaRota(4);
            // Closes the route when the next box appears, before the scripted Yes lets the action
            // go on.
            if (quando == Quando::FechadaEnquantoPergunta) msgs.OnNext([](const ui::MsgRequest&) { FechaRota(4); });
            if (a.pergunta) msgs.Answer(ui::MsgAnswer::Yes);
            const QString antes = Dados();
            a.faz();
            if (quando == Quando::Aberta) {
                // Without this, a closed-route pass would also pass for an action that never
                // writes at all.
                EXPECT_NE(Dados(), antes);  // the action does write on an open route
                EXPECT_FALSE(Avisou(msgs, QString::fromUtf8(kFechada)));
            } else {
                EXPECT_EQ(Dados(), antes);
                EXPECT_TRUE(Avisou(msgs, QString::fromUtf8(kFechada)));
            }
            delete t.data();
        }
}

// Every list of the screen, with the rows it keeps when nothing is loaded (the summaries').
std::vector<std::pair<DBGrid*, int>> Listas(TfrmPrestacaoDeContas* t)
{
    std::vector<std::pair<DBGrid*, int>> listas;
    for (DBGrid* g : {t->DBGrid1, t->DBGrid17, t->DBGrid6, t->DBGrid18, t->DBGrid7, t->DBGrid2, t->DBGrid3, t->DBGrid10,
                      t->DBGrid11, t->DBGrid19, t->DBGrid20, t->DBGrid4, t->DBGrid12, t->DBGrid13, t->DBGrid14,
                      t->DBGrid5, t->DBGrid8, t->DBGrid9})
        listas.emplace_back(g, 0);
    // The summary grids keep one row per payment form (5) and per expense type (9) even with
    // nothing loaded.
    listas.emplace_back(t->DBGrid16, 5);
    listas.emplace_back(t->DBGrid15, 9);
    return listas;
}

TEST_F(PrestacaoCorrecoes, ASearchThatFailsHalfWayLeavesEveryTabEmptyAndTheExpenseWithNoRoute)
{
    // Abre loads route 4, which is open.
    Abre();
    ASSERT_EQ(t->lblTotal->text(), QStringLiteral("2.012,48"));
    ASSERT_EQ(t->abaFechamento->lblSituacao->text(), QStringLiteral("ROTA ABERTA"));
    // Created before the failing search, so the error box is counted.
    ui::ScriptedMessages msgs;
    {
        // the expense list, the search's fourth step, cannot be read: the cards, the stock and the
        // collections of the new route were loaded by then
        testdb::Exec(QStringLiteral("rename table despesas to despesas_fora"));
        const auto volta = qScopeGuard([] { testdb::Exec(QStringLiteral("rename table despesas_fora to despesas")); });
        EscolheRota(QStringLiteral("BAHIA - MARCOS"));
    }
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Error);

    // the route asked for stays chosen; no tab shows the one before, nor half of the new one
    EXPECT_EQ(t->DBLookupComboBox1->Text(), QStringLiteral("BAHIA - MARCOS"));
    // 3 is the code of the route asked for.
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("3"));
    for (const auto& [grade, linhas] : Listas(t))
        EXPECT_EQ(grade->GridModel()->rowCount(), linhas) << grade->objectName().toStdString();
    for (QLabel* l : {t->lblTotal, t->lblComissao, t->lblLiquido, t->lblTotalAv, t->lblComissaoAv, t->lblLiquidoAv,
                      t->Label32, t->lblNaoCobrada, t->Label33, t->lblDespesas, t->Label27, t->Label28, t->Label29,
                      t->Label30, t->abaFechamento->lblTotalEsperado, t->abaFechamento->lblComissao})
        EXPECT_EQ(l->text(), QStringLiteral("0,00")) << l->objectName().toStdString();
    for (QLabel* l : {t->lblQtFichas, t->lblQtAv, t->Label22, t->Label23, t->Label24})
        EXPECT_EQ(l->text(), QStringLiteral("00")) << l->objectName().toStdString();
    // With no status and the button disabled, a half-loaded route cannot be closed.
    EXPECT_EQ(t->abaFechamento->lblSituacao->text(), QString());
    EXPECT_FALSE(t->abaFechamento->btnFecharRota->isEnabled());

    // an expense has no route to go to until the route is searched
    const int despesas = testdb::Scalar(QStringLiteral("select count(*) from despesas")).toInt();
    Aba(t->PageControl1, QStringLiteral("DESPESAS"));
    DigitaValor(QStringLiteral("12,50"));
    t->btnSalvar->click();
    EXPECT_TRUE(Avisou(msgs, QStringLiteral("A rota não foi carregada. Clique em Pesquisar antes de lançar a despesa.")));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from despesas")).toInt(), despesas);

    // The refused save did not empty the box, so the 12,50 typed before is what the click below
    // stores on route 3.
    t->btnPesquisar->click();
    EXPECT_EQ(Coluna(t->DBGrid1, "VALOR"), QStringList({QStringLiteral("12,00")}));
    EXPECT_EQ(t->abaFechamento->lblSituacao->text(), QStringLiteral("ROTA ABERTA"));
    t->btnSalvar->click();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from despesas where idRota=3 and valor=12.5")).toInt(), 1);
    EXPECT_EQ(t->lblDespesas->text(), QStringLiteral("12,50"));
    // The search's error and the expense warning. The successful search and save added none.
    EXPECT_EQ(msgs.Count(), 2);
}

} // namespace
