// The vehicle register: the row Editar loads, the search by description or plate, what a new
// vehicle is, the refusals of Salvar, the plate duplicate check and the toolbar each button sets.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include "core/userformats.h"
#include "registers/tfrmcadveiculo.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdb.h"
#include "widgets/scriptedui.h"

namespace {

// Vehicles are rows of lojas; the plate is in endereco, and FIORINO (id 20) is inactive so the
// tests can check that inactive rows are still listed.
void ArrangeVehicles()
{
    testdb::Clear({QStringLiteral("lojas")});
    testdb::Exec(QStringLiteral(
        "insert into lojas (id, nome, endereco, tipo, modelo, ano, descricao, dataCadastro, ativo) values "
        "(30, 'CAMINHAO BAU', 'ABC1D23', 'CAMINHAO', 'ACCELO', '2019', '0', '01/02/2024', 1),"
        "(10, 'KOMBI BRANCA', 'KOM4512', 'UTILITARIO', 'KOMBI', '2012', '0', '01/02/2024', 1),"
        "(20, 'FIORINO', 'FIO1234', 'UTILITARIO', 'FIORINO', '2020', '0', '01/02/2024', 0)"));
}

class VehiclesScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ArrangeVehicles();
        // Every test starts on a freshly opened screen showing the three arranged vehicles.
        Open();
    }
    // QPointer reads null if the screen is already gone, and deleting null does nothing.
    void TearDown() override { delete t.data(); }
    void Open()
    {
        t = new TfrmCadVeiculo(nullptr);
        t->show();
        QApplication::setActiveWindow(t);
        ASSERT_TRUE(QTest::qWaitForWindowActive(t));
    }

    // Reads one grid column for every row; column 1 holds the vehicle name.
    QStringList Column(int col) const
    {
        QStringList out;
        for (int r = 0; r < t->DBGrid1->GridModel()->rowCount(); ++r) out << t->DBGrid1->CellText(r, col);
        return out;
    }
    void DoubleClick(const QString& nome)
    {
        // Finds the row by name in column 1 and clicks its centre, first to select it and then to
        // double-click it.
        const int row = int(Column(1).indexOf(nome));
        ASSERT_GE(row, 0) << qPrintable(nome);
        const QPoint at = t->DBGrid1->visualRect(t->DBGrid1->GridModel()->index(row, 1)).center();
        QTest::mouseClick(t->DBGrid1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(t->DBGrid1->viewport(), Qt::LeftButton, {}, at);
    }
    void Search(bool placa, const QString& text)
    {
        (placa ? t->rbPlaca : t->rbDescricao)->setChecked(true);
        t->MaskEdit1->setFocus();
        t->MaskEdit1->selectAll();
        // Clears the previous search text before typing, so the searches do not build on each
        // other.
        t->MaskEdit1->del();
        QTest::keyClicks(t->MaskEdit1, text);
        t->btnPesquisa->click();
    }
    static void Type(DBEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QCoreApplication::processEvents();  // an exit check of the box left before runs
    }
    // Novo, edit boxes, Salvar, Cancelar, Excluir (Sair is on in every state).
    QString Toolbar() const
    {
        QString s;
        // One character per widget, '1' when enabled: for example "0011011" means Novo and Editar
        // off, Salvar and Cancelar on, Excluir off, and both edit boxes on.
        for (QWidget* w : {static_cast<QWidget*>(t->btnNovo), static_cast<QWidget*>(t->btnAlterar),
                           static_cast<QWidget*>(t->btnSalvar), static_cast<QWidget*>(t->btnCancelar),
                           static_cast<QWidget*>(t->btnExcluir), static_cast<QWidget*>(t->edtNome),
                           static_cast<QWidget*>(t->dbTroca)})
            s += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    QPointer<TfrmCadVeiculo> t;
};

TEST_F(VehiclesScreen, EditarLoadsTheRowTheListShows)
{
    // The names are visited in an order that differs from their ids and from their grid order, so
    // a row is loaded by what the list shows, not by its position.
    for (const char* nome : {"FIORINO", "CAMINHAO BAU", "KOMBI BRANCA"}) {
        SCOPED_TRACE(nome);
        // Reads the expected id from the database to compare with what DBText1 shows after Editar.
        const QString id = testdb::Scalar(QStringLiteral("select id from lojas where nome = ?"), {QString::fromLatin1(nome)}).toString();
        DoubleClick(QString::fromLatin1(nome));
        EXPECT_EQ(t->PageControl1->currentWidget(), t->TabListagem);  // a double-click only offers Editar
        EXPECT_TRUE(t->btnAlterar->isEnabled());
        t->btnAlterar->click();
        EXPECT_EQ(t->PageControl1->currentWidget(), t->TabCadastro);
        EXPECT_EQ(t->qryVeiculo->State(), DataSetState::Edit);
        EXPECT_EQ(t->DBText1->text(), id);
        EXPECT_EQ(t->edtNome->text(), QString::fromLatin1(nome));
        t->btnCancelar->click();
    }
    // a vehicle stored elsewhere after the record set was read is found too
    testdb::Exec(QStringLiteral("insert into lojas (id, nome, endereco, tipo, modelo) values (40, 'MOTO', 'MOT0001', 'MOTO', 'CG')"));
    t->btnPesquisa->click();
    DoubleClick(QStringLiteral("MOTO"));
    t->btnAlterar->click();
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("40"));
    Grab(t, QStringLiteral("veiculos-cadastro.png"));
}

