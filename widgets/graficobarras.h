#pragma once
#include <QChartView>
#include <QColor>
#include <QSet>
#include <QStringList>
#include <QVector>

class QMenu;

// A bar chart of amounts of money: one bar per category and series, Brazilian numbers on the value
// axis and in the bars' tips, and "Salvar imagem…" in its context menu (a PNG, the file asked
// through ui::SaveFileName). Horizontal charts list the first category at the top.
class GraficoDeBarras : public QChartView {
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
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int Posicao(int categoria) const;  // the category's place on the axis
    // A horizontal chart writes the categories' names itself, one line each beside its bars, cut
    // to the room left of the bars: the axis would drop a name whose line is taller than its bar.
    void AjustaNomes();
    void PosicionaNomes();
    void AjustaEscala();
    QVector<class QGraphicsSimpleTextItem*> nomes_;
    class QAbstractBarSeries* barras_ = nullptr;

    Direcao direcao_;
    QStringList categorias_;
    QVector<Serie> series_;
    QPair<double, double> faixa_;  // the smallest and largest value shown
    int marcas_ = 5;               // values written under horizontal bars
    QString nomeDaImagem_;
    QMenu* menu_;
};
