#include "widgets/graficobarras.h"
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QResizeEvent>
#include <QHorizontalBarSeries>
#include <QLocale>
#include <QMenu>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include "core/numberformat.h"
#include "widgets/seams.h"

namespace {

const QLocale& Brasil()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

} // namespace

GraficoDeBarras::GraficoDeBarras(const QString& titulo, Direcao direcao, QWidget* parent)
    // the view is given its chart from the start: a view made without one makes a default chart,
    // and setChart lets go of that one without deleting it
    : QChartView(new QChart, parent), direcao_(direcao), nomeDaImagem_(titulo), menu_(new QMenu(this))
{
    QChart* c = chart();
    c->setTitle(titulo);
    QFont f = c->titleFont();
    f.setBold(true);
    f.setPointSizeF(9);
    c->setTitleFont(f);
    c->setTitleBrush(QColor(Qt::darkBlue));
    c->setLocalizeNumbers(true);
    c->setLocale(Brasil());
    c->setAnimationOptions(QChart::NoAnimation);
    // every pixel for the bars: a category's name is shown only when its line fits its bar
    c->setMargins(QMargins(2, 0, 8, 0));
    c->layout()->setContentsMargins(0, 0, 0, 0);
    c->setBackgroundRoundness(0);
    c->legend()->setAlignment(Qt::AlignBottom);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setMinimumSize(220, 160);
    QAction* salvar = menu_->addAction(QStringLiteral("Salvar imagem…"));
    salvar->setObjectName(QStringLiteral("SalvarImagem"));
    connect(salvar, &QAction::triggered, this, [this] { SalvarImagem(); });
    connect(c, &QChart::plotAreaChanged, this, [this] { PosicionaNomes(); });
    Limpa();
}

int GraficoDeBarras::Posicao(int categoria) const
{
    // a horizontal chart draws its first category at the bottom: the list goes in reversed
    return direcao_ == Direcao::Horizontal ? int(categorias_.size()) - 1 - categoria : categoria;
}

