#pragma once
#include <QLabel>
#include "widgets/fieldlink.h"

// A read-only label showing a field of the current row with its display format; empty while the
// set is closed or empty.
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    DBText(DataSource* source, const QString& field, QWidget* parent = nullptr);

    void SetDataSource(DataSource* source) { link_->SetDataSource(source); }
    DataSource* GetDataSource() const { return link_->GetDataSource(); }
    void SetDataField(const QString& field) { link_->SetFieldName(field); }
    const QString& DataField() const { return link_->FieldName(); }
    Field* GetField() const { return link_->GetField(); }

private:
    void refresh();
    FieldLink* link_;
};
