// The FECHAMENTO tab as the office uses it: the expected amounts per form, the counted amounts
// typed, the differences in red and green, the commission withheld or not, "Fechar Rota" storing
// the closing with its audit row and showing the statement; the stored closing shown read-only
// when the screen is opened again; "Reabrir" refused below SUPER and keeping the history. What
// changed since the search is never stored; the commission in its two parts; who owes whom the
// cash; a closing with nothing counted asked once more; expenses of no known type in red.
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
    // Saves the session globals before overwriting them, so TearDown can put back whatever the
    // other tests expect. The route to close is built last, after the user BETO (code 7, level 1)
    // is in place.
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
        // Runs the base TearDown first and restores the saved session afterwards, so the screen is
        // torn down while this test's user is still current.
        TelaPrestacao::TearDown();
        USUARIO = sessao.usuario;
        CODUSUR = sessao.codusur;
        Nivel = sessao.nivel;
    }

    // Opens the screen (the newest route is the one to close) on the FECHAMENTO tab.
    AbaFechamento& AbreFechamento()
    {
        // Opens the screen, then switches to the tab by its caption. Every value the tests read
        // comes from the embedded AbaFechamento, which is returned by reference and lives only as
        // long as t.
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
        // Renders the label to an image and scans every pixel, so anti-aliased text still shows
        // its colour. A red pixel wins over a green one when both occur, and a label with neither
        // reads as the empty string.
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
        // For each box, Ctrl+A then Backspace empties it before typing, so a value left by an
        // earlier case never gets appended to. An empty entry in valores leaves the box blank.
        for (int i = 0; i < kNumFormas; ++i) {
            a.edtConferido[i]->setFocus();
            QTest::keyClick(a.edtConferido[i], Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(a.edtConferido[i], Qt::Key_Backspace);
            QTest::keyClicks(a.edtConferido[i], QLatin1String(valores[i]));
        }
        // Focus moves away from the last box, as it did from each earlier box when the next one
        // took it, before the caller reads any label.
        a.edtObservacao->setFocus();
    }
    // The closing statement the next preview shows (empty when none is shown).
    struct Extrato {
        ui::ScriptedModal telas;
        PageModel paginas;
        Extrato()
        {
            // Every modal dialog opened while this object lives passes through the lambda. A
            // ReportPreview's page model is copied out, and every dialog is rejected so none
            // blocks the test. The object must exist before the click that opens the preview.
            telas.Drive([this](QDialog* d) {
                if (auto* p = qobject_cast<ReportPreview*>(d)) paginas = p->Model();
                d->reject();
            });
        }
    };
    // "Fechar Rota" answered Yes; returns the statement the preview showed.
    PageModel Fecha(AbaFechamento& a)
    {
        // Only the confirmation is scripted. Count 1 and Unscripted 0 prove no further message
        // appeared, and a telas count of 1 proves exactly one preview was shown.
        ui::ScriptedMessages msgs;
        msgs.Answer(ui::MsgAnswer::Yes);
        Extrato extrato;
        a.btnFecharRota->click();
        EXPECT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Unscripted(), 0);
        EXPECT_EQ(extrato.telas.Count(), 1);
        return extrato.paginas;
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
    // FECHAMENTO must sit immediately after RESULTADO DA ROTA among the tabs.
    EXPECT_EQ(abas.indexOf(QStringLiteral("FECHAMENTO")), abas.indexOf(QStringLiteral("RESULTADO DA ROTA")) + 1);
    EXPECT_EQ(a.lblSituacao->text(), QStringLiteral("ROTA ABERTA"));
    EXPECT_EQ(Textos(a.lblEsperado), QStringList({"863,70", "280,50", "90,05", "47,25", "21,99"}));
    // The expected cash is derived from these three labels: 1.060,30 received, minus 101,60 of
    // cash expenses, minus 95,00 of deposits, gives 863,70.
    EXPECT_EQ(a.lblDinheiroRecebido->text(), QStringLiteral("1.060,30"));
    EXPECT_EQ(a.lblDespesasDinheiro->text(), QStringLiteral("101,60"));
    EXPECT_EQ(a.lblDepositos->text(), QStringLiteral("95,00"));
    EXPECT_EQ(a.lblComissao->text(), QStringLiteral("122,93"));
    EXPECT_EQ(a.lblComissaoRetida->text(), QStringLiteral("0,00"));
    // This is the sum of the five expected amounts: 863,70 + 280,50 + 90,05 + 47,25 + 21,99 =
    // 1.303,49.
    EXPECT_EQ(a.lblTotalEntregar->text(), QStringLiteral("1.303,49"));
    EXPECT_TRUE(a.lblSemForma->text().contains(QStringLiteral("8,00")));
    EXPECT_FALSE(a.chkComissaoRetida->isChecked());
    // Enabled lists the names of the given buttons that are enabled, so only closing is possible
    // on an open route.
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
    // The cases run on the same open screen, one after another. The checkbox is clicked only when
    // its state differs from the case, and Conta retypes every box.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.retida << " " << c.digitado[0]);
        if (a.chkComissaoRetida->isChecked() != c.retida) a.chkComissaoRetida->click();
        Conta(a, c.digitado);
        EXPECT_EQ(a.lblDinheiroEsperado->text(), QLatin1String(c.dinheiro));
        EXPECT_EQ(a.lblEsperado[0]->text(), QLatin1String(c.dinheiro));
        // In the second case the commission is withheld. The 122,925 commission is subtracted from
        // 863,70, giving 740,775, shown as 740,78. The cash difference is then 850 − 740,775 =
        // 109,225, shown as 109,23, and it turns green. The typed "90.05" with a dot gives 0,00,
        // and the blank fifth box counts as 0, giving −21,99.
        EXPECT_EQ(a.lblComissaoRetida->text(), c.retida ? QStringLiteral("122,93") : QStringLiteral("0,00"));
        QStringList diferencas;
        for (const char* d : c.diferenca) diferencas << QLatin1String(d);
        EXPECT_EQ(Textos(a.lblDiferenca), diferencas);
        EXPECT_EQ(Cores(a.lblDiferenca), c.cores);
        // In the first case the total difference is −13,70 + 0,50 − 21,99 = −35,19. In the second
        // it is 109,225 + 0,50 − 21,99 = 87,735, shown as 87,74.
        EXPECT_EQ(a.lblTotalDiferenca->text(), QLatin1String(c.totalDiferenca));
        // Withholding also lowers the total to deliver: 1.303,49 − 122,925 = 1.180,565, shown as
        // 1.180,57.
        EXPECT_EQ(a.lblTotalEntregar->text(), QLatin1String(c.totalEntregar));
    }

    // the count of the first case, with the commission withheld, and an observation
    Conta(a, {"850", "281", "90,05", "47,25", "0"});
    Digita(a.edtObservacao, QStringLiteral("FALTOU O DEPOSITO"));
    Grab(t, QStringLiteral("fechamento-aberta-810x529"));
    // The screen is grabbed at the default size and again after resizing.
    t->resize(1366, 768);
    Grab(t, QStringLiteral("fechamento-aberta"));

    const PageModel extrato = Fecha(a);
    ASSERT_EQ(extrato.PageCount(), 1);
    const QString texto = Texto(extrato);
    // The counted total 1.268,30 is 850 + 281 + 90,05 + 47,25 + 0, set against the 1.180,57
    // expected.
    for (const char* esperado : {"FECHAMENTO DA ROTA", "SP NOVEMBRO - CARLOS", "POR BETO",
                                 "COBRANÇAS E VENDAS À VISTA EM DINHEIRO 1.060,30", "(-) COMISSÃO RETIDA NO CAIXA 122,93",
                                 "(=) DINHEIRO A ENTREGAR 740,78", "DINHEIRO 740,78 850,00 109,23 SOBRA",
                                 "DEPÓSITO 21,99 0,00 -21,99 FALTA", "TOTAL 1.180,57 1.268,30 87,74 SOBRA",
                                 "TOTAL A ENTREGAR 1.180,57", "FALTOU O DEPOSITO", "CONFERENTE: BETO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The statement page is rendered to a PNG only when RETAGUARDA_GRAB_DIR is set. Otherwise
    // nothing is written.
    if (const QString dir = qEnvironmentVariable("RETAGUARDA_GRAB_DIR"); !dir.isEmpty()) {
        QImage pagina(850, 1100, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        QPainter p(&pagina);
        PaintPage(p, extrato, 1, QRectF(0, 0, 850, 1100));
        p.end();
        pagina.save(dir + QStringLiteral("/fechamento-extrato.png"));
    }

    // The stored amounts are unrounded, 740.775 and 109.225, while the screen and the statement
    // show two decimals. The user code and name come from the session set in SetUp.
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos where idRota=2 and Atual=1 and ComissaoRetida=1"
                                    " and ConferidoDinheiro=850 and EsperadoDinheiro=740.775 and DiferencaDinheiro=109.225"
                                    " and ConferidoDeposito=0 and idUsuario=7 and Usuario='BETO'"
                                    " and Observacao='FALTOU O DEPOSITO'")),
              1);
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria where Acao='ROTA FECHADA' and idRota=2"
                                    " and idUsuario=7 and Usuario='BETO'")),
              1);
    // A closing writes exactly one audit row in all.
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria")), 1);

    // the closed route, read-only
    EXPECT_TRUE(a.lblSituacao->text().startsWith(QStringLiteral("ROTA FECHADA POR BETO EM ")));
    // Once closed, the boxes, the observation and the checkbox are disabled. Only reopening and
    // printing stay available.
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
        // BETO closes with the commission withheld and 700 counted as cash. The difference of 700
        // − 740,775 = −40,775, shown as −40,78, is what the history shows later.
        a.chkComissaoRetida->click();
        Conta(a, {"700", "280,5", "90,05", "47,25", "21,99"});
        Fecha(a);
        // The screen is destroyed, so the next AbreFechamento opens it anew and it has to show the
        // closing read back from storage.
        delete t.data();
    }
    // figures changed after the closing: the stored closing stays as it was, and says so
    acertodb::Despesa(r.rota, 0, 10);
    AbaFechamento& a = AbreFechamento();
    EXPECT_TRUE(a.lblSituacao->text().startsWith(QStringLiteral("ROTA FECHADA POR BETO EM ")));
    // The closed route still shows the stored 740,78, not today's figure. The notice carries the
    // changed total instead: 1.180,57 − 10 = 1.170,57.
    EXPECT_EQ(Textos(a.lblEsperado), QStringList({"740,78", "280,50", "90,05", "47,25", "21,99"}));
    EXPECT_EQ(a.edtConferido[0]->text(), QStringLiteral("700,00"));
    EXPECT_EQ(a.lblDiferenca[0]->text(), QStringLiteral("-40,78"));
    EXPECT_TRUE(a.chkComissaoRetida->isChecked());
    EXPECT_FALSE(a.edtConferido[0]->isEnabled());
    EXPECT_TRUE(a.lblAviso->isVisibleTo(&a));
    EXPECT_TRUE(a.lblAviso->text().contains(QStringLiteral("1.170,57")));

    // below SUPER: no button, and the handler refuses too
    Nivel = QStringLiteral("2");
    // The level is read again only by a new search, so the button is checked after clicking
    // Pesquisar.
    t->btnPesquisar->click();
    EXPECT_FALSE(a.btnReabrir->isVisibleTo(&a));
    {
        ui::ScriptedMessages msgs;
        // The handler is called directly, bypassing the hidden button, to prove the refusal is in
        // the handler itself.
        a.btnReabrirClick();
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Last().text, QStringLiteral("Somente um usuário SUPER pode reabrir a rota."));
        EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
    }
    // Nothing changed: the closing is still current, and the only audit row is the closing's.
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos where Atual=1")), 1);
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria")), 1);

    // SUPER: asks, and "No" changes nothing
    Nivel = QStringLiteral("1");
    USUARIO = QStringLiteral("SUPERVISOR");
    CODUSUR = QStringLiteral("3");
    // A level-1 user with a different name and code, so the reopening row can be told apart from
    // BETO's closing.
    t->btnPesquisar->click();
    ASSERT_TRUE(a.btnReabrir->isVisibleTo(&a));
    {
        ui::ScriptedMessages msgs;
        // The first click gets No, and the check right after proves it left the closing current.
        // The second click gets Yes and reopens.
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
    // The expected cash is now recomputed with the extra 10 of expense: 740,775 − 10 = 730,775,
    // shown as 730,78.
    EXPECT_EQ(a.lblEsperado[0]->text(), QStringLiteral("730,78"));
    // The reopened row is kept, with Atual cleared and who reopened it and when recorded, rather
    // than deleted.
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos where Atual is null and ReabertoEm is not null"
                                    " and UsuarioReabriu='SUPERVISOR' and idUsuarioReabriu=3")),
              1);
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria where Acao='ROTA REABERTA' and Usuario='SUPERVISOR'")),
              1);
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("SITUAÇÃO")), QStringList({"REABERTO"}));
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("REABERTO POR")), QStringList({"SUPERVISOR"}));

    // Typing 730,775 matches the unrounded expected cash, so the new closing's difference is 0,00.
    Conta(a, {"730,775", "280,5", "90,05", "47,25", "21,99"});
    Fecha(a);
    // The history lists the newest closing first.
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("SITUAÇÃO")), QStringList({"ATUAL", "REABERTO"}));
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("FECHADO POR")), QStringList({"SUPERVISOR", "BETO"}));
    EXPECT_EQ(Coluna(a.DBGridHistorico, QStringLiteral("DIFERENÇA")), QStringList({"0,00", "-40,78"}));
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos")), 2);
    // There are three audit rows: the first closing, the reopening and the second closing.
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria")), 3);
    EXPECT_FALSE(a.lblAviso->isVisibleTo(&a));

    // a collection the sellers' app records after the closing is told at the next search
    acertodb::Pagamento(r.ficha, 'N', 0, 1, r.rota);
    t->btnPesquisar->click();
    EXPECT_TRUE(a.lblAviso->isVisibleTo(&a));
    EXPECT_TRUE(a.lblAviso->text().contains(QStringLiteral("1.171,57"))) << a.lblAviso->text().toStdString();
    EXPECT_EQ(a.lblEsperado[0]->text(), QStringLiteral("730,78"));
}