void GraficoDeBarras::Mostra(const QStringList& categorias, const QVector<Serie>& series)
{
    categorias_ = categorias;
    series_ = series;
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    qDeleteAll(nomes_);
    nomes_.clear();
    barras_ = nullptr;
    c->legend()->setVisible(series.size() > 1);
    c->setMargins(QMargins(2, 0, 8, 0));
    if (categorias.isEmpty() || series.isEmpty()) return;

    QAbstractBarSeries* barras = direcao_ == Direcao::Horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                                                 : static_cast<QAbstractBarSeries*>(new QBarSeries);
    double menor = 0, maior = 0;
    for (const Serie& s : series) {
        auto* set = new QBarSet(s.nome);
        set->setColor(s.cor);
        set->setBorderColor(s.cor.darker(130));
        set->setSelectedColor(QColor(Qt::gray));
        for (int p = 0; p < categorias.size(); ++p) {
            const int i = Posicao(p);
            const double v = s.valores.value(i);
            set->append(v);
            menor = std::min(menor, v);
            maior = std::max(maior, v);
        }
        for (int i : s.apagadas) set->selectBar(Posicao(i));
        connect(set, &QBarSet::hovered, this, [this, nome = s.nome](bool dentro, int p) {
            if (!dentro) {
                QToolTip::hideText();
                return;
            }
            const int i = Posicao(p);
            const auto s = std::find_if(series_.cbegin(), series_.cend(), [&](const Serie& x) { return x.nome == nome; });
            const double v = s == series_.cend() ? 0 : s->valores.value(i);
            QToolTip::showText(QCursor::pos(), categorias_.value(i) + QStringLiteral(": ") +
                                                   (series_.size() > 1 ? nome + QStringLiteral(" ") : QString()) +
                                                   FormatFloat(QStringLiteral("#,##0.00"), v));
        });
        connect(set, &QBarSet::clicked, this, [this](int p) { emit CategoriaClicada(Posicao(p)); });
        barras->append(set);
    }
    // few bars stay slim; many fill their rows
    barras->setBarWidth(std::min(0.8, 0.2 + 0.04 * double(categorias.size() * series.size())));
    c->addSeries(barras);
    barras_ = barras;

    QStringList eixo;
    for (int p = 0; p < categorias.size(); ++p) eixo << categorias.value(Posicao(p));
    auto* nomes = new QBarCategoryAxis;
    nomes->append(eixo);
    nomes->setGridLineVisible(false);
    auto* valores = new QValueAxis;
    if (maior == menor) maior = 1;
    valores->setRange(menor, maior);
    if (direcao_ == Direcao::Horizontal) valores->setTickCount(marcas_);
    valores->applyNiceNumbers();
    faixa_ = {menor, maior};
    valores->setLabelFormat(maior - menor >= 100 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    QFont pequena = nomes->labelsFont();
    pequena.setPointSizeF(7.5);
    nomes->setLabelsFont(pequena);
    valores->setLabelsFont(pequena);
    const bool horizontal = direcao_ == Direcao::Horizontal;
    c->addAxis(nomes, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    c->addAxis(valores, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    barras->attachAxis(nomes);
    barras->attachAxis(valores);
    if (horizontal) {
        nomes->setLabelsVisible(false);
        for (const QString& n : categorias) {
            auto* item = new QGraphicsSimpleTextItem(c);
            item->setFont(pequena);
            item->setBrush(nomes->labelsBrush());
            item->setToolTip(n);
            item->setData(0, n);
            nomes_ << item;
        }
        AjustaNomes();
    }
    AjustaEscala();
}

void GraficoDeBarras::AjustaNomes()
{
    if (nomes_.isEmpty()) return;
    const QFontMetricsF fm(nomes_.first()->font());
    qreal largura = 0;
    for (const QGraphicsSimpleTextItem* item : nomes_) largura = std::max(largura, fm.horizontalAdvance(item->data(0).toString()));
    // at most 40 % of the chart for the names
    largura = std::min(std::ceil(largura) + 2, qreal(std::max(60, width() * 2 / 5)));
    for (QGraphicsSimpleTextItem* item : nomes_)
        item->setText(fm.elidedText(item->data(0).toString(), Qt::ElideRight, largura));
    largura += 8;
    chart()->setMargins(QMargins(2 + int(largura), 0, 8, 0));
    PosicionaNomes();
}

void GraficoDeBarras::PosicionaNomes()
{
    if (nomes_.isEmpty() || !barras_) return;
    const QRectF area = chart()->plotArea();
    for (int i = 0; i < nomes_.size(); ++i) {
        QGraphicsSimpleTextItem* item = nomes_[i];
        const qreal y = chart()->mapToPosition(QPointF(0, Posicao(i)), barras_).y();
        const QRectF r = item->boundingRect();
        item->setPos(area.left() - 6 - r.width(), y - r.height() / 2);
    }
}

// Under horizontal bars the values run across the chart's width: as many as fit without touching.
// The axis is made again when that number changes (a changed axis would keep stale labels).
void GraficoDeBarras::AjustaEscala()
{
    if (!barras_ || direcao_ != Direcao::Horizontal) return;
    const auto eixos = chart()->axes(Qt::Horizontal);
    auto* valores = eixos.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(eixos.first());
    if (!valores) return;
    const QFontMetricsF fm(valores->labelsFont());
    const QString maior = QString::asprintf(valores->labelFormat().toLatin1().constData(),
                                            std::max(std::abs(faixa_.first), std::abs(faixa_.second)) * 2);
    const qreal porRotulo = 2 * fm.horizontalAdvance(maior) + 16;  // a label and as much room again
    // the bars' room: the view less the names' margin (laid out later than this runs)
    const qreal largura = width() - chart()->margins().left() - chart()->margins().right() - 24;
    const int marcas = std::clamp(int(largura / porRotulo), 1, 6) + 1;
    if (marcas == marcas_) return;
    marcas_ = marcas;
    Mostra(categorias_, series_);
}

void GraficoDeBarras::resizeEvent(QResizeEvent* e)
{
    QChartView::resizeEvent(e);
    if (e->size().width() != e->oldSize().width()) {
        AjustaNomes();
        AjustaEscala();
    }
}

bool GraficoDeBarras::SalvarImagem()
{
    QString arquivo = ui::SaveFileName({QStringLiteral("Salvar imagem"), nomeDaImagem_ + QStringLiteral(".png"),
                                        {QStringLiteral("Imagem PNG (*.png)")}, this})
                          .path;
    if (arquivo.isEmpty()) return false;
    if (!arquivo.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".png");
    if (grab().save(arquivo, "PNG")) return true;
    ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Não foi possível salvar a imagem em %1.").arg(arquivo),
               ui::MsgIcon::Warning, ui::MsgButtons::Ok, this);
    return false;
}

void GraficoDeBarras::contextMenuEvent(QContextMenuEvent* e)
{
    menu_->popup(e->globalPos());
    e->accept();
}
