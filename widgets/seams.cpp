#include "widgets/seams.h"
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

MsgHandler& msgHandler() { static MsgHandler h; return h; }
ModalRunner& modalRunner() { static ModalRunner r; return r; }
BeepHandler& beepHandler() { static BeepHandler b; return b; }

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer realBox(const MsgRequest& r)
{
    QMessageBox box(qtIcon(r.icon), r.title, r.text, QMessageBox::NoButton,
                    r.parent ? r.parent : QApplication::activeWindow());
    struct Choice { MsgAnswer answer; const char* text; QMessageBox::ButtonRole role; };
    QVector<Choice> choices;
    switch (r.buttons) {
    case MsgButtons::Ok: choices = {{MsgAnswer::Ok, "OK", QMessageBox::AcceptRole}}; break;
    case MsgButtons::OkCancel:
        choices = {{MsgAnswer::Ok, "OK", QMessageBox::AcceptRole},
                   {MsgAnswer::Cancel, "Cancelar", QMessageBox::RejectRole}};
        break;
    case MsgButtons::YesNo:
        choices = {{MsgAnswer::Yes, "Sim", QMessageBox::YesRole}, {MsgAnswer::No, "Não", QMessageBox::NoRole}};
        break;
    case MsgButtons::YesNoCancel:
        choices = {{MsgAnswer::Yes, "Sim", QMessageBox::YesRole}, {MsgAnswer::No, "Não", QMessageBox::NoRole},
                   {MsgAnswer::Cancel, "Cancelar", QMessageBox::RejectRole}};
        break;
    }
    QVector<QAbstractButton*> buttons;
    for (const Choice& c : choices) buttons << box.addButton(QString::fromUtf8(c.text), c.role);
    box.setDefaultButton(static_cast<QPushButton*>(buttons.first()));
    if (r.buttons == MsgButtons::Ok) box.setEscapeButton(buttons.first());
    box.exec();
    const int i = int(buttons.indexOf(box.clickedButton()));
    if (i >= 0) return choices[i].answer;
    return r.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

} // namespace

MsgAnswer MsgBox(const QString& title, const QString& text, MsgIcon icon, MsgButtons buttons, QWidget* parent)
{
    const MsgRequest r{title, text, icon, buttons, parent};
    return msgHandler() ? msgHandler()(r) : realBox(r);
}

int ShowModal(QDialog* dialog)
{
    return modalRunner() ? modalRunner()(dialog) : dialog->exec();
}

void Beep()
{
    if (beepHandler()) beepHandler()();
    else QApplication::beep();
}

MsgHandler SetMsgHandler(MsgHandler handler) { return std::exchange(msgHandler(), std::move(handler)); }
ModalRunner SetModalRunner(ModalRunner runner) { return std::exchange(modalRunner(), std::move(runner)); }
BeepHandler SetBeepHandler(BeepHandler handler) { return std::exchange(beepHandler(), std::move(handler)); }

} // namespace ui
