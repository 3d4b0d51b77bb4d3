// The sellers' connections monitor: who is listed, with which connection, and failures kept quiet.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include "data/datamodule.h"
#include "frame/marcaconexao.h"
#include "tests/frame/framedriver.h"
#include "tests/support/screendriver.h"
#include "widgets/dbgrid.h"

namespace {

class Monitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ArrangeUsers();
        testdb::Clear({QStringLiteral("rotas"), QStringLiteral("logconexao")});
        testdb::Exec(QStringLiteral("insert into usuarios (id, nome, login, senha, nivel, ativo) values "
                                    "(7, 'BRUNO SEM ROTA', 'BRUNO', 'X', '5', 1),"
                                    "(8, 'ZECA NUNCA CONECTOU', 'ZECA', 'X', '5', 1),"
                                    "(9, '%1', 'LONGO', 'X', '5', 1)").arg(QString(90, QLatin1Char('L'))));
        // routes: master, Carlos twice, Ana, Zeca, the long name
        testdb::Exec(QStringLiteral("insert into rotas (rota, idRef, ativo, veiculo, kminicial, kmfinal) values "
                                    "('R1', 1, 1, 1, 0, 0), ('R2', 4, 1, 1, 0, 0), ('R3', 4, 1, 1, 0, 0),"
                                    "('R4', 3, 1, 1, 0, 0), ('R5', 8, 1, 1, 0, 0), ('R6', 9, 1, 1, 0, 0)"));
        // Carlos's highest id is not his latest date; Ana connected once; the master and Bruno too
        testdb::Exec(QStringLiteral("insert into logconexao (id, idRef, dtConexao, hrConexao, versao) values "
                                    "(1, 4, '2026-12-10', '18:00:00', '3.3'),"
                                    "(2, 3, '2026-12-01', '08:00:00', '3.1'),"
                                    "(3, 4, '2026-12-05', '09:30:15', '3.2'),"
                                    "(4, 1, '2026-12-11', '10:00:00', '9.9'),"
                                    "(5, 7, '2026-12-11', '10:00:00', '1.0')"));
    }

    static QStringList row(DBGrid* g, int r)
    {
        QStringList cells;
        for (int c = 0; c < g->ColumnCount(); ++c) cells << g->CellText(r, c);
        return cells;
    }
};

TEST_F(Monitor, ListsEachSellerOfARouteWithTheLastLogRow)
{
    auto p = LoggedInAs(QStringLiteral("admin"), QStringLiteral("SENHA1"));
    DBGrid* g = p->DBGrid1;
    ASSERT_EQ(g->GridModel()->rowCount(), 4);
    EXPECT_EQ(g->ColumnTitle(0), QStringLiteral("VENDEDOR"));
    EXPECT_EQ(g->ColumnTitle(3), QStringLiteral("VERSÃO"));
    EXPECT_EQ(row(g, 0), (QStringList{QStringLiteral("ANA PAULA"), QStringLiteral("01/12/2026"), QStringLiteral("08:00:00"), QStringLiteral("3.1")}));
    EXPECT_EQ(row(g, 1), (QStringList{QStringLiteral("CARLOS SOUZA"), QStringLiteral("05/12/2026"), QStringLiteral("09:30:15"), QStringLiteral("3.2")}));
    EXPECT_EQ(row(g, 2)[0], QString(80, QLatin1Char('L')));  // cut to 80 characters
    EXPECT_EQ(row(g, 3), (QStringList{QStringLiteral("ZECA NUNCA CONECTOU"), QString(), QString(), QString()}));
    EXPECT_EQ(p->memConexao->RecNo(), 1);
}

// Each seller's mark says how long ago the last connection was, in colour and in words.
TEST_F(Monitor, MarksHowLongAgoEachSellerLastConnected)
{
    const QDate hoje = QDate::currentDate();
    testdb::Exec(QStringLiteral("delete from logconexao"));
    // Ana today, Carlos two days ago (an older row has a later date: the highest id counts), the
    // long name ten days ago, Zeca never
    const struct {
        int id, idRef, diasAtras;
    } log[] = {{10, 3, 0}, {11, 4, 0}, {12, 4, 2}, {13, 9, 10}};
    for (const auto& l : log)
        testdb::Exec(QStringLiteral("insert into logconexao (id, idRef, dtConexao, hrConexao, versao) values (?, ?, ?, '08:00:00', '3.4')"),
                     {l.id, l.idRef, hoje.addDays(-l.diasAtras)});
    auto p = LoggedInAs(QStringLiteral("admin"), QStringLiteral("SENHA1"));
    DBGrid* g = p->DBGrid1;
    ASSERT_EQ(g->GridModel()->rowCount(), 4);
    auto* marca = dynamic_cast<MarcaConexao*>(g->itemDelegateForColumn(0));
    ASSERT_TRUE(marca);
    g->resize(376, 200);
    const struct {
        const char* vendedor;
        Recencia recencia;
        const char* dica;
    } esperado[] = {{"ANA PAULA", Recencia::Hoje, "Última conexão: hoje"},
                    {"CARLOS SOUZA", Recencia::Recente, "Última conexão: 2 dias"},
                    {"LLLL", Recencia::Antiga, "Última conexão: 10 dias"},
                    {"ZECA NUNCA CONECTOU", Recencia::Nunca, "Nunca conectou"}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(esperado[r].vendedor);
        EXPECT_TRUE(g->CellText(r, 0).startsWith(QString::fromUtf8(esperado[r].vendedor)));
        EXPECT_EQ(marca->RecenciaDaLinha(r), esperado[r].recencia);
        // the tip a person gets over the name
        const QRect cell = g->visualRect(g->GridModel()->index(r, 0));
        QHelpEvent dica(QEvent::ToolTip, cell.center(), g->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(g->viewport(), &dica);
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(esperado[r].dica));
    }
    // four different colours
    QSet<QRgb> cores;
    for (Recencia r : {Recencia::Hoje, Recencia::Recente, Recencia::Antiga, Recencia::Nunca})
        cores.insert(MarcaConexao::Cor(r).rgb());
    EXPECT_EQ(cores.size(), 4);
    p->resize(1366, 768);
    Grab(p.get(), QStringLiteral("monitor-marcas-1366x768"));
}

