// Changes to a route from the kit and stock screens: a route closed at another workstation (even
// after the screen opened) takes none and nothing is written; and each check before a write (kit
// already loaded, product already in the stock, route left for sale) is made under the route's
// lock, so it sees what another workstation wrote while holding that lock.
#include <QPointer>
#include "routes/cargakits.h"
#include "routes/estoquerota.h"
#include "tests/routes/routesdriver.h"
#include "tests/support/outraestacao.h"

namespace {

constexpr int kRota = 10;

class RouteCorrections : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRoutes();
        ArrangeSellersAndVehicles();
        ArrangeRoute(kRota, "ROTA TESTE", 4);
        ArrangeProducts({{1, "PRODUTO A", 5}, {2, "PRODUTO B", 2.5}});
        ArrangeKit(1, "KIT UM", {{1, "PRODUTO A", 3, 5, 2}});
        ArrangeKit(2, "KIT DOIS", {{1, "PRODUTO A", 4, 6, 3}, {2, "PRODUTO B", 2, 2.5, 1}});
        CarregaKit({kRota, 4, 1, 2});  // two of KIT UM: six of A
    }
    void TearDown() override
    {
        delete kits.data();
        delete estoque.data();
    }
    void OpenKits()
    {
        kits = new TfrmKitRota(nullptr, kRota);
        ShowActive(kits);
    }
    void OpenStock()
    {
        estoque = new TfrmEstoque(nullptr, kRota, 4, QStringLiteral("JOAO PEREIRA"));
        ShowActive(estoque);
    }
    // The route's kits, their copies, its stock and the audit, to compare before and after.
    static QString Written()
    {
        return testdb::Scalar(QStringLiteral(
                   "select concat_ws(' | ',"
                   " (select coalesce(group_concat(concat(idKit, 'x', qt) order by id), '') from cadKitsRota),"
                   " (select count(*) from cadKitsRotaItens),"
                   " (select coalesce(group_concat(concat(idproduto, ':', qnt, '@', preco) order by id), '') from estoquerota),"
                   " (select count(*) from auditoria))"))
            .toString();
    }

    QPointer<TfrmKitRota> kits;
    QPointer<TfrmEstoque> estoque;
};

