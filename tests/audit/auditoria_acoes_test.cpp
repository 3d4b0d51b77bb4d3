// Every office change to the sellers' data or to what decides money, made through its screen,
// writes exactly one audit row naming the user, the kind, the row and the route; a change that
// fails, or that cannot write its audit row, writes none and leaves the data as it was.
#include <QPointer>
#include <QSet>
#include <functional>
#include "data/acoesauditoria.h"
#include "frame/session.h"
#include "routes/tfrmestoque.h"
#include "routes/tfrmkitrota.h"
#include "sales/tfrmnovavenda.h"
#include "settlement/ui/tfrmprestacaodecontas.h"
#include "tests/routes/routesdriver.h"

namespace {

// Route id given to every screen. It is also expected as the last field of each audit row.
constexpr int kRota = 10;

// The tables the audited changes write.
const char* const kDados[] = {"pedidocliente", "estoqueficha", "recolhimentomercadoria", "despesas",
                              "cadKitsRota",   "cadKitsRotaItens", "estoquerota"};

// Each case runs prepara, clears the audit table, then runs faz. The one row left is compared with
// acao, tabela, registro() and the anterior and novo fragments.
struct Caso {
    QString acao;
    const char* tabela;
    std::function<void()> prepara;  // what comes before the change (its own audit rows are not counted)
    std::function<void()> faz;      // the change, as the user makes it
    std::function<qint64()> registro;  // the row changed, known after the change
    const char* anterior;  // part of the values before ("" when none are kept)
    const char* novo;      // part of the values after
    bool confirma = false;  // the change asks first, and the user answers Yes
};

class Auditoria : public ::testing::Test {
protected:
    void SetUp() override { Arruma(); }
    // Dropping the refusing trigger here means a test that ends early cannot leave it refusing
    // writes in the next test.
    void TearDown() override
    {
        Fecha();
        testdb::Exec(QStringLiteral("drop trigger if exists recusa_auditoria"));
    }

    // Route 10 of seller JOAO with a kit, a stock row, two cards (the second with a line sent
    // twice), a return collected on the route and an expense. The user logged in is ANA PAULA.
    void Arruma()
    {
        // Screens from the previous case are deleted before their data is reset under them.
        Fecha();
        ClearRoutes();
        testdb::Clear({QStringLiteral("clientes"), QStringLiteral("despesas"), QStringLiteral("prestacaoconta"),
                       QStringLiteral("auditoria")});
        ArrangeSellersAndVehicles();
        // The customer and the cards carry idRef 4, and the stock screen is opened for seller 4,
        // "JOAO PEREIRA".
        ArrangeRoute(kRota, "ROTA TESTE", 4);
        ArrangeProducts({{1, "CANETA", 10}, {2, "CADERNO", 5.5}, {3, "REGUA", 2}});
        ArrangeKit(7, "KIT ESCOLAR", {{1, "CANETA", 2, 10, 4}, {2, "CADERNO", 1, 5.5, 2}});
        testdb::Exec(QStringLiteral(
            "insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, contato2, obs,"
            " idRef, dataCadastro, ativo) values (20, 'ANA SOUZA', 'RUA A', '1', 'CENTRO', 'FRANCA', 'SP', '0', '', '',"
            " '0', 4, now(), 1)"));
        // Cards 100 and 101 are numbered '05' and '06', so a new card on this route is expected to
        // get '07'.
        testdb::Exec(QStringLiteral(
            "insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef,"
            " rota, dataCadastro, ativo) values (100, 20, '05', '2026-11-01', '2026-09-02', 0, 0, 0, 4, 10,"
            " '2026-09-02 10:00:00', 1), (101, 20, '06', '2026-11-01', '2026-09-03', 0, 0, 0, 4, 10,"
            " '2026-09-03 10:00:00', 1)"));
        testdb::Exec(QStringLiteral(
            "insert into estoqueficha (id, idPedido, idProduto, preco, qnt, brindes, dataCadastro, ativo) values"
            " (200, 100, 1, 10, 2, 0, now(), 1), (202, 100, 2, 5.5, 3, 0, now(), 1),"
            " (203, 101, 2, 5.5, 1, 0, now(), 1), (204, 101, 2, 5.5, 1, 0, now(), 1)"));
        testdb::Exec(QStringLiteral("insert into recolhimentomercadoria (id, idPedido, idProduto, vendeu, devolveu, data,"
                                    " idRotaCobranca) values (300, 100, 202, 0, 1, '2026-09-10', 10)"));
        testdb::Exec(QStringLiteral("insert into despesas (id, idRota, dtPagamento, valor, Detalhes, tipoLanc) values"
                                    " (400, 10, '2026-09-05', 25.5, 'ALMOCO', 0)"));
        testdb::Exec(QStringLiteral("insert into estoquerota (id, idRota, idproduto, idloja, preco, qnt, brindes,"
                                    " idVendedor, datacadastro, ativo) values (500, 10, 1, 1, 10, 5, 0, 4, now(), 1)"));
        // The audit row must carry this session: CODUSUR 3 as idUsuario and USUARIO as Usuario.
        USUARIO = QStringLiteral("ANA PAULA");
        CODUSUR = QStringLiteral("3");
        Nivel = QStringLiteral("2");
    }

