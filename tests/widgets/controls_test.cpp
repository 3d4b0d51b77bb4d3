// Data-aware edits, labels, check boxes and date pickers: what they show and what they write.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include "data/datamodule.h"
#include "data/datasource.h"
#include "data/query.h"
#include "tests/support/testdb.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/datetimeedits.h"
#include "widgets/dbcheckbox.h"
#include "widgets/dbedit.h"
#include "widgets/dbtext.h"
#include "widgets/editmask.h"
#include "widgets/errorboundary.h"
#include "widgets/limitetexto.h"
#include "widgets/scriptedui.h"
#include "tests/widgets/qtprint.h"

namespace {

// Two customers in memory, the fields as the customer screen declares them.
class ControlsTest : public ::testing::Test {
protected:
    // Declares the fields before Open() and then appends the two rows. It ends with ANA current
    // and the layout set on the window, so each test starts from the same row and an empty window.
    void SetUp() override
    {
        mem.AddField(QStringLiteral("id"), FieldKind::Integer);
        // nome holds only 10 characters, so CaseAndLengthFollowTheControlAndTheField sees a longer
        // name cut to that size.
        mem.AddField(QStringLiteral("nome"), FieldKind::String, 10);
        mem.AddField(QStringLiteral("cpf"), FieldKind::String, 30);
        mem.AddField(QStringLiteral("email"), FieldKind::String, 80);
        mem.AddField(QStringLiteral("ativo"), FieldKind::Integer);
        mem.AddField(QStringLiteral("kit"), FieldKind::String, 1);
        // limite is declared through a FieldDef carrying the display format "##,##0.00". Because
        // of it, NumberShowsItsFormatAndIsEditedPlain expects 1234.5 to show as "1.234,50" while
        // the edit has no focus.
        mem.AddFieldDef(FieldDef{QStringLiteral("limite"), FieldKind::Float, 0, false, false, QStringLiteral("##,##0.00")});
        mem.AddField(QStringLiteral("dtnascimento"), FieldKind::Date);
        mem.AddField(QStringLiteral("inicio"), FieldKind::DateTime);
        mem.Open();
        // ANA fills every field that addRow sets. BETO gets an empty cpf, an invalid date, ativo 0
        // and kit "N", so the tests reach the null and unchecked cases with mem.Next().
        addRow(1, QStringLiteral("ANA"), QStringLiteral("123.456.789-09"), 1, QStringLiteral("S"), 1234.5, QDate(1990, 3, 15));
        addRow(2, QStringLiteral("BETO"), QString(), 0, QStringLiteral("N"), 0, QDate());
        // Goes back to ANA, the first row, which the tests read before any Next().
        mem.First();
        // The window takes the layout, so every control put into it through add() becomes the
        // window's child and goes away with the fixture.
        window.setLayout(layout);
    }

    // Appends and posts one row. An empty cpf or an invalid date skips that field's setter, so the
    // field stays NULL rather than holding "" or an invalid date.
    void addRow(int id, const QString& nome, const QString& cpf, int ativo, const QString& kit, double limite, QDate nasc)
    {
        mem.Append();
        mem.FieldByName(QStringLiteral("id")).SetAsInteger(id);
        mem.FieldByName(QStringLiteral("nome")).SetAsString(nome);
        if (!cpf.isEmpty()) mem.FieldByName(QStringLiteral("cpf")).SetAsString(cpf);
        mem.FieldByName(QStringLiteral("ativo")).SetAsInteger(ativo);
        mem.FieldByName(QStringLiteral("kit")).SetAsString(kit);
        mem.FieldByName(QStringLiteral("limite")).SetAsFloat(limite);
        if (nasc.isValid()) mem.FieldByName(QStringLiteral("dtnascimento")).SetAsDate(nasc);
        mem.Post();
    }

