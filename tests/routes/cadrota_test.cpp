// The route register: the list and its two filters, a new route and its dates, the refusals of
// Salvar, loading and editing a route, and the screens it opens.
#include <QPointer>
#include "routes/tfrmcadrota.h"
#include "routes/tfrmdetrota.h"
#include "routes/tfrmestoque.h"
#include "routes/tfrmkitrota.h"
#include "tests/routes/routesdriver.h"
#include "tests/support/outraestacao.h"

namespace {

// Each test starts from three routes, route 1 for seller 4 and routes 2 and 3 for seller 5, and
// opens the screen over them.
class CadRotaScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRoutes();
        ArrangeSellersAndVehicles();
        ArrangeRoute(1, "RIBEIRAO PRETO / FRANCA", 4, "2026-09-01");
        ArrangeRoute(2, "SALVADOR / FEIRA", 5);
        ArrangeRoute(3, "FRANCA CENTRO", 5);
        Open();
    }
    // The screen may already have closed and been deleted; the guarded pointer is then null and
    // the delete does nothing.
    void TearDown() override { delete t.data(); }
    void Open()
    {
        // The second argument takes the place of opening the kit register; here it only counts
        // calls, so tests check kitsAbertos instead of a window.
        t = new TfrmCadRota(nullptr, [this](QWidget*) { ++kitsAbertos; });
        ShowActive(t);
    }

    QString Toolbar() const
    {
        // Names of the enabled buttons in this fixed order, compared as one string with the
        // constants below.
        return Enabled(t->btnNovo, t->btnAlterar, t->btnSalvar, t->btnCancelar, t->btnSair, t->btnInformarKits,
                       t->AdvGlowButton1);
    }
    QString Boxes() const
    {
        // Same for the edit boxes; an empty string means none can be typed in.
        return Enabled(t->edtRota, t->dtI, t->dtF, t->dblVendedor, t->dblVeiculo, t->edtKmInicial, t->edtKmFinal);
    }
    QStringList Ids() const { return GridColumn(t->DBGrid1, 0); }
    void DoubleClick(const QString& rota)
    {
        // Selects the row by route name, then double-clicks the centre of its name cell, which
        // loads that route on the CADASTRO page.
        ClickRow(t->DBGrid1, 1, rota);
        const int row = int(GridColumn(t->DBGrid1, 1).indexOf(rota));
        QTest::mouseDClick(t->DBGrid1->viewport(), Qt::LeftButton, {},
                           t->DBGrid1->visualRect(t->DBGrid1->GridModel()->index(row, 1)).center());
    }
    QString Stored(int id) const
    {
        // A stored route as its fields joined by |; for the new route below this reads CAMPINAS /
        // LIMEIRA|0|5|1|2|48210|0, with mes 0, seller 5, active 1 and vehicle 2.
        return testdb::Scalar(QStringLiteral("select concat_ws('|', rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) "
                                             "from rotas where id=?"),
                              {id})
            .toString();
    }

    // Becomes null once the screen is deleted, which is how tests see that Escape closed it.
    QPointer<TfrmCadRota> t;
    int kitsAbertos = 0;
};

// Expected enabled sets: no route loaded, a route loaded, a route being edited, and every box
// while editing.
const QString kSemRota = QStringLiteral("btnNovo btnSair AdvGlowButton1");
const QString kComRota = QStringLiteral("btnNovo btnAlterar btnSair btnInformarKits AdvGlowButton1");
const QString kEditando = QStringLiteral("btnSalvar btnCancelar AdvGlowButton1");
const QString kCaixas = QStringLiteral("edtRota dtI dtF dblVendedor dblVeiculo edtKmInicial edtKmFinal");

