#pragma once
#include <QComboBox>
#include <QVariant>
#include "widgets/fieldlink.h"
#include "widgets/lookuplistmodel.h"

// A lookup combo: lists the list field of a list set and stands for the key field of the chosen
// row. Bound to a field (SetDataSource/SetDataField) it shows the row whose key is the field's
// value and a choice writes the key into the field at once (auto-edit); unbound it holds its own
// KeyValue. A key that matches no row shows nothing. A new key (set, chosen, or read from the
// field on another row) and the opening of the list set move the list set to the key's row, so the
// list's current row is the chosen one; other changes of the list only change what is shown.
// CloseUp is sent when the drop-down closes, after a choice has been taken; Selected after every
// choice by the user (also by keyboard without the drop-down).
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void SetListSource(DataSource* source) { model_->SetListSource(source); }
    DataSource* ListSource() const { return model_->ListSource(); }
    void SetKeyField(const QString& name);
    const QString& KeyField() const { return model_->KeyField(); }
    void SetListField(const QString& name) { model_->SetListField(name); }
    const QString& ListField() const { return model_->ListField(); }

    void SetDataSource(DataSource* source) { link_->SetDataSource(source); }
    DataSource* GetDataSource() const { return link_->GetDataSource(); }
    void SetDataField(const QString& field) { link_->SetFieldName(field); }
    const QString& DataField() const { return link_->FieldName(); }

    // The key shown: the field's value when bound, else the one last set or chosen.
    QVariant KeyValue() const;
    // Shows the row of this key; writes nothing, even when bound.
    void SetKeyValue(const QVariant& key);
    // A choice as the user makes it: written into the bound field, or kept as the key.
    void SelectKeyValue(const QVariant& key);
    // The list text shown ("" when no row matches).
    QString Text() const;

    // For tests: choose a row (or the row with this text) from the drop-down like a user.
    void Pick(int row);
    bool PickText(const QString& text);

    void hidePopup() override;

protected:
    // The wheel passing over the box must not change a record.
    void wheelEvent(QWheelEvent* e) override;

signals:
    void CloseUp();
    void Selected();

private:
    void showKey(const QVariant& key, bool locate = true);
    void onActivated(int row);
    void refreshFromField();

    LookupListModel* model_;
    FieldLink* link_;
    QVariant key_;
    bool closing_ = false;
};