    template <typename W>
    W* add(W* w)
    {
        // Returns the widget with its own type (DBText*, DBCheckBox*), so callers keep its
        // specific methods after it joins the layout.
        layout->addWidget(w);
        return w;
    }
    // A DBEdit over the fixture's data source, bound to the named field and placed in the window.
    DBEdit* edit(const QString& field) { return add(new DBEdit(&ds, field)); }
    // Shows the window and gives a control the focus, as the user's click would.
    void focus(QWidget* w)
    {
        // The window is shown and activated only once. A control in a hidden or inactive window
        // does not get keyboard focus, and the hasFocus check below would fail. A failed ASSERT
        // here ends only this helper, not the test.
        if (!window.isVisible()) {
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        w->setFocus();
        ASSERT_TRUE(w->hasFocus());
    }
    // The raw QVariant lets a test check type and content together, e.g. QVariant(1) for ativo
    // against QVariant("S") for kit.
    QVariant value(const QString& field) { return mem.FieldByName(field).Value(); }

    // Members are destroyed in reverse order. The window and its controls go first, then ds, then
    // mem, so no control outlives the source it reads.
    MemTable mem;
    DataSource ds{&mem};
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout;
    // Catches the message boxes raised during a test; tests read them through Count() and Last().
    ui::ScriptedMessages msgs;
};

} // namespace

TEST(EditMask, StoredTextKeepsTheLiteralsWhenAsked)
{
    // The second section of the mask says whether literals are stored (1) or dropped (0); unfilled
    // places are stored as spaces. In ">LL-0000" the letters a and b fill LL and are uppercased.
    // The c falls on a digit place and is refused, and 1234 fills the rest, giving "AB-1234".
    const struct { const char* mask; const char* keys; const char* stored; } cases[] = {
        {"000.000.000-00;1;_", "12345678909", "123.456.789-09"},
        {"(00)00000-0000;1;_", "11987654321", "(11)98765-4321"},
        {"!99/99/0000;1;_", "15031990", "15/03/1990"},
        {"000.000.000-00;0;_", "12345678909", "12345678909"},
        {"(00)00000-0000;1;_", "119876", "(11)9876 -    "},   // half typed: blanks as spaces
        {"000.000.000-00;1;_", "", ""},                         // nothing typed: empty
        {"000.000.000-00;1;_", "12a3", "123.   .   -  "},       // a letter is refused
        {">LL-0000;1;_", "abc1234", "AB-1234"},
    };
    for (const auto& c : cases) {
        // A fresh MaskEdit for each case, so no text is left over from the case before.
        MaskEdit e;
        e.SetEditMask(QString::fromUtf8(c.mask));
        QTest::keyClicks(&e, QString::fromUtf8(c.keys));
        EXPECT_EQ(e.Text(), QString::fromUtf8(c.stored)) << c.mask << " / " << c.keys;
    }
}

TEST(EditMask, SectionsAndLiteralsAreRead)
{
    const EditMask m(QStringLiteral("!99/99/0000;1;_"));
    EXPECT_TRUE(m.SaveLiterals());
    EXPECT_EQ(m.Blank(), QLatin1Char('_'));
    EXPECT_EQ(m.StoredText(QStringLiteral("15/03/1990")), QStringLiteral("15/03/1990"));
    // A text of only blanks and literals is stored as an empty QString, not as the mask's
    // skeleton.
    EXPECT_EQ(m.StoredText(QStringLiteral("__/__/____")), QString());
    // "000;0;*": the 0 in the second section turns stored literals off, and the third section
    // names '*' as the blank character.
    EXPECT_FALSE(EditMask(QStringLiteral("000;0;*")).SaveLiterals());
    EXPECT_EQ(EditMask(QStringLiteral("000;0;*")).Blank(), QLatin1Char('*'));
    // A literal that is a mask character in Qt's syntax stays a literal.
    MaskEdit e;
    // The C++ literal gives "\A-00": the backslash makes A a literal even though A is a mask
    // character in Qt's syntax.
    e.SetEditMask(QStringLiteral("\\A-00;1;_"));
    QTest::keyClicks(&e, QStringLiteral("42"));
    EXPECT_EQ(e.Text(), QStringLiteral("A-42"));
}

TEST_F(ControlsTest, MaskedEditStoresTheCpfWithItsLiterals)
{
    DBEdit* cpf = edit(QStringLiteral("cpf"));
    cpf->SetEditMask(QStringLiteral("000.000.000-00;1;_"));
    EXPECT_EQ(cpf->displayText(), QStringLiteral("123.456.789-09"));
    mem.Next();   // BETO has no CPF
    // BETO's NULL cpf shows as the mask with every place blank.
    EXPECT_EQ(cpf->displayText(), QStringLiteral("___.___.___-__"));
    EXPECT_EQ(mem.State(), DataSetState::Browse);
    // Typing while the set is browsing moves it to Edit. The field then gets the text with its
    // literals.
    QTest::keyClicks(cpf, QStringLiteral("98765432100"));
    EXPECT_EQ(mem.State(), DataSetState::Edit);   // auto-edit
    EXPECT_EQ(value(QStringLiteral("cpf")), QVariant(QStringLiteral("987.654.321-00")));
    // After Post, leaving BETO and coming back reads the CPF from the posted row, not from the
    // edit's own text.
    mem.Post();
    mem.First();
    mem.Next();
    EXPECT_EQ(cpf->Text(), QStringLiteral("987.654.321-00"));
}

TEST_F(ControlsTest, EditFollowsTheRowAndWritesAsTyped)
{
    DBEdit* nome = edit(QStringLiteral("nome"));
    DBText* label = add(new DBText(&ds, QStringLiteral("nome")));
    EXPECT_EQ(nome->text(), QStringLiteral("ANA"));
    mem.Next();
    EXPECT_EQ(nome->text(), QStringLiteral("BETO"));
    EXPECT_EQ(label->text(), QStringLiteral("BETO"));
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("CARLOS"));
    EXPECT_EQ(value(QStringLiteral("nome")), QVariant(QStringLiteral("CARLOS")));
    EXPECT_EQ(label->text(), QStringLiteral("CARLOS"));   // other controls hear the field change
    EXPECT_EQ(nome->text(), QStringLiteral("CARLOS"));
    // Emptied: NULL, as a required field check expects.
    nome->selectAll();
    QTest::keyClick(nome, Qt::Key_Backspace);
    EXPECT_TRUE(mem.FieldByName(QStringLiteral("nome")).IsNull());
    // Cancel drops the unposted edits, so the edit shows BETO's posted name again.
    mem.Cancel();
    EXPECT_EQ(nome->text(), QStringLiteral("BETO"));
    // A closed set leaves both the edit and the label empty.
    mem.Close();
    EXPECT_EQ(nome->text(), QString());
    EXPECT_EQ(label->text(), QString());
    // A closed set takes no typing.
    QTest::keyClicks(nome, QStringLiteral("X"));
    EXPECT_EQ(nome->text(), QString());
}