TEST_F(CadRotaScreen, OpensOnEveryRouteOfEverySellerNewestFirst)
{
    EXPECT_EQ(t->windowTitle(), QStringLiteral("CADASTRO DE ROTAS"));
    // The list page, index 1, is in front on opening; index 0 is the CADASTRO page.
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);
    EXPECT_EQ(t->PageControl1->tabText(0), QStringLiteral("CADASTRO"));
    EXPECT_EQ(t->DBLookupComboBox1->Text(), QStringLiteral("<TODOS>"));
    EXPECT_EQ(Ids(), QStringList({"3", "2", "1"}));
    EXPECT_EQ(GridColumn(t->DBGrid1, 3), QStringList({"MARIA SOUZA", "MARIA SOUZA", "JOAO PEREIRA"}));
    QStringList titulos;
    for (int c = 0; c < t->DBGrid1->ColumnCount(); ++c) titulos << t->DBGrid1->ColumnTitle(c);
    EXPECT_EQ(titulos, QStringList({"CÓDIGO", "ROTA", "MÊS", "VENDEDOR", "ATIVO"}));
    EXPECT_EQ(Toolbar(), kSemRota);
    EXPECT_EQ(Boxes(), QString());
    EXPECT_FALSE(t->btnExcluir->isVisible());
    Grab(t, QStringLiteral("cadrota-lista"));

    // a click on a row opens nothing and offers nothing to edit
    ClickRow(t->DBGrid1, 1, QStringLiteral("SALVADOR / FEIRA"));
    // A single click only moves the selection; loading a route needs a double-click.
    EXPECT_EQ(Toolbar(), kSemRota);
    QTest::keyClick(t->DBGrid1, Qt::Key_Return);  // Enter in the grid does not open either
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);

    // Escape closes the screen when nothing is pending, and after DisposeClosed the guarded
    // pointer must be null, so closing also destroys it.
    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
    DisposeClosed();
    EXPECT_FALSE(t);
}

TEST_F(CadRotaScreen, TheSearchTextAndTheSellerNarrowTheListTogether)
{
    // Each case sets both filters and names the ids expected, newest first; an empty list means no
    // route matches both, and the last case clears both and brings every route back.
    struct { const char* texto; const char* vendedor; QStringList ids; } casos[] = {
        {"franca", "<TODOS>", {"3", "1"}},  // anywhere in the name, typed letters in upper case
        {"", "MARIA SOUZA", {"3", "2"}},
        {"FRANCA", "MARIA SOUZA", {"3"}},
        {"FEIRA", "JOAO PEREIRA", {}},
        {"", "<TODOS>", {"3", "2", "1"}},
    };
    for (const auto& c : casos) {
        Type(t->MaskEdit1, QString::fromLatin1(c.texto));
        QTest::keyClick(t->MaskEdit1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), t->MaskEdit1);  // Enter searches and the focus stays
        ASSERT_TRUE(t->DBLookupComboBox1->PickText(QString::fromLatin1(c.vendedor)));
        // The list is searched again when the drop-down closes, which needs the event loop to run.
        QCoreApplication::processEvents();  // the drop-down closes: the list is searched again
        EXPECT_EQ(Ids(), c.ids) << c.texto << " / " << c.vendedor;
    }
    EXPECT_EQ(t->MaskEdit1->text(), QString());
    t->MaskEdit1->setFocus();
    // Down in the search box moves the focus into the grid.
    QTest::keyClick(t->MaskEdit1, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), t->DBGrid1);
}

