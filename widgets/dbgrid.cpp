/*
 * Shows a data set in a read-only table view through DBGridModel, and keeps the view's current row
 * and the set's record in step both ways; the following_ flag stops each direction from echoing
 * the other. A column's width comes from its definition or from its field, then from widths the
 * user dragged earlier, and is then widened to fit the first rows. The sizing_ flag keeps these
 * resizes made by the code from counting as user drags. A context menu and Ctrl+E offer the
 * export, whose hint comes from the grid or from an object left on its window.
 */
#include "widgets/dbgrid.h"
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include "widgets/errorboundary.h"
#include "widgets/exportaplanilha.h"
#include "widgets/lembranca.h"

namespace {

// A screen's export hint, kept as a child of the screen.
class DicaDaTela : public QObject {
public:
    DicaDaTela(QObject* tela, std::function<QString()> dica) : QObject(tela), dica_(std::move(dica))
    {
        // ExportHint finds the hint by this object name among the window's direct children.
        setObjectName(QStringLiteral("DicaDePlanilha"));
    }
    QString Texto() const { return dica_ ? dica_() : QString(); }

private:
    std::function<QString()> dica_;
};

} // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new DBGridModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);   // a narrow column clips its text, as the classic grids do
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(model_, &DBGridModel::Reloaded, this, [this] {
        // Widths are set first so that fitting only widens from them.
        applyWidths();
        fitContents();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
        // a stretched column follows the grid's width, not the user's hand
        if (sizing_ || horizontalHeader()->sectionResizeMode(column) != QHeaderView::Interactive) return;
        // Only columns the user resized are stored, and fitContents leaves them alone.
        userSized_.insert(column);
        guardaLarguras();
    });
    connect(model_, &DBGridModel::CurrentRowChanged, this, &DBGrid::followSet);
    // A user's move of the current row goes to moveSet. followSet sets following_ while it moves
    // the view, so that move does not send the set back.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { moveSet(current); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit TitleClick(column, ColumnField(column)); });

    exportar_ = new QAction(QStringLiteral("Exportar para planilha…"), this);
    exportar_->setObjectName(QStringLiteral("ExportarParaPlanilha1"));
    // shown in the menu; the key itself is taken in keyPressEvent, after the screen saw it
    exportar_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exportar_->setShortcutContext(Qt::WidgetShortcut);
    connect(exportar_, &QAction::triggered, this, [this] { ui::Guard(window(), [this] { ExportaParaPlanilha(this); }); });
}

QMenu* DBGrid::Menu()
{
    if (!menu_) {
        menu_ = new QMenu(this);
        menu_->setObjectName(QStringLiteral("MenuDaGrade"));
    }
    return menu_;
}

void DBGrid::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = Menu();
    // The export entry and the separator are taken out and added again at the end, so repeated
    // opens never stack them. The separator is added only when the screen's menu has entries of
    // its own.
    menu->removeAction(exportar_);
    if (separador_) menu->removeAction(separador_);
    if (!menu->actions().isEmpty()) {
        if (!separador_) {
            separador_ = new QAction(this);
            separador_->setSeparator(true);
        }
        menu->addAction(separador_);
    }
    menu->addAction(exportar_);
    // the screen's menu goes back to its own entries once closed (after the chosen entry ran)
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        QTimer::singleShot(0, this, [this, menu] {
            // If the menu was opened again before this deferred cleanup ran, its entries stay.
            if (menu->isVisible()) return;
            menu->removeAction(exportar_);
            if (separador_) menu->removeAction(separador_);
        });
    }, Qt::SingleShotConnection);
    menu->popup(e->globalPos());
    e->accept();
}

QVector<ColunaPlanilha> DBGrid::VisibleColumns() const
{
    QVector<ColunaPlanilha> colunas;
    const QHeaderView* h = horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int c = h->logicalIndex(visual);
        // Columns are taken in on-screen order, skipping hidden sections and any section past the
        // model's columns.
        if (c < 0 || h->isSectionHidden(c) || c >= model_->ColumnCount()) continue;
        colunas << ColunaPlanilha{ColumnField(c), ColumnTitle(c)};
    }
    return colunas;
}

