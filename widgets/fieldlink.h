#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include "data/datasource.h"

class QWidget;

// What every data-aware control shares: a data source and a field name, the field found again
// each time (fields are rebuilt when a set is reopened), auto-edit, and a Refresh signal whenever
// the control should show the field anew (open, close, scroll, state change, a change of this
// field, a new data source or field name).
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget* control);

    void SetDataSource(DataSource* source);
    DataSource* GetDataSource() const { return source_; }
    void SetFieldName(const QString& name);
    const QString& FieldName() const { return fieldName_; }

    DataSet* GetDataSet() const { return source_ ? source_->GetDataSet() : nullptr; }
    // The bound field of an active set, or null.
    Field* GetField() const;
    // The field's value on the current row (null without one, or on an empty set).
    QVariant Value() const;
    bool Editing() const;

    // Auto-edit: an active set in browse goes into edit (an empty one appends). False when the
    // field cannot be written (no field, inactive set, or an error, which has been shown).
    bool Edit();
    // Edit, then write the value into the field; false (error shown) when that failed.
    bool Write(const QVariant& value);
    // True while this link is writing: the echo of its own change is not a reason to refresh.
    bool Writing() const { return writing_; }

signals:
    void Refresh();

private:
    void onDataChange(Field* field);

    QWidget* control_;
    QPointer<DataSource> source_;
    QString fieldName_;
    QMetaObject::Connection dataChange_, setChanged_;
    bool writing_ = false;
};
