// The program as a client of a Galera cluster of three nodes on loopback (the test command starts
// it and gives its nodes in RETAGUARDA_TEST_CLUSTER_HOSTS, their folders in
// RETAGUARDA_TEST_CLUSTER_DIR, the database in RETAGUARDA_TEST_CLUSTER_DB): a save on one node seen
// at once on another, the settlement export alike on every node, a correction and a closing of one
// route at once on two nodes, one CPF saved at once on two nodes, two closings of one route at
// once on two nodes, and a node killed between two saves (the main window then names the next
// node). The tests run in this order; the last one leaves the cluster with two nodes.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QScopeGuard>
#include <QTest>
#include <memory>
#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>
#include "data/auditoria.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/guardedwrite.h"
#include "data/dberror.h"
#include "data/refusal.h"
#include "data/settings.h"
#include "frame/tfrmprincipal.h"
#include "data/guardedwrite.h"
#include "registers/tfrmcadcliente.h"
#include "registers/tfrmcadproduto.h"
#include "sales/tfrmnovavenda.h"
#include "settlement/calc/acerto.h"
#include "settlement/calc/fechamento.h"
#include "tests/support/relay.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdb.h"
#include "widgets/scriptedui.h"

namespace {

QStringList Nos() { return qEnvironmentVariable("RETAGUARDA_TEST_CLUSTER_HOSTS").split(QLatin1Char(',')); }

// The cluster's database as seen through `hosts` (one node or the list).
DbSettings Conexao(const QString& hosts)
{
    DbSettings s = testdb::Settings();
    s.host = hosts;
    s.name = qEnvironmentVariable("RETAGUARDA_TEST_CLUSTER_DB");
    return s;
}

QVariant Um(Connection& c, const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = c.run(sql, valores);
    return q.next() ? q.value(0) : QVariant();
}

// The settlement of `rota` searched, as the office sees it before closing.
void Pesquisa(Acerto& acerto, int rota)
{
    acerto.AbrirRotas();
    ASSERT_TRUE(acerto.SelecionaRota(rota));
    acerto.Pesquisar();
}

// The closing the office would store for what it searched, by user 2 (ADMIN), and its audit.
Fechamento FechamentoDoAdmin(const EsperadoDaRota& esperado, int rota)
{
    Fechamento f = MontaFechamento(esperado, false, {}, {});
    f.idRota = rota;
    f.idUsuario = 2;
    f.usuario = QStringLiteral("ADMIN");
    return f;
}
void AuditaComoAdmin(Connection& c, const RegistroAuditoria& r) { RegistraAuditoria(c, r, 2, QStringLiteral("ADMIN")); }

class Cluster : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Nos().size() != 3) GTEST_SKIP() << "no cluster (RETAGUARDA_TEST_CLUSTER_HOSTS)";
    }
};

