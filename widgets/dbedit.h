#pragma once
#include "widgets/fieldlink.h"
#include "widgets/maskedit.h"

// A data-aware edit: shows the field of the data source's current row (its display format while
// the edit has no focus) and writes what the user types into it. The first key that changes the
// text puts a browsed set into edit; text fields take every change at once, other fields as soon
// as the text reads as a value of their kind, and at the latest when the edit is left (an invalid
// value then shows the error box and the focus comes back). An empty text writes NULL. Text fields take at most the
// field's size in characters (widgets/limitetexto.h). Escape drops text not yet written and lets the key go on to the
// screen.
class DBEdit : public MaskEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    DBEdit(DataSource* source, const QString& field, QWidget* parent = nullptr);

    void SetDataSource(DataSource* source) { link_->SetDataSource(source); }
    DataSource* GetDataSource() const { return link_->GetDataSource(); }
    void SetDataField(const QString& field) { link_->SetFieldName(field); }
    const QString& DataField() const { return link_->FieldName(); }
    Field* GetField() const { return link_->GetField(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void refresh();
    void userEdited();
    bool autoEdit();
    bool commit(bool showErrors);
    QString fieldText(Field* f) const;

    FieldLink* link_;
    bool pending_ = false;     // typed text not yet in the field
    bool busy_ = false;        // writing: no refresh from our own change
};