TEST_F(PrestacaoFechamento, WhatChangedSinceTheSearchIsNotStoredTheScreenSearchesAgainThenClosingWorks)
{
    // written at another workstation (or by the sellers' app) after the search
    struct Caso {
        const char* nome;
        std::function<void()> muda;
        std::function<QLabel*()> figura;  // where the screen shows it
        const char* antes;
        const char* depois;
        const char* dinheiroGravado;      // the expected cash stored at last
    };
    const Caso casos[] = {
        {"a collection", [this] { acertodb::Pagamento(r.ficha, 'N', 0, 10, r.rota); },
         [this] { return t->abaFechamento->lblEsperado[0]; }, "863,70", "873,70", "873.70"},
        {"an expense", [this] { acertodb::Despesa(r.rota, 0, 10); },
         [this] { return t->abaFechamento->lblDespesasDinheiro; }, "101,60", "111,60", "853.70"},
        {"a return", [this] { acertodb::Devolucao(r.ficha, r.linha, 1, r.rota); }, [this] { return t->Label30; },
         "0,00", "100,00", "863.70"},
        {"a card line", [this] { acertodb::Linha(r.ficha, r.produto, 10, 1); },
         [this] { return t->abaFechamento->lblComissao; }, "122,93", "125,93", "863.70"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a new route and a new screen, so the changes of earlier cases
        // don't carry over.
        r = CriaRotaParaFechar();
        AbaFechamento& a = AbreFechamento();
        Conta(a, {"800", "280,5", "90,05", "47,25", "21,99"});
        EXPECT_EQ(c.figura()->text(), QLatin1String(c.antes));
        // The change is written after the search and before Fechar Rota.
        c.muda();
        {
            ui::ScriptedMessages msgs;
            // Yes answers the confirmation, and Ok dismisses the warning about the changed values.
            // No preview means nothing was closed.
            msgs.Answer(ui::MsgAnswer::Yes).Answer(ui::MsgAnswer::Ok);
            Extrato extrato;
            a.btnFecharRota->click();
            ASSERT_EQ(msgs.Count(), 2);
            EXPECT_EQ(msgs.Last().text, QStringLiteral("Os valores da rota mudaram desde a pesquisa. "
                                                       "Pesquise novamente antes de fechar."));
            EXPECT_EQ(msgs.Last().icon, ui::MsgIcon::Warning);
            EXPECT_EQ(extrato.telas.Count(), 0);
        }
        EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos")), 0);
        EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria")), 0);
        // searched again: the new figures, and what was counted still in the boxes
        EXPECT_EQ(c.figura()->text(), QLatin1String(c.depois));
        EXPECT_EQ(a.edtConferido[0]->text(), QStringLiteral("800,00"));
        EXPECT_EQ(a.lblSituacao->text(), QStringLiteral("ROTA ABERTA"));

        Fecha(a);
        // The stored cash follows the change. A collection of 10 gives 873.70 and an expense of 10
        // gives 853.70. A return or a card line leaves it at 863.70, since here the commission is
        // not withheld.
        EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos where Atual=1 and ConferidoDinheiro=800"
                                        " and EsperadoDinheiro=%1").arg(QLatin1String(c.dinheiroGravado))),
                  1);
        // The screen is destroyed so the next case's AbreFechamento builds a new one.
        delete t.data();
    }
}

