// A bar chart leaves nothing behind when its view goes: every chart object made for it is deleted
// with it (a settlement screen makes three charts each time it opens).
#include <gtest/gtest.h>
#include <QChart>
#include <QPointer>
#include <QSet>
#include "widgets/graficobarras.h"

// Qt's hooks for tools that follow object lives (the table and its order are part of Qt's ABI).
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

enum { kAddQObject = 3, kRemoveQObject = 4 };
using Gancho = void (*)(QObject*);

QSet<QObject*>& Vivos()
{
    static QSet<QObject*> vivos;
    return vivos;
}

// Follows every QObject made and deleted while it lives.
class ObjetosVivos {
public:
    ObjetosVivos()
    {
        antesAdd_ = qtHookData[kAddQObject];
        antesRemove_ = qtHookData[kRemoveQObject];
        Vivos().clear();
        qtHookData[kAddQObject] = reinterpret_cast<quintptr>(static_cast<Gancho>([](QObject* o) { Vivos().insert(o); }));
        qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(static_cast<Gancho>([](QObject* o) { Vivos().remove(o); }));
    }
    ~ObjetosVivos()
    {
        qtHookData[kAddQObject] = antesAdd_;
        qtHookData[kRemoveQObject] = antesRemove_;
    }
    // The charts made since this began that are still alive.
    int Graficos() const
    {
        int n = 0;
        for (QObject* o : Vivos()) n += qobject_cast<QChart*>(o) != nullptr;
        return n;
    }

private:
    quintptr antesAdd_, antesRemove_;
};

TEST(GraficoDeBarras, DeletesEveryChartItMadeWhenTheViewGoes)
{
    ObjetosVivos objetos;
    {
        GraficoDeBarras grafico(QStringLiteral("VENDAS"), GraficoDeBarras::Direcao::Horizontal);
        grafico.Mostra({QStringLiteral("AGUA"), QStringLiteral("BOLSA")},
                       {{QStringLiteral("QTDE"), Qt::darkBlue, {3, 5}, {}}});
        EXPECT_EQ(objetos.Graficos(), 1);
    }
    EXPECT_EQ(objetos.Graficos(), 0);
}

} // namespace
