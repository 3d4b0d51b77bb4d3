// The FECHAMENTO tab as the office uses it: the expected amounts per form, the counted amounts
// typed, the differences in red and green, the commission withheld or not, "Fechar Rota" storing
// the closing with its audit row and showing the statement; the stored closing shown read-only
// when the screen is opened again; "Reabrir" refused below SUPER and keeping the history.
#include <QImage>
#include <QPainter>
#include "frame/session.h"
#include "report/pagepainter.h"
#include "report/ui/reportpreview.h"
#include "settlement/ui/abafechamento.h"
#include "tests/settlement/fechamentodb.h"
#include "tests/settlement/prestacaodriver.h"

namespace {

class PrestacaoFechamento : public TelaPrestacao {
protected:
    void SetUp() override
    {
        sessao = {USUARIO, CODUSUR, Nivel};
        USUARIO = QStringLiteral("BETO");
        CODUSUR = QStringLiteral("7");
        Nivel = QStringLiteral("1");
        r = CriaRotaParaFechar();
    }
    void TearDown() override
    {
        TelaPrestacao::TearDown();
        USUARIO = sessao.usuario;
        CODUSUR = sessao.codusur;
        Nivel = sessao.nivel;
    }

    // Opens the screen (the newest route is the one to close) on the FECHAMENTO tab.
    AbaFechamento& AbreFechamento()
    {
        Abre();
        Aba(t->PageControl1, QStringLiteral("FECHAMENTO"));
        return *t->abaFechamento;
    }
    static QStringList Textos(const std::array<QLabel*, kNumFormas>& labels)
    {
        QStringList out;
        for (QLabel* l : labels) out << l->text();
        return out;
    }
    // What a value's colour says: "falta" (red), "sobra" (green) or "" (navy), from its pixels.
    static QString Cor(QLabel* l)
    {
        const QImage img = l->grab().toImage();
        bool vermelho = false, verde = false;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                vermelho |= c.red() > 150 && c.green() < 80 && c.blue() < 80;
                verde |= c.green() > 90 && c.red() < 60 && c.blue() < 60;
            }
        return vermelho ? QStringLiteral("falta") : verde ? QStringLiteral("sobra") : QString();
    }
    static QStringList Cores(const std::array<QLabel*, kNumFormas>& labels)
    {
        QStringList out;
        for (QLabel* l : labels) out << Cor(l);
        return out;
    }
    // Types the counted amounts into the boxes, as keys.
    static void Conta(AbaFechamento& a, const std::array<const char*, kNumFormas>& valores)
    {
        for (int i = 0; i < kNumFormas; ++i) {
            a.edtConferido[i]->setFocus();
            QTest::keyClick(a.edtConferido[i], Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(a.edtConferido[i], Qt::Key_Backspace);
            QTest::keyClicks(a.edtConferido[i], QLatin1String(valores[i]));
        }
        a.edtObservacao->setFocus();
    }
    // "Fechar Rota" answered Yes; returns the statement the preview showed.
    PageModel Fecha(AbaFechamento& a)
    {
        ui::ScriptedMessages msgs;
        msgs.Answer(ui::MsgAnswer::Yes);
        ui::ScriptedModal telas;
        PageModel extrato;
        telas.Drive([&](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreview*>(d)) extrato = p->Model();
            d->reject();
        });
        a.btnFecharRota->click();
        EXPECT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Unscripted(), 0);
        EXPECT_EQ(telas.Count(), 1);
        return extrato;
    }
    static int Linhas(const QString& sql) { return testdb::Scalar(sql).toInt(); }
    static QString Texto(const PageModel& m)
    {
        QStringList linhas;
        for (int l = 1; l <= m.LastLine(1); ++l) linhas << m.LineText(1, l);
        return linhas.join(QLatin1Char('\n'));
    }

    Sessao sessao;
    RotaParaFechar r;
};