TEST_F(ControlsTest, CaseAndLengthFollowTheControlAndTheField)
{
    DBEdit* nome = edit(QStringLiteral("nome"));
    nome->SetCharCase(CharCase::Upper);
    DBEdit* email = edit(QStringLiteral("email"));
    email->SetCharCase(CharCase::Lower);
    EXPECT_EQ(LimiteDeCaracteres(nome), 10);  // the field's size, kept through the letter case
    nome->clear();
    // "joão da silva" has 13 characters. The first 10, "joão da si", reach the field, uppercased
    // to "JOÃO DA SI".
    TypeText(nome, QStringLiteral("joão da silva"));
    EXPECT_EQ(value(QStringLiteral("nome")), QVariant(QStringLiteral("JOÃO DA SI")));
    QTest::keyClicks(email, QStringLiteral("Ana@Mail.COM"));
    EXPECT_EQ(value(QStringLiteral("email")), QVariant(QStringLiteral("ana@mail.com")));
}

TEST_F(ControlsTest, NumberShowsItsFormatAndIsEditedPlain)
{
    DBEdit* limite = edit(QStringLiteral("limite"));
    DBEdit* nome = edit(QStringLiteral("nome"));
    // Without focus the field's format shows 1234.5 as "1.234,50", right-aligned like a number.
    EXPECT_EQ(limite->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(limite->alignment() & Qt::AlignRight);
    focus(limite);
    // With focus the same value is plain, with no grouping and no trailing zero, so the user edits
    // "1234,5".
    EXPECT_EQ(limite->text(), QStringLiteral("1234,5"));
    limite->selectAll();
    QTest::keyClicks(limite, QStringLiteral("99,9"));
    EXPECT_DOUBLE_EQ(mem.FieldByName(QStringLiteral("limite")).AsFloat(), 99.9);
    focus(nome);
    // Once focus leaves, the format comes back: 99.9 shows as "99,90".
    EXPECT_EQ(limite->text(), QStringLiteral("99,90"));
}

TEST_F(ControlsTest, AnInvalidValueIsShownWhenTheEditIsLeft)
{
    DBEdit* nasc = edit(QStringLiteral("dtnascimento"));
    nasc->SetEditMask(QStringLiteral("!99/99/0000;1;_"));
    DBEdit* nome = edit(QStringLiteral("nome"));
    EXPECT_EQ(nasc->Text(), QStringLiteral("15/03/1990"));
    focus(nasc);
    nasc->selectAll();
    QTest::keyClicks(nasc, QStringLiteral("3102"));   // half a date: not written yet, no complaint
    EXPECT_EQ(msgs.Count(), 0);
    EXPECT_EQ(mem.FieldByName(QStringLiteral("dtnascimento")).AsDate(), QDate(1990, 3, 15));
    QTest::keyClicks(nasc, QStringLiteral("2000"));   // 31/02/2000 is no date
    // Leaving the edit is what raises the complaint about the incomplete date, not the typing.
    focus(nome);
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().title, ui::kErrorTitle);
    EXPECT_TRUE(msgs.Last().text.contains(QStringLiteral("31/02/2000"))) << qPrintable(msgs.Last().text);
    // Pending events run before focus is checked, so the return of focus to the date edit can
    // happen first.
    QCoreApplication::processEvents();
    EXPECT_TRUE(nasc->hasFocus());   // back to be corrected
    nasc->selectAll();
    QTest::keyClicks(nasc, QStringLiteral("01022000"));
    // A full valid date typed over the selection reaches the field: "01022000" becomes 1 February
    // 2000.
    EXPECT_EQ(mem.FieldByName(QStringLiteral("dtnascimento")).AsDate(), QDate(2000, 2, 1));
}

