/*
 * Serves a data source's set to Qt views as a flat table. The row count is fixed at each Reload,
 * and cells are read from the field by row index when asked. SetDataSource rewires the source's
 * two signals: changes to the whole set go through Reload (model reset, then Reloaded and
 * CurrentRowChanged), and field changes go through onDataChange, which repaints only the current
 * row. shown_ is rebuilt from columns_ on each Reload, so AddColumn and ClearColumns take effect
 * at once.
 */
#include "widgets/dbgridmodel.h"

DBGridModel::DBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void DBGridModel::SetDataSource(DataSource* source)
{
    // Disconnecting first stops a previous source's signals from still reaching this model after a
    // switch.
    disconnect(dataChange_);
    disconnect(setChanged_);
    source_ = source;
    if (source_) {
        setChanged_ = connect(source_, &DataSource::DataSetChanged, this, &DBGridModel::Reload);
        dataChange_ = connect(source_, &DataSource::DataChange, this, &DBGridModel::onDataChange);
    }
    // Reloads even for a null source, leaving zero rows.
    Reload();
}

DataSet* DBGridModel::GetDataSet() const
{
    DataSet* ds = source_ ? source_->GetDataSet() : nullptr;
    // A closed set counts as none, so every reader below sees zero rows and no fields while it is
    // closed.
    return ds && ds->Active() ? ds : nullptr;
}

void DBGridModel::AddColumn(const GridColumn& column)
{
    columns_ << column;
    Reload();
}

void DBGridModel::ClearColumns()
{
    columns_.clear();
    Reload();
}

void DBGridModel::resolveColumns()
{
    shown_ = columns_;
    DataSet* ds = GetDataSet();
    // Declared columns win; otherwise there is one column per field of the open set, titled by its
    // name in headerData, and none at all while the set is closed.
    if (shown_.isEmpty() && ds)
        for (int i = 0; i < ds->FieldCount(); ++i) shown_ << GridColumn{ds->Fields(i).FieldName(), {}, -1};
}

Field* DBGridModel::FieldOf(int column) const
{
    DataSet* ds = GetDataSet();
    if (!ds || column < 0 || column >= shown_.size()) return nullptr;
    return ds->FindField(shown_[column].field);
}

int DBGridModel::CurrentRow() const
{
    DataSet* ds = GetDataSet();
    // RecNo is 1-based: RecNo 3 gives row 2.
    return ds && !ds->IsEmpty() ? ds->RecNo() - 1 : -1;
}

void DBGridModel::Reload()
{
    beginResetModel();
    resolveColumns();
    DataSet* ds = GetDataSet();
    // The count is taken only here; data() checks the live RecordCount again because the set can
    // shrink without a reload.
    rows_ = ds ? ds->RecordCount() : 0;
    endResetModel();
    emit Reloaded();
    emit CurrentRowChanged(CurrentRow());
}

void DBGridModel::onDataChange(Field* field)
{
    const int row = CurrentRow();
    if (row >= 0 && row < rows_) {
        // The current row's values may have changed (a field, a post that brought the new id).
        int first = 0, last = int(shown_.size()) - 1;
        // A null field stands for the whole row, so every shown column is repainted. For a field,
        // the span runs from the first to the last shown column bound to it: a field shown at
        // columns 1 and 4 repaints 1 to 4, including the columns between.
        if (field) {
            first = last = -1;
            for (int c = 0; c < shown_.size(); ++c)
                if (FieldOf(c) == field) { if (first < 0) first = c; last = c; }
        }
        // When no column shows the field (first stays -1), or no columns are shown (last is -1),
        // nothing is emitted.
        if (first >= 0 && last >= first) emit dataChanged(index(row, first), index(row, last));
    }
    // Only a notice for the whole row is treated as a possible move of the current row.
    if (!field) emit CurrentRowChanged(row);
}

int DBGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QString TextoSimNao(const QString& valor)
{
    const QString v = valor.trimmed().toUpper();
    if (v == QLatin1String("1") || v == QLatin1String("S")) return QStringLiteral("SIM");
    if (v == QLatin1String("0") || v == QLatin1String("N")) return QStringLiteral("NÃO");
    return valor;  // anything else is shown as stored
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const
{
    Field* f = FieldOf(index.column());
    // Rows are read where they are; a set that changed behind disabled controls reads as blank
    // beyond its end until it is reloaded.
    if (!f || index.row() >= f->Owner()->RecordCount()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return shown_[index.column()].flag ? TextoSimNao(f->DisplayTextAt(index.row())) : f->DisplayTextAt(index.row());
    case Qt::TextAlignmentRole:
        if (shown_[index.column()].flag) return QVariant(Qt::AlignCenter);
        return f->IsNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= shown_.size()) return {};
    if (role == Qt::DisplayRole) {
        const GridColumn& c = shown_[section];
        return c.title.isEmpty() ? c.field : c.title;
    }
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
