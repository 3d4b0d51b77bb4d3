// What a user arranged on a screen — its size, a column dragged wider, a splitter moved, the export
// folder — is there again at the next opening for that user, and only for that user.
#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include "data/datasource.h"
#include "data/dataset.h"
#include "frame/tfrmmodelo.h"
#include "widgets/dbgrid.h"
#include "widgets/lembranca.h"

namespace {

// A screen with a grid over a small table and a named splitter.
class Tela : public TfrmModelo {
public:
    Tela() : TfrmModelo(nullptr)
    {
        setObjectName(QStringLiteral("frmLembrada"));
        mem.AddField(QStringLiteral("id"), FieldKind::Integer);
        mem.AddField(QStringLiteral("nome"), FieldKind::String, 40);
        mem.Open();
        grade = new DBGrid;
        grade->setObjectName(QStringLiteral("DBGrid1"));
        grade->AddColumn(QStringLiteral("id"), QStringLiteral("CÓDIGO"), 60);
        grade->AddColumn(QStringLiteral("nome"), QStringLiteral("NOME"), 180);
        grade->SetDataSource(&ds);
        divisao = new QSplitter(Qt::Horizontal);
        divisao->setObjectName(QStringLiteral("splTela"));
        divisao->addWidget(grade);
        divisao->addWidget(new QWidget);
        auto* corpo = new QVBoxLayout(Panel2);
        corpo->addWidget(divisao);
        resize(640, 420);
    }
    MemTable mem;
    DataSource ds{&mem};
    DBGrid* grade;
    QSplitter* divisao;
};

TEST(Lembranca, SizesColumnsSplittersAndTheExportFolderComeBackForTheSameUserOnly)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("telas.ini"));
    lembranca::Liga(QStringLiteral("7"), arquivo);
    QList<int> divisao;
    {
        Tela t;
        t.show();
        QApplication::processEvents();
        t.resize(800, 500);
        t.grade->horizontalHeader()->resizeSection(1, 333);  // as a drag does
        t.divisao->setSizes({500, 200});
        QApplication::processEvents();
        divisao = t.divisao->sizes();
        lembranca::Grava(QStringLiteral("exportacao/pasta"), pasta.path());
        t.hide();
    }
    lembranca::Desliga();

    lembranca::Liga(QStringLiteral("7"), arquivo);  // the next session of the same user
    {
        Tela t;
        t.show();
        QApplication::processEvents();
        EXPECT_EQ(t.size(), QSize(800, 500));
        EXPECT_EQ(t.grade->columnWidth(1), 333);
        EXPECT_EQ(t.grade->columnWidth(0), 60);  // not dragged: the screen's own
        EXPECT_EQ(t.divisao->sizes(), divisao);
        EXPECT_EQ(lembranca::Le(QStringLiteral("exportacao/pasta")).toString(), pasta.path());
    }
    lembranca::Desliga();

    lembranca::Liga(QStringLiteral("8"), arquivo);  // another user
    {
        Tela t;
        t.show();
        QApplication::processEvents();
        EXPECT_EQ(t.size(), QSize(640, 420));
        EXPECT_EQ(t.grade->columnWidth(1), 180);
        EXPECT_FALSE(lembranca::Le(QStringLiteral("exportacao/pasta")).isValid());
    }
    lembranca::Desliga();

    // off (the login, the tests): nothing is read or kept
    Tela t;
    t.show();
    EXPECT_EQ(t.size(), QSize(640, 420));
    lembranca::Grava(QStringLiteral("x"), 1);
    EXPECT_FALSE(lembranca::Le(QStringLiteral("x")).isValid());
}

} // namespace
