#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// The program's ways of talking to the user outside a screen's own controls: the message box,
// the modal screen, the save-file dialog and the beep. Each goes through one function so that tests can replace it
// (see scriptedui.h) and the screens never call QMessageBox, exec() or beep() themselves.
namespace ui {

enum class MsgIcon { None, Information, Warning, Question, Error };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MsgRequest {
    QString title;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QWidget* parent = nullptr;
    // Shown under a "Detalhes" button when not empty (the statement of a database error).
    QString details;
    // A Yes/No question whose default button (Enter) is "Não": for a step that is hard to undo.
    bool defaultNo = false;
};

// Shows a box with Brazilian button texts ("OK", "Cancelar", "Sim", "Não") and returns the button
// pressed. Closing the box without a button answers Cancel, or No when the box has no Cancel.
MsgAnswer MsgBox(const QString& title, const QString& text, MsgIcon icon,
                 MsgButtons buttons = MsgButtons::Ok, QWidget* parent = nullptr);
MsgAnswer MsgBox(const MsgRequest& request);

// Runs a screen modally and returns its result (QDialog::Accepted / Rejected, or what done() got).
int ShowModal(QDialog* dialog);

// The save-file dialog: where to write a file and in which of the offered types.
struct SaveFileRequest {
    QString title;
    QString proposedPath;     // folder and file name proposed
    QStringList filters;      // "Planilha CSV (*.csv)"...; the first is chosen at first
    QWidget* parent = nullptr;
};
struct SaveFileAnswer {
    QString path;             // empty: the user gave up
    QString filter;           // the type chosen, one of the request's filters
};
SaveFileAnswer SaveFileName(const SaveFileRequest& request);

void Beep();

// Replacements, for tests. Each setter returns the one it replaces; an empty function restores
// the real behaviour.
using MsgHandler = std::function<MsgAnswer(const MsgRequest&)>;
using ModalRunner = std::function<int(QDialog*)>;
using BeepHandler = std::function<void()>;
using SaveFileHandler = std::function<SaveFileAnswer(const SaveFileRequest&)>;
MsgHandler SetMsgHandler(MsgHandler handler);
ModalRunner SetModalRunner(ModalRunner runner);
BeepHandler SetBeepHandler(BeepHandler handler);
SaveFileHandler SetSaveFileHandler(SaveFileHandler handler);

} // namespace ui
