/*
 * Draws a bar chart by hand with QPainter. Mostra stores the categories and series and schedules a
 * repaint. Calcula recomputes the layout on every call from the current size and data: title
 * strip, a legend when there are several series, plot area, names column, and the rounded axis
 * ends and marks. Posicao maps a value to a pixel along the value axis, and Barra places each bar
 * inside its category band. Painting, tooltips, clicks and the public Barra all go through
 * Calcula, so they always match what is drawn at that size.
 */
#include "widgets/graficobarras.h"
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include "core/numberformat.h"
#include "widgets/seams.h"

namespace {

// A step of 1, 2 or 5 times a power of ten that cuts the range in about `partes` parts.
double PassoRedondo(double faixa, int partes)
{
    // The raw step per part is reduced to 1, 2 or 5 times its power of ten, rounding up. For faixa
    // 730 and 5 parts: bruto 146, potencia 100, n 1.46, so the step is 200. std::max keeps a zero
    // part count from dividing by zero.
    const double bruto = faixa / std::max(1, partes);
    // faixa is always positive here, because Calcula forces maior above menor, so log10 has a
    // valid argument.
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    const double n = bruto / potencia;
    return (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * potencia;
}

const QColor kApagada(Qt::gray);

} // namespace

GraficoDeBarras::GraficoDeBarras(const QString& titulo, Direcao direcao, QWidget* parent)
    : QWidget(parent), titulo_(titulo), direcao_(direcao), nomeDaImagem_(titulo), menu_(new QMenu(this))
{
    setMinimumSize(220, 160);
    setMouseTracking(true);
    QAction* salvar = menu_->addAction(QStringLiteral("Salvar imagem…"));
    salvar->setObjectName(QStringLiteral("SalvarImagem"));
    connect(salvar, &QAction::triggered, this, [this] { SalvarImagem(); });
}

void GraficoDeBarras::Mostra(const QStringList& categorias, const QVector<Serie>& series)
{
    categorias_ = categorias;
    series_ = series;
    update();
}

QFont GraficoDeBarras::Titulo() const
{
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(9);
    return f;
}

QFont GraficoDeBarras::Pequena() const
{
    QFont f = font();
    f.setPointSizeF(7.5);
    return f;
}

GraficoDeBarras::Desenho GraficoDeBarras::Calcula() const
{
    Desenho d;
    const QRectF r = rect();
    const QFontMetricsF fmTitulo(Titulo()), fm(Pequena());
    d.titulo = QRectF(r.left(), r.top(), r.width(), fmTitulo.height() + 6);
    double base = r.bottom();
    // A legend strip is reserved only when there is more than one series, and the plot then ends
    // above it.
    if (series_.size() > 1) {
        d.legenda = QRectF(r.left(), r.bottom() - fm.height() - 6, r.width(), fm.height() + 6);
        base = d.legenda.top();
    }
    d.area = QRectF(QPointF(r.left() + 2, d.titulo.bottom()), QPointF(r.right() - 8, base));
    if (categorias_.isEmpty() || series_.isEmpty()) return d;

    // Starting both ends at 0 keeps zero on the axis, so bars always grow from zero; all-positive
    // data gives an axis starting at 0.
    double menor = 0, maior = 0;
    for (const Serie& s : series_)
        for (int c = 0; c < categorias_.size(); ++c) {
            menor = std::min(menor, s.valores.value(c));
            maior = std::max(maior, s.valores.value(c));
        }
    // The ends can only be equal when every value is zero, and the axis then runs from 0 to 1.
    if (maior == menor) maior = 1;
    // A range of 100 or more is written without decimals, while a smaller one keeps two.
    d.formato = maior - menor >= 100 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00");
    // room for the widest value the axis may write once its ends are rounded
    const double rotulo = std::max(fm.horizontalAdvance(FormatFloat(d.formato, menor * 2)),
                                   fm.horizontalAdvance(FormatFloat(d.formato, maior * 2)));
    int partes = 5;
    if (direcao_ == Direcao::Horizontal) {
        double nomes = 0;
        for (const QString& n : categorias_) nomes = std::max(nomes, fm.horizontalAdvance(n));
        // The names column is as wide as the longest name plus 2, capped at the larger of 60
        // pixels and 40% of the width; at 500 pixels wide the cap is 200.
        nomes = std::min(std::ceil(nomes) + 2, std::max(60.0, r.width() * 2 / 5));
        d.area = QRectF(QPointF(r.left() + 2 + nomes + 8, d.titulo.bottom()),
                        QPointF(r.right() - std::max(8.0, rotulo / 2), base - fm.height() - 6));
        d.nomes = QRectF(r.left() + 2, d.area.top(), nomes, d.area.height());
        // under horizontal bars as many values as fit without touching
        partes = std::clamp(int(d.area.width() / (2 * rotulo + 16)), 1, 6);
    } else {
        d.area = QRectF(QPointF(r.left() + rotulo + 8, d.titulo.bottom() + fm.height() / 2),
                        QPointF(r.right() - 8, base - fm.height() - 6));
        // Vertical charts put about one mark per 2.5 text lines of height, keeping between 2 and 8
        // parts.
        partes = std::clamp(int(d.area.height() / (fm.height() * 2.5)), 2, 8);
    }
    const double passo = PassoRedondo(maior - menor, partes);
    // Both ends are rounded outward to multiples of the step: with values from 0 to 730 and a step
    // of 200, the axis runs from 0 to 800 with marks at 0, 200, 400, 600 and 800.
    d.menor = std::floor(menor / passo) * passo;
    d.maior = std::ceil(maior / passo) * passo;
    // Half a step of tolerance keeps floating-point drift from dropping the last mark.
    for (double v = d.menor; v <= d.maior + passo / 2; v += passo) d.marcas << v;
    return d;
}

double GraficoDeBarras::Posicao(const Desenho& d, double valor) const
{
    // d.maior is always above d.menor, since the step is positive and the rounding goes outward,
    // so the division is defined.
    const double f = (valor - d.menor) / (d.maior - d.menor);
    // Vertical positions are measured up from the area's bottom, because pixel y grows downward.
    return direcao_ == Direcao::Horizontal ? d.area.left() + f * d.area.width() : d.area.bottom() - f * d.area.height();
}

QRectF GraficoDeBarras::Barra(const Desenho& d, int categoria, int serie) const
{
    const int n = int(categorias_.size()), m = int(series_.size());
    // An index out of range gives an empty rectangle, which is what the public Barra reports for a
    // bar not shown.
    if (categoria < 0 || categoria >= n || serie < 0 || serie >= m) return {};
    // few bars stay slim; many fill their rows
    const double grupo = std::min(0.8, 0.2 + 0.04 * double(n * m));
    const double valor = series_[serie].valores.value(categoria);
    const double zero = Posicao(d, 0), fim = Posicao(d, valor);
    if (direcao_ == Direcao::Horizontal) {
        const double faixa = d.area.height() / n, espessura = faixa * grupo / m;
        // The group is centred in its band, and the series sit side by side in the order given;
        // category 0 takes the top band.
        const double topo = d.area.top() + categoria * faixa + faixa * (1 - grupo) / 2 + serie * espessura;
        // min and abs let a negative value extend to the left of the zero line.
        return QRectF(std::min(zero, fim), topo, std::abs(fim - zero), espessura);
    }
    const double faixa = d.area.width() / n, espessura = faixa * grupo / m;
    const double esquerda = d.area.left() + categoria * faixa + faixa * (1 - grupo) / 2 + serie * espessura;
    // Likewise a negative value extends below the zero line.
    return QRectF(esquerda, std::min(zero, fim), espessura, std::abs(fim - zero));
}

// Each call recomputes the whole layout, so the answer holds for the widget's current size.
QRectF GraficoDeBarras::Barra(int categoria, int serie) const { return Barra(Calcula(), categoria, serie); }

QPair<int, int> GraficoDeBarras::BarraEm(const QPointF& ponto) const
{
    // Bars are tested in category then series order, and the first one containing the point is
    // returned.
    const Desenho d = Calcula();
    for (int c = 0; c < categorias_.size(); ++c)
        for (int s = 0; s < series_.size(); ++s) {
            QRectF r = Barra(d, c, s);
            // a bar of nothing, or almost, is still there to point at
            if (direcao_ == Direcao::Horizontal && r.width() < 4) r.adjust(-2, 0, 2, 0);
            if (direcao_ == Direcao::Vertical && r.height() < 4) r.adjust(0, -2, 0, 2);
            if (r.contains(ponto)) return {c, s};
        }
    return {-1, -1};
}

QString GraficoDeBarras::Dica(const QPointF& ponto) const
{
    const auto [c, s] = BarraEm(ponto);
    if (c < 0) return {};
    // The tip always shows two decimals, whatever the axis format, and names the series only when
    // there are several.
    return categorias_.value(c) + QStringLiteral(": ") +
           (series_.size() > 1 ? series_[s].nome + QStringLiteral(" ") : QString()) +
           FormatFloat(QStringLiteral("#,##0.00"), series_[s].valores.value(c));
}

void GraficoDeBarras::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const Desenho d = Calcula();
    p.setFont(Titulo());
    p.setPen(QColor(Qt::darkBlue));
    p.drawText(d.titulo, Qt::AlignCenter, titulo_);
    // With no data only the title is drawn.
    if (categorias_.isEmpty() || series_.isEmpty()) return;