TEST_F(PrestacaoFechamento, TheCountIsSetAgainstTheExpectedAmountsAndClosingStoresItAndShowsTheStatement)
{
    AbaFechamento& a = AbreFechamento();
    QStringList abas;
    for (int i = 0; i < t->PageControl1->count(); ++i) abas << t->PageControl1->tabText(i);
    EXPECT_EQ(abas.indexOf(QStringLiteral("FECHAMENTO")), abas.indexOf(QStringLiteral("RESULTADO DA ROTA")) + 1);
    EXPECT_EQ(a.lblSituacao->text(), QStringLiteral("ROTA ABERTA"));
    EXPECT_EQ(Textos(a.lblEsperado), QStringList({"863,70", "280,50", "90,05", "47,25", "21,99"}));
    EXPECT_EQ(a.lblDinheiroRecebido->text(), QStringLiteral("1.060,30"));
    EXPECT_EQ(a.lblDespesasDinheiro->text(), QStringLiteral("101,60"));
    EXPECT_EQ(a.lblDepositos->text(), QStringLiteral("95,00"));
    EXPECT_EQ(a.lblComissao->text(), QStringLiteral("122,93"));
    EXPECT_EQ(a.lblComissaoRetida->text(), QStringLiteral("0,00"));
    EXPECT_EQ(a.lblTotalEntregar->text(), QStringLiteral("1.303,49"));
    EXPECT_TRUE(a.lblSemForma->text().contains(QStringLiteral("8,00")));
    EXPECT_FALSE(a.chkComissaoRetida->isChecked());
    EXPECT_EQ(Enabled(a.btnFecharRota, a.btnReabrir, a.btnImprimirFechamento), QStringLiteral("btnFecharRota"));

    struct Caso {
        bool retida;
        std::array<const char*, kNumFormas> digitado;
        std::array<const char*, kNumFormas> diferenca;
        QStringList cores;
        const char* dinheiro;        // expected cash
        const char* totalDiferenca;
        const char* totalEntregar;
    };
    const Caso casos[] = {
        {false, {"850", "281", "90.05", "47,25", ""}, {"-13,70", "0,50", "0,00", "0,00", "-21,99"},
         {"falta", "sobra", "", "", "falta"}, "863,70", "-35,19", "1.303,49"},
        {true, {"850", "281", "90.05", "47,25", ""}, {"109,23", "0,50", "0,00", "0,00", "-21,99"},
         {"sobra", "sobra", "", "", "falta"}, "740,78", "87,74", "1.180,57"},
        {true, {"740,775", "280,50", "90,05", "47,25", "21,99"}, {"0,00", "0,00", "0,00", "0,00", "0,00"},
         {"", "", "", "", ""}, "740,78", "0,00", "1.180,57"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.retida << " " << c.digitado[0]);
        if (a.chkComissaoRetida->isChecked() != c.retida) a.chkComissaoRetida->click();
        Conta(a, c.digitado);
        EXPECT_EQ(a.lblDinheiroEsperado->text(), QLatin1String(c.dinheiro));
        EXPECT_EQ(a.lblEsperado[0]->text(), QLatin1String(c.dinheiro));
        EXPECT_EQ(a.lblComissaoRetida->text(), c.retida ? QStringLiteral("122,93") : QStringLiteral("0,00"));
        QStringList diferencas;
        for (const char* d : c.diferenca) diferencas << QLatin1String(d);
        EXPECT_EQ(Textos(a.lblDiferenca), diferencas);
        EXPECT_EQ(Cores(a.lblDiferenca), c.cores);
        EXPECT_EQ(a.lblTotalDiferenca->text(), QLatin1String(c.totalDiferenca));
        EXPECT_EQ(a.lblTotalEntregar->text(), QLatin1String(c.totalEntregar));
    }

    // the count of the first case, with the commission withheld, and an observation
    Conta(a, {"850", "281", "90,05", "47,25", "0"});
    Digita(a.edtObservacao, QStringLiteral("FALTOU O DEPOSITO"));
    Grab(t, QStringLiteral("fechamento-aberta-810x529"));
    t->resize(1366, 768);
    Grab(t, QStringLiteral("fechamento-aberta"));

    const PageModel extrato = Fecha(a);
    ASSERT_EQ(extrato.PageCount(), 1);
    const QString texto = Texto(extrato);
    for (const char* esperado : {"FECHAMENTO DA ROTA", "SP NOVEMBRO - CARLOS", "POR BETO",
                                 "COBRANÇAS E VENDAS À VISTA EM DINHEIRO 1.060,30", "(-) COMISSÃO RETIDA NO CAIXA 122,93",
                                 "(=) DINHEIRO A ENTREGAR 740,78", "DINHEIRO 740,78 850,00 109,23 SOBRA",
                                 "DEPÓSITO 21,99 0,00 -21,99 FALTA", "TOTAL 1.180,57 1.268,30 87,74 SOBRA",
                                 "TOTAL A ENTREGAR 1.180,57", "FALTOU O DEPOSITO", "CONFERENTE: BETO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    if (const QString dir = qEnvironmentVariable("RETAGUARDA_GRAB_DIR"); !dir.isEmpty()) {
        QImage pagina(850, 1100, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        QPainter p(&pagina);
        PaintPage(p, extrato, 1, QRectF(0, 0, 850, 1100));
        p.end();
        pagina.save(dir + QStringLiteral("/fechamento-extrato.png"));
    }

    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos where idRota=2 and Atual=1 and ComissaoRetida=1"
                                    " and ConferidoDinheiro=850 and EsperadoDinheiro=740.775 and DiferencaDinheiro=109.225"
                                    " and ConferidoDeposito=0 and idUsuario=7 and Usuario='BETO'"
                                    " and Observacao='FALTOU O DEPOSITO'")),
              1);
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria where Acao='ROTA FECHADA' and idRota=2"
                                    " and idUsuario=7 and Usuario='BETO'")),
              1);
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria")), 1);

    // the closed route, read-only
    EXPECT_TRUE(a.lblSituacao->text().startsWith(QStringLiteral("ROTA FECHADA POR BETO EM ")));
    EXPECT_FALSE(a.edtConferido[0]->isEnabled());
    EXPECT_FALSE(a.edtObservacao->isEnabled());
    EXPECT_FALSE(a.chkComissaoRetida->isEnabled());
    EXPECT_EQ(Enabled(a.btnFecharRota, a.btnReabrir, a.btnImprimirFechamento),
              QStringLiteral("btnReabrir btnImprimirFechamento"));
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("SITUAÇÃO")), QStringList({"ATUAL"}));
    Grab(t, QStringLiteral("fechamento-fechada"));
}

