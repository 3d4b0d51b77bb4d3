// The customer register driven like a user: CPF checks, save checks and fillers, the seller
// filter, state and city, deletion from the list, the toolbar, and a customer's sale cards.
// With RETAGUARDA_GRAB_DIR set, the list and record pages are saved there as PNG.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include "core/userformats.h"
#include "registers/tfrmcadcliente.h"
#include "registers/tfrmfichas.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdb.h"
#include "tests/widgets/qtprint.h"
#include "widgets/scriptedui.h"

namespace {

// kAtencao is the title of the save refusals and of the delete dialogs; the CPF box's own messages
// carry "Atenção!" with an exclamation mark instead.
const QString kAtencao = QStringLiteral("Atenção");
const QString kInvalido = QStringLiteral("O CPF não é valido! Adicionar CPF válido!");
// kInvalido and kDuplicado are the CPF box's two messages; a single number can draw both, invalid
// first.
const QString kDuplicado = QStringLiteral("O CPF já está cadastrado! Verifique!");

// Sellers: 2 and 3 active, 4 no longer; states SP (two cities), RJ (two) and GO (one).
void ArrangeRegisters()
{
    // Every table the screens read or write is emptied first, and the fixed ids let tests name
    // sellers by id: 2 and 3 active, 4 inactive, 1 the MASTER user.
    testdb::Clear({QStringLiteral("clientes"), QStringLiteral("usuarios"), QStringLiteral("municipios"),
                   QStringLiteral("pedidocliente"), QStringLiteral("estoqueficha")});
    testdb::Exec(QStringLiteral(
        "insert into usuarios (id, nome, login, senha, nivel, ativo, loja) values "
        "(1, 'MASTER', 'MASTER', 'M1', '1', 1, 'MATRIZ'),"
        "(2, 'MARIA APARECIDA', 'MARIA', 'S2', '5', 1, 'MATRIZ'),"
        "(3, 'JOSE CARLOS', 'JOSE', 'S3', '5', 1, 'MATRIZ'),"
        "(4, 'PEDRO ANTIGO', 'PEDRO', 'S4', '5', 0, 'MATRIZ')"));
    // Five municipalities in three states give the city list something to narrow: two for SP, two
    // for RJ, one for GO.
    testdb::Exec(QStringLiteral(
        "insert into municipios (id, iduf, nome, uf) values "
        "(1, 35, 'SAO PAULO', 'SP'), (2, 35, 'CAMPINAS', 'SP'), (3, 33, 'RIO DE JANEIRO', 'RJ'),"
        "(4, 33, 'NITEROI', 'RJ'), (5, 52, 'GOIANIA', 'GO')"));
}

// Writes a customer straight to the table, bypassing the screen; cpf defaults to a null QVariant,
// stored as NULL, and idRef is the seller's user id, 2 by default. The '0' in complemento and obs
// is the same filler the screen stores for untouched boxes.
qint64 Customer(const QString& nome, const QVariant& cpf = {}, int idRef = 2, const QString& uf = QStringLiteral("SP"),
                const QString& cidade = QStringLiteral("CAMPINAS"))
{
    testdb::Exec(QStringLiteral(
                     "insert into clientes (nome, cpf, rua, numero, bairro, cidade, estado, complemento, contato1, "
                     "contato2, obs, idRef, dataCadastro, ativo) values (?, ?, 'RUA DAS FLORES', '10', 'CENTRO', ?, ?, "
                     "'0', '(11)98765-4321', '', '0', ?, now(), 1)"),
                 {nome, cpf, cidade, uf, idRef});
    return testdb::Scalar(QStringLiteral("select max(id) from clientes")).toLongLong();
}

// The where text is pasted into the SQL as is, so callers write it as SQL and quote strings
// themselves; the default counts every customer.
int Count(const QString& where = QStringLiteral("1=1"))
{
    return testdb::Scalar(QStringLiteral("select count(*) from clientes where ") + where).toInt();
}

// The screen has no parent and is made the active window, and the test waits for activation so key
// clicks reach it; the QPointer goes null once the screen deletes itself, as checked after Escape.
QPointer<TfrmCadCliente> Open()
{
    QPointer<TfrmCadCliente> t = new TfrmCadCliente(nullptr);
    t->show();
    QApplication::setActiveWindow(t);
    EXPECT_TRUE(QTest::qWaitForWindowActive(t));
    return t;
}

// Focus first, then key by key, so the box's own key handling, its mask and upper case, applies as
// it would for a user.
void Type(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

void Enter(QWidget* box)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
}

// Opens the list row of this name on the record page, as a double-click does.
void OpenRow(TfrmCadCliente* t, const QString& nome)
{
    // Locate moves the list's current row and AbrirRegistro then loads that row onto the record
    // page; a failed ASSERT_TRUE here leaves only this helper, not the calling test.
    ASSERT_TRUE(t->qryLista->Locate(QStringLiteral("nome"), nome));
    t->AbrirRegistro();
}

// What a user types into a new customer; an empty value is left untouched.
struct Entry {
    QString nome = QStringLiteral("ANA PAULA");
    // Typed bare, the CPF shows as 123.456.789-09 through the box's mask.
    QString cpf = QStringLiteral("12345678909");
    QString fone1 = QStringLiteral("11987654321");
    QString fone2;
    QString uf = QStringLiteral("SP");
    QString cidade = QStringLiteral("CAMPINAS");
    QString bairro = QStringLiteral("CENTRO");
    QString rua = QStringLiteral("RUA DAS FLORES");
    QString numero, complemento, obs;
    // MARIA APARECIDA is user 2, so the default entry stores idRef 2.
    QString vendedor = QStringLiteral("MARIA APARECIDA");
};

void Fill(TfrmCadCliente* t, const Entry& e)
{
    // Text boxes are typed in this order; empty values are skipped by the loop below.
    const std::pair<QWidget*, const QString*> texts[] = {
        {t->edtNome, &e.nome},     {t->edtCPF, &e.cpf},       {t->edtContato1, &e.fone1},
        {t->edtContato2, &e.fone2}, {t->edtObs, &e.obs},       {t->edtRua, &e.rua},
        {t->edtNumero, &e.numero}, {t->edtBairro, &e.bairro}, {t->edtComplemento, &e.complemento},
    };
    for (const auto& [box, text] : texts)
        if (!text->isEmpty()) Type(box, *text);
    // The combos come after the text boxes, and the state before the city, because picking a state
    // empties the city box; PickText is false when the text is not among the items.
    if (!e.vendedor.isEmpty()) ASSERT_TRUE(t->dblVendedores->PickText(e.vendedor)) << qPrintable(e.vendedor);
    if (!e.uf.isEmpty()) ASSERT_TRUE(t->dblUF->PickText(e.uf));
    if (!e.cidade.isEmpty()) ASSERT_TRUE(t->dblCidade->PickText(e.cidade));
}

// The enabled toolbar buttons, in order.
QString Toolbar(TfrmCadCliente* t)
{
    // Buttons are read in a fixed order with disabled ones left out, so "Salvar Cancelar" means
    // editing and "Novo Sair [ESC]" means no row is open; btnExcluir is not read, being hidden.
    QStringList on;
    for (QToolButton* b : {t->btnNovo, t->btnAlterar, t->btnSalvar, t->btnCancelar, t->btnSair})
        if (b->isEnabled()) on << b->text();
    return on.join(QLatin1Char(' '));
}

QStringList GridColumn(DBGrid* grid, int column)
{
    QStringList cells;
    // The shown text of every row in one column, row count taken from the grid's model.
    for (int r = 0; r < grid->model()->rowCount(); ++r) cells << grid->CellText(r, column);
    return cells;
}

class Customers : public ::testing::Test {
protected:
    // Each test starts from the same users and municipalities with no customers or cards.
    void SetUp() override { ArrangeRegisters(); }
    // Pending events are handled so that what closed screens posted runs before the next test
    // starts.
    void TearDown() override { QCoreApplication::processEvents(); }
};

TEST_F(Customers, EnterInTheCpfBoxReportsInvalidAndDuplicateNumbers)
{
    // One case per typed number: the CPF another customer holds, whether an existing customer is
    // edited, the messages expected, the box's text afterwards and whether the focus stays in it.
    struct Case {
        const char* typed;
        const char* storedElsewhere;  // the CPF of another customer, or none
        bool editing;                 // an existing customer instead of a new one
        QStringList messages;
        const char* boxAfter;         // "" when emptied
        bool focusStays;
    };
    // Worked: "12345678900" fails its check digits and matches the stored 123.456.789-00, so both
    // messages come, invalid first, and the duplicate empties the box and holds the focus; an
    // invalid number alone keeps its text and lets the focus move on to edtContato1.
    const Case cases[] = {
        {"11111111111", nullptr, false, {kInvalido}, "111.111.111-11", false},
        {"00000000000", nullptr, false, {kInvalido}, "000.000.000-00", false},
        {"12345678909", nullptr, false, {}, "123.456.789-09", false},
        {"12345678909", "123.456.789-09", false, {kDuplicado}, "", true},
        {"12345678900", "123.456.789-00", false, {kInvalido, kDuplicado}, "", true},
        {"12345678909", "123.456.789-09", true, {}, "123.456.789-09", false},   // editing never checks duplicates
        {"11111111111", "111.111.111-11", true, {kInvalido}, "111.111.111-11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Rearranged per case, so the CPF stored for one case is no duplicate in the next.
        ArrangeRegisters();
        if (c.storedElsewhere) Customer(QStringLiteral("OUTRO"), QString::fromLatin1(c.storedElsewhere));
        // BENTO, with no CPF, is the row the editing cases open.
        Customer(QStringLiteral("BENTO"));
        auto t = Open();
        if (c.editing) {
            OpenRow(t, QStringLiteral("BENTO"));
            t->btnAlterar->click();
        } else {
            t->btnNovo->click();
        }
        ui::ScriptedMessages msgs;
        Type(t->edtCPF, QString::fromLatin1(c.typed));
        // Return after the digits is what runs the checks.
        QTest::keyClick(t->edtCPF, Qt::Key_Return);

        QStringList shown;
        for (const ui::MsgRequest& r : msgs.Shown()) {
            shown << r.text;
            EXPECT_EQ(r.title, QStringLiteral("Atenção!"));
            EXPECT_EQ(r.buttons, ui::MsgButtons::Ok);
            // The invalid number comes with no icon, the duplicate with a question icon, both with
            // only Ok.
            EXPECT_EQ(r.icon, r.text == kInvalido ? ui::MsgIcon::None : ui::MsgIcon::Question);
        }
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(t->edtCPF->Text(), QString::fromLatin1(c.boxAfter));
        // The record's cpf field holds the box's masked text, and is emptied along with the box.
        EXPECT_EQ(t->qryCliente->FieldByName(QStringLiteral("cpf")).AsString(), QString::fromLatin1(c.boxAfter));
        EXPECT_EQ(QApplication::focusWidget(), c.focusStays ? static_cast<QWidget*>(t->edtCPF) : t->edtContato1);
        // Each case cancels its record and closes its own screen before the next one opens.
        t->btnCancelar->click();
        t->Close();
    }
}

TEST_F(Customers, PlaceholderCpfIsReportedButSavedAsNull)
{
    auto t = Open();
    t->btnNovo->click();
    ui::ScriptedMessages msgs;
    // The placeholder CPF draws kInvalido on Enter, yet Salvar does not refuse it.
    Fill(t, Entry{.cpf = QStringLiteral("00000000000")});
    Enter(t->edtCPF);
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, kInvalido);
    // another workstation stored a placeholder meanwhile: it goes too
    const qint64 outro = Customer(QStringLiteral("OUTRO"), QStringLiteral("000.000.000-00"));
    t->btnSalvar->click();
    // Salvar adds no message to the one from Enter.
    EXPECT_EQ(msgs.Count(), 1);
    // The record query is closed after a successful post.
    EXPECT_FALSE(t->qryCliente->Active());
    EXPECT_EQ(Count(QStringLiteral("nome = 'ANA PAULA' and cpf is null")), 1);
    EXPECT_EQ(Count(QStringLiteral("id = ") + QString::number(outro) + QStringLiteral(" and cpf is null")), 1);
    // No row keeps the placeholder text.
    EXPECT_EQ(Count(QStringLiteral("cpf = '000.000.000-00'")), 0);
    // the list, read again after the save, shows what is stored
    ASSERT_TRUE(t->qryLista->Locate(QStringLiteral("nome"), QStringLiteral("ANA PAULA")));
    EXPECT_TRUE(t->qryLista->FieldByName(QStringLiteral("cpf")).IsNull());

    // such a customer is never stuck: edited later without typing a CPF, it is saved
    msgs.Clear();
    OpenRow(t, QStringLiteral("ANA PAULA"));
    t->btnAlterar->click();
    t->edtBairro->setFocus();
    // Selected first so the typing replaces CENTRO; the lower case typed is stored upper case.
    t->edtBairro->selectAll();
    QTest::keyClicks(t->edtBairro, QStringLiteral("centro novo"));
    t->btnSalvar->click();
    EXPECT_EQ(msgs.Count(), 0);
    EXPECT_EQ(Count(QStringLiteral("nome = 'ANA PAULA' and bairro = 'CENTRO NOVO' and cpf is null")), 1);
    t->Close();
}

// The placeholder CPF is cleared in the save's own transaction: when the clearing fails (here the
// server refuses it), the customer is not stored either, and what was typed stays for Salvar.
TEST_F(Customers, ThePlaceholderCpfIsClearedInTheSavesOwnWrite)
{
    // The trigger refuses every update on clientes; the save's clearing of placeholder CPFs is
    // such an update, so it fails.
    testdb::Exec(QStringLiteral("create trigger cpf_preso before update on clientes for each row "
                                "signal sqlstate '45000' set message_text = 'cpf preso'"));
    // Drops the trigger even when an ASSERT stops the test early; "if exists" because the test
    // drops it itself further on.
    auto semGatilho = qScopeGuard([] { testdb::Exec(QStringLiteral("drop trigger if exists cpf_preso")); });
    auto t = Open();
    t->btnNovo->click();
    Fill(t, Entry{.cpf = QStringLiteral("00000000000")});
    ui::ScriptedMessages msgs;
    t->btnSalvar->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_TRUE(msgs.Last().text.contains(QStringLiteral("cpf preso"))) << msgs.Last().text.toStdString();
    // The insert did not survive the failed clearing: no customer named ANA PAULA is stored.
    EXPECT_EQ(Count(QStringLiteral("nome = 'ANA PAULA'")), 0);
    // The record is still being edited with what was typed, so the next Salvar can store it.
    EXPECT_TRUE(t->qryCliente->Editing());

    testdb::Exec(QStringLiteral("drop trigger cpf_preso"));  // the same Salvar now stores it
    msgs.Clear();
    t->btnSalvar->click();
    EXPECT_EQ(msgs.Count(), 0);
    EXPECT_EQ(Count(QStringLiteral("nome = 'ANA PAULA' and cpf is null")), 1);
    t->Close();
}

TEST_F(Customers, ACpfSavedByAnotherWorkstationAfterEnterIsRefusedAtSalvar)
{
    auto t = Open();
    t->btnNovo->click();
    ui::ScriptedMessages msgs;
    Fill(t, Entry{});
    // Enter finds no duplicate, since the other row does not exist yet.
    Enter(t->edtCPF);  // no duplicate yet
    EXPECT_EQ(msgs.Count(), 0);
    // Stored after the Enter check, so only the check at Salvar can find it.
    Customer(QStringLiteral("DA OUTRA ESTAÇÃO"), QStringLiteral("123.456.789-09"));
    t->btnSalvar->click();
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, kDuplicado);
    // Only the other station's row holds the number.
    EXPECT_EQ(Count(QStringLiteral("cpf = '123.456.789-09'")), 1);
    // The refusal keeps the new record in Insert, empties the CPF box and puts the focus in it, as
    // Enter does with a duplicate.
    EXPECT_EQ(t->qryCliente->State(), DataSetState::Insert);
    EXPECT_EQ(t->edtCPF->Text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), t->edtCPF);
    t->btnCancelar->click();
    t->Close();
}

