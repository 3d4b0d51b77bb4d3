#pragma once
#include <QAbstractListModel>
#include <QPointer>
#include "data/datasource.h"

// The rows of a lookup's list set as one column: the list field's display text. Reloads when the
// set as a whole changes and repaints when values change; moving through it changes nothing.
class LookupListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LookupListModel(QObject* parent = nullptr);

    void SetListSource(DataSource* source);
    DataSource* ListSource() const { return source_; }
    void SetListField(const QString& name);
    const QString& ListField() const { return listField_; }
    void SetKeyField(const QString& name) { keyField_ = name; }
    const QString& KeyField() const { return keyField_; }

    // The key of a row, and the row of a key (-1 when no row has it; a null key matches nothing).
    QVariant KeyAt(int row) const;
    int RowOfKey(const QVariant& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void Reload();

signals:
    // The rows were read again; `opened` when the list set has just become active.
    void Reloaded(bool opened);
    // Values of rows changed (a field written, a row posted).
    void ValuesChanged();

private:
    DataSet* listSet() const;
    void valuesChanged();
    QPointer<DataSource> source_;
    QMetaObject::Connection link_, changeLink_, stateLink_;
    bool active_ = false;
    QString listField_, keyField_;
    int rows_ = 0;
};