TEST_F(ControlsTest, CheckBoxShowsAndWritesItsValues)
{
    // ativo sets no checked or unchecked values; clicking it writes the integer 1, as the check
    // below shows.
    DBCheckBox* ativo = add(new DBCheckBox(QStringLiteral("ATIVO")));
    ativo->SetDataField(QStringLiteral("ativo"));
    ativo->SetDataSource(&ds);
    DBCheckBox* kit = add(new DBCheckBox(QStringLiteral("ATIVO")));
    // kit stores "S" when checked and "N" when unchecked, matching the String(1) field.
    kit->SetValueChecked(QStringLiteral("S"));
    kit->SetValueUnchecked(QStringLiteral("N"));
    kit->SetDataField(QStringLiteral("kit"));
    kit->SetDataSource(&ds);
    EXPECT_EQ(ativo->checkState(), Qt::Checked);
    EXPECT_EQ(kit->checkState(), Qt::Checked);
    mem.Next();
    EXPECT_EQ(ativo->checkState(), Qt::Unchecked);
    EXPECT_EQ(kit->checkState(), Qt::Unchecked);

    // A click while browsing puts the set in Edit and writes the checked value at once.
    ativo->click();   // browsing: the click starts editing the row
    EXPECT_EQ(mem.State(), DataSetState::Edit);
    EXPECT_EQ(value(QStringLiteral("ativo")), QVariant(1));
    kit->click();
    EXPECT_EQ(value(QStringLiteral("kit")), QVariant(QStringLiteral("S")));
    kit->click();
    EXPECT_EQ(value(QStringLiteral("kit")), QVariant(QStringLiteral("N")));
    EXPECT_EQ(kit->checkState(), Qt::Unchecked);

    // A NULL kit matches neither "S" nor "N" and shows partially checked. The next click goes to
    // checked and writes "S".
    mem.FieldByName(QStringLiteral("kit")).Clear();   // neither value
    EXPECT_EQ(kit->checkState(), Qt::PartiallyChecked);
    kit->click();
    EXPECT_EQ(value(QStringLiteral("kit")), QVariant(QStringLiteral("S")));
}

