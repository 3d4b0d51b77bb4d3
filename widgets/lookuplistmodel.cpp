/*
 * Presents one field of a data source's active set as a flat list model, for lookup lists. Reload
 * reads only the row count, and display text and keys are fetched from the set by row each time
 * they are asked for. A set change resets the model, while a field change or state change repaints
 * every row through valuesChanged. Reloaded tells whether the set has just become active.
 */
#include "widgets/lookuplistmodel.h"

LookupListModel::LookupListModel(QObject* parent) : QAbstractListModel(parent) {}

void LookupListModel::SetListSource(DataSource* source)
{
    disconnect(link_);
    disconnect(changeLink_);
    disconnect(stateLink_);
    source_ = source;
    // Clearing active_ lets the first Reload on the new source report an already open set as newly
    // opened.
    active_ = false;
    if (source_) {
        link_ = connect(source_, &DataSource::DataSetChanged, this, &LookupListModel::Reload);
        // A notification without a field does not trigger a repaint here.
        changeLink_ = connect(source_, &DataSource::DataChange, this, [this](Field* f) { if (f) valuesChanged(); });
        stateLink_ = connect(source_, &DataSource::StateChange, this, &LookupListModel::valuesChanged);
    }
    Reload();
}

void LookupListModel::SetListField(const QString& name)
{
    listField_ = name;
    Reload();
}

DataSet* LookupListModel::listSet() const
{
    DataSet* ds = source_ ? source_->GetDataSet() : nullptr;
    return ds && ds->Active() ? ds : nullptr;
}

void LookupListModel::Reload()
{
    beginResetModel();
    DataSet* ds = listSet();
    rows_ = ds ? ds->RecordCount() : 0;
    endResetModel();
    // opened is true only on the change from inactive to active: a first Reload with an open set
    // gives true, and the next one gives false.
    const bool opened = ds && !active_;
    active_ = ds != nullptr;
    emit Reloaded(opened);
}

void LookupListModel::valuesChanged()
{
    // Every row is marked changed, because the notification does not say which row changed.
    if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1));
    emit ValuesChanged();
}

int LookupListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant LookupListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    DataSet* ds = listSet();
    // While the set's controls are disabled, or for a row past the set's current count, the model
    // returns nothing.
    if (!ds || ds->ControlsDisabled() || index.row() >= ds->RecordCount()) return {};
    Field* f = ds->FindField(listField_);
    return f ? f->DisplayTextAt(index.row()) : QVariant();
}

QVariant LookupListModel::KeyAt(int row) const
{
    DataSet* ds = listSet();
    Field* f = ds ? ds->FindField(keyField_) : nullptr;
    if (!f || row < 0 || row >= rows_ || row >= ds->RecordCount()) return {};
    return ds->ValueAt(row, f->Index());
}

int LookupListModel::RowOfKey(const QVariant& key) const
{
    DataSet* ds = listSet();
    Field* f = ds ? ds->FindField(keyField_) : nullptr;
    if (!f || key.isNull() || !key.isValid()) return -1;
    // Taking the smaller count guards against the set having shrunk since the last Reload.
    const int n = std::min(rows_, ds->RecordCount());
    if (f->IsNumeric()) {
        bool ok = false;
        // A numeric key is compared as a number parsed from its text: "42 " matches a stored 42.0,
        // and "abc" gives -1.
        const double want = key.toString().trimmed().toDouble(&ok);
        if (!ok) return -1;
        for (int r = 0; r < n; ++r) {
            const QVariant& v = ds->ValueAt(r, f->Index());
            if (!v.isNull() && v.toDouble() == want) return r;
        }
        return -1;
    }
    const QString want = key.toString();
    for (int r = 0; r < n; ++r) {
        const QVariant& v = ds->ValueAt(r, f->Index());
        // Non-numeric keys must match the stored text exactly, letter case included.
        if (!v.isNull() && v.toString() == want) return r;
    }
    return -1;
}
