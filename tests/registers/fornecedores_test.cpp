// The suppliers register on the register pattern: storing and searching, a supplier still named by
// products kept, and the product register offering at once what was registered from it.
#include <QLineEdit>
#include <QPointer>
#include "registers/tfrmcadfornecedor.h"
#include "registers/tfrmcadproduto.h"
#include "tests/registers/productsdriver.h"

namespace {

// Selecting everything first makes the typed keys replace the box's text; an empty text sends no
// key, so the old text stays there, only selected.
void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Unlike Type, the box is emptied with del() first, so an empty text really searches with nothing
// and lists every supplier; Return runs the search on the list page, index 1.
void Search(TfrmCadastro* t, const QString& text)
{
    t->PageControl1->setCurrentIndex(1);
    t->MaskEdit1->setFocus();
    t->MaskEdit1->selectAll();
    t->MaskEdit1->del();
    QTest::keyClicks(t->MaskEdit1, text);
    QTest::keyClick(t->MaskEdit1, Qt::Key_Return);
}

// Novo, the name, Salvar.
void Register(TfrmCadFornecedor* t, const QString& nome)
{
    t->btnNovo->click();
    Type(t->edtNome, nome);
    t->btnSalvar->click();
}

// Names in id order, the order they were stored, joined by commas; coalesce turns the NULL that
// group_concat gives for an empty table into an empty string.
QString Suppliers()
{
    return testdb::Scalar(QStringLiteral("select coalesce(group_concat(nome order by id), '') from fornecedores")).toString();
}

class Fornecedores : public ::testing::Test {
protected:
    // suppliers 1 DISTRIBUIDORA SUL (products 10 and 20) and 2 ATACADO NORTE (none)
    void SetUp() override
    {
        ArrangeProducts({{10, "CANETA", 1, 2, 1}, {20, "LAPIS", 1, 2, 1}});
        t = new TfrmCadFornecedor(nullptr);
        ShowActive(t);
    }
    // t is a QPointer, so when a test has already destroyed the form it reads null and deleting it
    // does nothing.
    void TearDown() override { delete t.data(); }
    QPointer<TfrmCadFornecedor> t;
};

TEST_F(Fornecedores, ANewSupplierIsStoredAndFoundByAnyPartOfItsName)
{
    ui::ScriptedMessages msgs;
    EXPECT_EQ(t->windowTitle(), QStringLiteral("FORNECEDORES"));
    EXPECT_EQ(GridColumn(t->DBGrid1, 1), (QStringList{"ATACADO NORTE", "DISTRIBUIDORA SUL"}));
    // With an empty name Salvar is refused by one message and the record stays in Insert, hence
    // Cancelar before the next Novo.
    Register(t, QString());
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Last().text, QStringLiteral("Preencha o NOME do FORNECEDOR antes de Salvar!"));
    EXPECT_EQ(t->RecordSet()->State(), DataSetState::Insert);
    t->btnCancelar->click();
    Register(t, QStringLiteral("laticinios do sul"));
    EXPECT_EQ(msgs.Count(), 1);
    EXPECT_EQ(Suppliers(), QStringLiteral("DISTRIBUIDORA SUL,ATACADO NORTE,LATICINIOS DO SUL"));
    Grab(t, QStringLiteral("fornecedores-lista"));

    struct Case { const char* busca; QStringList nomes; };
    // "SUL" matches in the middle and at the end of names, "norte" matches despite its case, the
    // quote and percent sign match nothing rather than everything, and an empty search lists all
    // three.
    const Case cases[] = {{"SUL", {"DISTRIBUIDORA SUL", "LATICINIOS DO SUL"}},
                          {"norte", {"ATACADO NORTE"}},
                          {"'%", {}},
                          {"", {"ATACADO NORTE", "DISTRIBUIDORA SUL", "LATICINIOS DO SUL"}}};
    for (const Case& c : cases) {
        Search(t, QString::fromUtf8(c.busca));
        EXPECT_EQ(GridColumn(t->DBGrid1, 1), c.nomes) << c.busca;
    }
}

