#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>
#include "data/datasource.h"

// A grid column: the field it shows, its title (the field name when empty) and its width in
// pixels (-1: from the field's size).
struct GridColumn {
    QString field;
    QString title;
    int width = -1;
    bool flag = false;  // a yes/no column (1/0 or "S"/"N"): shown as "SIM"/"NÃO"
};

// A yes/no flag as lists show it: 1 or "S" → "SIM", 0 or "N" → "NÃO", anything else unchanged.
QString TextoSimNao(const QString& valor);

// The rows of a data source's set as a table, each cell the field's display text. Reloads when
// the set as a whole changes (open, close, refresh, sort, insert, delete, controls enabled again),
// repaints the current row when its values change, and reports moves of the current row. Without
// declared columns it shows every field. While the set's controls are disabled it hears nothing.
class DBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DBGridModel(QObject* parent = nullptr);

    void SetDataSource(DataSource* source);
    DataSource* GetDataSource() const { return source_; }
    DataSet* GetDataSet() const;

    void AddColumn(const GridColumn& column);
    void ClearColumns();
    const QVector<GridColumn>& Columns() const { return columns_; }
    // The columns as shown: the declared ones, or one per field.
    int ColumnCount() const { return int(shown_.size()); }
    const GridColumn& ShownColumn(int i) const { return shown_[i]; }
    Field* FieldOf(int column) const;
    // The set's current row (0-based, -1 when none).
    int CurrentRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Reload();

signals:
    void CurrentRowChanged(int row);
    void Reloaded();

private:
    void onDataChange(Field* field);
    void resolveColumns();

    QPointer<DataSource> source_;
    QMetaObject::Connection dataChange_, setChanged_;
    QVector<GridColumn> columns_;
    QVector<GridColumn> shown_;
    int rows_ = 0;
};
