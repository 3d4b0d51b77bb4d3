#pragma once
#include <QColor>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QMenu;

// A bar chart of amounts of money: one bar per category and series, Brazilian numbers on the value
// axis and in the bars' tips, and "Salvar imagem…" in its context menu (a PNG, the file asked
// through ui::SaveFileName). Horizontal charts list the first category at the top, with the
// categories' names beside their bars, cut to at most 40 % of the width. Drawn by itself with
// QPainter: the same on every system the program is built for.
class GraficoDeBarras : public QWidget {
    Q_OBJECT
public:
    enum class Direcao { Horizontal, Vertical };
    struct Serie {
        QString nome;
        QColor cor;
        QVector<double> valores;  // one per category
        QSet<int> apagadas;       // categories whose bar is drawn grey (a remainder such as "OUTROS")
    };

    GraficoDeBarras(const QString& titulo, Direcao direcao, QWidget* parent = nullptr);

    // Replaces what the chart shows; no categories leaves it empty.
    void Mostra(const QStringList& categorias, const QVector<Serie>& series);
    void Limpa() { Mostra({}, {}); }

    // What it shows, in the order given to Mostra.
    QStringList Categorias() const { return categorias_; }
    int Series() const { return int(series_.size()); }
    QVector<double> Valores(int serie) const { return series_.value(serie).valores; }
    // Where the bar of a category and series is, in the widget (empty when not shown).
    QRectF Barra(int categoria, int serie) const;
    // What the tip says over a point ("BOLSA: 1.234,50"); empty away from the bars.
    QString Dica(const QPointF& ponto) const;

    // The file name "Salvar imagem…" proposes.
    void SetNomeDaImagem(const QString& nome) { nomeDaImagem_ = nome; }
    // Asks for a file and writes the chart there as PNG; false when cancelled or not written (the
    // user is told why).
    bool SalvarImagem();
    QMenu* Menu() const { return menu_; }
    // Modest, so that the grids beside it keep their room in a splitter or layout.
    QSize sizeHint() const override { return {360, 220}; }

signals:
    // A bar of this category was clicked.
    void CategoriaClicada(int categoria);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Where everything goes at the present size.
    struct Desenho {
        QRectF titulo, area, nomes, legenda;  // nomes: the horizontal chart's names column
        QVector<double> marcas;               // the values written on the value axis
        double menor = 0, maior = 1;          // the value axis' ends
        QString formato;                      // of the values on the axis
    };
    Desenho Calcula() const;
    double Posicao(const Desenho& d, double valor) const;  // along the value axis, in pixels
    QRectF Barra(const Desenho& d, int categoria, int serie) const;
    QFont Titulo() const;
    QFont Pequena() const;
    // (category, series) of the bar under a point; {-1, -1} when none.
    QPair<int, int> BarraEm(const QPointF& ponto) const;

    QString titulo_;
    Direcao direcao_;
    QStringList categorias_;
    QVector<Serie> series_;
    QString nomeDaImagem_;
    QMenu* menu_;
};
