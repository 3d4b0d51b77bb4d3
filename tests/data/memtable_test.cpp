// In-memory tables: declared and calculated fields, rows only in memory.
#include <gtest/gtest.h>
#include "data/dataset.h"

TEST(MemTable, DeclaredAndCalculatedFields)
{
    // The table is built only from declared fields and holds its rows only in memory.
    MemTable m;
    // A size of 10 cuts longer values; "ARROZ TIPO 1 5KG" is kept as "ARROZ TIPO".
    m.AddField(QStringLiteral("produto"), FieldKind::String, 10);
    m.AddField(QStringLiteral("qt"), FieldKind::Float);
    m.AddField(QStringLiteral("preco"), FieldKind::Float);
    // total is not stored with the row; it is filled by OnCalcFields.
    m.AddCalculatedField(QStringLiteral("total"), FieldKind::Float);
    // The callback multiplies qt by preco. For CAFÉ this gives 3 × 12.5 = 37.5, which is checked
    // below on the first row.
    m.OnCalcFields = [](DataSet& d) {
        d.FieldByName(QStringLiteral("total")).SetAsFloat(d.FieldByName(QStringLiteral("qt")).AsFloat() *
                                                          d.FieldByName(QStringLiteral("preco")).AsFloat());
    };
    m.Open();
    EXPECT_TRUE(m.IsEmpty());
    const struct { const char* name; double qt, preco; } rows[] = {{"CAFÉ", 3, 12.5}, {"AÇÚCAR", 2, 4}, {"ARROZ TIPO 1 5KG", 1, 20}};
    for (const auto& r : rows) {
        m.Append();
        m.FieldByName(QStringLiteral("produto")).SetAsString(QString::fromUtf8(r.name));
        m.FieldByName(QStringLiteral("qt")).SetAsFloat(r.qt);
        m.FieldByName(QStringLiteral("preco")).SetAsFloat(r.preco);
        m.Post();
    }
    EXPECT_EQ(m.RecordCount(), 3);
    m.First();
    EXPECT_DOUBLE_EQ(m.FieldByName(QStringLiteral("total")).AsFloat(), 37.5);
    EXPECT_TRUE(m.Locate(QStringLiteral("produto"), QStringLiteral("ARROZ TIPO")));  // cut to its size
    m.FieldByName(QStringLiteral("total")).SetDisplayFormat(QStringLiteral("##,##0.00"));
    // The ARROZ row found by Locate has 1 × 20 = 20, shown with two decimals under the display
    // format.
    EXPECT_EQ(m.FieldByName(QStringLiteral("total")).DisplayText(), QStringLiteral("20,00"));
    EXPECT_THROW(m.FieldByName(QStringLiteral("total")).SetAsFloat(1), DbError);  // only while calculating
    // EmptyDataSet removes every row but leaves the table open.
    m.EmptyDataSet();
    EXPECT_EQ(m.RecordCount(), 0);
    EXPECT_TRUE(m.Active());
}