TEST_F(ControlsTest, DatePickerShowsBlankForNullAndWritesAtOnce)
{
    auto* nasc = add(new DBDateEdit);
    nasc->SetDataField(QStringLiteral("dtnascimento"));
    nasc->SetDataSource(&ds);
    auto* inicio = add(new DBDateTimeEdit);
    inicio->SetDataField(QStringLiteral("inicio"));
    inicio->SetDataSource(&ds);
    EXPECT_TRUE(nasc->calendarPopup());
    EXPECT_EQ(nasc->text(), QStringLiteral("15/03/1990"));
    EXPECT_TRUE(inicio->IsBlank());
    mem.Next();
    EXPECT_TRUE(nasc->IsBlank());
    EXPECT_EQ(nasc->text().trimmed(), QString());

    // setDate stands for a pick in the calendar. It writes to the field at once and puts the set
    // in Edit.
    nasc->setDate(QDate(1985, 7, 4));   // a pick in the calendar
    EXPECT_EQ(mem.State(), DataSetState::Edit);
    EXPECT_EQ(mem.FieldByName(QStringLiteral("dtnascimento")).AsDate(), QDate(1985, 7, 4));
    inicio->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(8, 30, 0)));
    EXPECT_EQ(mem.FieldByName(QStringLiteral("inicio")).AsDateTime(), QDateTime(QDate(2026, 12, 1), QTime(8, 30, 0)));
    EXPECT_EQ(inicio->text(), QStringLiteral("01/12/2026 08:30:00"));

    // Erasing the whole text writes NULL.
    focus(nasc);
    nasc->selectAll();
    QTest::keyClick(nasc, Qt::Key_Delete);
    EXPECT_TRUE(mem.FieldByName(QStringLiteral("dtnascimento")).IsNull());
    EXPECT_TRUE(nasc->IsBlank());
    // Typing into a blank picker starts from today's date, day first.
    QTest::keyClicks(nasc, QStringLiteral("20"));
    const QDate typed = mem.FieldByName(QStringLiteral("dtnascimento")).AsDate();
    EXPECT_EQ(typed.day(), 20);
    EXPECT_EQ(typed.year(), QDate::currentDate().year());
    // The remaining keys fill month and year, so "20" then "031990" ends as 20/03/1990.
    QTest::keyClicks(nasc, QStringLiteral("031990"));
    EXPECT_EQ(mem.FieldByName(QStringLiteral("dtnascimento")).AsDate(), QDate(1990, 3, 20));
}

