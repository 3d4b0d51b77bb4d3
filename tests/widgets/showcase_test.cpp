// A record page and a list built from the controls, as a screen builds them, read as the user sees
// it. With RETAGUARDA_GRAB_DIR set the window is also saved there as widgets.png to be looked at.
#include <gtest/gtest.h>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include "data/datasource.h"
#include "widgets/calcedit.h"
#include "widgets/datetimeedits.h"
#include "widgets/dbcheckbox.h"
#include "widgets/dbedit.h"
#include "widgets/dbgrid.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/dbtext.h"
#include "tests/widgets/qtprint.h"

// Two in-memory tables feed a record page and a grid. The displayed text is checked at the second
// row, then again after a click moves to the first row.
TEST(Showcase, ARecordPageAndItsListShowTheRow)
{
    // `vendedores` is the lookup list for the seller combo; its row with id 0 stands for "no
    // seller".
    MemTable vendedores;
    vendedores.AddField(QStringLiteral("id"), FieldKind::Integer);
    vendedores.AddField(QStringLiteral("nome"), FieldKind::String, 80);
    vendedores.Open();
    const QList<QPair<int, QString>> sellers{{0, QStringLiteral("<<NENHUM>>")}, {2, QStringLiteral("MARIA APARECIDA")},
                                             {3, QStringLiteral("JOSÉ CARLOS")}};
    for (const auto& [id, nome] : sellers) {
        vendedores.Append();
        vendedores.FieldByName(QStringLiteral("id")).SetAsInteger(id);
        vendedores.FieldByName(QStringLiteral("nome")).SetAsString(nome);
        vendedores.Post();
    }
    MemTable clientes;
    clientes.AddField(QStringLiteral("id"), FieldKind::Integer);
    clientes.AddField(QStringLiteral("nome"), FieldKind::String, 100);
    clientes.AddField(QStringLiteral("cpf"), FieldKind::String, 30);
    clientes.AddField(QStringLiteral("contato1"), FieldKind::String, 25);
    clientes.AddField(QStringLiteral("idRef"), FieldKind::Integer);
    clientes.AddField(QStringLiteral("ativo"), FieldKind::Integer);
    clientes.AddField(QStringLiteral("dtnascimento"), FieldKind::Date);
    // This field carries a display format, which makes the grid show -250.5 as "-250,50".
    clientes.AddFieldDef(FieldDef{QStringLiteral("limite"), FieldKind::Float, 0, false, false, QStringLiteral(",0.00;-,0.00")});
    clientes.Open();
    const struct { const char* nome; const char* cpf; const char* fone; int ref; double limite; } rows[] = {
        {"ANA PAULA DE SOUZA", "123.456.789-09", "(11)98765-4321", 2, 1500},
        {"BENEDITO ALVES", "987.654.321-00", "(62)99999-0000", 3, -250.5},
        {"CÍCERO ROMÃO", nullptr, nullptr, 0, 0},
    };
    // `id` is pre-incremented, so the rows get ids 1, 2 and 3.
    int id = 0;
    for (const auto& r : rows) {
        clientes.Append();
        clientes.FieldByName(QStringLiteral("id")).SetAsInteger(++id);
        clientes.FieldByName(QStringLiteral("nome")).SetAsString(QString::fromUtf8(r.nome));
        // The third row's null pointers leave its cpf and contato1 unset.
        if (r.cpf) clientes.FieldByName(QStringLiteral("cpf")).SetAsString(QString::fromUtf8(r.cpf));
        if (r.fone) clientes.FieldByName(QStringLiteral("contato1")).SetAsString(QString::fromUtf8(r.fone));
        clientes.FieldByName(QStringLiteral("idRef")).SetAsInteger(r.ref);
        clientes.FieldByName(QStringLiteral("ativo")).SetAsInteger(1);
        clientes.FieldByName(QStringLiteral("limite")).SetAsFloat(r.limite);
        // Only the first row gets a birth date, so the second row's date stays blank, as
        // `nascimento->IsBlank()` checks.
        if (id == 1) clientes.FieldByName(QStringLiteral("dtnascimento")).SetAsDate(QDate(1990, 3, 15));
        clientes.Post();
    }
    // Record numbers start at 1: record 2 is grid row 1, with code "2".
    clientes.SetRecNo(2);
    DataSource dsVendedores(&vendedores);
    // All record controls and the grid share this one source, so moving the current record in one
    // moves it in all.
    DataSource dsCliente(&clientes);

    QWidget window;
    window.setWindowTitle(QStringLiteral("CADASTRO DE CLIENTES"));
    auto* page = new QFormLayout;
    auto* codigo = new DBText(&dsCliente, QStringLiteral("id"));
    auto* nome = new DBEdit(&dsCliente, QStringLiteral("nome"));
    nome->SetCharCase(CharCase::Upper);
    auto* cpf = new DBEdit(&dsCliente, QStringLiteral("cpf"));
    // The mask's literal characters appear in `displayText`, giving "987.654.321-00".
    cpf->SetEditMask(QStringLiteral("000.000.000-00;1;_"));
    auto* contato = new DBEdit(&dsCliente, QStringLiteral("contato1"));
    contato->SetEditMask(QStringLiteral("(00)00000-0000;1;_"));
    // The combo shows the `nome` of the seller whose `id` equals the client's `idRef`; row 2 has
    // `idRef` 3, giving "JOSÉ CARLOS".
    auto* vendedor = new DBLookupComboBox;
    vendedor->SetListSource(&dsVendedores);
    vendedor->SetKeyField(QStringLiteral("id"));
    vendedor->SetListField(QStringLiteral("nome"));
    vendedor->SetDataField(QStringLiteral("idRef"));
    vendedor->SetDataSource(&dsCliente);
    auto* nascimento = new DBDateEdit;
    nascimento->SetDataField(QStringLiteral("dtnascimento"));
    nascimento->SetDataSource(&dsCliente);
    auto* ativo = new DBCheckBox(QStringLiteral("ATIVO"));
    ativo->SetDataField(QStringLiteral("ativo"));
    ativo->SetDataSource(&dsCliente);
    // Not bound to any field. Without focus, 1234.5 in "##,##0.00" reads "1.234,50".
    auto* valor = new CalcEdit;
    valor->SetDisplayFormat(QStringLiteral("##,##0.00"));
    valor->SetValue(1234.5);
    page->addRow(QStringLiteral("CÓDIGO"), codigo);
    page->addRow(QStringLiteral("NOME"), nome);
    page->addRow(QStringLiteral("CPF"), cpf);
    page->addRow(QStringLiteral("CONTATO"), contato);
    page->addRow(QStringLiteral("VENDEDOR"), vendedor);
    page->addRow(QStringLiteral("NASCIMENTO"), nascimento);
    page->addRow(QString(), ativo);
    page->addRow(QStringLiteral("VALOR"), valor);
    auto* grid = new DBGrid;
    grid->AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"), 50);
    grid->AddColumn(QStringLiteral("nome"), QStringLiteral("NOME"), 170);
    grid->AddColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 100);
    grid->AddColumn(QStringLiteral("contato1"), QStringLiteral("TELEFONE"), 100);
    grid->AddColumn(QStringLiteral("limite"), QStringLiteral("LIMITE"), 70);
    grid->SetDataSource(&dsCliente);
    // The layouts give the window ownership of every control created with `new` above.
    auto* row = new QHBoxLayout(&window);
    row->addLayout(page);
    row->addWidget(grid, 1);
    window.resize(900, 300);
    window.show();
    // Exposure is awaited so that `visualRect` and the mouse click below map to real on-screen
    // positions.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(codigo->text(), QStringLiteral("2"));
    EXPECT_EQ(nome->text(), QStringLiteral("BENEDITO ALVES"));
    EXPECT_EQ(cpf->displayText(), QStringLiteral("987.654.321-00"));
    EXPECT_EQ(vendedor->Text(), QStringLiteral("JOSÉ CARLOS"));
    EXPECT_TRUE(nascimento->IsBlank());
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // Column 4 is `limite`, shown through its field's display format.
    EXPECT_EQ(grid->CellText(1, 4), QStringLiteral("-250,50"));
    EXPECT_EQ(valor->text(), QStringLiteral("1.234,50"));

    // A click on the first row brings it to the record page.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->GridModel()->index(0, 1)).center());
    EXPECT_EQ(cpf->displayText(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(contato->displayText(), QStringLiteral("(11)98765-4321"));
    EXPECT_EQ(vendedor->Text(), QStringLiteral("MARIA APARECIDA"));
    // The date shows as day/month/year.
    EXPECT_EQ(nascimento->text(), QStringLiteral("15/03/1990"));

    const QString dir = qEnvironmentVariable("RETAGUARDA_GRAB_DIR");
    // The window is saved only when the variable names a directory.
    if (!dir.isEmpty()) window.grab().save(QDir(dir).filePath(QStringLiteral("widgets.png")));
}