TEST_F(PrestacaoFechamento, TheStoredClosingIsShownAgainAndOnlySuperReopensItKeepingTheHistory)
{
    {
        AbaFechamento& a = AbreFechamento();
        a.chkComissaoRetida->click();
        Conta(a, {"700", "280,5", "90,05", "47,25", "21,99"});
        Fecha(a);
        delete t.data();
    }
    // figures changed after the closing: the stored closing stays as it was, and says so
    acertodb::Despesa(r.rota, 0, 10);
    AbaFechamento& a = AbreFechamento();
    EXPECT_TRUE(a.lblSituacao->text().startsWith(QStringLiteral("ROTA FECHADA POR BETO EM ")));
    EXPECT_EQ(Textos(a.lblEsperado), QStringList({"740,78", "280,50", "90,05", "47,25", "21,99"}));
    EXPECT_EQ(a.edtConferido[0]->text(), QStringLiteral("700,00"));
    EXPECT_EQ(a.lblDiferenca[0]->text(), QStringLiteral("-40,78"));
    EXPECT_TRUE(a.chkComissaoRetida->isChecked());
    EXPECT_FALSE(a.edtConferido[0]->isEnabled());
    EXPECT_TRUE(a.lblAviso->isVisibleTo(&a));
    EXPECT_TRUE(a.lblAviso->text().contains(QStringLiteral("1.170,57")));

    // below SUPER: no button, and the handler refuses too
    Nivel = QStringLiteral("2");
    t->btnPesquisar->click();
    EXPECT_FALSE(a.btnReabrir->isVisibleTo(&a));
    {
        ui::ScriptedMessages msgs;
        a.btnReabrirClick();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Somente um usuário SUPER pode reabrir a rota."));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
    }
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos where Atual=1")), 1);
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria")), 1);

    // SUPER: asks, and "No" changes nothing
    Nivel = QStringLiteral("1");
    USUARIO = QStringLiteral("SUPERVISOR");
    CODUSUR = QStringLiteral("3");
    t->btnPesquisar->click();
    ASSERT_TRUE(a.btnReabrir->isVisibleTo(&a));
    {
        ui::ScriptedMessages msgs;
        msgs.Answer(ui::MsgAnswer::No).Answer(ui::MsgAnswer::Yes);
        a.btnReabrir->click();
        EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos where Atual=1")), 1);
        a.btnReabrir->click();
        ASSERT_EQ(msgs.Count(), 2);
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Question);
        EXPECT_TRUE(msgs.Last().text.startsWith(QStringLiteral("Deseja reabrir a rota?")));
    }
    EXPECT_EQ(a.lblSituacao->text(), QStringLiteral("ROTA ABERTA"));
    EXPECT_FALSE(a.lblAviso->isVisibleTo(&a));
    EXPECT_TRUE(a.edtConferido[0]->isEnabled());
    // counting again starts from the earlier count, against today's figures
    EXPECT_EQ(a.edtConferido[0]->text(), QStringLiteral("700,00"));
    EXPECT_EQ(a.lblEsperado[0]->text(), QStringLiteral("730,78"));
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos where Atual is null and ReabertoEm is not null"
                                    " and UsuarioReabriu='SUPERVISOR' and idUsuarioReabriu=3")),
              1);
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria where Acao='ROTA REABERTA' and Usuario='SUPERVISOR'")),
              1);
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("SITUAÇÃO")), QStringList({"REABERTO"}));
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("REABERTO POR")), QStringList({"SUPERVISOR"}));

    Conta(a, {"730,775", "280,5", "90,05", "47,25", "21,99"});
    Fecha(a);
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("SITUAÇÃO")), QStringList({"ATUAL", "REABERTO"}));
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("FECHADO POR")), QStringList({"SUPERVISOR", "BETO"}));
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("DIFERENÇA")), QStringList({"0,00", "-40,78"}));
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos")), 2);
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria")), 3);
    EXPECT_FALSE(a.lblAviso->isVisibleTo(&a));

    // an expense entered after the closing is told as soon as the tab is shown again
    ASSERT_TRUE(t->acerto.SalvarDespesa(QStringLiteral("1"), 6, QDate(2024, 3, 9), {}));
    Aba(t->PageControl1, QStringLiteral("DESPESAS"));
    Aba(t->PageControl1, QStringLiteral("FECHAMENTO"));
    EXPECT_TRUE(a.lblAviso->isVisibleTo(&a));
    EXPECT_TRUE(a.lblAviso->text().contains(QStringLiteral("1.169,57"))) << a.lblAviso->text().toStdString();
    EXPECT_EQ(a.lblEsperado[0]->text(), QStringLiteral("730,78"));
}

} // namespace