TEST(DateEdits, UnboundPickersStartTodayWithACalendar)
{
    DateEdit d;
    EXPECT_TRUE(d.calendarPopup());
    EXPECT_EQ(d.date(), QDate::currentDate());
    EXPECT_EQ(d.displayFormat(), QStringLiteral("dd/MM/yyyy"));
    DateTimeEdit dt;
    EXPECT_EQ(dt.displayFormat(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

TEST(ControlsOnServer, ARecordEditedThroughTheControlsIsStoredAsShown)
{
    // DataModule1 is set only when the test command gives a server, so without one the test is
    // skipped.
    if (!DataModule1) GTEST_SKIP() << "no test database";
    // One customer with cpf NULL, ativo 0, idRef 0 and no birth date, the starting state the
    // checks after Open expect.
    testdb::Clear({QStringLiteral("clientes")});
    testdb::Exec(QStringLiteral("INSERT INTO clientes (nome, cpf, rua, numero, bairro, cidade, estado, complemento, contato1, "
                                "contato2, obs, idRef, dataCadastro, ativo) VALUES ('ANA', NULL, 'RUA', '1', 'CENTRO', "
                                "'GOIANIA', 'GO', '0', '(62)99999-0000', '', '0', 0, NOW(), 0)"));
    // After Clear this is the only row, so max(id) is its id.
    const int id = testdb::Scalar(QStringLiteral("select max(id) from clientes")).toInt();
    ui::ScriptedMessages msgs;
    MemTable vendedores;
    vendedores.AddField(QStringLiteral("id"), FieldKind::Integer);
    vendedores.AddField(QStringLiteral("nome"), FieldKind::String, 80);
    vendedores.Open();
    // The seller list has id 0 as "<<NENHUM>>", so the row's idRef 0 shows that text until MARIA
    // (id 4) is picked.
    for (const auto& [vid, nome] : QList<QPair<int, QString>>{{0, QStringLiteral("<<NENHUM>>")}, {4, QStringLiteral("MARIA")}}) {
        vendedores.Append();
        vendedores.FieldByName(QStringLiteral("id")).SetAsInteger(vid);
        vendedores.FieldByName(QStringLiteral("nome")).SetAsString(nome);
        vendedores.Post();
    }
    DataSource dsVendedores(&vendedores);
    Query qryCliente;
    DataSource dsCliente(&qryCliente);
    DBEdit cpf(&dsCliente, QStringLiteral("cpf"));
    cpf.SetEditMask(QStringLiteral("000.000.000-00;1;_"));
    DBEdit contato2(&dsCliente, QStringLiteral("contato2"));
    contato2.SetEditMask(QStringLiteral("(00)00000-0000;1;_"));
    DBCheckBox ativo(QStringLiteral("ATIVO"));
    ativo.SetDataField(QStringLiteral("ativo"));
    ativo.SetDataSource(&dsCliente);
    DBLookupComboBox vendedor;
    vendedor.SetListSource(&dsVendedores);
    vendedor.SetKeyField(QStringLiteral("id"));
    vendedor.SetListField(QStringLiteral("nome"));
    vendedor.SetDataField(QStringLiteral("idRef"));
    vendedor.SetDataSource(&dsCliente);
    DBDateEdit nascimento;
    nascimento.SetDataField(QStringLiteral("dtnascimento"));
    nascimento.SetDataSource(&dsCliente);

    // The controls are bound before Open, so each shows the row as soon as the query opens.
    qryCliente.SQL.Add(QStringLiteral("select * from clientes"));
    qryCliente.SQL.Add(QStringLiteral("where id=%1").arg(id));
    qryCliente.Open();
    EXPECT_EQ(vendedor.Text(), QStringLiteral("<<NENHUM>>"));
    EXPECT_EQ(ativo.checkState(), Qt::Unchecked);
    EXPECT_TRUE(nascimento.IsBlank());
    QTest::keyClicks(&cpf, QStringLiteral("12345678909"));
    QTest::keyClicks(&contato2, QStringLiteral("11987654321"));
    ativo.click();
    vendedor.PickText(QStringLiteral("MARIA"));
    nascimento.setDate(QDate(1990, 3, 15));
    // Post sends every control's edit in one write, and no message box may come of it.
    qryCliente.Post();
    EXPECT_EQ(msgs.Count(), 0);

    // What the server holds keeps the mask literals: "123.456.789-09", not the bare digits.
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select cpf from clientes where id=?"), {id}).toString(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select contato2 from clientes where id=?"), {id}).toString(), QStringLiteral("(11)98765-4321"));
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select ativo from clientes where id=?"), {id}).toInt(), 1);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select idRef from clientes where id=?"), {id}).toInt(), 4);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select dtnascimento from clientes where id=?"), {id}).toDate(), QDate(1990, 3, 15));

    // Reopened, the controls show what was stored.
    qryCliente.Close();
    EXPECT_EQ(cpf.Text(), QString());
    qryCliente.Open();
    EXPECT_EQ(cpf.Text(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(vendedor.Text(), QStringLiteral("MARIA"));
    EXPECT_EQ(nascimento.text(), QStringLiteral("15/03/1990"));
}

// A text box takes what its column holds, in characters as the server counts them: the 11th
// character typed into a VARCHAR(10) is refused, an emoji is one character and is stored intact,
// and a paste is cut to the room left without splitting a character.
TEST(ControlsOnServer, ATextBoxTakesAtMostWhatItsColumnHoldsInCharacters)
{
    if (!DataModule1) GTEST_SKIP() << "no test database";
    testdb::Clear({QStringLiteral("clientes")});
    testdb::Exec(QStringLiteral("INSERT INTO clientes (nome, rua, numero, bairro, cidade, estado, complemento, contato1, "
                                "contato2, obs, idRef, dataCadastro, ativo) VALUES ('ANA', 'RUA', '1', 'CENTRO', "
                                "'GOIANIA', 'GO', '0', '', '', '0', 0, NOW(), 1)"));
    const QString e = QString::fromUtf8("\xF0\x9F\x98\x80");  // an emoji: two UTF-16 units, one character
    struct Case { const char* what; QString digitado, colado, guardado; };
    // Worked cases for the 10-character column. Typing "12345" leaves 5 places, so a paste of
    // "ABCDEFGHIJ" keeps only "ABCDE". Nine typed characters leave 1 place, so a paste of two
    // emoji keeps one whole emoji.
    const Case cases[] = {
        {"the 11th character", QStringLiteral("12345678901"), {}, QStringLiteral("1234567890")},
        {"ten emoji", e.repeated(11), {}, e.repeated(10)},
        {"an emoji in the last place", QStringLiteral("123456789") + e + QStringLiteral("X"), {}, QStringLiteral("123456789") + e},
        {"a paste", QStringLiteral("12345"), QStringLiteral("ABCDEFGHIJ"), QStringLiteral("12345ABCDE")},
        {"a paste ending in emoji", QStringLiteral("123456789"), e + e, QStringLiteral("123456789") + e},
    };
    ui::ScriptedMessages msgs;
    Query qryCliente;
    DataSource dsCliente(&qryCliente);
    DBEdit numero(&dsCliente, QStringLiteral("numero"));  // VARCHAR(10)
    qryCliente.SQL.Add(QStringLiteral("select * from clientes"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reopens the query and empties numero with select-all and Backspace before
        // typing.
        qryCliente.Open();
        numero.selectAll();
        QTest::keyClick(&numero, Qt::Key_Backspace);
        TypeText(&numero, c.digitado);
        if (!c.colado.isEmpty()) {
            QApplication::clipboard()->setText(c.colado);
            QTest::keySequence(&numero, QKeySequence::Paste);
        }
        // The box, and then the stored column, must both hold exactly the expected text.
        EXPECT_EQ(numero.text(), c.guardado);
        qryCliente.Post();
        EXPECT_EQ(testdb::Scalar(QStringLiteral("select numero from clientes")).toString(), c.guardado);
        // Closing after Post makes the next Open read the row again from the server.
        qryCliente.Close();
    }
    EXPECT_EQ(msgs.Count(), 0);

    // a plain box whose text goes to a column takes the same rule where it is made
    QLineEdit obs;
    // A plain QLineEdit given the same 10-character limit counts each emoji as one character.
    LimitaCaracteres(&obs, 10);
    TypeText(&obs, QStringLiteral("123456789") + e + e);
    EXPECT_EQ(obs.text(), QStringLiteral("123456789") + e);
    obs.setText(QStringLiteral("12345"));
    QApplication::clipboard()->setText(e.repeated(8));
    // With "12345" already in the box, 5 places remain, so 5 of the 8 pasted emoji are taken.
    QTest::keySequence(&obs, QKeySequence::Paste);
    EXPECT_EQ(obs.text(), QStringLiteral("12345") + e.repeated(5));
}
