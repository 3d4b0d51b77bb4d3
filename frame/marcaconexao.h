#pragma once
#include <QColor>
#include <QDate>
#include <QPixmap>
#include <QTableView>
#include <QStyledItemDelegate>
#include <functional>
#include "frame/conexoes.h"

class DataSet;

// The connections monitor's mark before each seller's name: a disc coloured by how long ago the
// seller last connected (green today, yellow 1 to 3 days, red longer, a grey ring never) and the
// same in words in the cell's tip ("Última conexão: 2 dias", "Nunca conectou"). A name longer than
// its column goes on in the lines below, its row growing to hold it: a name is never cut.
class MarcaConexao : public QStyledItemDelegate {
public:
    // `conexoes`: the monitor's list, its rows in the grid's order, with the field dtConexao.
    // `grade`: the grid of the column it marks, whose rows it sizes.
    MarcaConexao(const DataSet* conexoes, QTableView* grade);

    // The day the marks count from; today, but a test may fix it.
    std::function<QDate()> Hoje = [] { return QDate::currentDate(); };

    Recencia RecenciaDaLinha(int row) const;
    QString DicaDaLinha(int row) const;
    static QColor Cor(Recencia r);
    static QPixmap Disco(Recencia r);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QDate Ultima(int row) const;
    const DataSet* conexoes_;
    QTableView* grade_;
};

// What the marks mean, under the list: the four discs with their words.
QWidget* LegendaConexao(QWidget* parent);
