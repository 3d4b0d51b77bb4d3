// A bar chart as the user meets it: each bar as long as its value, the first category at the top
// of a horizontal chart and at the left of a vertical one, a grey bar for a remainder, the tip in
// Brazilian numbers, a click that names the bar's category.
#include <gtest/gtest.h>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include "widgets/graficobarras.h"

namespace {

QColor Cor(const QImage& imagem, const QRectF& barra) { return imagem.pixelColor(barra.center().toPoint()); }

TEST(GraficoDeBarras, BarsInTheirPlacesWithTheirColoursTipsAndClicks)
{
    GraficoDeBarras grafico(QStringLiteral("VENDAS"), GraficoDeBarras::Direcao::Horizontal);
    grafico.resize(480, 260);
    grafico.Mostra({QStringLiteral("AGUA"), QStringLiteral("BOLSA"), QStringLiteral("OUTROS")},
                   {{QStringLiteral("QTDE"), Qt::darkBlue, {1250.5, 2501, 300}, {2}}});
    const QRectF agua = grafico.Barra(0, 0), bolsa = grafico.Barra(1, 0), outros = grafico.Barra(2, 0);
    EXPECT_LT(agua.top(), bolsa.top());  // the first category at the top
    EXPECT_NEAR(bolsa.width() / agua.width(), 2501 / 1250.5, 0.02);
    EXPECT_DOUBLE_EQ(agua.left(), bolsa.left());  // every bar from zero

    const QImage imagem = grafico.grab().toImage();
    EXPECT_EQ(Cor(imagem, bolsa), QColor(Qt::darkBlue));
    EXPECT_EQ(Cor(imagem, outros), QColor(Qt::gray));

    EXPECT_EQ(grafico.Dica(agua.center()), QStringLiteral("AGUA: 1.250,50"));
    EXPECT_EQ(grafico.Dica(QPointF(2, 2)), QString());
    QSignalSpy clicada(&grafico, &GraficoDeBarras::CategoriaClicada);
    QTest::mouseClick(&grafico, Qt::LeftButton, {}, bolsa.center().toPoint());
    ASSERT_EQ(clicada.count(), 1);
    EXPECT_EQ(clicada.first().first().toInt(), 1);
}

TEST(GraficoDeBarras, VerticalSeriesSideBySideAndEmptyWhenCleared)
{
    GraficoDeBarras grafico(QStringLiteral("POR DIA"), GraficoDeBarras::Direcao::Vertical);
    grafico.resize(480, 260);
    grafico.Mostra({QStringLiteral("02/03"), QStringLiteral("05/03")},
                   {{QStringLiteral("VENDAS"), Qt::darkGreen, {10, 0}, {}}, {QStringLiteral("COBRANÇAS"), Qt::red, {5, 20}, {}}});
    EXPECT_LT(grafico.Barra(0, 1).left(), grafico.Barra(1, 0).left());  // the first day at the left
    EXPECT_LT(grafico.Barra(0, 0).right(), grafico.Barra(0, 1).right() + 0.01);
    EXPECT_NEAR(grafico.Barra(1, 1).height(), 4 * grafico.Barra(0, 1).height(), 0.5);
    EXPECT_EQ(grafico.Dica(grafico.Barra(1, 1).center()), QStringLiteral("05/03: COBRANÇAS 20,00"));
    EXPECT_EQ(grafico.Dica(grafico.Barra(1, 0).center()), QStringLiteral("05/03: VENDAS 0,00"));  // a bar of nothing
    grafico.Limpa();
    EXPECT_TRUE(grafico.Categorias().isEmpty());
    EXPECT_TRUE(grafico.Barra(0, 0).isNull());
}

} // namespace
