// The AUDITORIA screen: newest first over the last 30 days, the filters by period, user, route and
// kind (Enter searches), the full values of the current row, and the refusal of a non-level-1 user.
#include <QPointer>
#include "audit/leituraauditoria.h"
#include "audit/tfrmauditoria.h"
#include "data/acoesauditoria.h"
#include "frame/session.h"
#include "tests/routes/routesdriver.h"

namespace {

// Each test starts from empty auditoria and clientes tables, two routes (10 and 11) and six audit
// rows dated relative to today at noon, with a level-1 user in the session globals.
class TelaAuditoria : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRoutes();
        testdb::Clear({QStringLiteral("auditoria"), QStringLiteral("clientes")});
        ArrangeSellersAndVehicles();
        ArrangeRoute(10, "ROTA TESTE", 4);
        ArrangeRoute(11, "ROTA NORTE", 5);
        // id, days ago (at noon), user, kind, table, row, route, before, after
        struct Linha { int id, dias, usuario; const char *nome, *acao, *tabela; int registro, rota; const char *anterior, *novo; };
        // Row 1 at 31 days falls outside the default 30-day period, while row 2 at exactly 30 days
        // is inside it. Rows 4 and 5 share today's noon and must come out as 5 then 4. Row 3's new
        // value keeps its separators escaped as stored ("\;" and "\="). Row 6's kind is one the
        // program's own list lacks.
        const Linha linhas[] = {
            {1, 31, 2, "ADMINISTRADOR", "ESTOQUE EXCLUIDO", "estoquerota", 500, 10, "idproduto=1; preco=10; qnt=5", ""},
            {2, 30, 3, "ANA PAULA", "ESTOQUE INCLUIDO", "estoquerota", 501, 11, "", "idproduto=2; preco=5,5; qnt=3"},
            {3, 10, 3, "ANA PAULA", "FICHA ALTERADA", "pedidocliente", 100, 10, "ficha=05; idCliente=20", "ficha=1\\; idCliente\\=99; idCliente=20"},
            {4, 0, 2, "ADMINISTRADOR", "DESPESA EXCLUIDA", "despesas", 400, 10, "valor=25,5; tipoLanc=0", ""},
            {5, 0, 2, "ADMINISTRADOR", "KIT CARREGADO", "cadKitsRota", 1, 11, "", "idKit=7; descricao=KIT ESCOLAR; qt=2"},
            {6, 5, 2, "ADMINISTRADOR", "FECHAMENTO GRAVADO", "fechamentos", 9, 10, "", "DINHEIRO=100"},
        };
        // Times are built from the current date, so the offsets in days hold whenever the suite
        // runs; noon keeps every row clear of a day's edges.
        for (const Linha& l : linhas)
            testdb::Exec(QStringLiteral("insert into auditoria (id, DataHora, idUsuario, Usuario, Acao, Tabela, idRegistro,"
                                        " idRota, Anterior, Novo) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {l.id, QDateTime(QDate::currentDate().addDays(-l.dias), QTime(12, 0)), l.usuario,
                          QString::fromUtf8(l.nome), QString::fromUtf8(l.acao), QString::fromUtf8(l.tabela), l.registro,
                          l.rota, QString::fromUtf8(l.anterior), QString::fromUtf8(l.novo)});
        // Nivel must be "1" for the screen to read anything; the refusal test overwrites it before
        // building the form.
        USUARIO = QStringLiteral("ADMINISTRADOR");
        CODUSUR = QStringLiteral("2");
        Nivel = QStringLiteral("1");
    }
    // The guarded pointer is null if the form already deleted itself, and deleting null does
    // nothing.
    void TearDown() override { delete t.data(); }

    void Abre()
    {
        // The level check runs in the constructor, before the form is shown.
        t = new TfrmAuditoria(nullptr);
        ShowActive(t);
    }
    // Column 4 is REGISTRO, the stored row id, used here to identify each audit row.
    QStringList Registros() const { return GridColumn(t->DBGrid1, 4); }
    static QStringList Itens(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }

    // QPointer clears itself when the form is destroyed, which the refusal test relies on.
    QPointer<TfrmAuditoria> t;
};

