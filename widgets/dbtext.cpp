/*
 * Keeps a label's text equal to the bound field's display text, redrawn on each Refresh from the
 * link.
 */
#include "widgets/dbtext.h"

DBText::DBText(QWidget* parent) : QLabel(parent), link_(new FieldLink(this))
{
    setTextFormat(Qt::PlainText);
    connect(link_, &FieldLink::Refresh, this, &DBText::refresh);
}

DBText::DBText(DataSource* source, const QString& field, QWidget* parent) : DBText(parent)
{
    SetDataField(field);
    SetDataSource(source);
}

void DBText::refresh()
{
    Field* f = GetField();
    // With no field found, the label is cleared.
    setText(f ? f->DisplayText() : QString());
}
