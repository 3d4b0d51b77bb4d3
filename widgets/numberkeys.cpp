#include "widgets/numberkeys.h"
#include <QKeyEvent>
#include <QLineEdit>
#include "widgets/seams.h"

NumberKey FiltraTeclaNumero(QChar c, const QString& rest, int at, bool decimais)
{
    if (c == QLatin1Char('.') || c == QLatin1Char(','))
        return decimais && !rest.contains(QLatin1Char(',')) ? NumberKey::Comma : NumberKey::Refuse;
    if (c == QLatin1Char('-')) return at == 0 && !rest.contains(c) ? NumberKey::Pass : NumberKey::Refuse;
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? NumberKey::Pass : NumberKey::Refuse;
}

bool TeclaNumero(QLineEdit* edit, QKeyEvent* e, bool decimais)
{
    const QString t = e->text();
    if (edit->isReadOnly() || t.isEmpty() || !t[0].isPrint() || (e->modifiers() & Qt::ControlModifier)) return false;
    // the text around the key: a selection is replaced, the key lands where it starts
    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    QString rest = edit->text();
    if (edit->hasSelectedText()) rest.remove(edit->selectionStart(), edit->selectedText().size());
    switch (FiltraTeclaNumero(t[0], rest, at, decimais)) {
    case NumberKey::Pass: return false;
    case NumberKey::Refuse: ui::Beep(); return true;
    case NumberKey::Comma:
        edit->insert(QStringLiteral(","));
        emit edit->textEdited(edit->text());
        return true;
    }
    return false;
}

void AvisoValorInvalido(QWidget* box)
{
    ui::MsgBox(QStringLiteral("Atenção"), QStringLiteral("Valor inválido"), ui::MsgIcon::Warning, ui::MsgButtons::Ok,
               box ? box->window() : nullptr);
}
