// Every grid exports its list: from its pop-up menu (after a screen's own entries) or Ctrl+E, through
// the save dialog, in the columns and order the user sees, every row, as CSV or .xlsx.
#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include "data/datasource.h"
#include "tests/support/csvparse.h"
#include "tests/support/screendriver.h"
#include "widgets/dbgrid.h"
#include "widgets/exportaplanilha.h"
#include "widgets/scriptedui.h"

namespace {

// A screen with a tab holding a grid of 150 products: id, nome, preco ("##,##0.00").
class ExportaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mem.AddField(QStringLiteral("id"), FieldKind::Integer);
        mem.AddField(QStringLiteral("nome"), FieldKind::String, 40);
        mem.AddFieldDef(FieldDef{QStringLiteral("preco"), FieldKind::Float, 0, false, false, QStringLiteral("##,##0.00")});
        mem.Open();
        for (int i = 1; i <= 150; ++i) {
            mem.Append();
            mem.FieldByName(QStringLiteral("id")).SetAsInteger(i);
            mem.FieldByName(QStringLiteral("nome")).SetAsString(QStringLiteral("PRODUTO %1").arg(i));
            mem.FieldByName(QStringLiteral("preco")).SetAsFloat(i * 1000.25);
            mem.Post();
        }
        mem.SetRecNo(7);
        tela.setWindowTitle(QStringLiteral("ESTOQUE"));
        auto* abas = new QTabWidget(&tela);
        grade = new DBGrid;
        grade->AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"));
        grade->AddColumn(QStringLiteral("nome"), QStringLiteral("DESCRIÇÃO"));
        grade->AddColumn(QStringLiteral("preco"), QStringLiteral("PREÇO"));
        grade->SetDataSource(&ds);
        abas->addTab(grade, QStringLiteral("SALDO"));
        (new QVBoxLayout(&tela))->addWidget(abas);
        tela.resize(400, 300);
        ShowActive(&tela);
        grade->setFocus();
        ASSERT_TRUE(pasta.isValid());
    }

    // Right-clicks the grid's rows and returns the menu that opened.
    QMenu* MenuAberto()
    {
        const QPoint onde = grade->visualRect(grade->GridModel()->index(2, 1)).center();
        QContextMenuEvent e(QContextMenuEvent::Mouse, onde, grade->viewport()->mapToGlobal(onde));
        QApplication::sendEvent(grade->viewport(), &e);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QStringList Entradas(const QMenu* menu)
    {
        QStringList out;
        for (const QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    QVector<QStringList> LidoDe(const QString& arquivo)
    {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return LeCsv(QString::fromUtf8(f.readAll().mid(3)));
    }

    MemTable mem;
    DataSource ds{&mem};
    QDialog tela;
    DBGrid* grade = nullptr;
    QTemporaryDir pasta;
};

} // namespace

TEST_F(ExportaTest, CtrlEAndTheMenuEntryBothAskWhereToSave)
{
    ui::ScriptedSaveFile dialogo;
    ui::ScriptedMessages caixas;
    QTest::keyClick(grade, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(dialogo.Count(), 1);

    // a screen's own entries stay, the export entry comes last, only while the menu is open
    grade->Menu()->addAction(QStringLiteral("Excluir"));
    QMenu* menu = MenuAberto();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entradas(menu), (QStringList{QStringLiteral("Excluir"), QStringLiteral("-"),
                                           QStringLiteral("Exportar para planilha…")}));
    EXPECT_EQ(grade->ExportAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(grade->ExportAction()).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogo.Count(), 2);
    EXPECT_EQ(Entradas(grade->Menu()), QStringList{QStringLiteral("Excluir")});

    // the name proposed: the screen, its tab, the date; a CSV first, .xlsx offered
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(QFileInfo(dialogo.Last().proposedPath).fileName(), QStringLiteral("ESTOQUE - SALDO - %1.csv").arg(hoje));
    EXPECT_EQ(dialogo.Last().filters.size(), 2);
    EXPECT_EQ(caixas.Count(), 0);   // giving up says nothing

    // a screen's hint (the route) joins the name
    DBGrid::SetScreenExportHint(&tela, [] { return QStringLiteral("ROTA 4 - SP/NORTE"); });
    EXPECT_EQ(NomeProposto(grade, QDate(2025, 1, 31)), QStringLiteral("ESTOQUE - SALDO - ROTA 4 - SP-NORTE - 31-01-2025"));
}

TEST_F(ExportaTest, WritesEveryRowInTheColumnsAsShownAndStaysOnTheRow)
{
    // the user moved PREÇO first and a column is hidden
    grade->horizontalHeader()->moveSection(2, 0);
    grade->setColumnHidden(0, true);
    ui::ScriptedSaveFile dialogo;
    ui::ScriptedMessages caixas;
    const QString csv = pasta.filePath(QStringLiteral("lista"));       // the type's extension is added
    const QString xlsx = pasta.filePath(QStringLiteral("livro.csv"));  // and follows the type chosen
    dialogo.Answer(csv, 0).Answer(xlsx, 1);
    QTest::keyClick(grade, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(grade, Qt::Key_E, Qt::ControlModifier);

    const QVector<QStringList> linhas = LidoDe(csv + QStringLiteral(".csv"));
    ASSERT_EQ(linhas.size(), 151);
    EXPECT_EQ(linhas[0], (QStringList{QStringLiteral("PREÇO"), QStringLiteral("DESCRIÇÃO")}));
    EXPECT_EQ(linhas[150], (QStringList{QStringLiteral("150037,50"), QStringLiteral("PRODUTO 150")}));
    QFile livro(pasta.filePath(QStringLiteral("livro.xlsx")));
    ASSERT_TRUE(livro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(livro.read(2) == "PK");
    EXPECT_FALSE(QFile::exists(xlsx));
    EXPECT_EQ(mem.RecNo(), 7);
    EXPECT_EQ(grade->currentIndex().row(), 6);
    ASSERT_EQ(caixas.Count(), 2);
    EXPECT_EQ(caixas.Last().icon, ui::MsgIcon::Information);
    EXPECT_TRUE(caixas.Last().text.contains(QStringLiteral("150 linha(s)")));
}

TEST_F(ExportaTest, AFileThatCannotBeWrittenIsReportedAndAnEmptyListAsksNothing)
{
    ui::ScriptedSaveFile dialogo;
    ui::ScriptedMessages caixas;
    dialogo.Answer(pasta.filePath(QStringLiteral("nao/existe/lista.csv")));
    grade->ExportAction()->trigger();
    ASSERT_EQ(caixas.Count(), 1);
    EXPECT_EQ(caixas.Last().icon, ui::MsgIcon::Error);
    EXPECT_TRUE(caixas.Last().text.startsWith(QStringLiteral("Não foi possível gravar a planilha"))) << caixas.Last().text.toStdString();

    mem.EmptyDataSet();
    grade->ExportAction()->trigger();
    EXPECT_EQ(dialogo.Count(), 1);
    ASSERT_EQ(caixas.Count(), 2);
    EXPECT_EQ(caixas.Last().text, QStringLiteral("Não há dados para exportar"));
}