TEST_F(Customers, SaveRefusalsStopInOrderWithTheFocusInTheBox)
{
    // Each case blanks one field of an otherwise complete Entry and expects the message for that
    // field, with the focus moved to its box.
    struct Case { const char* missing; const char* message; const char* box; };
    const Case cases[] = {
        {"nome", "Preencha o NOME do Cliente antes de Salvar!", "edtNome"},
        {"fone1", "Preencha o CONTATO do Cliente antes de Salvar!", "edtContato1"},
        {"uf", "Preencha o ESTADO do Cliente antes de Salvar!", "dblUF"},
        {"cidade", "Preencha a CIDADE do Cliente antes de Salvar!", "dblCidade"},
        {"bairro", "Preencha o BAIRRO do Cliente antes de Salvar!", "edtBairro"},
        {"rua", "Preencha a RUA do Cliente antes de Salvar!", "edtRua"},
        {"vendedor", "Preencha o VENDEDOR do Cliente antes de Salvar!", "dblVendedores"},
        {"cpf", "Field 'cpf' must have a value", "edtCPF"},  // refused by the post itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        auto t = Open();
        t->btnNovo->click();
        Entry e;
        const QString missing = QString::fromLatin1(c.missing);
        // Clears only the field this case names; Fill then skips it, leaving that box empty.
        for (auto [name, value] : {std::pair{"nome", &e.nome}, {"fone1", &e.fone1}, {"uf", &e.uf}, {"cidade", &e.cidade},
                                   {"bairro", &e.bairro}, {"rua", &e.rua}, {"vendedor", &e.vendedor}, {"cpf", &e.cpf}})
            if (missing == QLatin1String(name)) value->clear();
        Fill(t, e);
        ui::ScriptedMessages msgs;
        t->btnSalvar->click();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QString::fromLatin1(c.message));
        // For cpf the screen runs no check of its own and the post raises the message, so title,
        // icon and buttons are checked only for the screen's refusals.
        if (missing != QLatin1String("cpf")) {
            EXPECT_EQ(msgs.Last().title, kAtencao);
            EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
            EXPECT_EQ(msgs.Last().buttons, ui::MsgButtons::Ok);
        }
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.box));
        // A refusal keeps the record in Insert with Salvar and Cancelar the only buttons, and
        // stores nothing.
        EXPECT_EQ(t->qryCliente->State(), DataSetState::Insert);
        EXPECT_EQ(Toolbar(t), QStringLiteral("Salvar Cancelar"));
        EXPECT_EQ(Count(), 0);
        t->btnCancelar->click();
        t->Close();
    }
}

