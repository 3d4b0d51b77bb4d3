// Lookup combos over a list set, bound to a field or holding their own key.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include "data/datasource.h"
#include "widgets/dblookupcombobox.h"
#include "widgets/scriptedui.h"
#include "tests/widgets/qtprint.h"

namespace {

void fill(MemTable& t, const QList<QPair<int, QString>>& rows)
{
    if (!t.Active()) t.Open();
    t.EmptyDataSet();
    for (const auto& [id, nome] : rows) {
        t.Append();
        t.FieldByName(QStringLiteral("id")).SetAsInteger(id);
        t.FieldByName(QStringLiteral("nome")).SetAsString(nome);
        t.Post();
    }
    t.First();
}

// The sellers' filter list headed by "<< TODOS >>", and customers pointing at sellers by idRef.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.AddField(QStringLiteral("id"), FieldKind::Integer);
        list.AddField(QStringLiteral("nome"), FieldKind::String, 80);
        fill(list, {{0, QStringLiteral("<< TODOS >>")}, {3, QStringLiteral("ANA")}, {5, QStringLiteral("BETO")}});
        clientes.AddField(QStringLiteral("nome"), FieldKind::String, 80);
        clientes.AddField(QStringLiteral("idRef"), FieldKind::Integer);
        clientes.Open();
        for (int ref : {5, 9}) {
            clientes.Append();
            clientes.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("CLIENTE %1").arg(ref));
            clientes.FieldByName(QStringLiteral("idRef")).SetAsInteger(ref);
            clientes.Post();
        }
        clientes.First();
    }

    void setUpCombo(DBLookupComboBox& c)
    {
        c.SetListSource(&dsList);
        c.SetKeyField(QStringLiteral("id"));
        c.SetListField(QStringLiteral("nome"));
    }

    MemTable list;
    DataSource dsList{&list};
    MemTable clientes;
    DataSource dsClientes{&clientes};
};

} // namespace

TEST_F(LookupTest, UnboundShowsTheRowOfItsKeyAndMovesTheListThere)
{
    DBLookupComboBox filtro;
    setUpCombo(filtro);
    EXPECT_EQ(filtro.Text(), QString());   // no key yet
    list.Last();
    filtro.SetKeyValue(0);
    EXPECT_EQ(filtro.Text(), QStringLiteral("<< TODOS >>"));
    EXPECT_EQ(list.RecNo(), 1);
    filtro.SetKeyValue(QStringLiteral("5"));   // a key given as text finds the numeric key
    EXPECT_EQ(filtro.Text(), QStringLiteral("BETO"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("BETO"));
    filtro.SetKeyValue(42);
    EXPECT_EQ(filtro.Text(), QString());
    EXPECT_EQ(filtro.currentIndex(), -1);
    EXPECT_EQ(filtro.KeyValue(), QVariant(42));
    filtro.SetKeyValue(QVariant());
    EXPECT_EQ(filtro.Text(), QString());

    // The list reopened with other rows: the key is looked for again.
    filtro.SetKeyValue(7);
    fill(list, {{0, QStringLiteral("<< TODOS >>")}, {7, QStringLiteral("CARLA")}});
    EXPECT_EQ(filtro.Text(), QStringLiteral("CARLA"));
    list.Close();
    EXPECT_EQ(filtro.Text(), QString());
}

TEST_F(LookupTest, ChoosingFromTheDropDownSetsTheKeyThenClosesUp)
{
    DBLookupComboBox filtro;
    setUpCombo(filtro);
    filtro.SetKeyValue(0);
    QVariant keyAtCloseUp;
    int listRowAtCloseUp = 0;
    QObject::connect(&filtro, &DBLookupComboBox::CloseUp, [&] {
        keyAtCloseUp = filtro.KeyValue();
        listRowAtCloseUp = list.RecNo();
    });
    QSignalSpy closeUps(&filtro, &DBLookupComboBox::CloseUp);
    filtro.show();
    filtro.showPopup();
    filtro.view()->setCurrentIndex(filtro.model()->index(2, 0));
    QTest::keyClick(filtro.view(), Qt::Key_Return);
    EXPECT_EQ(closeUps.count(), 1);
    EXPECT_EQ(keyAtCloseUp, QVariant(5));
    EXPECT_EQ(listRowAtCloseUp, 3);
    EXPECT_EQ(filtro.Text(), QStringLiteral("BETO"));

    // Closing without a choice closes up too, on the next turn of the event loop.
    filtro.showPopup();
    QTest::keyClick(filtro.view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(closeUps.count(), 2);
    EXPECT_EQ(filtro.KeyValue(), QVariant(5));

    ASSERT_TRUE(filtro.PickText(QStringLiteral("ANA")));
    EXPECT_EQ(closeUps.count(), 3);
    EXPECT_EQ(filtro.KeyValue(), QVariant(3));
}

TEST_F(LookupTest, BoundShowsTheFieldAndAChoiceEditsTheRow)
{
    DBLookupComboBox vendedor;
    setUpCombo(vendedor);
    vendedor.SetDataField(QStringLiteral("idRef"));
    vendedor.SetDataSource(&dsClientes);
    QSignalSpy selected(&vendedor, &DBLookupComboBox::Selected);
    EXPECT_EQ(vendedor.Text(), QStringLiteral("BETO"));
    clientes.Next();
    EXPECT_EQ(vendedor.Text(), QString());   // seller 9 is not in the list
    EXPECT_EQ(vendedor.KeyValue(), QVariant(9));

    vendedor.PickText(QStringLiteral("ANA"));
    EXPECT_EQ(clientes.State(), DataSetState::Edit);
    EXPECT_EQ(clientes.FieldByName(QStringLiteral("idRef")).AsInteger(), 3);
    EXPECT_EQ(vendedor.Text(), QStringLiteral("ANA"));
    EXPECT_EQ(selected.count(), 1);
    clientes.Cancel();
    EXPECT_EQ(vendedor.Text(), QString());

    // Setting the key by program shows it but writes nothing.
    vendedor.SetKeyValue(0);
    EXPECT_EQ(vendedor.Text(), QStringLiteral("<< TODOS >>"));
    EXPECT_EQ(clientes.State(), DataSetState::Browse);
    EXPECT_EQ(clientes.FieldByName(QStringLiteral("idRef")).AsInteger(), 9);

    // A closed record set takes no choice.
    clientes.Close();
    vendedor.PickText(QStringLiteral("BETO"));
    EXPECT_EQ(vendedor.Text(), QString());
}

TEST_F(LookupTest, ChangesInsideTheListShowButDoNotMoveIt)
{
    DBLookupComboBox filtro;
    setUpCombo(filtro);
    filtro.SetKeyValue(5);
    list.First();
    list.Edit();   // a screen walking and editing its list keeps its row
    list.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("TODOS"));
    list.Post();
    EXPECT_EQ(list.RecNo(), 1);
    list.Last();
    list.Edit();
    list.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("ROBERTO"));
    list.Post();
    EXPECT_EQ(filtro.Text(), QStringLiteral("ROBERTO"));
    list.First();
    filtro.SetKeyValue(5);   // the same key again: the list stays where the screen put it
    EXPECT_EQ(list.RecNo(), 1);
}