    const QFont pequena = Pequena();
    const QFontMetricsF fm(pequena);
    p.setFont(pequena);
    const bool horizontal = direcao_ == Direcao::Horizontal;
    // the value axis: a light line and the value at each mark
    for (double v : d.marcas) {
        // For vertical charts this value is a y coordinate, despite the name.
        const double x = Posicao(d, v);
        p.setPen(QColor(225, 225, 225));
        const QString texto = FormatFloat(d.formato, v);
        if (horizontal) {
            p.drawLine(QPointF(x, d.area.top()), QPointF(x, d.area.bottom()));
            p.setPen(Qt::black);
            // Each value is centred in a 120-pixel box under its mark.
            p.drawText(QRectF(x - 60, d.area.bottom() + 3, 120, fm.height()), Qt::AlignHCenter | Qt::AlignTop, texto);
        } else {
            p.drawLine(QPointF(d.area.left(), x), QPointF(d.area.right(), x));
            p.setPen(Qt::black);
            p.drawText(QRectF(0, x - fm.height() / 2, d.area.left() - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                       texto);
        }
    }
    p.setPen(Qt::darkGray);
    const double zero = Posicao(d, 0);
    if (horizontal) p.drawLine(QPointF(zero, d.area.top()), QPointF(zero, d.area.bottom()));
    else p.drawLine(QPointF(d.area.left(), zero), QPointF(d.area.right(), zero));

    p.setRenderHint(QPainter::Antialiasing);
    for (int c = 0; c < categorias_.size(); ++c)
        for (int s = 0; s < series_.size(); ++s) {
            // A category listed in the series' apagadas is painted in the fixed grey instead of
            // the series colour.
            const QColor cor = series_[s].apagadas.contains(c) ? kApagada : series_[s].cor;
            p.setPen(cor.darker(130));
            p.setBrush(cor);
            p.drawRect(Barra(d, c, s));
        }
    p.setRenderHint(QPainter::Antialiasing, false);

    // the categories' names: beside horizontal bars, under vertical ones, cut to their room
    p.setPen(Qt::black);
    const int n = int(categorias_.size());
    for (int c = 0; c < n; ++c) {
        if (horizontal) {
            const double faixa = d.area.height() / n, meio = d.area.top() + (c + 0.5) * faixa;
            p.drawText(QRectF(d.nomes.left(), meio - fm.height() / 2, d.nomes.width(), fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(categorias_[c], Qt::ElideRight, d.nomes.width()));
        } else {
            const double faixa = d.area.width() / n;
            p.drawText(QRectF(d.area.left() + c * faixa, d.area.bottom() + 3, faixa, fm.height()),
                       Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(categorias_[c], Qt::ElideRight, faixa));
        }
    }

    if (!d.legenda.isEmpty()) {
        double largura = 0;
        // The legend's total width is added up first so the entries can be centred: each takes a
        // swatch, a 4-pixel gap, its name and a 16-pixel gap.
        for (const Serie& s : series_) largura += fm.height() + 4 + fm.horizontalAdvance(s.nome) + 16;
        double x = d.legenda.center().x() - largura / 2;
        const double y = d.legenda.top() + 3;
        for (const Serie& s : series_) {
            p.fillRect(QRectF(x, y + 1, fm.height() - 2, fm.height() - 2), s.cor);
            x += fm.height() + 4;
            p.drawText(QRectF(x, y, fm.horizontalAdvance(s.nome) + 2, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, s.nome);
            x += fm.horizontalAdvance(s.nome) + 16;
        }
    }
}

bool GraficoDeBarras::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* ajuda = static_cast<QHelpEvent*>(e);
        const QString dica = Dica(ajuda->pos());
        if (dica.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(ajuda->globalPos(), dica, this);
        // The event counts as handled whether the tip was shown or hidden, so the base class never
        // shows a tip of its own.
        return true;
    }
    return QWidget::event(e);
}

void GraficoDeBarras::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        const int c = BarraEm(e->position()).first;
        // The signal is emitted only over a bar, but the press is still passed to QWidget.
        if (c >= 0) emit CategoriaClicada(c);
    }
    QWidget::mousePressEvent(e);
}

bool GraficoDeBarras::SalvarImagem()
{
    QString arquivo = ui::SaveFileName({QStringLiteral("Salvar imagem"), nomeDaImagem_ + QStringLiteral(".png"),
                                        {QStringLiteral("Imagem PNG (*.png)")}, this})
                          .path;
    if (arquivo.isEmpty()) return false;
    // The extension is added if the chosen name lacks it in any letter case.
    if (!arquivo.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".png");
    if (grab().save(arquivo, "PNG")) return true;
    ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Não foi possível salvar a imagem em %1.").arg(arquivo),
               ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
    return false;
}

void GraficoDeBarras::contextMenuEvent(QContextMenuEvent* e)
{
    // popup does not block, and accepting the event stops it from reaching the parent.
    menu_->popup(e->globalPos());
    e->accept();
}