TEST_F(Cluster, ACardSavedOnOneNodeIsSeenAtOnceOnAnother)
{
    Connection no1(Conexao(Nos()[0])), no3(Conexao(Nos()[2]));
    // a node's session waits for what the others wrote; a single server's is left alone
    EXPECT_EQ(Um(no3, QStringLiteral("SELECT @@SESSION.wsrep_sync_wait")).toInt(), 1);
    Connection unico(testdb::Settings());
    EXPECT_EQ(Um(unico, QStringLiteral("SELECT @@SESSION.wsrep_sync_wait")).toInt(), 0);
    for (int i = 0; i < 20; ++i) {
        no1.run(QStringLiteral("INSERT INTO pedidocliente (idCliente, ficha, vencimento, emissao, situacao, prestouConta, "
                               "resta, idRef, rota, dataCadastro, ativo) "
                               "VALUES (1, ?, CURDATE(), CURDATE(), 0, 0, 0, 4, 5, NOW(), 1)"),
                {QStringLiteral("C%1").arg(i)});
        const qint64 id = Um(no1, QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        ASSERT_EQ(Um(no3, QStringLiteral("SELECT ficha FROM pedidocliente WHERE id = ?"), {id}).toString(),
                  QStringLiteral("C%1").arg(i));
        no1.run(QStringLiteral("DELETE FROM pedidocliente WHERE id = ?"), {id});
        ASSERT_FALSE(Um(no3, QStringLiteral("SELECT 1 FROM pedidocliente WHERE id = ?"), {id}).isValid());
    }
}

TEST_F(Cluster, TheSettlementExportIsTheSameOnEveryNode)
{
    QByteArray primeira;
    for (const QString& no : Nos()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RETAGUARDA_DB_HOST"), no);
        env.insert(QStringLiteral("RETAGUARDA_DB_NAME"), qEnvironmentVariable("RETAGUARDA_TEST_CLUSTER_DB"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(RETAGUARDA_ACERTO), {QStringLiteral("--rota"), QStringLiteral("5")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QByteArray saida = p.readAllStandardOutput();
        EXPECT_TRUE(saida.startsWith("{")) << qPrintable(no);
        if (primeira.isEmpty()) primeira = saida;
        EXPECT_EQ(saida, primeira) << qPrintable(no);
    }
}

// A correction and the closing of one route at once on two nodes: the correction is in the closing
// or is refused, never stored beside a closing that left it out (the named lock of each node
// keeps nothing apart here: the route's shared row does). The routes are reopened after.
TEST_F(Cluster, ACorrectionAndAClosingAtOnceOnTwoNodesNeverBothLand)
{
    Connection leitura(Conexao(Nos()[2]));
    QSqlQuery rotas = leitura.run(QStringLiteral("SELECT id FROM rotas WHERE id NOT IN "
                                                 "(SELECT idRota FROM fechamentos WHERE Atual = 1) ORDER BY id"), {});
    QList<int> abertas;
    while (rotas.next()) abertas << rotas.value(0).toInt();
    ASSERT_GE(abertas.size(), 2);
    auto reabre = qScopeGuard([&] {
        leitura.run(QStringLiteral("DELETE FROM despesas WHERE Detalhes = 'AO MESMO TEMPO'"), {});
        leitura.run(QStringLiteral("UPDATE fechamentos SET Atual = NULL WHERE Atual = 1"), {});
    });
    int fechadas = 0, corrigidas = 0;
    for (int vez = 0; vez < 3; ++vez)
        for (int rota : abertas) {
            SCOPED_TRACE(QStringLiteral("rota %1, vez %2").arg(rota).arg(vez).toStdString());
            std::atomic<int> prontas{0};
            bool fechou = false, corrigiu = false;
            QString erro;
            const auto espera = [&prontas] {
                ++prontas;
                while (prontas < 2) std::this_thread::yield();
            };
            std::thread fechamento([&] {
                Connection conexao(Conexao(Nos()[0]));
                try {
                    Acerto acerto(&conexao);
                    Pesquisa(acerto, rota);
                    const EsperadoDaRota esperado = CalculaEsperado(acerto);
                    const Fechamento f = FechamentoDoAdmin(esperado, rota);
                    espera();
                    fechou = FechaRota(conexao, f, esperado, AuditaComoAdmin).gravado;
                } catch (const DbError& e) {
                    erro = e.message();
                }
                conexao.close();
            });
            std::thread correcao([&] {
                Connection conexao(Conexao(Nos()[1]));
                try {
                    Acerto acerto(&conexao);
                    Pesquisa(acerto, rota);
                    espera();
                    corrigiu = acerto.SalvarDespesa(QStringLiteral("1,00"), 1, QDate::currentDate(),
                                                    QStringLiteral("AO MESMO TEMPO"));
                } catch (const Refusal&) {
                    // the route was closed first
                } catch (const DbError& e) {
                    erro = e.message();
                }
                conexao.close();
            });
            fechamento.join();
            correcao.join();
            EXPECT_TRUE(erro.isEmpty()) << qPrintable(erro);
            EXPECT_FALSE(fechou && corrigiu);
            const int guardadas = Um(leitura, QStringLiteral("SELECT COUNT(*) FROM despesas WHERE idRota = ? AND "
                                                             "Detalhes = 'AO MESMO TEMPO'"), {rota}).toInt();
            EXPECT_EQ(guardadas, corrigiu ? 1 : 0);
            fechadas += fechou;
            corrigidas += corrigiu;
            leitura.run(QStringLiteral("DELETE FROM despesas WHERE idRota = ? AND Detalhes = 'AO MESMO TEMPO'"), {rota});
            leitura.run(QStringLiteral("UPDATE fechamentos SET Atual = NULL WHERE Atual = 1 AND idRota = ?"), {rota});
        }
    // how the races ended (each way happens on this cluster)
    RecordProperty("fechamentos", fechadas);
    RecordProperty("correcoes", corrigidas);
}

// A write whose COMMIT node 1 receives late (a relay holds it longer than the program waits, and
// meanwhile refuses new connections: the node runs but is out of reach), for an expense, a closing,
// a product and a card line. The program fails over to node 2, cannot make sure the lost session is
// gone ("ainda não é possível saber"), and the user's repeat as told carries the same operation
// key: one row whichever lands first — the held COMMIT (the repeat is told it was made) or the
// repeat (the late COMMIT fails certification on node 1).
TEST_F(Cluster, AWriteRepeatedAfterALateCommitOnAnotherNodeLandsOnce)
{
    const QStringList no1 = Nos()[0].split(QLatin1Char(':'));
    Relay relay(no1[0], no1[1].toInt());
    DbSettings lista = Conexao(QStringList{relay.Address(), Nos()[1], Nos()[2]}.join(QLatin1Char(',')));
    lista.timeout = 3;
    lista.connectTimeout = 1;
    Connection leitura(Conexao(Nos()[2]));
    const auto conta = [&](const QString& sql, const QVariantList& valores = {}) { return Um(leitura, sql, valores).toInt(); };
    const int rota = 5;
    leitura.run(QStringLiteral("UPDATE fechamentos SET Atual = NULL WHERE Atual = 1 AND idRota = ?"), {rota});
    const QString produto = Um(leitura, QStringLiteral("SELECT nome FROM produtos WHERE ativo = 1 ORDER BY id LIMIT 1")).toString();
    const QString fornecedor = Um(leitura, QStringLiteral("SELECT nome FROM fornecedores ORDER BY id LIMIT 1")).toString();
    auto limpa = qScopeGuard([&] {
        relay.SetRefusing(false);
        leitura.run(QStringLiteral("DELETE FROM despesas WHERE Detalhes = 'UMA VEZ'"), {});
        leitura.run(QStringLiteral("UPDATE fechamentos SET Atual = NULL WHERE Atual = 1 AND idRota = ?"), {rota});
        leitura.run(QStringLiteral("DELETE FROM produtos WHERE nome = 'VELA UMA VEZ'"), {});
        leitura.run(QStringLiteral("DELETE FROM estoqueficha WHERE idPedido IN (SELECT id FROM pedidocliente WHERE ficha = 'UMAVEZ')"), {});
        leitura.run(QStringLiteral("DELETE FROM pedidocliente WHERE ficha = 'UMAVEZ'"), {});
    });

    // One user's action: started, and started again as told, on a screen (a calculation's own write
    // runs under an action of its own here, as a click would give it).
    struct Escrita {
        const char* nome;
        std::function<void(Connection&)> prepara;  // before the action, its connection on node 1
        std::function<void()> faz;                 // the action, once
        std::function<int()> guardadas;
    };
    std::unique_ptr<TDataModule1> modulo;
    std::unique_ptr<Connection> conexao;
    std::unique_ptr<Acerto> acerto;
    QPointer<TfrmCadProduto> produtos;
    QPointer<TfrmNovaVenda> venda;
    EsperadoDaRota esperado;
    std::unique_ptr<QObject> tela;  // the screen of a calculation's action: a new one for each case
    const auto comoAcao = [&tela](const std::function<void()>& f) {
        const guarded::Acao acao(tela.get(), [] { return QStringLiteral("a mesma ação"); });
        try {
            f();
        } catch (const DbError&) {
            // unknown outcome, made already: told on the screen
        }
    };
    qint64 ficha = 0;
    const Escrita escritas[] = {
        {"an expense",
         [&](Connection& c) {
             acerto = std::make_unique<Acerto>(&c);
             Pesquisa(*acerto, rota);
         },
         [&] { comoAcao([&] { acerto->SalvarDespesa(QStringLiteral("3,30"), 1, QDate::currentDate(), QStringLiteral("UMA VEZ")); }); },
         [&] { return conta(QStringLiteral("SELECT COUNT(*) FROM despesas WHERE Detalhes = 'UMA VEZ'")); }},
        {"a closing",
         [&](Connection& c) {
             acerto = std::make_unique<Acerto>(&c);
             Pesquisa(*acerto, rota);
             esperado = CalculaEsperado(*acerto);
         },
         [&] { comoAcao([&] { FechaRota(*conexao, FechamentoDoAdmin(esperado, rota), esperado, AuditaComoAdmin); }); },
         [&] { return conta(QStringLiteral("SELECT COUNT(*) FROM fechamentos WHERE Atual = 1 AND idRota = ?"), {rota}); }},
        {"a product",
         [&](Connection&) {
             produtos = new TfrmCadProduto(nullptr);
             ShowActive(produtos);
             produtos->btnNovo->click();
             for (auto [box, text] : {std::pair{produtos->edtNome, "vela uma vez"}, {produtos->edtPrecoC, "3,25"},
                                      {produtos->edtPrecoV, "8,9"}}) {
                 box->setFocus();
                 box->selectAll();
                 QTest::keyClicks(box, QString::fromUtf8(text));
             }
             ASSERT_TRUE(produtos->dblFornecedor->PickText(fornecedor));
         },
         [&] { produtos->btnSalvar->click(); },
         [&] { return conta(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE nome = 'VELA UMA VEZ'")); }},
        {"a card line",
         [&](Connection&) {
             leitura.run(QStringLiteral("INSERT INTO pedidocliente (idCliente, ficha, vencimento, emissao, situacao, "
                                        "prestouConta, resta, idRef, rota, dataCadastro, ativo) "
                                        "VALUES (1, 'UMAVEZ', CURDATE(), CURDATE(), 0, 0, 0, 4, ?, NOW(), 1)"), {rota});
             ficha = Um(leitura, QStringLiteral("SELECT MAX(id) FROM pedidocliente WHERE ficha = 'UMAVEZ'")).toLongLong();
             venda = new TfrmNovaVenda(nullptr, rota, ficha, [] {}, [](QWidget*) {});
             ShowActive(venda);
             ASSERT_TRUE(venda->DBLookupComboBox1->PickText(produto));
             venda->edtQt->setFocus();
             venda->edtQt->selectAll();
             QTest::keyClicks(venda->edtQt, QStringLiteral("3"));
         },
         [&] { venda->btnInserir->click(); },
         [&] {
             return conta(QStringLiteral("SELECT COALESCE(SUM(qnt), 0) FROM estoqueficha e JOIN pedidocliente p "
                                         "ON p.id = e.idPedido WHERE p.ficha = 'UMAVEZ'"));
         }},
    };
    for (const Escrita& e : escritas)
        for (const bool originalPrimeiro : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromUtf8(e.nome),
                                                      originalPrimeiro ? QStringLiteral("the held COMMIT first")
                                                                       : QStringLiteral("the repeat first")).toStdString());
            leitura.run(QStringLiteral("DELETE FROM despesas WHERE Detalhes = 'UMA VEZ'"), {});
            leitura.run(QStringLiteral("UPDATE fechamentos SET Atual = NULL WHERE Atual = 1 AND idRota = ?"), {rota});
            leitura.run(QStringLiteral("DELETE FROM produtos WHERE nome = 'VELA UMA VEZ'"), {});
            tela = std::make_unique<QObject>();
            modulo = std::make_unique<TDataModule1>(lista);
            TDataModule1* anterior = std::exchange(DataModule1, modulo.get());
            conexao = std::make_unique<Connection>(lista);
            auto fecha = qScopeGuard([&] {
                delete produtos.data();
                delete venda.data();
                acerto.reset();
                conexao.reset();
                DataModule1 = anterior;
                modulo.reset();
            });
            ui::ScriptedMessages msgs;
            e.prepara(*conexao);
            ASSERT_FALSE(HasFatalFailure());
            // the action's connection is open on node 1 (through the relay); new ones are refused
            conexao->run(QStringLiteral("SELECT 1"), {});
            modulo->UniConnection1.run(QStringLiteral("SELECT 1"), {});
            relay.SetRefusing(true);
            relay.HoldNext(QStringLiteral("COMMIT"), originalPrimeiro ? 4.5 : 10);
            e.faz();
            if (originalPrimeiro) ASSERT_TRUE(relay.WaitSent(20000));
            e.faz();  // as told: the same again (a register first looks it up: not yet known)
            if (QString::fromUtf8(e.nome) == QLatin1String("a product")) e.faz();
            if (!originalPrimeiro) ASSERT_TRUE(relay.WaitSent(20000));
            relay.SetRefusing(false);
            EXPECT_EQ(e.guardadas(), QString::fromUtf8(e.nome) == QLatin1String("a card line") ? 3 : 1);
            QStringList ditas;
            for (const ui::MsgRequest& m : msgs.Shown()) ditas << m.text;
            if (QString::fromUtf8(e.nome) == QLatin1String("a product"))
                EXPECT_TRUE(ditas.join(QLatin1Char('\n')).contains(QStringLiteral("Ainda não é possível saber se a gravação foi feita.")))
                    << qPrintable(ditas.join(QLatin1Char('\n')));
            // the late COMMIT's certification failure or the repeat's duplicate key: nothing else
            leitura.run(QStringLiteral("DELETE FROM estoqueficha WHERE idPedido = ?"), {ficha});
        }
}

// Two workstations on two nodes type a new customer with the same CPF, and the second one's save
// lands while the first one's is between its check and its commit: one customer; the first one
// is told the CPF is taken and keeps what it typed on the screen.
TEST_F(Cluster, TwoWorkstationsOnTwoNodesSavingOneCpfMakeOneCustomer)
{
    TDataModule1 modulo1(Conexao(Nos()[0])), modulo2(Conexao(Nos()[1]));
    TDataModule1* anterior = std::exchange(DataModule1, &modulo2);
    auto volta = qScopeGuard([&] { DataModule1 = anterior; });
    Connection leitura(Conexao(Nos()[2]));
    const QString cpf = QStringLiteral("529.982.247-25");
    leitura.run(QStringLiteral("DELETE FROM clientes WHERE cpf = ?"), {cpf});
    ui::ScriptedMessages mensagens;
    const auto digita = [&](TfrmCadCliente* t, const QString& nome) {
        t->show();
        t->btnNovo->click();
        for (const auto& [caixa, texto] : {std::pair<QWidget*, QString>{t->edtNome, nome}, {t->edtCPF, QStringLiteral("52998224725")},
                                           {t->edtContato1, QStringLiteral("16991234567")}, {t->edtBairro, QStringLiteral("CENTRO")},
                                           {t->edtRua, QStringLiteral("RUA DO COMERCIO")}}) {
            caixa->setFocus();
            QTest::keyClicks(caixa, texto);
        }
        ASSERT_TRUE(t->dblVendedores->PickText(QStringLiteral("CARLOS EDUARDO SOUZA")));
        ASSERT_TRUE(t->dblUF->PickText(QStringLiteral("SP")));
        ASSERT_TRUE(t->dblCidade->PickText(QStringLiteral("FRANCA")));
    };
    std::unique_ptr<TfrmCadCliente> segunda(new TfrmCadCliente(nullptr));  // on node 2
    digita(segunda.get(), QStringLiteral("CLIENTE DA SEGUNDA"));
    DataModule1 = &modulo1;
    std::unique_ptr<TfrmCadCliente> primeira(new TfrmCadCliente(nullptr));  // on node 1
    digita(primeira.get(), QStringLiteral("CLIENTE DA PRIMEIRA"));
    bool salvouASegunda = false;
    QObject::connect(primeira->qryCliente, &DataSet::AfterPost, primeira.get(), [&] {
        if (std::exchange(salvouASegunda, true)) return;
        DataModule1 = &modulo2;
        segunda->btnSalvar->click();
        DataModule1 = &modulo1;
    });
    primeira->btnSalvar->click();
    ASSERT_TRUE(salvouASegunda);
    EXPECT_EQ(Um(leitura, QStringLiteral("SELECT COUNT(*) FROM clientes WHERE cpf = ?"), {cpf}).toInt(), 1);
    EXPECT_EQ(Um(leitura, QStringLiteral("SELECT nome FROM clientes WHERE cpf = ?"), {cpf}).toString().toStdString(),
              "CLIENTE DA SEGUNDA");
    ASSERT_EQ(mensagens.Count(), 1);
    EXPECT_EQ(mensagens.Last().text.toStdString(), "O CPF já está cadastrado! Verifique!");
    // what the first one typed is still there, to be corrected and saved
    EXPECT_TRUE(primeira->qryCliente->Editing());
    EXPECT_EQ(primeira->edtNome->Text().toStdString(), "CLIENTE DA PRIMEIRA");
    EXPECT_FALSE(primeira->qryCliente->FieldByName(QStringLiteral("contato1")).AsString().isEmpty());
    primeira->qryCliente->Cancel();
    leitura.run(QStringLiteral("DELETE FROM clientes WHERE cpf = ?"), {cpf});
}

// Two workstations on two nodes close the same route at once. The nodes do not share the route's
// lock: the unique key on the current closing makes the cluster refuse one of them at its commit,
// and that one, tried again, finds the route closed — one closing and one audit row, no error.
// Done for every route of the demo data, so that some of the pairs meet.
TEST_F(Cluster, TwoWorkstationsOnTwoNodesClosingOneRouteAtOnceMakeOneClosing)
{
    TDataModule1 modulo(Conexao(Nos()[0]));
    TDataModule1* anterior = std::exchange(DataModule1, &modulo);
    auto volta = qScopeGuard([&] { DataModule1 = anterior; });
    Connection leitura(Conexao(Nos()[2]));
    QSqlQuery rotas = leitura.run(QStringLiteral("SELECT id FROM rotas WHERE id NOT IN "
                                                 "(SELECT idRota FROM fechamentos WHERE Atual = 1) ORDER BY id"), {});
    QList<int> abertas;
    while (rotas.next()) abertas << rotas.value(0).toInt();
    ASSERT_GE(abertas.size(), 2);
    const int auditoriaAntes = Um(leitura, QStringLiteral("SELECT COUNT(*) FROM auditoria")).toInt();
    for (int rota : abertas) {
        SCOPED_TRACE(rota);
        Acerto acerto;
        Pesquisa(acerto, rota);
        ASSERT_FALSE(HasFatalFailure());
        const EsperadoDaRota esperado = CalculaEsperado(acerto);
        const Fechamento f = FechamentoDoAdmin(esperado, rota);
        std::atomic<int> prontas{0}, gravados{0}, recusados{0}, falhas{0};
        std::mutex mutex;
        QStringList erros;
        std::vector<std::thread> estacoes;
        for (int no = 0; no < 2; ++no)
            estacoes.emplace_back([&, no] {
                Connection conexao(Conexao(Nos()[no]));
                conexao.run(QStringLiteral("SELECT 1"), {});
                ++prontas;
                while (prontas < 2) std::this_thread::yield();
                try {
                    (FechaRota(conexao, f, esperado, AuditaComoAdmin).gravado ? gravados : recusados)++;
                } catch (const DbError& e) {
                    ++falhas;
                    std::lock_guard<std::mutex> guarda(mutex);
                    erros << QStringLiteral("%1: %2 (%3)").arg(e.code()).arg(e.message(), e.serverText());
                }
                conexao.close();
            });
        for (std::thread& t : estacoes) t.join();
        EXPECT_EQ(gravados, 1);
        EXPECT_EQ(recusados, 1);
        EXPECT_EQ(falhas, 0) << qPrintable(erros.join(QLatin1Char('\n')));
        EXPECT_EQ(Um(leitura, QStringLiteral("SELECT COUNT(*) FROM fechamentos WHERE idRota = ? AND Atual = 1"), {rota})
                      .toInt(),
                  1);
    }
    EXPECT_EQ(Um(leitura, QStringLiteral("SELECT COUNT(*) FROM auditoria")).toInt(), auditoriaAntes + abertas.size());
}

// A workstation on the list of the three nodes saves, node 1 is killed, and the workstation saves
// again: the save goes to node 2 (after at most the one failure that tells the connection fell)
// and nothing saved before is lost.
TEST_F(Cluster, ANodeKilledBetweenTwoSavesTheNextSaveGoesToTheNextNode)
{
    TDataModule1 modulo(Conexao(Nos().join(QLatin1Char(','))));
    TDataModule1* anterior = std::exchange(DataModule1, &modulo);
    auto volta = qScopeGuard([&] { DataModule1 = anterior; });
    Connection& estacao = modulo.UniConnection1;
    // an expense is saved through the gateway, as the program does (the route's check left out)
    GuardedWrite(estacao, WriteGuard::None(), [&] {
        estacao.run(QStringLiteral("INSERT INTO despesas (idRota, tipoLanc, valor, Detalhes, dtPagamento) "
                                   "VALUES (5, 1, 12.5, 'ANTES', CURDATE())"), {});
    });
    EXPECT_EQ(estacao.server(), Nos()[0]);

    QFile pid(qEnvironmentVariable("RETAGUARDA_TEST_CLUSTER_DIR") + QStringLiteral("/n1/mysqld.pid"));
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t no1 = pid_t(pid.readAll().trimmed().toLongLong());
    ASSERT_GT(no1, 0);
    ASSERT_EQ(::kill(no1, SIGKILL), 0);
    for (int i = 0; i < 100 && ::kill(no1, 0) == 0; ++i) QThread::msleep(50);

    int falhas = 0;
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        try {
            GuardedWrite(estacao, WriteGuard::None(), [&] {
                estacao.run(QStringLiteral("INSERT INTO despesas (idRota, tipoLanc, valor, Detalhes, dtPagamento) "
                                           "VALUES (5, 1, 7.25, 'DEPOIS', CURDATE())"), {});
            });
            break;
        } catch (const DbError& e) {
            ++falhas;
            // the cluster takes a moment to carry on without the node
            ASSERT_LT(relogio.elapsed(), 30000) << qPrintable(e.message());
            QThread::msleep(200);
        }
    }
    EXPECT_LE(falhas, 5);
    EXPECT_EQ(estacao.server(), Nos()[1]);
    // the main window names the node the office now works on (its login is left unanswered)
    ui::ScriptedModal login;
    login.Drive([](QDialog* d) { d->close(); });
    TfrmPrincipal principal;
    principal.ActionList1Update();
    EXPECT_EQ(principal.lblServidor->text().toStdString(), "Servidor: " + Nos()[1].toStdString());
    EXPECT_EQ(Um(estacao, QStringLiteral("SELECT COUNT(*) FROM despesas WHERE Detalhes = 'ANTES'")).toInt(), 1);
    EXPECT_EQ(Um(estacao, QStringLiteral("SELECT COUNT(*) FROM despesas WHERE Detalhes = 'DEPOIS'")).toInt(), 1);
    Connection no3(Conexao(Nos()[2]));
    EXPECT_EQ(Um(no3, QStringLiteral("SELECT COUNT(*) FROM despesas WHERE Detalhes IN ('ANTES', 'DEPOIS')")).toInt(), 2);
}

} // namespace