TEST_F(Customers, SavedCustomerKeepsMasksFillersAndSeller)
{
    // Per case: the optional boxes as typed and the seller picked, then what each column should
    // hold and the stored seller id.
    struct Case {
        const char* fone2; const char* numero; const char* complemento; const char* obs; const char* vendedor;
        const char* contato2Stored; const char* numeroStored; const char* complementoStored; const char* obsStored;
        int idRef;
    };
    // Untouched, the second phone is stored empty while numero, complemento and obs get the filler
    // "0"; a second phone typed in part ("1198765") is stored empty too; <<NENHUM>> stores seller
    // 0 and JOSE CARLOS stores 3.
    const Case cases[] = {
        {"", "", "", "", "<<NENHUM>>", "", "0", "0", "0", 0},                              // untouched second contact
        {"1198765", "12", "CASA 2", "PAGA EM DIA", "MARIA APARECIDA", "", "12", "CASA 2", "PAGA EM DIA", 2},  // typed in part
        {"11912345678", "", "", "", "JOSE CARLOS", "(11)91234-5678", "0", "0", "0", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fone2);
        // Rearranged so Count() sees only this case's customer.
        ArrangeRegisters();
        auto t = Open();
        t->btnNovo->click();
        // PEDRO ANTIGO, user 4, is inactive, so the record's seller list omits him, while the
        // list's filter keeps him.
        EXPECT_EQ(t->dblVendedores->findText(QStringLiteral("PEDRO ANTIGO")), -1);  // active sellers only
        ui::ScriptedMessages msgs;
        Fill(t, Entry{.fone2 = QString::fromLatin1(c.fone2), .numero = QString::fromLatin1(c.numero),
                      .complemento = QString::fromLatin1(c.complemento), .obs = QString::fromLatin1(c.obs),
                      .vendedor = QString::fromLatin1(c.vendedor)});
        t->btnSalvar->click();
        EXPECT_EQ(msgs.Count(), 0);
        ASSERT_EQ(Count(), 1);
        const QString sel = QStringLiteral("select %1 from clientes");
        // With one customer stored, a plain select of a column reads that customer's value.
        auto stored = [&](const char* col) { return testdb::Scalar(sel.arg(QLatin1String(col))).toString(); };
        EXPECT_EQ(stored("nome"), QStringLiteral("ANA PAULA"));
        EXPECT_EQ(stored("cpf"), QStringLiteral("123.456.789-09"));
        // The first phone typed as 11987654321 is stored masked.
        EXPECT_EQ(stored("contato1"), QStringLiteral("(11)98765-4321"));
        EXPECT_EQ(stored("contato2"), QString::fromLatin1(c.contato2Stored));
        EXPECT_EQ(stored("numero"), QString::fromLatin1(c.numeroStored));
        EXPECT_EQ(stored("complemento"), QString::fromLatin1(c.complementoStored));
        EXPECT_EQ(stored("obs"), QString::fromLatin1(c.obsStored));
        EXPECT_EQ(stored("idRef").toInt(), c.idRef);
        EXPECT_EQ(stored("estado"), QStringLiteral("SP"));
        EXPECT_EQ(stored("cidade"), QStringLiteral("CAMPINAS"));
        EXPECT_EQ(stored("ativo").toInt(), 1);
        // dataCadastro falls on today's date.
        EXPECT_EQ(Count(QStringLiteral("date(dataCadastro) = curdate()")), 1);
        // closed after the post; the list read again shows the new row and its count
        EXPECT_FALSE(t->qryCliente->Active());
        // Column 1 of the list is the name; Label10 counts the listed rows in two digits.
        EXPECT_EQ(GridColumn(t->DBGrid1, 1), QStringList{QStringLiteral("ANA PAULA")});
        EXPECT_EQ(t->Label10->text(), QStringLiteral("01"));
        EXPECT_EQ(Toolbar(t), QStringLiteral("Novo Editar Sair [ESC]"));
        t->Close();
    }
}