TEST_F(Fornecedores, ASupplierNamedByProductsIsNotDeleted)
{
    // DISTRIBUIDORA SUL keeps CANETA and BORRACHA; UM SO has LAPIS
    testdb::Exec(QStringLiteral("insert into fornecedores (id, nome) values (3, 'UM SO')"));
    // After this supplier 1 keeps products 10 and 30, hence two products in its refusal, and
    // supplier 3 has one.
    testdb::Exec(QStringLiteral("update produtos set idFornecedor = 3 where id = 20"));
    testdb::Exec(QStringLiteral("insert into produtos (id, nome, precoCusto, preco, idFornecedor, ativo, rota) "
                                "values (30, 'BORRACHA', 1, 2, 1, 1, 1)"));
    struct Case { const char* nome; const char* recusa; bool fica; };
    const Case cases[] = {{"UM SO", "Fornecedor usado por 1 produto", true},
                          {"DISTRIBUIDORA SUL", "Fornecedor usado por 2 produtos", true},
                          {"ATACADO NORTE", nullptr, false}};
    for (const Case& c : cases) {
        ui::ScriptedMessages msgs;
        msgs.Answer(ui::MsgAnswer::Yes);
        // An empty search lists every supplier before each pick, whatever the list showed after
        // the previous case.
        Search(t, QString());
        ClickRow(t->DBGrid1, 1, QString::fromUtf8(c.nome));
        QTest::keyClick(t->DBGrid1, Qt::Key_Return);
        t->btnExcluir->click();
        // The confirmation always comes first; a supplier still named by products adds a warning
        // and stays, one with none is deleted after the single question.
        ASSERT_EQ(msgs.Count(), c.recusa ? 2 : 1) << c.nome;
        EXPECT_EQ(msgs.Shown()[0].text, QStringLiteral("Deseja excluir este fornecedor?"));
        if (c.recusa) {
            EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.recusa));
            EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        }
        EXPECT_EQ(Suppliers().contains(QString::fromUtf8(c.nome)), c.fica) << c.nome;
    }
}

TEST_F(Fornecedores, ThePickerOfTheProductRegisterOffersWhatWasJustRegistered)
{
    // The supplier form goes at once; its QPointer turns null, so TearDown deletes nothing.
    delete t.data();
    QPointer<TfrmCadProduto> p = new TfrmCadProduto(nullptr);
    ShowActive(p);
    p->btnNovo->click();
    Grab(p, QStringLiteral("produto-fornecedores"));
    ui::ScriptedModal modal;
    // The function runs on the dialog the product form opens modally, registers a supplier there
    // and closes it with Sair; an ASSERT inside it only leaves the function.
    modal.Drive([](QDialog* d) {
        auto* f = qobject_cast<TfrmCadFornecedor*>(d);
        ASSERT_TRUE(f);
        Register(f, QStringLiteral("PAPELARIA CENTRO"));
        f->btnSair->click();
    });
    p->btnFornecedores->click();
    EXPECT_EQ(modal.Opened(), (std::vector<QString>{"frmCadFornecedor"}));
    // Once the modal closes, the global pointer for the supplier form is expected back at null.
    EXPECT_EQ(frmCadFornecedor, nullptr);
    EXPECT_EQ(p->qryProduto->State(), DataSetState::Insert);  // the product being made is still there
    // The new supplier must be offered by the picker without reopening the product form.
    ASSERT_TRUE(p->dblFornecedor->PickText(QStringLiteral("PAPELARIA CENTRO")));
    Type(p->edtNome, QStringLiteral("CADERNO"));
    p->btnSalvar->click();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select f.nome from produtos p join fornecedores f on f.id = p.idFornecedor "
                                            "where p.nome = 'CADERNO'")).toString(),
              QStringLiteral("PAPELARIA CENTRO"));
    delete p.data();
}

} // namespace