TEST_F(VehiclesScreen, EditarWithoutARowDoesNothing)
{
    Search(false, QStringLiteral("NINGUEM"));
    ASSERT_EQ(t->DBGrid1->GridModel()->rowCount(), 0);
    // The button is enabled by hand, because an empty search leaves nothing to double-click.
    t->btnAlterar->setEnabled(true);  // as a double-click on the empty grid leaves it
    t->btnAlterar->click();
    EXPECT_FALSE(t->qryVeiculo->Editing());
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabListagem);
}

TEST_F(VehiclesScreen, EditarDropsANewRowNotYetSaved)
{
    ui::ScriptedMessages msgs;
    t->btnNovo->click();
    Type(t->edtNome, QStringLiteral("rascunho"));
    // Goes back to the list by its tab while the new row is still in insert state, without
    // Cancelar.
    t->PageControl1->setCurrentWidget(t->TabListagem);
    DoubleClick(QStringLiteral("KOMBI BRANCA"));
    t->btnAlterar->click();
    EXPECT_EQ(t->DBText1->text(), QStringLiteral("10"));
    // Still three vehicles: the draft "RASCUNHO" was dropped, not posted.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from lojas")).toInt(), 3);  // nothing posted unchecked
}

TEST_F(VehiclesScreen, SearchMatchesAnyPartOfDescriptionOrPlate)
{
    // Plate "12" matches KOM4512 and FIO1234; "1d2" matches ABC1D23 in any case; "bau" occurs only
    // in a description; an empty search lists all three, the inactive FIORINO included.
    const struct { bool placa; const char* texto; QStringList nomes; } casos[] = {
        {true, "12", {QStringLiteral("KOMBI BRANCA"), QStringLiteral("FIORINO")}},
        {true, "1d2", {QStringLiteral("CAMINHAO BAU")}},
        {true, "bau", {}},  // a description is not a plate
        {false, "bau", {QStringLiteral("CAMINHAO BAU")}},
        {false, "abc", {}},
        {false, "", {QStringLiteral("CAMINHAO BAU"), QStringLiteral("KOMBI BRANCA"), QStringLiteral("FIORINO")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.placa ? "PLACA " : "DESCRICAO ") + c.texto);
        Search(c.placa, QString::fromLatin1(c.texto));
        // Both lists are sorted, so only which rows are listed is compared, not their order.
        QStringList got = Column(1), want = c.nomes;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
    }
    Search(true, QStringLiteral("12"));
    Grab(t, QStringLiteral("veiculos-lista.png"));
}

