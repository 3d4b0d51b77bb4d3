#pragma once
#include <QDateEdit>
#include <QDateTimeEdit>
#include "widgets/fieldlink.h"

// Date pickers with a drop-down calendar, in the user's date (and time) format. In all of them one
// click on a part of the date selects it for typing, and a text that is no date is refused with
// "Data inválida" when the box is left (the box goes back to the date it held).

// Unbound: starts on today (now).
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
};

class DateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimeEdit(QWidget* parent = nullptr);
};

// Data-aware: shows the field of the current row, blank for NULL (and while the set is closed),
// and writes every change into the field at once, a browsed set going into edit first. Typing into
// a blank picker starts from today; Delete or Backspace with the whole text selected writes NULL.
class DBDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DBDateTimeEdit(QWidget* parent = nullptr);

    void SetDataSource(DataSource* source) { link_->SetDataSource(source); }
    DataSource* GetDataSource() const { return link_->GetDataSource(); }
    void SetDataField(const QString& field) { link_->SetFieldName(field); }
    const QString& DataField() const { return link_->FieldName(); }
    Field* GetField() const { return link_->GetField(); }
    bool IsBlank() const { return dateTime() == minimumDateTime(); }

protected:
    DBDateTimeEdit(bool dateOnly, QWidget* parent);
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void refresh();
    void changed(const QDateTime& value);
    void setQuietly(const QDateTime& value);

    FieldLink* link_;
    bool dateOnly_;
    bool busy_ = false;
};

class DBDateEdit : public DBDateTimeEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr) : DBDateTimeEdit(true, parent) {}
};