TEST_F(RouteCorrections, AClosedRouteTakesNoKitOrStockChangeEvenOneOpenBeforeTheClosing)
{
    struct Caso { const char* nome; bool telaKits; std::function<void()> acao; };
    const Caso casos[] = {
        {"loading a kit", true, [&] { LoadKit(kits, QStringLiteral("KIT DOIS"), QStringLiteral("1")); }},
        {"removing a kit", true, [&] { RemoveKit(kits, QStringLiteral("KIT UM")); }},
        {"adding a product", false, [&] { AddStock(estoque, QStringLiteral("PRODUTO B"), QStringLiteral("2")); }},
        {"removing a product",
         false,
         [&] {
             ClickRow(estoque->DBGrid1, 1, QStringLiteral("PRODUTO A"));
             estoque->Excluir1->trigger();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        testdb::Clear({QStringLiteral("fechamentos")});
        if (c.telaKits) OpenKits();
        else OpenStock();
        FechaRotaEmOutraEstacao(kRota);  // with the screen already open
        const QString antes = Written();
        ui::ScriptedMessages msgs;
        c.acao();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, kRotaFechada);
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        EXPECT_EQ(Written(), antes);
        delete kits.data();
        delete estoque.data();
    }
    // reopened, the route takes changes again
    testdb::Exec(QStringLiteral("update fechamentos set Atual = null"));
    OpenStock();
    ui::ScriptedMessages msgs;
    AddStock(estoque, QStringLiteral("PRODUTO B"), QStringLiteral("2"));
    EXPECT_EQ(msgs.Count(), 0);
    EXPECT_EQ(Stock(kRota), QStringLiteral("1:6@5 2:2@2.5"));
}

// The other workstation holds the route's lock while this one clicks, writes, and lets go: the
// check, made once the lock is had, sees that write and refuses.
TEST_F(RouteCorrections, EachCheckIsMadeUnderTheRoutesLockAndSeesTheOtherWorkstationsWrite)
{
    struct Caso {
        const char* nome;
        bool telaKits;
        const char* outra;  // what the other workstation writes under the lock
        std::function<void()> acao;
        const char* mensagem;
        const char* depois;  // Written() afterwards
    };
    const Caso casos[] = {
        {"the same kit loaded there", true, "insert into cadKitsRota (idRota, idKit, qt) values (10, 2, 1)",
         [&] { LoadKit(kits, QStringLiteral("KIT DOIS"), QStringLiteral("3")); },
         "Kit já está presente neste carregamento", "1x2,2x1 | 1 | 1:6@5 | 1"},
        {"the same product added there", false,
         "insert into estoquerota (idRota, idproduto, idloja, preco, qnt, brindes, idVendedor, ativo) "
         "values (10, 2, 1, 2.5, 1, 0, 4, 1)",
         [&] { AddStock(estoque, QStringLiteral("PRODUTO B"), QStringLiteral("2")); }, "Item já lançado",
         "1x2 | 1 | 1:6@5,2:1@2.5 | 1"},
        {"the route left for sale there", true, "update rotas set DtSaida = '2026-09-02' where id = 10",
         [&] { RemoveKit(kits, QStringLiteral("KIT UM")); }, "Esta Rota saiu para venda", "1x2 | 1 | 1:6@5 | 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.telaKits) OpenKits();
        else OpenStock();
        ui::ScriptedMessages msgs;
        {
            const QString outra = QString::fromUtf8(c.outra);
            OutraEstacao estacao(kRota, [outra](Connection& conexao) { conexao.run(outra, {}); });
            c.acao();
            EXPECT_TRUE(estacao.Termina());  // the click waited for the lock
        }
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(msgs.Last().title, QStringLiteral("Atenção"));
        EXPECT_EQ(Written(), QString::fromUtf8(c.depois));
        delete kits.data();
        delete estoque.data();
        testdb::Exec(QStringLiteral("update rotas set DtSaida = null"));
        testdb::Exec(QStringLiteral("delete from cadKitsRota where idKit = 2"));
        testdb::Exec(QStringLiteral("delete from estoquerota where idproduto = 2"));
    }
}

// A new stock row, shared by kit loading and the stock editor, is written only inside a correction
// of its own route: outside one, or under another key, it is refused and nothing is written.
TEST_F(RouteCorrections, AStockRowIsWrittenOnlyInsideACorrectionOfItsRoute)
{
    ArrangeRoute(11, "OUTRA ROTA", 5);
    struct Caso { const char* nome; std::function<void(const std::function<void()>&)> dentro; bool grava; };
    const Caso casos[] = {
        {"no write open", [](const std::function<void()>& f) { f(); }, false},
        {"another key",
         [](const std::function<void()>& f) { GuardedWrite(Query().GetConnection(), WriteGuard::Key(QStringLiteral("outra")), f); },
         false},
        {"another route's correction",
         [](const std::function<void()>& f) { GuardedWrite(Query().GetConnection(), CorrecaoDaRota(11), f); }, false},
        {"its route's correction",
         [](const std::function<void()>& f) { GuardedWrite(Query().GetConnection(), CorrecaoDaRota(kRota), f); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto insere = [] { InsereEstoque(kRota, 2, 2.5, 3, 4); };
        if (c.grava) {
            EXPECT_NO_THROW(c.dentro(insere));
            EXPECT_EQ(Stock(kRota), QStringLiteral("1:6@5 2:3@2.5"));
        } else {
            EXPECT_THROW(c.dentro(insere), DbError);
            EXPECT_EQ(Stock(kRota), QStringLiteral("1:6@5"));
        }
    }
}

} // namespace