TEST_F(VehiclesScreen, ANewVehicleIsActiveWithZeroDescriptionAndYear)
{
    ui::ScriptedMessages msgs;
    t->btnNovo->click();
    EXPECT_EQ(t->DBCheckBox1->checkState(), Qt::Checked);
    Type(t->edtNome, QStringLiteral("van prata"));
    Type(t->edtPlaca, QStringLiteral("van9a88"));
    Type(t->edtTipo, QStringLiteral("utilitario"));
    Type(t->dbModelo, QStringLiteral("sprinter"));
    t->btnSalvar->click();
    EXPECT_EQ(msgs.Count(), 0);
    const QString where = QStringLiteral(" from lojas where endereco = 'VAN9A88'");
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select nome") + where).toString(), QStringLiteral("VAN PRATA"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ativo") + where).toInt(), 1);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select descricao") + where).toString(), QStringLiteral("0"));
    // Description and year, which are not typed, are stored as "0" for a new vehicle.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ano") + where).toString(), QStringLiteral("0"));
    // The registration date is today, written in the user's short date format.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select dataCadastro") + where).toString(), FormatShortDate(QDate::currentDate()));
    EXPECT_FALSE(t->qryVeiculo->Active());
    EXPECT_TRUE(Column(1).contains(QStringLiteral("VAN PRATA")));  // the list ran again
}

TEST_F(VehiclesScreen, SalvarRefusesAnEmptyBoxInOrderAndKeepsEditing)
{
    const struct { const char* vazio; const char* mensagem; } casos[] = {
        {"edtNome", "Preencha a DESCRIÇÃO do VEÍCULO antes de Salvar!"},
        {"edtPlaca", "Preencha a PLACA do VEÍCULO antes de Salvar!"},
        {"edtTipo", "Preencha o TIPO do VEÍCULO antes de Salvar!"},
        {"dbModelo", "Preencha o MODELO do VEÍCULO antes de Salvar!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vazio);
        ui::ScriptedMessages msgs;
        t->btnNovo->click();
        for (DBEdit* box : {t->edtNome, t->edtPlaca, t->edtTipo, t->dbModelo}) {
            if (box->objectName() == QLatin1String(c.vazio)) break;
            // Each filled box gets "x" plus its name without the prefix, e.g. edtPlaca gets
            // "xPlaca"; every box from the empty one onwards stays empty.
            Type(box, QStringLiteral("x") + box->objectName().mid(3));
        }
        const QString before = Toolbar();
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.vazio));
        EXPECT_EQ(t->qryVeiculo->State(), DataSetState::Insert);
        // The refusal keeps the toolbar exactly as it was while editing.
        EXPECT_EQ(Toolbar(), before);
        t->btnCancelar->click();
    }
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from lojas")).toInt(), 3);
}

TEST_F(VehiclesScreen, APostTheDatabaseRefusesLeavesTheEditingState)
{
    // the server refuses the row whatever the screen checked
    testdb::Exec(QStringLiteral("create trigger recusa_veiculo before insert on lojas for each row "
                                "signal sqlstate '45000' set message_text = 'veiculo recusado'"));
    ui::ScriptedMessages msgs;
    t->btnNovo->click();
    Type(t->edtNome, QStringLiteral("recusado"));
    Type(t->edtPlaca, QStringLiteral("rec0001"));
    Type(t->edtTipo, QStringLiteral("carro"));
    Type(t->dbModelo, QStringLiteral("gol"));
    const QString editing = Toolbar();
    t->btnSalvar->click();
    // Dropped straight after the first Salvar, before any ASSERT can end the test early, so the
    // trigger never remains for later tests and the second Salvar is accepted.
    testdb::Exec(QStringLiteral("drop trigger recusa_veiculo"));
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Error);
    EXPECT_TRUE(msgs.Last().text.contains(QStringLiteral("veiculo recusado")));
    // After the server's refusal the row is still in insert state with its typed values, ready to
    // be saved again.
    EXPECT_EQ(t->qryVeiculo->State(), DataSetState::Insert);
    EXPECT_EQ(Toolbar(), editing);
    t->btnSalvar->click();  // nothing is lost: the same row goes once the server takes it
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select modelo from lojas where endereco = 'REC0001'")).toString(), QStringLiteral("GOL"));
}

TEST_F(VehiclesScreen, DateBoxesKeepTheStoredTimeOfDay)
{
    // Both stored dates of KOMBI carry a time of day that Salvar must not lose.
    testdb::Exec(QStringLiteral("update lojas set dtemplacamento='2024-03-01 14:30:00', dttrocaoleo='2024-05-02 08:15:00' where id=10"));
    ui::ScriptedMessages msgs;
    DoubleClick(QStringLiteral("KOMBI BRANCA"));
    t->btnAlterar->click();
    Type(t->edtTipo, QStringLiteral("van"));  // an edit of another box
    t->AdvDBDateTimePicker1->setDate(QDate(2024, 6, 9));  // the date changed, the time kept
    t->btnSalvar->click();
    EXPECT_EQ(msgs.Count(), 0);
    // dtemplacamento is unchanged; dttrocaoleo gets the new date with its 08:15:00 kept, which
    // shows that this picker edits dttrocaoleo.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select concat(tipo, '|', dtemplacamento, '|', dttrocaoleo) from lojas where id=10"))
                  .toString(),
              QStringLiteral("VAN|2024-03-01 14:30:00|2024-06-09 08:15:00"));
}