TEST_F(Customers, SellerFilterAndSearchNarrowTheList)
{
    // Sellers by id: 2, MARIA APARECIDA, for ANA and SUSANA; 3 for BRUNO; none (0) for CARLA;
    // inactive 4 for DIEGO.
    Customer(QStringLiteral("ANA"), {}, 2);
    Customer(QStringLiteral("SUSANA"), {}, 2);
    Customer(QStringLiteral("BRUNO"), {}, 3);
    Customer(QStringLiteral("CARLA"), {}, 0);
    Customer(QStringLiteral("DIEGO"), {}, 4);
    auto t = Open();
    EXPECT_EQ(t->DBLookupComboBox1->Text(), QStringLiteral("<< TODOS >>"));
    EXPECT_EQ(t->DBLookupComboBox1->itemText(0), QStringLiteral("<< TODOS >>"));
    EXPECT_NE(t->DBLookupComboBox1->findText(QStringLiteral("PEDRO ANTIGO")), -1);  // every user, active or not
    // The screen opens on the list page, index 1; the record page is index 0.
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);
    // Names come sorted, CARLA included though she has no seller.
    EXPECT_EQ(GridColumn(t->DBGrid1, 1).join(QLatin1Char(',')), QStringLiteral("ANA,BRUNO,CARLA,DIEGO,SUSANA"));
    EXPECT_EQ(t->Label10->text(), QStringLiteral("05"));

    struct Case { const char* vendedor; const char* busca; const char* nomes; const char* contagem; };
    // Worked: "ANA" under MARIA APARECIDA keeps SUSANA, as the search matches any part of the
    // name; "AR" under every seller keeps CARLA alone; JOSE CARLOS has only BRUNO, so "ANA" leaves
    // nothing and the counter reads "00".
    const Case cases[] = {
        {"MARIA APARECIDA", "", "ANA,SUSANA", "02"},
        {"MARIA APARECIDA", "ANA", "ANA,SUSANA", "02"},   // a substring of the name
        {"PEDRO ANTIGO", "", "DIEGO", "01"},
        {"JOSE CARLOS", "ANA", "", "00"},
        {"<< TODOS >>", "AR", "CARLA", "01"},
        {"<< TODOS >>", "", "ANA,BRUNO,CARLA,DIEGO,SUSANA", "05"},   // customers without a seller too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vendedor) + " / " + c.busca);
        // Cleared each case so searches do not pile up in the box.
        t->MaskEdit1->clear();
        Type(t->MaskEdit1, QString::fromLatin1(c.busca));
        // Picking a seller runs the search with the text already in the box.
        ASSERT_TRUE(t->DBLookupComboBox1->PickText(QString::fromLatin1(c.vendedor)));  // closing up searches
        EXPECT_EQ(GridColumn(t->DBGrid1, 1).join(QLatin1Char(',')), QString::fromLatin1(c.nomes));
        EXPECT_EQ(t->Label10->text(), QString::fromLatin1(c.contagem));
    }
    // Enter in the search box searches too; typed letters are upper case
    t->MaskEdit1->clear();
    // Typed in lower case but taken as upper, so "bru" finds BRUNO.
    Type(t->MaskEdit1, QStringLiteral("bru"));
    QTest::keyClick(t->MaskEdit1, Qt::Key_Return);
    EXPECT_EQ(GridColumn(t->DBGrid1, 1), QStringList{QStringLiteral("BRUNO")});
    t->Close();
}