TEST_F(PrestacaoFechamento, ACashSaleOfTheRoutesOwnCardIsInTheSalesCommissionOnlyAnotherRoutesAddsItsShare)
{
    using namespace acertodb;
    // After Limpa the test builds its own seller, client, two routes and cards, so the figures
    // depend only on the rows written here.
    Limpa();
    const int carlos = Vendedor(QStringLiteral("CARLOS"));
    const int ana = Cliente(QStringLiteral("ANA"), carlos);
    Rota(carlos, QStringLiteral("MG"), 1);
    Rota(carlos, QStringLiteral("SP"), 2);
    const int toalha = Produto(QStringLiteral("TOALHA"));
    // sold on credit 25,00 and for cash 100,00, paid in DINHEIRO on the route; 49,80 collected
    Linha(Ficha(2, QStringLiteral("1"), ana, carlos), toalha, 25, 1);
    const int avista = Ficha(2, QStringLiteral("2"), ana, carlos);
    Linha(avista, toalha, 100, 1);
    Pagamento(avista, 'A', 0, 100, 2);
    // A card of route 1 collected on route 2. Case 0 shows its 49,80 enters the cash but leaves
    // the sales commission at 37,50.
    const int anterior = Ficha(1, QStringLiteral("3"), ana, carlos);
    Linha(anterior, toalha, 49.8, 1);
    Pagamento(anterior, 'N', 0, 49.8, 2);
    const int daOutraRota = Ficha(1, QStringLiteral("4"), ana, carlos);
    Linha(daOutraRota, toalha, 20, 1);

    struct Caso {
        double avistaDaOutraRota;  // a cash sale of route 1 paid on this route
        const char* outras;
        const char* comissao;
        const char* dinheiroRetida;  // the expected cash with the commission withheld
    };
    const Caso casos[] = {
        {0, "0,00", "37,50", "112,30"},    // 100 + 49,80 - 37,50
        {20, "6,00", "43,50", "126,30"},   // 120 + 49,80 - 43,50
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comissao);
        // Payments add up across the cases. Only the second case adds the cash sale of 20 on route
        // 1's card.
        if (c.avistaDaOutraRota > 0) Pagamento(daOutraRota, 'A', 0, c.avistaDaOutraRota, 2);
        AbaFechamento& a = AbreFechamento();
        // The sales part is 37,50 in both cases. Only the other-routes part and the total change:
        // 37,50 + 6,00 = 43,50.
        EXPECT_EQ(a.lblComissaoVendas->text(), QStringLiteral("37,50"));
        EXPECT_EQ(a.lblComissaoOutrasRotas->text(), QLatin1String(c.outras));
        EXPECT_EQ(a.lblComissao->text(), QLatin1String(c.comissao));
        // Withholding moves the whole commission, both parts, into the withheld line and takes it
        // out of the expected cash.
        a.chkComissaoRetida->click();
        EXPECT_EQ(a.lblComissaoRetida->text(), QLatin1String(c.comissao));
        EXPECT_EQ(a.lblDinheiroEsperado->text(), QLatin1String(c.dinheiroRetida));
        Grab(t, QStringLiteral("fechamento-comissao"));
        delete t.data();
    }
}