void DBGrid::SetScreenExportHint(QWidget* screen, std::function<QString()> hint)
{
    // Any earlier hint placed here is deleted first, so a second call replaces the first. Deleting
    // a null pointer does nothing.
    delete screen->findChild<QObject*>(QStringLiteral("DicaDePlanilha"), Qt::FindDirectChildrenOnly);
    new DicaDaTela(screen, std::move(hint));
}

QString DBGrid::ExportHint() const
{
    // A hint set on the grid itself wins over the screen's.
    if (exportHint_) return exportHint_();
    const auto* dica = dynamic_cast<const DicaDaTela*>(
        window()->findChild<QObject*>(QStringLiteral("DicaDePlanilha"), Qt::FindDirectChildrenOnly));
    return dica ? dica->Texto() : QString();
}

void DBGrid::AddColumn(const QString& field, const QString& title, int width)
{
    model_->AddColumn(GridColumn{field, title, width});
}

void DBGrid::AddFlagColumn(const QString& field, const QString& title, int width)
{
    model_->AddColumn(GridColumn{field, title, width, true});
}

QString DBGrid::ColumnField(int column) const
{
    // An index outside the columns gives an empty field name.
    return column >= 0 && column < model_->ColumnCount() ? model_->ShownColumn(column).field : QString();
}

