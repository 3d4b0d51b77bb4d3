#include "frame/marcaconexao.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include "data/dataset.h"

MarcaConexao::MarcaConexao(const DataSet* conexoes, QTableView* grade)
    : QStyledItemDelegate(grade), conexoes_(conexoes), grade_(grade)
{
    // the names (the first column) take the room the other columns leave, no wider, and each row
    // is as high as its name needs there
    if (!grade_) return;
    grade_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grade_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

QDate MarcaConexao::Ultima(int row) const
{
    if (!conexoes_ || !conexoes_->Active() || row < 0 || row >= conexoes_->RecordCount()) return {};
    return conexoes_->ValueAt(row, conexoes_->FieldByName(QStringLiteral("dtConexao")).Index()).toDate();
}

Recencia MarcaConexao::RecenciaDaLinha(int row) const
{
    return RecenciaDaConexao(Ultima(row), Hoje());
}

QString MarcaConexao::DicaDaLinha(int row) const
{
    const QDate ultima = Ultima(row);
    if (!ultima.isValid()) return QStringLiteral("Nunca conectou");
    return QStringLiteral("Última conexão: ") + TextoDaRecencia(ultima, Hoje());
}

QColor MarcaConexao::Cor(Recencia r)
{
    switch (r) {
    case Recencia::Hoje: return QColor(0, 150, 60);
    case Recencia::Recente: return QColor(230, 180, 0);
    case Recencia::Antiga: return QColor(200, 30, 30);
    case Recencia::Nunca: break;
    }
    return QColor(150, 150, 150);
}

QPixmap MarcaConexao::Disco(Recencia r)
{
    const qreal dpr = 2;
    QPixmap disco(QSize(12, 12) * dpr);
    disco.setDevicePixelRatio(dpr);
    disco.fill(Qt::transparent);
    {
        QPainter p(&disco);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor cor = Cor(r);
        p.setPen(QPen(cor.darker(140), 1.2));
        // never connected: a ring, so the mark differs by shape too
        p.setBrush(r == Recencia::Nunca ? QBrush(Qt::NoBrush) : QBrush(cor));
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    }
    return disco;
}

namespace {

// A word wider than the room gets a (zero-width) place to break after each letter: the lines wrap
// at the spaces, and inside a word only where the word alone is wider than the column.
QString Quebravel(const QString& nome, const QFontMetrics& fm, int largura)
{
    QStringList palavras = nome.split(QLatin1Char(' '));
    for (QString& p : palavras) {
        if (largura <= 0 || fm.horizontalAdvance(p) <= largura) continue;
        QString q;
        for (const QChar c : p) q += QString(c) + QChar(0x200B);
        p = q;
    }
    return palavras.join(QLatin1Char(' '));
}

} // namespace

void MarcaConexao::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // the room beside the mark, with the margins the style leaves
    const int largura = option->rect.width() - 12 - 16;
    option->text = Quebravel(option->text, option->fontMetrics, largura);
    option->features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    option->icon = QIcon(Disco(RecenciaDaLinha(index.row())));
    option->decorationSize = QSize(12, 12);
}

QSize MarcaConexao::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // the height of the name wrapped in the column's width (the grid asks without a width)
    QStyleOptionViewItem opcao = option;
    if (grade_) opcao.rect = QRect(0, 0, grade_->columnWidth(index.column()), 1);
    initStyleOption(&opcao, index);
    const QWidget* w = opcao.widget;
    QStyle* estilo = w ? w->style() : QApplication::style();
    const QSize s = estilo->sizeFromContents(QStyle::CT_ItemViewItem, &opcao, QSize(), w);
    return {s.width(), std::max(s.height(), grade_ ? grade_->verticalHeader()->defaultSectionSize() : 0)};
}

QWidget* LegendaConexao(QWidget* parent)
{
    auto* legenda = new QWidget(parent);
    legenda->setObjectName(QStringLiteral("LegendaConexao"));
    auto* grade = new QGridLayout(legenda);
    grade->setContentsMargins(6, 3, 6, 3);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(1);
    const std::pair<Recencia, const char*> marcas[] = {{Recencia::Hoje, "Conectou hoje"},
                                                       {Recencia::Recente, "Há 1 a 3 dias"},
                                                       {Recencia::Antiga, "Há mais de 3 dias"},
                                                       {Recencia::Nunca, "Nunca conectou"}};
    int i = 0;
    for (const auto& [r, texto] : marcas) {
        auto* disco = new QLabel(legenda);
        disco->setPixmap(MarcaConexao::Disco(r));
        auto* rotulo = new QLabel(QString::fromUtf8(texto), legenda);
        rotulo->setObjectName(QStringLiteral("lblLegenda%1").arg(i + 1));
        grade->addWidget(disco, i / 2, (i % 2) * 2);
        grade->addWidget(rotulo, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    return legenda;
}

bool MarcaConexao::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), DicaDaLinha(index.row()), view);
    return true;
}