TEST_F(CadRotaScreen, ANewRouteTakesTheDatesOfTheOpeningUnlessChanged)
{
    // The screen is reopened between these two instants so the dates it takes on opening fall
    // between them; antes is one second early so a stored time in whole seconds still falls
    // inside.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    delete t.data();
    Open();
    const QDateTime depois = QDateTime::currentDateTime();

    t->btnNovo->click();
    EXPECT_EQ(t->PageControl1->currentIndex(), 0);
    EXPECT_EQ(Toolbar(), kEditando);
    EXPECT_EQ(Boxes(), kCaixas);
    // Escape does not close while the new route is pending, so the pointer must still be set.
    QTest::keyClick(t->edtRota, Qt::Key_Escape);  // no way out while the route is pending
    DisposeClosed();
    ASSERT_TRUE(t);

    Type(t->edtRota, QStringLiteral("campinas / limeira"));
    // The route box turns typed letters to upper case.
    EXPECT_EQ(t->edtRota->text(), QStringLiteral("CAMPINAS / LIMEIRA"));
    ASSERT_TRUE(t->dblVendedor->PickText(QStringLiteral("MARIA SOUZA")));
    QStringList veiculos;
    for (int i = 0; i < t->dblVeiculo->count(); ++i) veiculos << t->dblVeiculo->itemText(i);
    // Only active vehicles are offered.
    EXPECT_EQ(veiculos, QStringList({"FIORINO BRANCA", "KANGOO PRATA"}));  // active vehicles only
    ASSERT_TRUE(t->dblVeiculo->PickText(QStringLiteral("KANGOO PRATA")));
    Type(t->edtKmInicial, QStringLiteral("48210"));
    Type(t->edtKmFinal, QStringLiteral("0"));
    Grab(t, QStringLiteral("cadrota-nova"));
    ui::ScriptedMessages msgs;
    t->btnSalvar->click();
    // With every field filled, Salvar shows no message.
    EXPECT_EQ(msgs.Count(), 0);

    // The new route has the highest id.
    const int id = testdb::Scalar(QStringLiteral("select max(id) from rotas")).toInt();
    EXPECT_EQ(Stored(id), QStringLiteral("CAMPINAS / LIMEIRA|0|5|1|2|48210|0"));
    const QDateTime fim = testdb::Scalar(QStringLiteral("select fim from rotas where id=?"), {id}).toDateTime();
    const QDateTime inicio = testdb::Scalar(QStringLiteral("select inicio from rotas where id=?"), {id}).toDateTime();
    EXPECT_GE(fim, antes);
    EXPECT_LE(fim, depois);
    // Untouched dates: the end is the moment the screen opened and the start exactly 30 days
    // earlier.
    EXPECT_EQ(inicio, fim.addDays(-30));

    // the page is left empty, the list read again with the new route selected, and the screen can be left
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);
    EXPECT_EQ(t->lblSituacao->text(), QStringLiteral("Registro salvo."));
    EXPECT_EQ(t->edtRota->text(), QString());
    EXPECT_EQ(t->DBText1->text(), QString());
    // The list is read again with the new id first and that row current.
    EXPECT_EQ(Ids(), QStringList({QString::number(id), "3", "2", "1"}));
    EXPECT_EQ(t->qryLista->FieldByName(QStringLiteral("id")).AsInteger(), id);
    EXPECT_EQ(Toolbar(), kSemRota);
    // Escape on the toolbar now closes the screen, since nothing is pending.
    QTest::keyClick(t->btnNovo, Qt::Key_Escape);
    DisposeClosed();
    EXPECT_FALSE(t);
}

TEST_F(CadRotaScreen, ChangedDatesOfANewRouteAreSaved)
{
    t->btnNovo->click();
    Type(t->edtRota, QStringLiteral("CAMPINAS"));
    ASSERT_TRUE(t->dblVendedor->PickText(QStringLiteral("JOAO PEREIRA")));
    ASSERT_TRUE(t->dblVeiculo->PickText(QStringLiteral("FIORINO BRANCA")));
    Type(t->edtKmInicial, QStringLiteral("1"));
    Type(t->edtKmFinal, QStringLiteral("2"));
    // Both dates are set by hand and must be stored as given, to the minute.
    t->dtI->setDateTime(QDateTime(QDate(2026, 10, 5), QTime(7, 30)));
    t->dtF->setDateTime(QDateTime(QDate(2026, 10, 20), QTime(18, 0)));
    t->btnSalvar->click();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat(inicio, ' a ', fim) from rotas where rota='CAMPINAS'")).toString(),
              QStringLiteral("2026-10-05 07:30:00 a 2026-10-20 18:00:00"));
}