TEST_F(TelaAuditoria, ListsTheLast30DaysNewestFirstWithTheFiltersSetToAll)
{
    // Captures any message box, so the final count of 0 proves opening showed none.
    ui::ScriptedMessages msgs;
    Abre();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("AUDITORIA"));
    EXPECT_EQ(t->dt1->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(t->dt2->date(), QDate::currentDate());
    QStringList titulos;
    for (int c = 0; c < t->DBGrid1->ColumnCount(); ++c) titulos << t->DBGrid1->ColumnTitle(c);
    EXPECT_EQ(titulos, QStringList({"DATA/HORA", "USUÁRIO", "AÇÃO", "TABELA", "REGISTRO", "ROTA", "ANTERIOR", "NOVO"}));
    // the same moment in the order written, newest first; 31 days ago is out
    EXPECT_EQ(GridColumn(t->DBGrid1, 2),
              QStringList({"KIT CARREGADO", "DESPESA EXCLUÍDA", "FECHAMENTO GRAVADO", "FICHA ALTERADA", "ESTOQUE INCLUÍDO"}));
    // The first row's date and time read as dd/MM/yyyy followed by hh:mm:ss.
    EXPECT_EQ(t->DBGrid1->CellText(0, 0),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 12:00:00"));
    EXPECT_EQ(GridColumn(t->DBGrid1, 1).first(), QStringLiteral("ADMINISTRADOR"));
    // Route codes of rows 5, 4, 6, 3 and 2, in the grid's newest-first order.
    EXPECT_EQ(GridColumn(t->DBGrid1, 5), QStringList({"11", "10", "10", "10", "11"}));
    // The count is padded to two digits, so 5 rows read "05".
    EXPECT_EQ(t->lblRegistros->text(), QStringLiteral("05 REGISTROS"));
    EXPECT_EQ(t->dblUsuario->Text(), QStringLiteral("<< TODOS >>"));
    EXPECT_EQ(t->dblRota->Text(), QStringLiteral("<< TODAS >>"));
    EXPECT_EQ(t->cbAcao->currentText(), QStringLiteral("<< TODAS >>"));
    QStringList usuarios;
    for (int i = 0; i < t->dblUsuario->count(); ++i) usuarios << t->dblUsuario->itemText(i);
    EXPECT_EQ(usuarios, QStringList({"<< TODOS >>", "ADMINISTRADOR", "ANA PAULA"}));
    // every kind of this program, then one only the trail knows
    QStringList acoes;
    for (const QString& a : AcoesAuditoria()) acoes << AcaoLegivel(a);
    // The combo holds the all entry, then each program kind in list order under its readable name,
    // then any stored kind outside that list.
    EXPECT_EQ(Itens(t->cbAcao), QStringList({"<< TODAS >>"}) + acoes + QStringList({"FECHAMENTO GRAVADO"}));
    EXPECT_TRUE(acoes.contains(QStringLiteral("FICHA INCLUÍDA")));

    // the current row's values in full
    EXPECT_EQ(t->memAnterior->toPlainText(), QString());
    // With the first row current (row 5), an empty before-value leaves the memo empty, and the
    // after-value is split one field a line at "; ".
    EXPECT_EQ(t->memNovo->toPlainText(), QStringLiteral("idKit=7\ndescricao=KIT ESCOLAR\nqt=2"));
    ClickRow(t->DBGrid1, 2, QStringLiteral("FICHA ALTERADA"));
    EXPECT_EQ(t->memAnterior->toPlainText(), QStringLiteral("ficha=05\nidCliente=20"));
    // a value holding "; " and "=" is shown as it was typed, one field a line
    EXPECT_EQ(t->memNovo->toPlainText(), QStringLiteral("ficha=1; idCliente=99\nidCliente=20"));
    // The row is looked up by its kind, because the click above may have moved the current row.
    const int ficha = int(GridColumn(t->DBGrid1, 2).indexOf(QStringLiteral("FICHA ALTERADA")));
    EXPECT_EQ(t->DBGrid1->CellText(ficha, 7), QStringLiteral("ficha=1; idCliente=99; idCliente=20"));
    EXPECT_EQ(msgs.Count(), 0);

    // A fixed size keeps the grabbed image comparable from run to run.
    t->resize(1366, 768);
    Grab(t, QStringLiteral("auditoria"));
}

TEST_F(TelaAuditoria, FiltersNarrowTheListAndEnterSearches)
{
    Abre();
    struct Caso {
        const char* nome;
        int de, ate;  // days ago
        const char *usuario, *rota, *acao;
        QStringList registros;
    };
    // Worked cases: ANA PAULA owns rows 3 and 2 (registros 100 and 501). Route 11 holds rows 5 and
    // 2. A period from 31 to 30 days ago keeps both end days, giving 501 then 500. A start after
    // the end matches nothing, giving "00 REGISTROS".
    const Caso casos[] = {
        {"a user", 30, 0, "ANA PAULA", "<< TODAS >>", "<< TODAS >>", {"100", "501"}},
        {"a route", 30, 0, "<< TODOS >>", "ROTA NORTE - MARIA SOUZA", "<< TODAS >>", {"1", "501"}},
        {"a kind", 30, 0, "<< TODOS >>", "<< TODAS >>", "DESPESA EXCLUÍDA", {"400"}},
        {"a kind only the trail knows", 30, 0, "<< TODOS >>", "<< TODAS >>", "FECHAMENTO GRAVADO", {"9"}},
        {"an earlier period, both days in", 31, 30, "<< TODOS >>", "<< TODAS >>", "<< TODAS >>", {"501", "500"}},
        {"user and route together", 30, 0, "ADMINISTRADOR", "ROTA TESTE - JOAO PEREIRA", "<< TODAS >>", {"400", "9"}},
        {"a period that ends before it starts", 0, 10, "<< TODOS >>", "<< TODAS >>", "<< TODAS >>", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        t->dt1->setDate(QDate::currentDate().addDays(-c.de));
        t->dt2->setDate(QDate::currentDate().addDays(-c.ate));
        // The picks must succeed; a label missing from the list stops the case instead of
        // searching with a stale filter.
        ASSERT_TRUE(t->dblUsuario->PickText(QString::fromUtf8(c.usuario)));
        ASSERT_TRUE(t->dblRota->PickText(QString::fromUtf8(c.rota)));
        t->cbAcao->setCurrentText(QString::fromUtf8(c.acao));
        t->cbAcao->setFocus();
        // Only Enter on the kind combo runs the search here; no button is pressed.
        QTest::keyClick(t->cbAcao, Qt::Key_Return);
        EXPECT_EQ(Registros(), c.registros);
        EXPECT_EQ(t->lblRegistros->text(),
                  QStringLiteral("%1 REGISTROS").arg(c.registros.size(), 2, 10, QLatin1Char('0')));
        EXPECT_EQ(QApplication::focusWidget(), t->cbAcao);  // Enter searched and left the focus there
    }
    // Enter in the period searches too
    t->dt1->setDate(QDate::currentDate().addDays(-40));
    t->dt1->setFocus();
    QTest::keyClick(t->dt1, Qt::Key_Return);
    // The other filters remain from the last case (end 10 days ago, all users, routes and kinds),
    // so a start 40 days back yields rows 3, 2 and 1.
    EXPECT_EQ(Registros(), QStringList({"100", "501", "500"}));
}

// Values read as people know them: the name beside a customer's, a product's, an expense type's
// and a payment form's code, amounts in Brazilian form; a code of no register, or a returned
// item's card line, stays a bare number.
TEST_F(TelaAuditoria, ValuesShowNamesBesideCodesAndBrazilianAmounts)
{
    // Customer 20 is the idCliente in row 3's before-value, so its name can appear beside the
    // code.
    testdb::Exec(QStringLiteral("insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, "
                                "contato2, obs, idRef, dataCadastro, ativo) values (20, 'ANA LIMA', 'RUA', '1', 'CENTRO', "
                                "'GOIANIA', 'GO', '0', '', '', '0', 0, NOW(), 1)"));
    ArrangeProducts({{2, "PRODUTO B", 5}});
    struct Linha { int id; const char *acao, *tabela, *novo; };
    // Each extra row is dated one day ago on route 10 and uses its id as its registro. Row 9's
    // idProduto=2 must stay bare even though product 2 exists.
    const Linha extras[] = {
        {7, "DESPESA INCLUIDA", "despesas", "valor=1234,5; tipoLanc=8; dtPagamento=05/09/2026"},
        {8, "COBRANCA ALTERADA", "prestacaoconta", "codForma=1; prestouconta=10"},
        {9, "DEVOLUCAO EXCLUIDA", "recolhimentomercadoria", "idPedido=100; idProduto=2; devolveu=1"},
    };
    for (const Linha& l : extras)
        testdb::Exec(QStringLiteral("insert into auditoria (id, DataHora, idUsuario, Usuario, Acao, Tabela, idRegistro, idRota,"
                                    " Anterior, Novo) values (?, ?, 2, 'ADMINISTRADOR', ?, ?, ?, 10, '', ?)"),
                     {l.id, QDateTime(QDate::currentDate().addDays(-1), QTime(12, 0)), QString::fromUtf8(l.acao),
                      QString::fromUtf8(l.tabela), l.id, QString::fromUtf8(l.novo)});
    Abre();
    struct Caso { const char* registro; int coluna; const char* mostrado; };
    // Amounts gain two decimals and thousands dots: 1234,5 reads 1.234,50 and 10 reads 10,00.
    // Dates and unknown codes pass unchanged.
    const Caso casos[] = {
        {"501", 7, "idproduto=2 (PRODUTO B); preco=5,50; qnt=3"},
        {"100", 6, "ficha=05; idCliente=20 (ANA LIMA)"},
        {"400", 6, "valor=25,50; tipoLanc=0 (ALIMENTAÇÃO)"},
        {"7", 7, "valor=1.234,50; tipoLanc=8 (OUTROS); dtPagamento=05/09/2026"},
        {"8", 7, "codForma=1 (CARTÃO); prestouconta=10,00"},
        {"9", 7, "idPedido=100; idProduto=2; devolveu=1"},
        {"9", 2, "DEVOLUÇÃO EXCLUÍDA"},
        {"8", 2, "COBRANCA ALTERADA"},  // a kind of a later version, as stored
    };
    for (const Caso& c : casos) {
        // Registro 9 belongs to both fixture row 6 and extra row 9. The extra row, one day old,
        // sorts before row 6 at five days, so indexOf finds it first.
        const int linha = int(Registros().indexOf(QString::fromUtf8(c.registro)));
        ASSERT_GE(linha, 0) << c.registro;
        EXPECT_EQ(t->DBGrid1->CellText(linha, c.coluna), QString::fromUtf8(c.mostrado)) << c.registro;
    }
    ClickRow(t->DBGrid1, 4, QStringLiteral("100"));
    EXPECT_EQ(t->memAnterior->toPlainText(), QStringLiteral("ficha=05\nidCliente=20 (ANA LIMA)"));
    // the filter finds the stored kind by the name it shows
    t->cbAcao->setCurrentText(QStringLiteral("DESPESA INCLUÍDA"));
    // The stored unaccented "DESPESA INCLUIDA" is matched through its displayed name; the period
    // is still the default 30 days.
    t->btnPesquisar->click();
    EXPECT_EQ(Registros(), QStringList({"7"}));
    t->resize(1366, 768);
    Grab(t, QStringLiteral("auditoria-nomes"));
}

TEST_F(TelaAuditoria, OnlyALevel1UserMayOpenIt)
{
    // Any level other than "1" is refused, including an empty one.
    for (const char* nivel : {"2", "5", ""}) {
        SCOPED_TRACE(nivel);
        Nivel = QString::fromLatin1(nivel);
        ui::ScriptedMessages msgs;
        // The warning comes from the constructor alone, with no call to show.
        t = new TfrmAuditoria(nullptr);
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Somente usuários de nível SUPER podem ver a auditoria"));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
        EXPECT_TRUE(t->Recusado());
        EXPECT_FALSE(t->qryAuditoria->Active());  // nothing was read
        EXPECT_EQ(t->DBGrid1->GridModel()->rowCount(), 0);
        // The form closes only once the event loop runs, so events are processed before closed
        // forms are disposed of and the pointer is checked.
        t->show();
        QTest::qWait(0);
        QCoreApplication::processEvents();
        DisposeClosed();
        EXPECT_FALSE(t);  // it closed itself
    }
}

} // namespace