// Under the list a legend says what each mark means; a name wider than its column goes on in the
// lines below, its row as high as the name needs, the other rows one line high.
TEST_F(Monitor, ALegendExplainsTheMarksAndALongNameIsShownWhole)
{
    const QString longo = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE SOUZA");
    testdb::Exec(QStringLiteral("insert into usuarios (id, nome, login, senha, nivel, ativo) values (10, ?, 'MAS', 'X', '5', 1)"),
                 {longo});
    testdb::Exec(QStringLiteral("insert into rotas (rota, idRef, ativo, veiculo, kminicial, kmfinal) values ('R7', 10, 1, 1, 0, 0)"));
    auto p = LoggedInAs(QStringLiteral("admin"), QStringLiteral("SENHA1"));
    p->resize(1366, 768);
    ShowActive(p.get());

    QStringList legenda;
    for (int i = 1; i <= 4; ++i) {
        auto* l = p->findChild<QLabel*>(QStringLiteral("lblLegenda%1").arg(i));
        ASSERT_TRUE(l) << i;
        EXPECT_TRUE(l->isVisible());
        legenda << l->text();
    }
    EXPECT_EQ(legenda, QStringList({"Conectou hoje", "Há 1 a 3 dias", "Há mais de 3 dias", "Nunca conectou"}));

    DBGrid* g = p->DBGrid1;
    const int linha = int(GridColumn(g, 0).indexOf(longo));
    ASSERT_GE(linha, 0);
    const QFontMetrics fm = g->fontMetrics();
    ASSERT_GT(fm.horizontalAdvance(longo), g->columnWidth(0));  // it cannot stand on one line
    // the other columns stay in sight: the names take what they leave
    int largas = 0;
    for (int c = 0; c < g->ColumnCount(); ++c) largas += g->columnWidth(c);
    EXPECT_LE(largas, g->viewport()->width());
    // the whole name, wrapped in the room the column leaves beside the mark
    const int largura = g->columnWidth(0) - 12;
    const int altura = fm.boundingRect(QRect(0, 0, largura, 10000), Qt::TextWordWrap, longo).height();
    EXPECT_GE(g->rowHeight(linha), altura);
    EXPECT_GE(g->rowHeight(linha), 2 * fm.height());
    // a single word wider than the column goes on in the lines below too
    const int palavra = int(GridColumn(g, 0).indexOf(QString(80, QLatin1Char('L'))));
    ASSERT_GE(palavra, 0);
    EXPECT_GE(g->rowHeight(palavra), fm.horizontalAdvance(QString(80, QLatin1Char('L'))) / largura * fm.height());
    const int curta = int(GridColumn(g, 0).indexOf(QStringLiteral("ANA PAULA")));
    EXPECT_LT(g->rowHeight(curta), 2 * fm.height());
    Grab(p.get(), QStringLiteral("monitor-legenda-1366x768"));
}

TEST(Recencia, CountsWholeDaysFromToday)
{
    const QDate hoje(2026, 3, 10);
    const struct {
        QDate ultima;
        Recencia recencia;
        const char* texto;
    } casos[] = {{QDate(2026, 3, 10), Recencia::Hoje, "hoje"},       {QDate(2026, 3, 11), Recencia::Hoje, "hoje"},
                 {QDate(2026, 3, 9), Recencia::Recente, "1 dia"},    {QDate(2026, 3, 7), Recencia::Recente, "3 dias"},
                 {QDate(2026, 3, 6), Recencia::Antiga, "4 dias"},    {QDate(2025, 3, 10), Recencia::Antiga, "365 dias"},
                 {QDate(), Recencia::Nunca, "nunca"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ultima.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(RecenciaDaConexao(c.ultima, hoje), c.recencia);
        EXPECT_EQ(TextoDaRecencia(c.ultima, hoje), QString::fromUtf8(c.texto));
    }
}

TEST_F(Monitor, UnreachableServerIsQuietAndTheWindowAnswers)
{
    auto p = LoggedInAs(QStringLiteral("admin"), QStringLiteral("SENHA1"));
    ASSERT_EQ(p->DBGrid1->GridModel()->rowCount(), 4);
    DbSettings unreachable = testdb::Settings();
    unreachable.host = QStringLiteral("127.0.0.1");
    unreachable.port = 1;
    TDataModule1 module(unreachable);
    TDataModule1* saved = DataModule1;
    DataModule1 = &module;
    ui::ScriptedMessages msgs;
    QSignalSpy done(p.get(), &TfrmPrincipal::ConexoesAtualizadas);
    p->bntConexoes->click();
    EXPECT_TRUE(p->Refreshing());
    p->bntConexoes->click();  // ignored while one runs
    ASSERT_TRUE(done.wait(15000));
    QCoreApplication::processEvents();
    DataModule1 = saved;
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(msgs.Count(), 0);
    EXPECT_FALSE(p->Refreshing());
    EXPECT_EQ(p->DBGrid1->GridModel()->rowCount(), 4);  // the previous list stays usable
    // and the next press works again
    testdb::Exec(QStringLiteral("delete from rotas where idRef = 3"));
    p->bntConexoes->click();
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(p->DBGrid1->GridModel()->rowCount(), 3);
}

} // namespace