TEST_F(VehiclesScreen, APlateInUseIsRefusedOnlyForANewVehicle)
{
    // A new vehicle with the plate of another is refused; an edited one passes the exit check.
    const struct { bool novo; bool recusada; } casos[] = {{true, true}, {false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.novo ? "novo" : "editando");
        ui::ScriptedMessages msgs;
        if (c.novo) {
            t->btnNovo->click();
        } else {
            DoubleClick(QStringLiteral("FIORINO"));
            t->btnAlterar->click();
        }
        // Upper-cased to KOM4512, which is already the plate of KOMBI BRANCA (id 10).
        Type(t->edtPlaca, QStringLiteral("kom4512"));  // the KOMBI's plate
        // Tab leaves the box, and processEvents then lets its exit check run.
        QTest::keyClick(t->edtPlaca, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(msgs.Count(), c.recusada ? 1 : 0);
        if (c.recusada) {
            EXPECT_EQ(msgs.Last().text, QStringLiteral("A PLACA já está cadastrada! Verifique!"));
            EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção!"));
            EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
            EXPECT_EQ(t->edtPlaca->text(), QString());
            EXPECT_EQ(QApplication::focusWidget(), t->edtPlaca);
        } else {
            EXPECT_EQ(t->edtPlaca->text(), QStringLiteral("KOM4512"));
            // When accepted, the focus moves on to the type box.
            EXPECT_EQ(QApplication::focusWidget(), t->edtTipo);
        }
        // Cancelar discards the edit, so FIORINO never stores the repeated plate.
        t->btnCancelar->click();
    }
}

TEST_F(VehiclesScreen, EachButtonSetsTheToolbar)
{
    ui::ScriptedMessages msgs;
    // Novo, Editar, Salvar, Cancelar, Excluir, first and last edit box
    EXPECT_EQ(Toolbar(), QStringLiteral("1000000"));
    DoubleClick(QStringLiteral("KOMBI BRANCA"));
    // Double-clicking a row enables only Editar in addition to Novo.
    EXPECT_EQ(Toolbar(), QStringLiteral("1100000"));
    t->btnNovo->click();
    // A new row enables Salvar, Cancelar and the edit boxes, but not Excluir.
    EXPECT_EQ(Toolbar(), QStringLiteral("0011011"));
    EXPECT_TRUE(t->AdvDBDateTimePicker1->isEnabled());
    QTest::keyClick(t, Qt::Key_Escape);  // no Escape on this screen
    EXPECT_TRUE(t->isVisible());
    t->btnCancelar->click();
    EXPECT_EQ(Toolbar(), QStringLiteral("1000000"));
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabListagem);
    DoubleClick(QStringLiteral("KOMBI BRANCA"));
    t->btnAlterar->click();
    // Editing an existing row also enables Excluir.
    EXPECT_EQ(Toolbar(), QStringLiteral("0011111"));
    msgs.Answer(ui::MsgAnswer::Yes);
    t->btnExcluir->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Tem certeza que deseja excluir esse VEICULO?"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from lojas where id = 10")).toInt(), 0);
    EXPECT_EQ(Toolbar(), QStringLiteral("1000000"));
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabListagem);
    // Sair is on in every state and leaves at once, a pending change dropped
    t->btnNovo->click();
    Type(t->edtNome, QStringLiteral("abandonado"));
    EXPECT_TRUE(t->btnSair->isEnabled());
    t->btnSair->click();
    EXPECT_FALSE(t->isVisible());
    // Three arranged rows minus the deleted KOMBI; the row abandoned with Sair was not stored.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from lojas")).toInt(), 2);
    // The only message is the delete confirmation: Sair asked nothing.
    EXPECT_EQ(msgs.Count(), 1);
}

} // namespace
