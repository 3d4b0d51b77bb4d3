/*
 * Keeps a check box in step with a field through a FieldLink. refresh turns the field's text into
 * a check state, and a click writes the checked or unchecked value back.
 */
#include "widgets/dbcheckbox.h"

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), link_(new FieldLink(this))
{
    connect(link_, &FieldLink::Refresh, this, &DBCheckBox::refresh);
    refresh();
}

void DBCheckBox::refresh()
{
    Field* f = GetField();
    Qt::CheckState state = Qt::Unchecked;
    if (f && !f->IsNull()) {
        const QString v = f->AsString();
        if (v.compare(checked_, Qt::CaseInsensitive) == 0) state = Qt::Checked;
        else if (v.compare(unchecked_, Qt::CaseInsensitive) != 0) state = Qt::PartiallyChecked;
    } else if (f) {
        // A NULL field shows as partly checked; with no field at all the box stays unchecked.
        state = Qt::PartiallyChecked;
    }
    setCheckState(state);
    if (state != Qt::PartiallyChecked) setTristate(false);
}

// A click toggles between the two values only; the new value goes into the field at once.
void DBCheckBox::nextCheckState()
{
    const bool check = checkState() != Qt::Checked;
    // If the write is refused, the box goes back to what the field holds.
    if (!link_->Write(check ? checked_ : unchecked_)) { refresh(); return; }
    setTristate(false);
    setChecked(check);
}