    void Fecha()
    {
        // A QPointer's data() is null once its screen was deleted elsewhere, and deleting null
        // does nothing, so screens already disposed are skipped.
        delete venda.data();
        delete estoque.data();
        delete kits.data();
        delete prestacao.data();
        DisposeClosed();
    }

    void AbreVenda(qint64 ficha)
    {
        // A card id of 0 opens the sale screen with no card, which FichaIncluida uses to create
        // one.
        venda = new TfrmNovaVenda(nullptr, kRota, ficha, {});
        ShowActive(venda);
    }
    void AbreEstoque()
    {
        estoque = new TfrmEstoque(nullptr, kRota, 4, QStringLiteral("JOAO PEREIRA"));
        ShowActive(estoque);
    }
    void AbreKits()
    {
        kits = new TfrmKitRota(nullptr, kRota);
        ShowActive(kits);
    }
    void AbrePrestacao()
    {
        prestacao = new TfrmPrestacaoDeContas(nullptr);
        ShowActive(prestacao);
    }
    void CarregaKit()
    {
        ASSERT_TRUE(kits->DBLookupComboBox1->PickText(QStringLiteral("KIT ESCOLAR")));
        Type(kits->edtQt, QStringLiteral("2"));
        kits->btnInserir->click();
    }
    // Returns the highest id, or 0 for an empty table. A row a change just inserted is taken to be
    // that highest id.
    static qint64 Ultimo(const char* tabela)
    {
        return testdb::Scalar(QStringLiteral("select ifnull(max(id), 0) from %1").arg(QLatin1String(tabela))).toLongLong();
    }

