#include "frame/marcaconexao.h"
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include "data/dataset.h"

MarcaConexao::MarcaConexao(const DataSet* conexoes, QObject* parent)
    : QStyledItemDelegate(parent), conexoes_(conexoes) {}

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

void MarcaConexao::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const Recencia r = RecenciaDaLinha(index.row());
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
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = QIcon(disco);
    option->decorationSize = QSize(12, 12);
}

bool MarcaConexao::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), DicaDaLinha(index.row()), view);
    return true;
}
