/*
 * Relays a data set's Notify events to bound controls as DataSetChanged, StateChange or DataChange
 * signals, following one data set at a time and reconnecting when it changes.
 */
#include "data/datasource.h"

DataSource::DataSource(DataSet* dataSet, QObject* parent) : QObject(parent) { SetDataSet(dataSet); }

void DataSource::SetDataSet(DataSet* dataSet)
{
    if (dataSet_ == dataSet) return;
    // Drops the former set's connection first, or its events would keep arriving here.
    if (link_) disconnect(link_);
    dataSet_ = dataSet;
    if (dataSet_) link_ = connect(dataSet_, &DataSet::Notify, this, &DataSource::onNotify);
    emit DataSetChanged();
    // An already open set sends no Opened, so its data is announced here.
    if (dataSet_ && dataSet_->Active()) emit DataChange(nullptr);
}

void DataSource::onNotify(DataEvent e, Field* f)
{
    switch (e) {
    case DataEvent::Closed:
        // Closed carries no DataChange: there is no row to show.
        emit DataSetChanged();
        break;
    case DataEvent::Opened:
    case DataEvent::RecordsChanged:
        emit DataSetChanged();
        emit DataChange(nullptr);
        break;
    case DataEvent::Scrolled:
        emit DataChange(nullptr);
        break;
    case DataEvent::StateChanged:
        emit StateChange();
        emit DataChange(nullptr);
        break;
    case DataEvent::FieldChanged:
        emit DataChange(f);
        break;
    }
}