// The commission's two parts stay on the tab after Fechar Rota and when the closed route is opened
// again, as long as they are the parts of the stored total.
TEST_F(PrestacaoFechamento, AClosedRouteShowsTheCommissionInItsTwoParts)
{
    const auto partes = [](AbaFechamento& a) {
        return QStringList{a.lblComissaoVendas->text(), a.lblComissaoOutrasRotas->text(), a.lblComissao->text()};
    };
    // The two parts, 90,00 and 32,93, add up to the stored total of 122,93.
    const QStringList fechadas{"90,00", "32,93", "122,93"};
    {
        AbaFechamento& a = AbreFechamento();
        EXPECT_EQ(partes(a), fechadas);
        Conta(a, {"863,70", "280,50", "90,05", "47,25", "21,99"});
        Fecha(a);
        // Atual having a value shows the tab is on a stored closing.
        ASSERT_TRUE(a.Atual().has_value());
        EXPECT_EQ(partes(a), fechadas);
        delete t.data();
    }
    {
        AbaFechamento& a = AbreFechamento();
        ASSERT_TRUE(a.Atual().has_value());
        EXPECT_EQ(partes(a), fechadas);
        delete t.data();
    }
    // a cash sale of another route's card written by the seller's app after the closing: the
    // route's parts are no longer those of the stored total, which stays, and the tab says so
    acertodb::Pagamento(acertodb::Ficha(r.outra, QStringLiteral("9"), testdb::Scalar(QStringLiteral("select min(id) from clientes")).toInt(),
                                        r.vendedor),
                        'A', 0, 10, r.rota);
    AbaFechamento& a = AbreFechamento();
    // When the parts no longer add up to the stored total, they are left blank. The stored 122,93
    // stays, and the notice explains it.
    EXPECT_EQ(partes(a), QStringList({"", "", "122,93"}));
    EXPECT_TRUE(a.lblAviso->isVisibleTo(&a));
}

