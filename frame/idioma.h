#pragma once

// Qt's own dialogs (file, print, page set-up) in the office's language.

// Before the application object exists: the dates those dialogs show (the file dialog's
// "Data de modificação") come day-first, as the Brazilian locale writes them. Only the dates:
// numbers and messages of the system stay as they are.
void DatasBrasileirasNosDialogos();

// After: Qt's pt_BR translations (Debian's qt6-translations-l10n) installed in the application.
// False when they are not installed; the dialogs then stay in English.
bool TraduzDialogosDoQt();
