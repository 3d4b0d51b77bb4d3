#pragma once
#include <QSet>
#include <QTableView>
#include <functional>
#include "data/planilha.h"
#include "widgets/dbgridmodel.h"

class QMenu;

// A read-only grid over a data source. The grid's current row and the set's current row move
// together both ways: clicking or keying to a row moves the set (a pending edit is posted first,
// as any move does); moving the set moves the grid. Whole rows are selected unless
// SetRowSelect(false). Signals: TitleClick on a column title, DblClick on the rows area,
// EnterPressed and KeyDown (every key, before the grid acts on it) for the screens' key handling;
// Enter is left to travel on to the screen afterwards. Every grid exports its list to a spreadsheet
// ("Exportar para planilha…" at the end of its pop-up menu, or Ctrl+E).
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void SetDataSource(DataSource* source) { model_->SetDataSource(source); }
    DataSource* GetDataSource() const { return model_->GetDataSource(); }
    DataSet* GetDataSet() const { return model_->GetDataSet(); }

    void AddColumn(const QString& field, const QString& title = {}, int width = -1);
    // A yes/no column: "SIM"/"NÃO" for 1/0 or "S"/"N".
    void AddFlagColumn(const QString& field, const QString& title, int width = -1);
    void ClearColumns() { model_->ClearColumns(); }
    int ColumnCount() const { return model_->ColumnCount(); }
    QString ColumnField(int column) const;
    QString ColumnTitle(int column) const;
    DBGridModel* GridModel() const { return model_; }

    void SetRowSelect(bool wholeRow);

    // The text a cell shows (tests and screens reading the grid as the user sees it).
    QString CellText(int row, int column) const;

    // The columns the user sees, in the order shown (after any moving), with their titles.
    QVector<ColunaPlanilha> VisibleColumns() const;

    // The pop-up menu shown where the grid is right-clicked: the screen's entries (MenuDaGrade),
    // then "Exportar para planilha…". The export entry joins the menu only while it is shown, so
    // the menu holds the screen's entries alone.
    QMenu* Menu();
    QAction* ExportAction() const { return exportar_; }

    // What the proposed file name says besides the screen and its tabs (the route, say), asked at
    // each export. A grid's own hint wins over its screen's.
    void SetExportHint(std::function<QString()> hint) { exportHint_ = std::move(hint); }
    static void SetScreenExportHint(QWidget* screen, std::function<QString()> hint);
    QString ExportHint() const;

signals:
    void TitleClick(int column, const QString& field);
    void DblClick();
    void EnterPressed();
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void followSet(int row);
    void moveSet(const QModelIndex& current);
    void applyWidths();
    void fitContents();
    int defaultWidth(int column) const;

    DBGridModel* model_;
    bool following_ = false;
    // Keeps the widths the user dragged, for the next opening (widgets/lembranca.h).
    void guardaLarguras();
    void restauraLarguras();
    bool larguraslembradas_ = false;  // given back at the first showing
    QStringList appliedLayout_;
    QSet<int> userSized_;     // columns the user dragged: their widths are the user's
    bool sizing_ = false;     // the grid itself is setting widths
    QMenu* menu_ = nullptr;
    QAction* exportar_ = nullptr;
    QAction* separador_ = nullptr;
    std::function<QString()> exportHint_;
};