    std::vector<Caso> Casos()
    {
        // Builds a registro that returns a fixed row id.
        auto id = [](qint64 n) { return [n] { return n; }; };
        return {
            {acao::KitCarregado, "cadKitsRota", [this] { AbreKits(); }, [this] { CarregaKit(); },
             [] { return Ultimo("cadKitsRota"); }, "", "idKit=7; descricao=KIT ESCOLAR; qt=2"},
            {acao::KitRetirado, "cadKitsRota",
             [this] {
                 AbreKits();
                 CarregaKit();
                 // The load row is remembered here because after KitRetirado deletes it, Ultimo
                 // would no longer find it.
                 carga = Ultimo("cadKitsRota");
             },
             [this] {
                 // Selects the grid row showing KIT ESCOLAR and presses Delete. The case's
                 // confirma flag makes the scripted answer Yes.
                 ClickRow(kits->DBGrid1, 0, QStringLiteral("KIT ESCOLAR"));
                 QTest::keyClick(kits->DBGrid1, Qt::Key_Delete);
             },
             [this] { return carga; }, "idKit=7; descricao=KIT ESCOLAR; qt=2", "", true},
            {acao::EstoqueIncluido, "estoquerota", [this] { AbreEstoque(); },
             [this] {
                 // CADERNO costs 5.5, which the audit's new values are expected to show in
                 // Brazilian format as "5,5".
                 ASSERT_TRUE(estoque->dblProduto->PickText(QStringLiteral("CADERNO")));
                 Type(estoque->edtQtde, QStringLiteral("3"));
                 estoque->btnInserir->click();
             },
             [] { return Ultimo("estoquerota"); }, "", "idproduto=2; preco=5,5; qnt=3"},
            {acao::EstoqueExcluido, "estoquerota", [this] { AbreEstoque(); }, [this] { estoque->Excluir1->trigger(); },
             id(500), "idproduto=1; preco=10; qnt=5", ""},
            {acao::FichaAbertaParaCorrecao, "pedidocliente", [] {}, [this] { AbreVenda(100); }, id(100), "ativo=1",
             "ativo=0"},
            {acao::FichaIncluida, "pedidocliente", [this] { AbreVenda(0); }, [this] { venda->btnNovo->click(); },
             [] { return Ultimo("pedidocliente"); }, "", "ficha=07; idCliente=0"},
            {acao::FichaAlterada, "pedidocliente", [this] { AbreVenda(100); },
             [this] {
                 // In FichaAbertaParaCorrecao the opening itself is the change (ativo 1 to 0).
                 // Here card 100 is opened in prepara, and only the save of ficha 05 to 77 is
                 // audited.
                 Type(venda->DBEdit1, QStringLiteral("77"));
                 venda->btnSalvar->click();
             },
             id(100), "ficha=05; idCliente=20", "ficha=77; idCliente=20"},
            {acao::FichaExcluida, "pedidocliente", [this] { AbreVenda(100); },
             [this] { venda->btnCancelar->click(); }, id(100),
             "ficha=05; idCliente=20; vencimento=01/11/2026; linhas=2", "", true},
            {acao::ItemIncluido, "estoqueficha", [this] { AbreVenda(100); },
             [this] {
                 // REGUA is not on card 100 yet, so inserting it adds a line: price 2, quantity 4.
                 ASSERT_TRUE(venda->DBLookupComboBox1->PickText(QStringLiteral("REGUA")));
                 Type(venda->edtQt, QStringLiteral("4"));
                 venda->btnInserir->click();
             },
             [] { return Ultimo("estoqueficha"); }, "", "idPedido=100; idProduto=3; preco=2; qnt=4"},
            {acao::ItemAlterado, "estoqueficha", [this] { AbreVenda(100); },
             [this] {
                 ASSERT_TRUE(venda->DBLookupComboBox1->PickText(QStringLiteral("CANETA")));
                 Type(venda->edtQt, QStringLiteral("1"));
                 venda->btnInserir->click();
             },
             id(200), "idProduto=1; preco=10; qnt=2", "idProduto=1; preco=10; qnt=3"},
            {acao::ItemExcluido, "estoqueficha", [this] { AbreVenda(100); },
             [this] {
                 ClickRow(venda->DBGrid1, 1, QStringLiteral("CANETA"));
                 venda->Excluir1->trigger();
             },
             id(200), "idPedido=100; idProduto=1; preco=10; qnt=2", ""},
            {acao::DuplicadoRetirado, "estoqueficha", [this] { AbrePrestacao(); },
             [this] {
                 ClickRow(prestacao->DBGrid1, 0, QStringLiteral("101"));
                 prestacao->ResolverDuplicidade1->trigger();
             },
             id(204), "idPedido=101; idProduto=2", "", true},
            {acao::DevolucaoExcluida, "recolhimentomercadoria", [this] { AbrePrestacao(); },
             [this] { prestacao->EXCLUIRDEVOLUO1->trigger(); }, id(300),
             "idPedido=100; idProduto=202; devolveu=1", "", true},
            {acao::DespesaIncluida, "despesas", [this] { AbrePrestacao(); },
             [this] {
                 // The amount field is cleared before "12,50" is typed. The audit expects the
                 // value written as 12,5.
                 prestacao->edtVelor->setFocus();
                 prestacao->edtVelor->selectAll();
                 QTest::keyClick(prestacao->edtVelor, Qt::Key_Backspace);
                 QTest::keyClicks(prestacao->edtVelor, QStringLiteral("12,50"));
                 prestacao->btnSalvar->click();
             },
             [] { return Ultimo("despesas"); }, "", "valor=12,5; tipoLanc=0"},
            {acao::DespesaExcluida, "despesas", [this] { AbrePrestacao(); },
             [this] { prestacao->Excluir1->trigger(); }, id(400),
             "valor=25,5; tipoLanc=0; dtPagamento=05/09/2026; Detalhes=ALMOCO", "", true},
        };
    }

