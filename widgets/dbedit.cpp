#include "widgets/dbedit.h"
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include "core/numberformat.h"
#include "data/dberror.h"
#include "widgets/limitetexto.h"
#include "widgets/numberkeys.h"

DBEdit::DBEdit(QWidget* parent) : MaskEdit(parent), link_(new FieldLink(this))
{
    connect(link_, &FieldLink::Refresh, this, &DBEdit::refresh);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::userEdited);
    refresh();
}

DBEdit::DBEdit(DataSource* source, const QString& field, QWidget* parent) : DBEdit(parent)
{
    SetDataField(field);
    SetDataSource(source);
}

QString DBEdit::fieldText(Field* f) const
{
    if (!f) return {};
    // Focused: the plain value to edit; otherwise the field's display format.
    return hasFocus() ? f->AsString() : f->DisplayText();
}

void DBEdit::refresh()
{
    if (busy_) return;
    Field* f = GetField();
    pending_ = false;
    // Setting these again would drop the user's selection. A text field takes what its column holds.
    const int limite = f && f->Kind() == FieldKind::String && !IsMasked() ? f->Size() : 0;
    if (LimiteDeCaracteres(this) != limite) LimitaCaracteres(this, limite);
    const Qt::Alignment align = (f && f->IsNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    if (alignment() != align) setAlignment(align);
    const QString t = fieldText(f);
    if (t != Text()) SetText(t);
}

static bool changesText(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
        e->matches(QKeySequence::Delete) || e->matches(QKeySequence::DeleteStartOfWord) ||
        e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteEndOfLine))
        return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    const QString t = e->text();
    // an emoji comes as two UTF-16 units in one key
    return !t.isEmpty() && (t[0].isPrint() || t[0].isHighSurrogate()) && !(e->modifiers() & Qt::ControlModifier);
}

void DBEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (pending_) {
            pending_ = false;
            refresh();
            selectAll();
        }
        e->ignore();
        return;
    }
    // a number box takes only what can make a number; a typed point is the decimal comma
    if (Field* f = GetField(); f && f->IsNumeric() && !IsMasked() &&
                               TeclaNumero(this, e, f->Kind() == FieldKind::Float)) {
        e->accept();
        return;
    }
    if (!isReadOnly() && changesText(e) && !autoEdit()) {
        e->accept();
        return;
    }
    MaskEdit::keyPressEvent(e);
}

// Puts the set into edit before a change lands. Entering edit leaves the text as it is; a new row
// (an empty set appends) shows its own empty values.
bool DBEdit::autoEdit()
{
    if (link_->Editing()) return true;
    DataSet* ds = link_->GetDataSet();
    busy_ = ds && !ds->IsEmpty();
    const bool ok = link_->Edit();
    busy_ = false;
    return ok;
}

void DBEdit::userEdited()
{
    Field* f = GetField();
    if (!f) return;
    // an amount beyond one entry's ceiling (a paste) never reaches the field
    double valor = 0;
    if (f->Kind() == FieldKind::Float && !IsMasked() && ParseUserNumber(Text().trimmed(), valor) &&
        !ValorPermitido(this, valor)) {
        pending_ = false;
        refresh();
        selectAll();
        return;
    }
    if (!autoEdit()) { refresh(); return; }
    pending_ = true;
    commit(false);
}

// Writes the typed text into the field. Without showErrors a text that is no value of the field's
// kind yet (a half-typed date) stays pending.
bool DBEdit::commit(bool showErrors)
{
    Field* f = GetField();
    if (!f || !pending_) return true;
    const QString t = Text();
    if (f->Kind() != FieldKind::String) {
        try {
            f->Convert(t);
        } catch (const DbError&) {
            if (!showErrors) return false;  // half-typed: stays pending
            // on leaving, a number that still cannot be read is refused in the office's words;
            // other kinds go on to the write, which shows the layer's refusal
            if (f->IsNumeric()) { AvisoValorInvalido(this); return false; }
        }
    }
    busy_ = true;
    const bool ok = link_->Write(t.isEmpty() ? QVariant() : QVariant(t));
    busy_ = false;
    if (ok) pending_ = false;
    return ok;
}

void DBEdit::focusInEvent(QFocusEvent* e)
{
    MaskEdit::focusInEvent(e);
    if (!pending_) refresh();
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    MaskEdit::focusOutEvent(e);
    // A box or a drop-down taking the focus for a while is no leaving.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    if (pending_ && !commit(true)) {
        // Refused: the user stays in the edit to correct it (or Escape to drop it).
        QTimer::singleShot(0, this, [this] { if (pending_) { setFocus(); selectAll(); } });
        return;
    }
    refresh();
}
