#pragma once
#include <QSet>
#include <QTableView>
#include "widgets/dbgridmodel.h"

// A read-only grid over a data source. The grid's current row and the set's current row move
// together both ways: clicking or keying to a row moves the set (a pending edit is posted first,
// as any move does); moving the set moves the grid. Whole rows are selected unless
// SetRowSelect(false). Signals: TitleClick on a column title, DblClick on the rows area,
// EnterPressed and KeyDown (every key, before the grid acts on it) for the screens' key handling;
// Enter is left to travel on to the screen afterwards.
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

signals:
    void TitleClick(int column, const QString& field);
    void DblClick();
    void EnterPressed();
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void followSet(int row);
    void moveSet(const QModelIndex& current);
    void applyWidths();
    void fitContents();
    int defaultWidth(int column) const;

    DBGridModel* model_;
    bool following_ = false;
    QStringList appliedLayout_;
    QSet<int> userSized_;     // columns the user dragged: their widths are the user's
    bool sizing_ = false;     // the grid itself is setting widths
};