// Enter in the search box searches and the focus goes on to the list with its first row current,
// so the next Enter opens the first customer found, not the one below it.
TEST_F(Customers, AfterEnterInTheSearchBoxTheFirstRowIsCurrentAndEnterOpensIt)
{
    Customer(QStringLiteral("LUCIANA"), {}, 2);
    Customer(QStringLiteral("ANA"), {}, 2);
    Customer(QStringLiteral("BRUNO"), {}, 3);
    auto t = Open();
    // Puts the list on LUCIANA first, so the test shows the search moving the current row back to
    // the top.
    ClickRow(t->DBGrid1, 1, QStringLiteral("LUCIANA"));  // the list was on another row before
    t->MaskEdit1->clear();
    Type(t->MaskEdit1, QStringLiteral("ana"));
    QTest::keyClick(t->MaskEdit1, Qt::Key_Return);
    // "ana" matches inside LUCIANA too; ANA sorts first.
    EXPECT_EQ(GridColumn(t->DBGrid1, 1), QStringList({"ANA", "LUCIANA"}));
    EXPECT_EQ(QApplication::focusWidget(), t->DBGrid1);
    EXPECT_EQ(t->DBGrid1->currentIndex().row(), 0);
    EXPECT_TRUE(t->DBGrid1->selectionModel()->isRowSelected(0, {}));
    Grab(t, QStringLiteral("clientes-apos-pesquisa"));
    // Return on the grid opens the current row, ANA, on the record page.
    QTest::keyClick(t->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(t->PageControl1->currentIndex(), 0);
    EXPECT_EQ(t->edtNome->text(), QStringLiteral("ANA"));
    t->Close();
}

TEST_F(Customers, ChoosingAStateEmptiesTheCity)
{
    // GERALDO lives in the one GO city, outside both states this test picks.
    Customer(QStringLiteral("GERALDO"), QStringLiteral("529.982.247-25"), 3, QStringLiteral("GO"), QStringLiteral("GOIANIA"));
    auto t = Open();
    t->btnNovo->click();
    // Before a state is chosen the city list holds all five municipalities.
    EXPECT_EQ(t->dblCidade->count(), 5);  // every municipality until a state is chosen
    ui::ScriptedMessages msgs;
    Fill(t, Entry{});
    EXPECT_EQ(t->dblCidade->Text(), QStringLiteral("CAMPINAS"));
    // Even the state already chosen empties the city again and narrows the list to SP's two.
    ASSERT_TRUE(t->dblUF->PickText(QStringLiteral("SP")));  // the same state again
    EXPECT_EQ(t->dblCidade->Text(), QString());
    EXPECT_EQ(t->dblCidade->count(), 2);
    t->btnSalvar->click();
    ASSERT_EQ(msgs.Count(), 1);
    // The refusal for the missing city is the only message so far.
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Preencha a CIDADE do Cliente antes de Salvar!"));

    ASSERT_TRUE(t->dblUF->PickText(QStringLiteral("RJ")));
    QStringList cidades;
    for (int i = 0; i < t->dblCidade->count(); ++i) cidades << t->dblCidade->itemText(i);
    // Sorted because only the set of cities is asserted, not their order.
    cidades.sort();
    EXPECT_EQ(cidades, (QStringList{QStringLiteral("NITEROI"), QStringLiteral("RIO DE JANEIRO")}));
    // A city of another state can no longer be picked.
    EXPECT_FALSE(t->dblCidade->PickText(QStringLiteral("CAMPINAS")));
    ASSERT_TRUE(t->dblCidade->PickText(QStringLiteral("NITEROI")));
    t->btnSalvar->click();
    // The save with NITEROI adds no message.
    EXPECT_EQ(msgs.Count(), 1);
    EXPECT_EQ(Count(QStringLiteral("nome = 'ANA PAULA' and estado = 'RJ' and cidade = 'NITEROI'")), 1);

    // a customer of another state, opened after the list was narrowed, shows and keeps its city
    OpenRow(t, QStringLiteral("GERALDO"));
    EXPECT_EQ(t->dblUF->Text(), QStringLiteral("GO"));
    EXPECT_EQ(t->dblCidade->Text(), QStringLiteral("GOIANIA"));
    t->btnAlterar->click();
    // Type appends without selecting, so CENTRO becomes CENTRO NOVO.
    Type(t->edtBairro, QStringLiteral(" NOVO"));
    t->btnSalvar->click();
    EXPECT_EQ(msgs.Count(), 1);
    EXPECT_EQ(Count(QStringLiteral("nome = 'GERALDO' and cidade = 'GOIANIA' and bairro = 'CENTRO NOVO'")), 1);
    t->Close();
}

TEST_F(Customers, DeletingFromTheListIsRefusedForCustomersWithCards)
{
    // Whether BETO has a card, the answer to the question, whether he ends up deleted and the
    // messages expected.
    struct Case { bool cards; ui::MsgAnswer answer; bool deleted; QStringList messages; };
    const QString pergunta = QStringLiteral("Excluir este cadastro de cliente?");
    const QString recusa = QStringLiteral("Não é possível excluir este cliente. Ele tem fichas cadastradas");
    // With a card, Yes is followed by the refusal; No stops after the question; Yes without cards
    // deletes.
    const Case cases[] = {
        {true, ui::MsgAnswer::Yes, false, {pergunta, recusa}},
        {false, ui::MsgAnswer::No, false, {pergunta}},
        {false, ui::MsgAnswer::Yes, true, {pergunta}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        ArrangeRegisters();
        Customer(QStringLiteral("ANA"));
        const qint64 id = Customer(QStringLiteral("BETO"));
        // One card in pedidocliente is enough to block deleting BETO.
        if (c.cards)
            testdb::Exec(QStringLiteral("insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao, "
                                        "prestouConta, resta, idRef, rota, dataCadastro, ativo) "
                                        "values (?, '7', curdate(), curdate(), 0, 0, 0, 2, 1, now(), 1)"),
                         {id});
        auto t = Open();
        ASSERT_TRUE(t->qryLista->Locate(QStringLiteral("nome"), QStringLiteral("BETO")));
        ui::ScriptedMessages msgs;
        msgs.Answer(c.answer);
        // Excluir1 is the list's popup action and acts on the current row.
        t->Excluir1->trigger();
        QStringList shown;
        for (const ui::MsgRequest& r : msgs.Shown()) shown << r.text;
        EXPECT_EQ(shown, c.messages);
        // The first message, the question, is the same in every case: Yes/No with a question icon.
        EXPECT_EQ(msgs.Shown()[0].icon, ui::MsgIcon::Question);
        EXPECT_EQ(msgs.Shown()[0].buttons, ui::MsgButtons::YesNo);
        EXPECT_EQ(msgs.Shown()[0].title, kAtencao);
        if (c.cards) {
            EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
            EXPECT_EQ(msgs.Last().title, kAtencao);
        }
        EXPECT_EQ(Count(QStringLiteral("id = ") + QString::number(id)), c.deleted ? 0 : 1);
        // ANA stays whatever happens to BETO.
        EXPECT_EQ(Count(), c.deleted ? 1 : 2);  // only that one
        // The grid and its counter are read again after a delete.
        EXPECT_EQ(t->DBGrid1->model()->rowCount(), c.deleted ? 1 : 2);
        EXPECT_EQ(t->Label10->text(), c.deleted ? QStringLiteral("01") : QStringLiteral("02"));
        t->Close();
    }
}

TEST_F(Customers, ACustomerDeletedFromTheListLeavesTheRecordPage)
{
    ArrangeRegisters();
    Customer(QStringLiteral("ANA"));
    Customer(QStringLiteral("BETO"));
    auto t = Open();
    ASSERT_TRUE(t->qryLista->Locate(QStringLiteral("nome"), QStringLiteral("BETO")));
    // BETO is open on the record page when he is deleted from the list.
    t->AbrirRegistro();
    ASSERT_EQ(t->qryCliente->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("BETO"));
    ASSERT_TRUE(t->qryLista->Locate(QStringLiteral("nome"), QStringLiteral("BETO")));
    ui::ScriptedMessages msgs;
    msgs.Answer(ui::MsgAnswer::Yes);
    t->Excluir1->trigger();
    EXPECT_FALSE(t->qryCliente->Active());  // nothing left to edit and save into nowhere
    // Editar goes with the closed record; Novo still starts a fresh one.
    EXPECT_FALSE(t->btnAlterar->isEnabled());
    EXPECT_TRUE(t->btnNovo->isEnabled());
    t->Close();
}

TEST_F(Customers, ToolbarFollowsTheRecordSet)
{
    Customer(QStringLiteral("ANA"));
    Customer(QStringLiteral("BETO"));
    auto t = Open();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("CADASTRO DE CLIENTES"));
    EXPECT_EQ(t->PageControl1->tabText(0), QStringLiteral("DETALHES"));
    // btnExcluir stays hidden; deleting goes through the list's popup.
    EXPECT_TRUE(t->btnExcluir->isHidden());
    // Before any row is opened there is no Editar.
    EXPECT_EQ(Toolbar(t), QStringLiteral("Novo Sair [ESC]"));
    EXPECT_FALSE(t->edtNome->isEnabled());

    // Enter in the grid opens the current row
    t->DBGrid1->setFocus();
    ASSERT_TRUE(t->qryLista->Locate(QStringLiteral("nome"), QStringLiteral("ANA")));
    QTest::keyClick(t->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(t->PageControl1->currentIndex(), 0);
    EXPECT_EQ(t->edtNome->Text(), QStringLiteral("ANA"));
    EXPECT_EQ(Toolbar(t), QStringLiteral("Novo Editar Sair [ESC]"));
    // Viewing a row leaves its boxes disabled, the date box too, while the active check box stays
    // enabled.
    for (QWidget* box : {static_cast<QWidget*>(t->edtNome), static_cast<QWidget*>(t->edtCPF),
                         static_cast<QWidget*>(t->dblUF), static_cast<QWidget*>(t->edtNascimento)})
        EXPECT_FALSE(box->isEnabled()) << qPrintable(box->objectName());
    EXPECT_TRUE(t->DBCheckBox1->isEnabled());

    t->btnAlterar->click();
    EXPECT_EQ(Toolbar(t), QStringLiteral("Salvar Cancelar"));
    EXPECT_TRUE(t->edtNome->isEnabled() && t->dblCidade->isEnabled() && t->edtNascimento->isEnabled());
    QTest::keyClick(t->edtNome, Qt::Key_Escape);  // no way out while editing
    EXPECT_TRUE(t->isVisible());
    {
        ui::ScriptedMessages msgs;
        // Sair while editing warns and keeps the screen open.
        t->btnSairClick();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Termine a operação antes de Sair"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        EXPECT_TRUE(t->isVisible());
    }
    // opening another row while editing drops the change
    Type(t->edtNome, QStringLiteral(" ALTERADA"));
    // " ALTERADA" was never posted: the stored ANA is unchanged and the toolbar is back to
    // viewing.
    OpenRow(t, QStringLiteral("BETO"));
    EXPECT_EQ(t->edtNome->Text(), QStringLiteral("BETO"));
    EXPECT_EQ(Count(QStringLiteral("nome = 'ANA'")), 1);
    EXPECT_EQ(Toolbar(t), QStringLiteral("Novo Editar Sair [ESC]"));

    t->btnNovo->click();
    EXPECT_EQ(Toolbar(t), QStringLiteral("Salvar Cancelar"));
    // A new record starts active, and the check box shows it.
    EXPECT_EQ(t->qryCliente->FieldByName(QStringLiteral("ativo")).AsInteger(), 1);
    EXPECT_TRUE(t->DBCheckBox1->isChecked());
    t->btnCancelar->click();
    // Cancel on a new record goes back to the list page, with Editar enabled.
    EXPECT_EQ(t->PageControl1->currentIndex(), 1);
    EXPECT_EQ(Toolbar(t), QStringLiteral("Novo Editar Sair [ESC]"));
    EXPECT_EQ(Count(), 2);

    // Escape on the grid closes the screen when nothing is being edited.
    QTest::keyClick(t->DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(t->isVisible());
    // Handling the deferred deletes destroys the closed screen, which nulls the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(t.isNull());
}

TEST_F(Customers, FichasListsTheCustomersCardsInCardOrder)
{
    const qint64 ana = Customer(QStringLiteral("ANA"));
    const qint64 beto = Customer(QStringLiteral("BETO"));
    // Writes the emission date into vencimento as well and returns the new card's id.
    auto card = [](qint64 cliente, const char* ficha, const char* emissao, int rota) {
        testdb::Exec(QStringLiteral("insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao, "
                                    "prestouConta, resta, idRef, rota, dataCadastro, ativo) "
                                    "values (?, ?, ?, ?, 0, 0, 0, 2, ?, now(), 1)"),
                     {cliente, QString::fromLatin1(ficha), QString::fromLatin1(emissao), QString::fromLatin1(emissao), rota});
        return testdb::Scalar(QStringLiteral("select max(id) from pedidocliente")).toLongLong();
    };
    // Product 1 on every line; the sum of preco × qnt over a card's lines is its VALOR.
    auto line = [](qint64 pedido, double qnt, double preco) {
        testdb::Exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, dataCadastro, ativo) "
                                    "values (?, 1, ?, ?, 0, now(), 1)"),
                     {pedido, preco, qnt});
    };
    // Inserted as 10, 9, 100, so the expected 9, 10, 100 is neither insertion order nor text
    // order, where "10" and "100" precede "9".
    const qint64 p10 = card(ana, "10", "2024-03-05", 7);
    const qint64 p9 = card(ana, "9", "2024-03-04", 7);
    const qint64 p100 = card(ana, "100", "2024-04-01", 8);
    // Card 9: 2 × 3,50 + 1 × 5,50 = 12,50; card 10 has no lines and shows 0,00; card 100 shows
    // 1.234,50 with thousands grouping.
    line(p9, 2, 3.5);
    line(p9, 1, 5.5);
    line(p100, 1, 1234.5);
    line(card(beto, "5", "2024-03-01", 7), 1, 99);  // another customer's

    auto t = Open();
    ASSERT_TRUE(t->qryLista->Locate(QStringLiteral("id"), ana));
    // The popup holds only Excluir and Fichas.
    EXPECT_EQ(t->PopupMenu1->actions().size(), 2);
    EXPECT_EQ(t->Excluir1->text(), QStringLiteral("Excluir"));
    EXPECT_EQ(t->Fichas1->text(), QStringLiteral("Fichas"));
    ui::ScriptedModal modal;
    ui::ScriptedMessages msgs;
    bool closed = false;
    // Runs while the dialog is open; frmFichas points at it then and is null again once it closes.
    modal.Drive([&](QDialog* d) {
        auto* f = qobject_cast<TfrmFichas*>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(frmFichas, f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("FICHAS DO CLIENTE"));
        EXPECT_EQ(f->lblFichas->text(), QStringLiteral("FICHAS"));
        EXPECT_EQ(f->lblCliente->text(), QStringLiteral("ANA"));
        DBGrid* g = f->DBGrid1;
        QStringList titles;
        for (int c = 0; c < g->ColumnCount(); ++c) titles << g->ColumnTitle(c);
        EXPECT_EQ(titles, (QStringList{QStringLiteral("PEDIDO"), QStringLiteral("FICHA"), QStringLiteral("DATA"),
                                       QStringLiteral("VALOR"), QStringLiteral("ROTA")}));
        const QStringList rows[] = {
            {QString::number(p9), QStringLiteral("9"), FormatShortDate(QDate(2024, 3, 4)), QStringLiteral("12,50"), QStringLiteral("7")},
            {QString::number(p10), QStringLiteral("10"), FormatShortDate(QDate(2024, 3, 5)), QStringLiteral("0,00"), QStringLiteral("7")},
            {QString::number(p100), QStringLiteral("100"), FormatShortDate(QDate(2024, 4, 1)), QStringLiteral("1.234,50"), QStringLiteral("8")},
        };
        ASSERT_EQ(g->model()->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) EXPECT_EQ(g->CellText(r, c), rows[r][c]) << r << "," << c;
        Grab(f, QStringLiteral("fichas.png"));
        // Escape on the grid closes the dialog.
        QTest::keyClick(g, Qt::Key_Escape);
        closed = !f->isVisible();
    });
    t->Fichas1->trigger();
    EXPECT_EQ(modal.Opened(), std::vector<QString>{QStringLiteral("frmFichas")});
    EXPECT_TRUE(closed);
    EXPECT_EQ(frmFichas, nullptr);
    EXPECT_EQ(msgs.Count(), 0);
    t->Close();
}