QString DBGrid::ColumnTitle(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString DBGrid::CellText(int row, int column) const
{
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

void DBGrid::SetRowSelect(bool wholeRow)
{
    setSelectionBehavior(wholeRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

int DBGrid::defaultWidth(int column) const
{
    const QFontMetrics fm = fontMetrics();
    int chars = 10;
    if (Field* f = model_->FieldOf(column)) {
        switch (f->Kind()) {
        // For example, a text column of size 60 is sized for min(60, 40) = 40 zero digits, and one
        // with no size for 20. Kinds not listed here, and columns with no field, get 10.
        case FieldKind::String: chars = f->Size() > 0 ? std::min(f->Size(), 40) : 20; break;
        case FieldKind::Date: chars = 10; break;
        case FieldKind::Time: chars = 8; break;
        case FieldKind::DateTime: chars = 19; break;
        default: chars = 10; break;
        }
    }
    // The column is at least as wide as its title plus 12 pixels.
    const int title = fm.horizontalAdvance(ColumnTitle(column)) + 12;
    // digits are wider than the average letter: dates and times must show whole
    return std::max(title, fm.horizontalAdvance(QString(chars, QLatin1Char('0'))) + 10);
}

// Widths are set when the columns or their fields change, not at every reload, so a refresh keeps
// what the user dragged.
void DBGrid::applyWidths()
{
    QStringList layout;
    for (int c = 0; c < model_->ColumnCount(); ++c)
        layout << model_->ShownColumn(c).field + (model_->FieldOf(c) ? QStringLiteral("+") : QStringLiteral("-"));
    if (layout == appliedLayout_) return;
    appliedLayout_ = layout;
    // Columns lose their earlier drag marks; restauraLarguras then marks the remembered ones
    // again.
    userSized_.clear();
    sizing_ = true;
    for (int c = 0; c < model_->ColumnCount(); ++c) {
        const int w = model_->ShownColumn(c).width;
        setColumnWidth(c, w > 0 ? w : defaultWidth(c));
    }
    restauraLarguras();
    sizing_ = false;
}

// The widths this user dragged before, by field; known once the grid is in its window.
void DBGrid::restauraLarguras()
{
    // The previous value is saved and put back, so a call from applyWidths leaves sizing_ set
    // until applyWidths clears it.
    const bool sizing = std::exchange(sizing_, true);
    const QStringList lembradas = lembranca::Le(lembranca::Chave(this, QStringLiteral("colunas"))).toStringList();
    for (const QString& l : lembradas) {
        // An entry reads "field=width", split at the last '=': "VALOR=120" gives field "VALOR" and
        // width 120. The entry is skipped if the '=' is missing (-1), the field name is empty (0)
        // or the width is not positive.
        const qsizetype igual = l.lastIndexOf(QLatin1Char('='));
        const int largura = l.mid(igual + 1).toInt();
        if (igual <= 0 || largura <= 0) continue;
        for (int c = 0; c < model_->ColumnCount(); ++c)
            if (model_->ShownColumn(c).field == l.left(igual)) {
                setColumnWidth(c, largura);
                userSized_.insert(c);
            }
    }
    sizing_ = sizing;
}

void DBGrid::showEvent(QShowEvent* e)
{
    // The remembered widths are read once, at the first show, over the widths applyWidths set
    // earlier.
    if (!larguraslembradas_) {
        larguraslembradas_ = true;
        restauraLarguras();
    }
    QTableView::showEvent(e);
}

void DBGrid::guardaLarguras()
{
    QStringList larguras;
    for (int c : std::as_const(userSized_))
        if (c < model_->ColumnCount()) larguras << model_->ShownColumn(c).field + QLatin1Char('=') + QString::number(columnWidth(c));
    larguras.sort();
    lembranca::Grava(lembranca::Chave(this, QStringLiteral("colunas")), larguras);
}

// A column is widened (never narrowed) so that what the first rows hold shows whole, up to a
// limit; a column the user dragged keeps the user's width.
void DBGrid::fitContents()
{
    constexpr int kAmostra = 200, kLimite = 420;
    const QFontMetrics fm = fontMetrics();
    // Only the first 200 rows are measured, which limits the cost on large sets.
    const int rows = std::min(model_->rowCount(), kAmostra);
    sizing_ = true;
    for (int c = 0; c < model_->ColumnCount(); ++c) {
        if (userSized_.contains(c)) continue;
        int need = columnWidth(c);
        for (int r = 0; r < rows; ++r) need = std::max(need, fm.horizontalAdvance(CellText(r, c)) + 12);
        // The cap is 420 pixels, or the current width if that is larger, so nothing is ever
        // narrowed. At width 100, a cell that needs 600 gives 420; at width 500 it gives 500, so
        // nothing changes.
        need = std::min(need, std::max(kLimite, columnWidth(c)));
        if (need > columnWidth(c)) setColumnWidth(c, need);
    }
    sizing_ = false;
}

// The set moved (or was reloaded): the grid goes to its row.
void DBGrid::followSet(int row)
{
    following_ = true;
    // A row outside the model, such as a negative one, leaves the grid with no current cell and no
    // selection.
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        // The current column is kept when there is one.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex target = model_->index(row, column);
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == SelectRows) flags |= QItemSelectionModel::Rows;
        if (currentIndex() != target) selectionModel()->setCurrentIndex(target, flags);
        else if (!selectionModel()->isSelected(target)) selectionModel()->select(target, flags);
        scrollTo(target);
    }
    following_ = false;
}

// The user moved the grid: the set goes to that row.
void DBGrid::moveSet(const QModelIndex& current)
{
    if (following_ || !current.isValid()) return;
    DataSet* ds = GetDataSet();
    if (!ds || ds->ControlsDisabled()) return;
    const int row = current.row();
    // Records are numbered from 1, so grid row 0 is record 1.
    if (ds->RecNo() == row + 1) return;
    ui::Guard(window(), [ds, row] { ds->SetRecNo(row + 1); });
    // A move the set refused (a post that failed) puts the grid back on the set's row.
    if (ds->RecNo() != row + 1) followSet(model_->CurrentRow());
}

void DBGrid::keyPressEvent(QKeyEvent* e)
{
    // KeyDown is emitted for every key, before any of the handling below.
    emit KeyDown(e->key(), e->modifiers());
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit EnterPressed();
        // The key is ignored so that Enter also goes on to the parent widgets.
        e->ignore();
        return;
    }
    if (e->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_E)) {
        exportar_->trigger();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    // DblClick comes after the view's own handling of the double click.
    emit DblClick();
}