TEST_F(CadRotaScreen, SalvarRefusesInOrderAndKeepsTheRoutePending)
{
    // Message boxes are scripted, so each refusal is recorded instead of waiting for a click.
    ui::ScriptedMessages msgs;
    t->btnNovo->click();
    // The cases run in order and each fills one more field, so each Salvar stops at the next
    // check: route name, seller, vehicle, then an end one minute before the start.
    struct { std::function<void()> preenche; QWidget* caixa; const char* mensagem; } casos[] = {
        {[] {}, t->edtRota, "PREENCHA O CAMPO \"ROTA\" ANTES DE SALVAR!"},
        {[this] { Type(t->edtRota, QStringLiteral("CAMPINAS")); }, t->dblVendedor,
         "PREENCHA O CAMPO \"VENDEDOR\" ANTES DE SALVAR!"},
        {[this] { ASSERT_TRUE(t->dblVendedor->PickText(QStringLiteral("JOAO PEREIRA"))); }, t->dblVeiculo,
         "PREENCHA O CAMPO \"VEICULO\" ANTES DE SALVAR!"},
        {[this] {
             ASSERT_TRUE(t->dblVeiculo->PickText(QStringLiteral("FIORINO BRANCA")));
             t->dtI->setDateTime(QDateTime(QDate(2026, 10, 5), QTime(7, 30)));
             t->dtF->setDateTime(QDateTime(QDate(2026, 10, 5), QTime(7, 29)));
         },
         t->dtF, "A data final deve ser igual ou posterior à inicial."},
    };
    for (const auto& c : casos) {
        c.preenche();
        // Focus is moved away first, so the focus check proves Salvar put it on the box at fault.
        t->btnSair->setFocus();
        msgs.Clear();
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1) << c.mensagem;
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("ATENÇÃO!"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
        EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::Ok);
        EXPECT_EQ(QApplication::focusWidget(), c.caixa) << c.mensagem;
        // A refusal leaves the dataset inserting and the toolbar in edit mode, so nothing typed is
        // lost.
        EXPECT_EQ(t->qryRota->State(), DataSetState::Insert);
        EXPECT_EQ(Toolbar(), kEditando);
    }
    // No refused Salvar wrote a row: only the three routes from SetUp remain.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from rotas")).toInt(), 3);

    // Cancelar drops the pending route.
    t->btnCancelar->click();  // nothing written, the list in front, the screen can be left
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from rotas")).toInt(), 3);
    EXPECT_EQ(Toolbar(), kSemRota);
    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
    DisposeClosed();
    EXPECT_FALSE(t);
}

TEST_F(CadRotaScreen, ALoadedRouteShowsItsFieldsAndDatesAndEditingSavesThem)
{
    // Route 1 from SetUp, loaded by double-click.
    DoubleClick(QStringLiteral("RIBEIRAO PRETO / FRANCA"));
    EXPECT_EQ(t->PageControl1->currentIndex(), 0);
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("1"));
    EXPECT_EQ(t->edtRota->text(), QStringLiteral("RIBEIRAO PRETO / FRANCA"));
    EXPECT_EQ(t->dblVendedor->Text(), QStringLiteral("JOAO PEREIRA"));
    EXPECT_EQ(t->dblVeiculo->Text(), QStringLiteral("FIORINO BRANCA"));
    EXPECT_EQ(t->dtI->dateTime(), QDateTime(QDate(2026, 9, 1), QTime(7, 30)));
    EXPECT_EQ(t->dtF->dateTime(), QDateTime(QDate(2026, 9, 19), QTime(17, 0)));
    // DBText2 shows the start date as day/month/year.
    EXPECT_EQ(t->DBText2->text(), QStringLiteral("01/09/2026"));
    EXPECT_TRUE(t->DBCheckBox1->isChecked());
    EXPECT_EQ(Toolbar(), kComRota);
    // Loaded but not being edited: no box takes input until Alterar.
    EXPECT_EQ(Boxes(), QString());
    Grab(t, QStringLiteral("cadrota-cadastro"));

    t->btnAlterar->click();
    EXPECT_EQ(Toolbar(), kEditando);
    Type(t->edtRota, QStringLiteral("RIBEIRAO PRETO / FRANCA / BATATAIS"));
    t->dtF->setDateTime(QDateTime(QDate(2026, 9, 25), QTime(17, 0)));
    Type(t->edtKmFinal, QStringLiteral("50135"));
    t->btnSalvar->click();
    // Only name, end date and end km change; seller 4, vehicle 1 and start km 1000 stay as loaded.
    EXPECT_EQ(Stored(1), QStringLiteral("RIBEIRAO PRETO / FRANCA / BATATAIS|0|4|1|1|1000|50135"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select fim from rotas where id=1")).toDateTime(),
              QDateTime(QDate(2026, 9, 25), QTime(17, 0)));
    // The edited route is id 1, the oldest, so it is last in the list.
    EXPECT_EQ(GridColumn(t->DBGrid1, 1).last(), QStringLiteral("RIBEIRAO PRETO / FRANCA / BATATAIS"));
    EXPECT_EQ(Toolbar(), kSemRota);
}

