/*
 * Binds a widget to one field of a data source's set. SetDataSource and SetFieldName rewire the
 * link and emit Refresh, and onDataChange narrows the source's notifications down to this field.
 * Edit and Write run the set's edit and the field's write through ui::Guard on the control's
 * window, and they report failure as false.
 */
#include "widgets/fieldlink.h"
#include <QWidget>
#include "widgets/errorboundary.h"

FieldLink::FieldLink(QWidget* control) : QObject(control), control_(control) {}

void FieldLink::SetDataSource(DataSource* source)
{
    // Setting the same source again neither reconnects nor emits Refresh.
    if (source_ == source) return;
    disconnect(dataChange_);
    disconnect(setChanged_);
    source_ = source;
    if (source_) {
        dataChange_ = connect(source_, &DataSource::DataChange, this, &FieldLink::onDataChange);
        setChanged_ = connect(source_, &DataSource::DataSetChanged, this, &FieldLink::Refresh);
    }
    emit Refresh();
}

void FieldLink::SetFieldName(const QString& name)
{
    fieldName_ = name;
    emit Refresh();
}

Field* FieldLink::GetField() const
{
    DataSet* ds = GetDataSet();
    if (!ds || !ds->Active() || fieldName_.isEmpty()) return nullptr;
    return ds->FindField(fieldName_);
}

QVariant FieldLink::Value() const
{
    Field* f = GetField();
    return f ? f->Value() : QVariant();
}

bool FieldLink::Editing() const
{
    DataSet* ds = GetDataSet();
    return ds && ds->Editing();
}

bool FieldLink::Edit()
{
    if (!GetField()) return false;
    DataSet* ds = GetDataSet();
    if (ds->Editing()) return true;
    // Both checks are needed: the guarded Edit can return without error and still leave the set
    // outside edit state.
    return ui::Guard(control_->window(), [ds] { ds->Edit(); }) && ds->Editing();
}

bool FieldLink::Write(const QVariant& value)
{
    if (!Edit()) return false;
    Field* f = GetField();
    if (!f) return false;
    // writing_ stays true only during SetValue, so onDataChange drops the DataChange echo of this
    // very write.
    writing_ = true;
    const bool ok = ui::Guard(control_->window(), [f, &value] { f->SetValue(value); });
    writing_ = false;
    return ok;
}

void FieldLink::onDataChange(Field* field)
{
    // A null field stands for a change of the whole row, which always refreshes.
    if (field && field != GetField()) return;
    if (field && writing_) return;
    emit Refresh();
}
