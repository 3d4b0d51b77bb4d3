// The reference structure: required marks as the layer sees them, and what the database must do
// for the statements that use it.
#include <gtest/gtest.h>
#include <map>
#include "data/query.h"
#include "tests/support/testdb.h"

namespace {

// Every table and the columns that take no NULL (besides the key).
const std::map<QString, QStringList>& requiredColumns()
{
    // Each key is a table name, and its list holds the non-key columns the layer must report as
    // Required, in the order the query returns its fields. The test walks the tables in std::map
    // order, which is QString order, not the order written here.
    static const std::map<QString, QStringList> m = {
        {QStringLiteral("usuarios"), {}},
        {QStringLiteral("clientes"), {"nome", "rua", "numero", "bairro", "cidade", "estado", "complemento", "contato1",
                                      "contato2", "obs", "idRef", "dataCadastro", "ativo"}},
        {QStringLiteral("municipios"), {"iduf"}},
        {QStringLiteral("produtos"), {}},
        {QStringLiteral("fornecedores"), {}},
        {QStringLiteral("cadKits"), {}},
        {QStringLiteral("cadKitsItens"), {}},
        {QStringLiteral("rotas"), {"idRef", "ativo", "veiculo", "kminicial", "kmfinal"}},
        {QStringLiteral("lojas"), {"modelo"}},
        {QStringLiteral("cadKitsRota"), {}},
        {QStringLiteral("cadKitsRotaItens"), {}},
        {QStringLiteral("estoquerota"), {}},
        {QStringLiteral("pedidocliente"), {"idCliente", "ficha", "vencimento", "emissao", "situacao", "prestouConta",
                                           "resta", "idRef", "rota", "dataCadastro", "ativo"}},
        {QStringLiteral("estoqueficha"), {}},
        {QStringLiteral("recolhimentomercadoria"), {}},
        {QStringLiteral("prestacaoconta"), {"idPedido", "prestouconta"}},
        {QStringLiteral("despesas"), {}},
        {QStringLiteral("logconexao"), {}},
        {QStringLiteral("auditoria"), {"DataHora", "idUsuario", "Acao", "Tabela"}},
        {QStringLiteral("fechamentos"), {"idRota", "DataHora", "idUsuario", "ComissaoRetida", "Comissao", "DespesasDinheiro",
                                         "Depositos", "EsperadoDinheiro", "ConferidoDinheiro", "DiferencaDinheiro",
                                         "EsperadoCartao", "ConferidoCartao", "DiferencaCartao", "EsperadoPix",
                                         "ConferidoPix", "DiferencaPix", "EsperadoTransferencia",
                                         "ConferidoTransferencia", "DiferencaTransferencia", "EsperadoDeposito",
                                         "ConferidoDeposito", "DiferencaDeposito"}},
        {QStringLiteral("travas"), {"nome", "vez"}},
        {QStringLiteral("operacoes"), {"chave", "feitaEm"}},
    };
    // The map is a function-local static, so it is built once on the first call and the returned
    // reference stays valid for every later call.
    return m;
}

TEST(Schema, EveryTableIsThereWithItsRequiredMarks)
{
    // Both sides are lowered before the lookup in the loop, so a server that keeps or folds the
    // case of table names still matches keys such as "cadKits".
    QStringList tables = testdb::Tables();
    for (QString& t : tables) t = t.toLower();
    for (const auto& [table, required] : requiredColumns()) {
        EXPECT_TRUE(tables.contains(table.toLower())) << qPrintable(table);
        Query q;
        // "where 1 = 0" returns no rows, so Open yields only the field layout, however many rows
        // the table holds.
        q.SQL.Add(QStringLiteral("select * from ") + table + QStringLiteral(" where 1 = 0"));
        q.Open();
        QStringList marked;
        for (int i = 0; i < q.FieldCount(); ++i)
            if (q.Fields(i).Required()) marked << q.Fields(i).FieldName();
        // QStringList equality also compares order, so a table's list must follow its column
        // order, not just name the same columns.
        EXPECT_EQ(marked, required) << qPrintable(table);
        // a post without the first required value is refused by the layer, naming it
        if (!required.isEmpty()) {
            // Append starts a blank row and Post, with nothing set, must throw DbError; if Post
            // returns instead, ADD_FAILURE records the table that accepted it.
            q.Append();
            try {
                q.Post();
                ADD_FAILURE() << "posted " << qPrintable(table);
            } catch (const DbError& e) {
                // Only required.first() is expected in the message, so the layer must report the
                // first missing column in field order, not any other.
                EXPECT_EQ(e.message(), QStringLiteral("Field '%1' must have a value").arg(required.first()));
            }
        }
    }
    // Counted after the loop: a table in the database with no entry in requiredColumns fails here,
    // so a new table needs an entry even when its list is empty.
    EXPECT_EQ(tables.size(), int(requiredColumns().size()));
}

TEST(Schema, TextComparesWithoutCaseAndKeepsAccents)
{
    testdb::Clear({QStringLiteral("usuarios")});
    // The login is stored as "JOSE" and the password as "SEGREDO", while the search below uses
    // lower case for both; one row is returned only if these comparisons ignore case.
    testdb::Exec(QStringLiteral("insert into usuarios (nome, login, senha, nivel, ativo) values (?, ?, ?, '1', 1)"),
                 {QStringLiteral("JOSÉ CONCEIÇÃO"), QStringLiteral("JOSE"), QStringLiteral("SEGREDO")});
    Query q;
    // :paramNome appears twice, and the single ParamByName call below must fill both places.
    q.SQL.Add(QStringLiteral("SELECT * FROM usuarios WHERE (login = :paramNome or nome = :paramNome) and senha = :paramSenha "));
    q.ParamByName(QStringLiteral("paramNome")).SetAsString(QStringLiteral("jose"));
    q.ParamByName(QStringLiteral("paramSenha")).SetAsString(QStringLiteral("segredo"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    // Reopening after changing the parameter runs the statement again. "josé conceição" has to
    // match the upper-case name with its accents, and the stored text must come back accented and
    // upper case.
    q.ParamByName(QStringLiteral("paramNome")).SetAsString(QStringLiteral("josé conceição"));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("JOSÉ CONCEIÇÃO"));
}

TEST(Schema, NothingCascades)
{
    testdb::Clear({QStringLiteral("cadKits"), QStringLiteral("cadKitsItens")});
    testdb::Exec(QStringLiteral("insert into cadKits (id, descricao, ativo) values (1, 'KIT', 'S')"));
    testdb::Exec(QStringLiteral("insert into cadKitsItens (idKits, codprod, qt) values (1, 10, 2), (1, 11, 3)"));
    Query q;
    q.SQL.Add(QStringLiteral("select * from cadKits where id = 1"));
    q.Open();
    // Delete removes the one row opened, the kit with id 1; its two item rows, inserted with
    // idKits = 1, are then counted to show the delete reached nothing else.
    q.Delete();
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from cadKits")).toInt(), 0);
    EXPECT_EQ(testdb::Scalar(QStringLiteral("select count(*) from cadKitsItens where idKits = 1")).toInt(), 2);
}

TEST(Schema, ReturnsJoinTheirCardLineNotTheProduct)
{
    testdb::Clear({QStringLiteral("estoqueficha"), QStringLiteral("recolhimentomercadoria")});
    // card 1 has lines 1 (product 2) and 2 (product 1): line ids and product codes cross over
    testdb::Exec(QStringLiteral("insert into estoqueficha (id, idPedido, idProduto, preco, qnt) values (1, 1, 2, 10, 5), (2, 1, 1, 20, 3)"));
    testdb::Exec(QStringLiteral("insert into recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, idRotaCobranca) values (1, 1, 4, 1, 9)"));
    Query q;
    q.SQL.Add(QStringLiteral("select e.idProduto, e.preco, r.devolveu from recolhimentomercadoria r"));
    q.SQL.Add(QStringLiteral("join estoqueficha e on e.id = r.idProduto"));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("idProduto")).AsInteger(), 2);
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("preco")).AsFloat(), 10);
}

TEST(Schema, CardNumbersOrderByValue)
{
    testdb::Clear({QStringLiteral("pedidocliente")});
    // The other values only fill the columns that requiredColumns marks as refusing NULL; ficha
    // goes in as text through the placeholder.
    for (const char* ficha : {"10", "9", "100", "2"})
        testdb::Exec(QStringLiteral("insert into pedidocliente (idCliente, ficha, vencimento, emissao, situacao, prestouConta, "
                                    "resta, idRef, rota, dataCadastro, ativo) values (0, ?, '2026-12-01', '2026-12-01', 0, 0, 0, 1, 1, now(), 0)"),
                     {QString::fromLatin1(ficha)});
    Query q;
    // "ficha + 0" makes the server compare the values as numbers, giving 2, 9, 10, 100; ordered as
    // text they would come out as 10, 100, 2, 9.
    q.SQL.Add(QStringLiteral("select ficha from pedidocliente order by ficha + 0"));
    q.Open();
    QStringList order;
    for (q.First(); !q.Eof(); q.Next()) order << q.FieldByName(QStringLiteral("ficha")).AsString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}));
}

} // namespace
