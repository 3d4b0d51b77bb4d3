#pragma once
#include <QCheckBox>
#include "widgets/fieldlink.h"

// A data-aware check box: checked when the field's text is the checked value, unchecked when it is
// the unchecked value (compared without case), partly checked otherwise (NULL included). A click
// puts a browsed set into edit and writes the value at once.
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& caption = {}, QWidget* parent = nullptr);

    void SetDataSource(DataSource* source) { link_->SetDataSource(source); }
    DataSource* GetDataSource() const { return link_->GetDataSource(); }
    void SetDataField(const QString& field) { link_->SetFieldName(field); }
    const QString& DataField() const { return link_->FieldName(); }
    Field* GetField() const { return link_->GetField(); }
    void SetValueChecked(const QString& v) { checked_ = v; refresh(); }
    void SetValueUnchecked(const QString& v) { unchecked_ = v; refresh(); }
    const QString& ValueChecked() const { return checked_; }
    const QString& ValueUnchecked() const { return unchecked_; }

protected:
    void nextCheckState() override;

private:
    void refresh();
    FieldLink* link_;
    QString checked_ = QStringLiteral("1");
    QString unchecked_ = QStringLiteral("0");
};