    // What the changes write, to compare before and after.
    static QString Dados()
    {
        QStringList out;
        for (const char* t : kDados) {
            // MySQL's CHECKSUM TABLE returns the checksum in column 1. Any change to a row in one
            // of the listed tables changes the joined string.
            QSqlQuery q = testdb::Admin().run(QStringLiteral("checksum table %1").arg(QLatin1String(t)), {});
            q.next();
            out << QLatin1String(t) + QLatin1Char('=') + q.value(1).toString();
        }
        return out.join(QLatin1Char(' '));
    }
    // Whether an error box was shown (with this text in it).
    static bool Erro(const ui::ScriptedMessages& msgs, const QString& texto = {})
    {
        // An empty texto matches every error box, since any text contains the empty string.
        for (const auto& m : msgs.Shown())
            if (m.icon == ui::MsgIcon::Error && m.text.contains(texto)) return true;
        return false;
    }
    static QString Linhas()
    {
        // One line per audit row, fields joined by '|' and rows by " / " in id order. Exactly one
        // row therefore shows no separator, and no rows gives an empty string.
        return testdb::Scalar(QStringLiteral(
                                  "select ifnull(group_concat(concat_ws('|', idUsuario, Usuario, Acao, Tabela, idRegistro,"
                                  " idRota) order by id separator ' / '), '') from auditoria"))
            .toString();
    }

    // These become null when their screen is deleted, for example by DisposeClosed, which is what
    // Fecha relies on.
    QPointer<TfrmNovaVenda> venda;
    QPointer<TfrmEstoque> estoque;
    QPointer<TfrmKitRota> kits;
    QPointer<TfrmPrestacaoDeContas> prestacao;
    qint64 carga = 0;
};

TEST_F(Auditoria, EachChangeWritesOneRowWithTheUserTheKindTheRowAndTheRoute)
{
    QStringList vistas;
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.acao.toStdString());
        Arruma();
        ui::ScriptedMessages msgs;
        c.prepara();
        // Rows written by prepara are removed, so only the change's own audit row can remain.
        testdb::Exec(QStringLiteral("delete from auditoria"));
        // The snapshot is taken after prepara, so a difference shows that faz itself changed data.
        const QString antes = Dados();
        if (c.confirma) msgs.Answer(ui::MsgAnswer::Yes);
        c.faz();
        EXPECT_FALSE(Erro(msgs)) << (msgs.Count() ? msgs.Last().text.toStdString() : std::string());
        EXPECT_NE(Dados(), antes);  // the change was made
        // For KitCarregado this reads "3|ANA PAULA|<kind>|cadKitsRota|<new load id>|10".
        const QString esperada = QStringLiteral("3|ANA PAULA|%1|%2|%3|10")
                                     .arg(c.acao, QLatin1String(c.tabela), QString::number(c.registro()));
        EXPECT_EQ(Linhas(), esperada);
        // The third column is true when DataHora is within 300 seconds of the server's clock.
        QSqlQuery q = testdb::Admin().run(
            QStringLiteral("select ifnull(Anterior, ''), ifnull(Novo, ''), abs(timestampdiff(second, DataHora, now())) < 300"
                           " from auditoria"),
            {});
        ASSERT_TRUE(q.next());
        EXPECT_TRUE(q.value(0).toString().contains(QLatin1String(c.anterior))) << q.value(0).toString().toStdString();
        EXPECT_TRUE(q.value(1).toString().contains(QLatin1String(c.novo))) << q.value(1).toString().toStdString();
        // An empty anterior or novo fragment means the column must be empty, not merely contain
        // "".
        EXPECT_EQ(q.value(0).toString().isEmpty(), !*c.anterior);
        EXPECT_EQ(q.value(1).toString().isEmpty(), !*c.novo);
        EXPECT_TRUE(q.value(2).toBool());  // the server's time of the change
        vistas << c.acao;
    }
    // every kind is covered here but the closings', which the route closing tests check
    QSet<QString> esperadas(AcoesAuditoria().begin(), AcoesAuditoria().end());
    esperadas -= QSet<QString>({acao::RotaFechada, acao::RotaReaberta});
    EXPECT_EQ(QSet<QString>(vistas.begin(), vistas.end()), esperadas);
}