// The settlement reads a route's seller, vehicle and dates: once the route is closed they change
// only after it is reopened, like any correction; its name and km stay free. Refused, nothing is
// written and what was typed stays on the screen for after the reopening.
TEST_F(CadRotaScreen, AClosedRouteKeepsTheSellerVehicleAndDatesItsSettlementRead)
{
    // nome labels the case in failures, muda makes its one change and recusada tells whether
    // Salvar must refuse it.
    struct Caso { const char* nome; std::function<void()> muda; bool recusada; };
    const Caso casos[] = {
        {"seller", [&] { ASSERT_TRUE(t->dblVendedor->PickText(QStringLiteral("MARIA SOUZA"))); }, true},
        {"vehicle", [&] { ASSERT_TRUE(t->dblVeiculo->PickText(QStringLiteral("KANGOO PRATA"))); }, true},
        {"start", [&] { t->dtI->setDateTime(QDateTime(QDate(2026, 9, 2), QTime(7, 30))); }, true},
        {"end", [&] { t->dtF->setDateTime(QDateTime(QDate(2026, 9, 25), QTime(17, 0))); }, true},
        {"name and km", [&] {
             Type(t->edtRota, QStringLiteral("RIBEIRAO PRETO / FRANCA / BATATAIS"));
             Type(t->edtKmFinal, QStringLiteral("50135"));
         }, false},
    };
    // Closes route 1 from another workstation before any case runs; antes is the stored row each
    // refusal is compared with.
    FechaRotaEmOutraEstacao(1);
    const QString antes = Stored(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Resets name and km before each case so DoubleClick finds the row by its first name and
        // the name and km case starts from known values.
        testdb::Exec(QStringLiteral("update rotas set rota='RIBEIRAO PRETO / FRANCA', kmfinal=0 where id=1"));
        DoubleClick(QStringLiteral("RIBEIRAO PRETO / FRANCA"));
        t->btnAlterar->click();
        c.muda();
        ui::ScriptedMessages msgs;
        t->btnSalvar->click();
        if (c.recusada) {
            ASSERT_EQ(msgs.Count(), 1);
            EXPECT_EQ(msgs.Last().text, kRotaFechada);
            EXPECT_EQ(Stored(1), antes);
            EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat(inicio, ' ', fim) from rotas where id=1")).toString(),
                      QStringLiteral("2026-09-01 07:30:00 2026-09-19 17:00:00"));
            EXPECT_EQ(Toolbar(), kEditando);  // what was typed stays
            // Cancelar drops the refused change before the next case loads the route again.
            t->btnCancelar->click();
        } else {
            EXPECT_EQ(msgs.Count(), 0);
            EXPECT_EQ(Stored(1), QStringLiteral("RIBEIRAO PRETO / FRANCA / BATATAIS|0|4|1|1|1000|50135"));
        }
    }
    // reopened, the seller changes
    testdb::Exec(QStringLiteral("update fechamentos set Atual = null"));
    // With the closings' Atual cleared the route is open again, so a seller change is stored and
    // idRef becomes 5.
    DoubleClick(QStringLiteral("RIBEIRAO PRETO / FRANCA / BATATAIS"));
    t->btnAlterar->click();
    ASSERT_TRUE(t->dblVendedor->PickText(QStringLiteral("MARIA SOUZA")));
    ui::ScriptedMessages msgs;
    t->btnSalvar->click();
    EXPECT_EQ(msgs.Count(), 0);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select idRef from rotas where id=1")).toInt(), 5);
}

TEST_F(CadRotaScreen, TheAtivoBoxOfALoadedRouteStartsEditingIt)
{
    DoubleClick(QStringLiteral("SALVADOR / FEIRA"));
    // Clicking the Ativo box of a loaded route enters edit mode by itself; Cancelar keeps the
    // stored 1, Salvar below stores 0.
    t->DBCheckBox1->click();
    EXPECT_EQ(Toolbar(), kEditando);
    t->btnCancelar->click();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ativo from rotas where id=2")).toInt(), 1);
    DoubleClick(QStringLiteral("SALVADOR / FEIRA"));
    t->DBCheckBox1->click();
    t->btnSalvar->click();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ativo from rotas where id=2")).toInt(), 0);
}