TEST_F(PrestacaoFechamento, TheCashSaysWhoOwesWhomAndClosingWithNothingCountedIsAskedOnceMore)
{
    struct Caso {
        double vale;  // a seller's advance paid from the cash
        const char* quemDeve;
    };
    const Caso casos[] = {
        {0, "O VENDEDOR DEVE ENTREGAR R$ 863,70"},
        {1000, "A EMPRESA DEVE AO VENDEDOR R$ 136,30"},  // 863,70 - 1.000,00
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quemDeve);
        r = CriaRotaParaFechar();
        // Expense type 6 of 1.000 is the advance. With it the cash falls to 863,70 − 1.000,00,
        // below zero, and the message turns to the company owing 136,30.
        if (c.vale > 0) acertodb::Despesa(r.rota, 6, c.vale);
        AbaFechamento& a = AbreFechamento();
        EXPECT_EQ(a.lblQuemDeve->text(), QLatin1String(c.quemDeve));
        Grab(t, QStringLiteral("fechamento-quem-deve"));

        // every box at zero: asked once more, "Não" the default, and "Não" stores nothing
        {
            // Conta is never called, so every box is at 0,00. Yes confirms the closing and No
            // declines the extra question, so no preview opens.
            ui::ScriptedMessages msgs;
            msgs.Answer(ui::MsgAnswer::Yes).Answer(ui::MsgAnswer::No);
            Extrato extrato;
            a.btnFecharRota->click();
            ASSERT_EQ(msgs.Count(), 2);
            const ui::MsgRequest& pergunta = msgs.Last();
            EXPECT_EQ(pergunta.text, QStringLiteral("Nenhum valor foi conferido: todas as formas estão com 0,00. "
                                                    "Deseja fechar a rota assim mesmo?"));
            EXPECT_EQ(pergunta.icon, ui::MsgIcon::Question);
            EXPECT_EQ(pergunta.buttons, ui::MsgButtons::YesNo);
            EXPECT_TRUE(pergunta.defaultNo);
            EXPECT_EQ(extrato.telas.Count(), 0);
        }
        EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos")), 0);
        EXPECT_EQ(Linhas(QStringLiteral("select count(*) from auditoria")), 0);

        // "Sim" closes it, and the statement says it in the same words
        {
            ui::ScriptedMessages msgs;
            // Both questions are answered Yes. The statement must carry the same sentence as the
            // label.
            msgs.Answer(ui::MsgAnswer::Yes).Answer(ui::MsgAnswer::Yes);
            Extrato extrato;
            a.btnFecharRota->click();
            EXPECT_EQ(msgs.Count(), 2);
            EXPECT_EQ(msgs.Unscripted(), 0);
            EXPECT_TRUE(Texto(extrato.paginas).contains(QLatin1String(c.quemDeve))) << Texto(extrato.paginas).toStdString();
        }
        EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos where Atual=1 and ConferidoDinheiro=0")), 1);
        // After closing, the label is read from the stored closing and matches the one shown
        // before.
        EXPECT_EQ(a.lblQuemDeve->text(), QLatin1String(c.quemDeve));  // the stored closing says it too
        delete t.data();
    }
}