TEST_F(Auditoria, AChangeThatCannotWriteItsAuditRowIsTakenBackWhole)
{
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.acao.toStdString());
        Arruma();
        ui::ScriptedMessages msgs;
        c.prepara();
        testdb::Exec(QStringLiteral("delete from auditoria"));
        const QString antes = Dados();
        // Created after prepara, so setup still writes normally and only the change's audit insert
        // is refused.
        testdb::Exec(QStringLiteral("create trigger recusa_auditoria before insert on auditoria for each row"
                                    " signal sqlstate '45000' set message_text = 'auditoria fora do ar'"));
        // Messages shown during prepara are dropped, so the error checked below must come from the
        // change.
        msgs.Clear();
        if (c.confirma) msgs.Answer(ui::MsgAnswer::Yes);
        c.faz();
        testdb::Exec(QStringLiteral("drop trigger recusa_auditoria"));
        EXPECT_EQ(Dados(), antes);
        EXPECT_EQ(Linhas(), QString());
        EXPECT_TRUE(Erro(msgs, QStringLiteral("auditoria fora do ar")));  // told, not passed for done
        // The new card is taken back with its audit row, so the sale screen must not offer to
        // insert lines for it.
        if (c.acao == acao::FichaIncluida) {
            EXPECT_FALSE(venda->btnInserir->isEnabled());  // no lines for a card not kept
        }
    }
}

TEST_F(Auditoria, AStatementFailingMidwayWritesNoAuditRow)
{
    // each change is several statements; the database refuses one of the later ones
    struct Falha { Caso caso; const char* gatilho; };
    const std::vector<Caso> casos = Casos();
    // Looks a case up by its kind in the shared list.
    auto caso = [&](const QString& acao) {
        for (const Caso& c : casos)
            if (c.acao == acao) return c;
        return Caso{};
    };
    const Falha falhas[] = {
        {caso(acao::KitCarregado), "before insert on estoquerota"},
        {caso(acao::KitRetirado), "before delete on cadKitsRotaItens"},
        {caso(acao::FichaExcluida), "before delete on estoqueficha"},
    };
    for (const Falha& f : falhas) {
        SCOPED_TRACE(f.caso.acao.toStdString());
        Arruma();
        ui::ScriptedMessages msgs;
        f.caso.prepara();
        testdb::Exec(QStringLiteral("delete from auditoria"));
        const QString antes = Dados();
        testdb::Exec(QStringLiteral("create trigger recusa_auditoria %1 for each row"
                                    " signal sqlstate '45000' set message_text = 'recusado'")
                         .arg(QLatin1String(f.gatilho)));
        if (f.caso.confirma) msgs.Answer(ui::MsgAnswer::Yes);
        f.caso.faz();
        testdb::Exec(QStringLiteral("drop trigger recusa_auditoria"));
        EXPECT_EQ(Dados(), antes);
        EXPECT_EQ(Linhas(), QString());
        EXPECT_TRUE(Erro(msgs, QStringLiteral("recusado")));
    }
}

TEST_F(Auditoria, ARowChangedOrDeletedAtAnotherWorkstationWritesNoAuditRow)
{
    struct Caso2 { const char* nome; std::function<void()> faz; const char* consulta; const char* esperado; bool erro; };
    const Caso2 casos[] = {
        {"card saved over another station's change",
         [this] {
             AbreVenda(100);
             testdb::Exec(QStringLiteral("update pedidocliente set ficha='99' where id=100"));
             testdb::Exec(QStringLiteral("delete from auditoria"));
             Type(venda->DBEdit1, QStringLiteral("77"));
             venda->btnSalvar->click();
         },
         "select ficha from pedidocliente where id=100", "99", true},
        {"expense deleted after another station deleted it",
         [this] {
             AbrePrestacao();
             testdb::Exec(QStringLiteral("delete from despesas where id=400"));
             prestacao->Excluir1->trigger();
         },
         "select count(*) from despesas", "0", false},
        {"stock row deleted after another station deleted it",
         [this] {
             AbreEstoque();
             testdb::Exec(QStringLiteral("delete from estoquerota where id=500"));
             estoque->Excluir1->trigger();
         },
         "select count(*) from estoquerota", "0", false},
    };
    for (const Caso2& c : casos) {
        SCOPED_TRACE(c.nome);
        Arruma();
        ui::ScriptedMessages msgs;
        // Yes is answered in every case, which matters only for the changes that ask before
        // deleting.
        msgs.Answer(ui::MsgAnswer::Yes);  // where the change asks first
        c.faz();
        EXPECT_EQ(Linhas(), QString());
        EXPECT_EQ(testdb::Scalar(QLatin1String(c.consulta)).toString(), QLatin1String(c.esperado));
        EXPECT_EQ(Erro(msgs), c.erro);
    }
}

} // namespace
