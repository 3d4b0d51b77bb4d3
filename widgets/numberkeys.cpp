/*
 * Decides what a key typed into a number line edit does, and warns when an amount is refused.
 * TeclaNumero works out the text the key would join and asks FiltraTeclaNumero for a verdict. For
 * amount boxes it also parses the would-be text and checks it against the entry ceiling through
 * ValorPermitido. Only then is the key beeped away, turned into a comma or passed on to the edit.
 */
#include "widgets/numberkeys.h"
#include <QKeyEvent>
#include <QLineEdit>
#include "core/brnumber.h"
#include "data/settings.h"
#include "widgets/seams.h"

NumberKey FiltraTeclaNumero(QChar c, const QString& rest, int at, bool decimais)
{
    // The test looks at rest, the text without the selection, so a selected comma may be replaced
    // by a point: "1,5" with "," selected leaves "15" and gives Comma.
    if (c == QLatin1Char('.') || c == QLatin1Char(','))
        return decimais && !rest.contains(QLatin1Char(',')) ? NumberKey::Comma : NumberKey::Refuse;
    // With "12" in the box, "-" passes with the cursor at 0 and is refused at 2.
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
    const NumberKey key = FiltraTeclaNumero(t[0], rest, at, decimais);
    // an amount box never holds more than one entry may take: the key that would pass it is refused
    double depois = 0;
    // A point is parsed as the comma it becomes. Text that reads as no number, such as "-" alone,
    // skips the ceiling check. Over the ceiling the key is dropped without a beep, after
    // ValorPermitido's box.
    if (decimais && key != NumberKey::Refuse &&
        ParseBrNumber(QString(rest).insert(at, key == NumberKey::Comma ? QChar(u',') : t[0]).trimmed(), depois) &&
        !ValorPermitido(edit, depois))
        return true;
    switch (key) {
    case NumberKey::Pass: return false;
    case NumberKey::Refuse: ui::Beep(); return true;
    case NumberKey::Comma:
        edit->insert(QStringLiteral(","));
        // Emitted so that listeners of textEdited treat the inserted comma as the user's own edit.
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

bool ValorPermitido(QWidget* box, double value)
{
    const Money teto = ValorMaximoLancamento();
    if (DentroDoTeto(value, teto)) return true;
    ui::MsgBox(QStringLiteral("Atenção"), MensagemAcimaDoPermitido(teto), ui::MsgIcon::Warning, ui::MsgButtons::Ok,
               box ? box->window() : nullptr);
    return false;
}