TEST_F(PrestacaoFechamento, ExpensesOfNoKnownTypeAreShownInRedAndLeaveTheClosingAsItWas)
{
    // Type 9 and a null type are both outside the known types. They sum to 33,33 + 1 = 34,33 and
    // are reported apart from cash expenses and deposits.
    acertodb::Despesa(r.rota, 9, 33.33);
    acertodb::Despesa(r.rota, QVariant(), 1);
    AbaFechamento& a = AbreFechamento();
    EXPECT_EQ(a.lblDespesasSemTipo->text(),
              QStringLiteral("Despesas sem tipo válido: 34,33 (fora das despesas em dinheiro e dos depósitos)"));
    EXPECT_EQ(Cor(a.lblDespesasSemTipo), QStringLiteral("falta"));
    // The expected amounts, cash expenses and deposits are the same as on the route without these
    // rows.
    EXPECT_EQ(Textos(a.lblEsperado), QStringList({"863,70", "280,50", "90,05", "47,25", "21,99"}));
    EXPECT_EQ(a.lblDespesasDinheiro->text(), QStringLiteral("101,60"));
    EXPECT_EQ(a.lblDepositos->text(), QStringLiteral("95,00"));
    Grab(t, QStringLiteral("fechamento-despesas-sem-tipo"));

    Conta(a, {"863,70", "280,5", "90,05", "47,25", "21,99"});
    Fecha(a);
    // The stored closing still has 101.6 of cash expenses and 95 of deposits, leaving out the
    // 34,33.
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from fechamentos where Atual=1 and EsperadoDinheiro=863.70"
                                    " and DespesasDinheiro=101.6 and Depositos=95")),
              1);
}

} // namespace