TEST_F(Customers, RecordPageShowsTheOpenedCustomer)
{
    Customer(QStringLiteral("ANA PAULA DE SOUZA"), QStringLiteral("123.456.789-09"), 2);
    Customer(QStringLiteral("BENEDITO ALVES"), QStringLiteral("529.982.247-25"), 3, QStringLiteral("RJ"), QStringLiteral("NITEROI"));
    Customer(QStringLiteral("CICERO ROMAO"), {}, 0, QStringLiteral("GO"), QStringLiteral("GOIANIA"));
    testdb::Exec(QStringLiteral("update clientes set mae = 'JOANA', apelido = 'BENE', email = 'bene@exemplo.com.br', "
                                "dtnascimento = '1980-07-15', contato2 = '(21)93333-4444' where nome = 'BENEDITO ALVES'"));
    auto t = Open();
    // A fixed size and handled events so the grabbed pictures have a settled layout.
    t->resize(760, 500);
    QCoreApplication::processEvents();
    Grab(t, QStringLiteral("clientes-lista.png"));

    OpenRow(t, QStringLiteral("BENEDITO ALVES"));
    EXPECT_EQ(t->edtCPF->displayText(), QStringLiteral("529.982.247-25"));
    // idRef 3 shows as the seller's name, JOSE CARLOS.
    EXPECT_EQ(t->dblVendedores->Text(), QStringLiteral("JOSE CARLOS"));
    EXPECT_EQ(t->dblUF->Text(), QStringLiteral("RJ"));
    EXPECT_EQ(t->dblCidade->Text(), QStringLiteral("NITEROI"));
    // The birth date shows in the user's short date format.
    EXPECT_EQ(t->edtNascimento->text(), FormatShortDate(QDate(1980, 7, 15)));
    EXPECT_EQ(t->edtEmail->Text(), QStringLiteral("bene@exemplo.com.br"));
    // DBText1 shows the id of the list's current row.
    EXPECT_EQ(t->DBText1->text(), t->qryLista->FieldByName(QStringLiteral("id")).AsString());
    QCoreApplication::processEvents();
    Grab(t, QStringLiteral("clientes-detalhes.png"));
    t->btnAlterar->click();
    // One letter typed so the editing picture shows a change; Cancel drops it.
    Type(t->edtObs, QStringLiteral("1"));
    QCoreApplication::processEvents();
    Grab(t, QStringLiteral("clientes-editando.png"));
    t->btnCancelar->click();
    t->Close();
}

