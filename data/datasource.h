#pragma once
#include <QObject>
#include <QPointer>
#include "data/dataset.h"

// Connects a data set to controls. Reports data changes when the set is opened, when the current
// row moves, when the state changes and when a field changes, never on close; reports nothing
// while the set's controls are disabled.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(DataSet* dataSet = nullptr, QObject* parent = nullptr);
    void SetDataSet(DataSet* dataSet);
    DataSet* GetDataSet() const { return dataSet_; }
    DataSetState State() const { return dataSet_ ? dataSet_->State() : DataSetState::Inactive; }

signals:
    void DataChange(Field* field);   // field is null for row moves, opens and state changes
    void StateChange();
    // The rows as a whole may have changed (open, close, refresh, sort, insert, delete): grids
    // reload. Also sent when controls are enabled again.
    void DataSetChanged();

private:
    void onNotify(DataEvent e, Field* f);
    QPointer<DataSet> dataSet_;
    QMetaObject::Connection link_;
};