TEST_F(CadRotaScreen, KitsAreLoadedOntoTheRouteShownAndTheKitRegisterIsAlwaysAtHand)
{
    // The kit register opens with no route loaded, through the callback given in Open.
    t->AdvGlowButton1->click();
    EXPECT_EQ(kitsAbertos, 1);

    DoubleClick(QStringLiteral("SALVADOR / FEIRA"));
    ui::ScriptedModal modal;
    QString rota;
    // Reads the route name shown by the kit screen opened for the loaded route.
    modal.Drive([&](QDialog* d) { rota = static_cast<TfrmKitRota*>(d)->DBText1->text(); });
    t->btnInformarKits->click();
    ASSERT_EQ(modal.Count(), 1);
    EXPECT_EQ(modal.Opened().front(), QStringLiteral("frmKitRota"));
    EXPECT_EQ(rota, QStringLiteral("SALVADOR / FEIRA"));
    // Once the modal kit screen has returned, frmKitRota must be null again.
    EXPECT_EQ(frmKitRota, nullptr);

    // While the route is being edited, kits cannot be loaded.
    t->btnAlterar->click();  // not while the route is being edited
    EXPECT_FALSE(t->btnInformarKits->isEnabled());
    t->btnCancelar->click();
    EXPECT_TRUE(t->btnInformarKits->isEnabled());
    t->btnNovo->click();  // nor for a route not yet stored
    EXPECT_FALSE(t->btnInformarKits->isEnabled());
    t->btnCancelar->click();
    // After Cancelar on a new route no route is loaded, so the button stays disabled; the kit
    // register button stays available throughout.
    EXPECT_FALSE(t->btnInformarKits->isEnabled());
    t->AdvGlowButton1->click();
    EXPECT_EQ(kitsAbertos, 2);
}

TEST_F(CadRotaScreen, TheListsPopUpOpensTheStockAndTheDetailOfTheRowChosen)
{
    // A single click selects the row the pop-up menu acts on.
    ClickRow(t->DBGrid1, 1, QStringLiteral("RIBEIRAO PRETO / FRANCA"));
    ui::ScriptedModal modal;
    QString rota, vendedor, detalhe;
    // One Drive call per dialog: the stock screen first, then the detail screen, in the order the
    // actions are triggered.
    modal.Drive([&](QDialog* d) {
        auto* e = static_cast<TfrmEstoque*>(d);
        rota = e->Label7->text();
        vendedor = e->lblVendedor->text();
    });
    modal.Drive([&](QDialog* d) { detalhe = static_cast<TfrmDetRota*>(d)->DBText2->text(); });
    EXPECT_EQ(t->EditarEstoquedaRota1->text(), QStringLiteral("Editar Estoque da Rota"));
    EXPECT_EQ(t->DetalhesdaRota1->text(), QStringLiteral("Detalhes da Rota"));
    t->EditarEstoquedaRota1->trigger();
    t->DetalhesdaRota1->trigger();
    EXPECT_EQ(modal.Opened(), std::vector<QString>({"frmEstoque", "frmDetRota"}));
    // The stock screen shows the route id and its seller's name; the detail screen shows the route
    // name.
    EXPECT_EQ(rota, QStringLiteral("1"));
    EXPECT_EQ(vendedor, QStringLiteral("JOAO PEREIRA"));
    EXPECT_EQ(detalhe, QStringLiteral("RIBEIRAO PRETO / FRANCA"));

    // new stock rows carry the route's seller
    testdb::Exec(QStringLiteral("insert into produtos (id, nome, preco, ativo) values (7, 'PANO DE PRATO', 3, 1)"));
    // Inserting on the stock screen writes a row for route 1 carrying the route's seller, 4.
    modal.Drive([&](QDialog* d) { static_cast<TfrmEstoque*>(d)->btnInserir->click(); });
    t->EditarEstoquedaRota1->trigger();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat(idRota, '/', idVendedor) from estoquerota")).toString(),
              QStringLiteral("1/4"));
}

TEST_F(CadRotaScreen, WithAnEmptyListThePopUpOpensNothing)
{
    testdb::Clear({QStringLiteral("rotas")});
    // With the routes table emptied and the list searched again, neither menu action has a row to
    // act on and no dialog opens.
    t->btnPesquisar->click();
    ui::ScriptedModal modal;
    t->EditarEstoquedaRota1->trigger();
    t->DetalhesdaRota1->trigger();
    EXPECT_EQ(modal.Count(), 0);
}

} // namespace