// Every box takes what its column holds, counted as the server counts it (an emoji is one
// character, stored intact), whatever letter case the box forces.
TEST_F(Customers, EachBoxTakesAtMostWhatItsColumnHolds)
{
    // One emoji: a single character to the server but two UTF-16 units in a QString.
    const QString e = QString::fromUtf8("\xF0\x9F\x98\x80");
    auto t = Open();
    t->btnNovo->click();
    ui::ScriptedMessages msgs;
    Fill(t, Entry{});
    struct Caixa { DBEdit* caixa; const char* coluna; QString digitado, guardado; };
    // Worked: nome keeps 99 letters and the emoji, 100 characters, so the trailing b is lost;
    // numero keeps 9 digits and the emoji and loses the 0; obs keeps 251 of 260. Letters are
    // forced to upper case.
    const Caixa caixas[] = {
        {t->edtNome, "nome", QString(99, u'a') + e + QStringLiteral("b"), QString(99, u'A') + e},  // VARCHAR(100)
        {t->edtNumero, "numero", QStringLiteral("123456789") + e + QStringLiteral("0"), QStringLiteral("123456789") + e},
        {t->edtObs, "obs", QString(260, u'x'), QString(251, u'X')},
    };
    for (const Caixa& c : caixas) {
        c.caixa->setFocus();
        // Selected first so the typed text replaces what Fill put in.
        c.caixa->selectAll();
        TypeText(c.caixa, c.digitado);
        EXPECT_EQ(c.caixa->text(), c.guardado) << c.coluna;
    }
    t->btnSalvar->click();
    EXPECT_EQ(msgs.Count(), 0);
    // The stored values equal what the boxes kept, the emoji intact.
    for (const Caixa& c : caixas)
        EXPECT_EQ(testdb::Scalar(QStringLiteral("select %1 from clientes").arg(QLatin1String(c.coluna))).toString(), c.guardado)
            << c.coluna;
    t->Close();
}

} // namespace
