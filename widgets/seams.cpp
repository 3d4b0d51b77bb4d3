/*
 * Routes message boxes, modal screens, save-file dialogs and beeps through four replaceable
 * function objects, each held in a function-local static that starts empty. An empty handler falls
 * back to Qt. realBox builds a QMessageBox with Portuguese buttons, or detailsBox is used when an
 * OK box carries details; ShowModal calls exec(); SaveFileName opens QFileDialog in the folder
 * chosen by CaminhoInicialSalvar. Both boxes take their parent from janelaDaCaixa and are centred
 * by a Centraliza filter. Each setter swaps a handler in and returns the old one, so the scripted
 * test objects can put back what they replaced.
 */
#include "widgets/seams.h"
#include "widgets/pastainicial.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace ui {
namespace {

// Function-local statics are built on first use, so a setter called before any box still finds its
// handler constructed.
MsgHandler& msgHandler() { static MsgHandler h; return h; }
ModalRunner& modalRunner() { static ModalRunner r; return r; }
BeepHandler& beepHandler() { static BeepHandler b; return b; }
SaveFileHandler& saveFileHandler() { static SaveFileHandler s; return s; }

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

// The window a box belongs to: its parent's window while that is on screen, else the window in
// front (a screen's parent may be a main window not shown yet, as while the login window asks).
QWidget* janelaDaCaixa(QWidget* parent)
{
    QWidget* janela = parent ? parent->window() : nullptr;
    if (janela && janela->isVisible()) return janela;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* ativa = QApplication::activeWindow()) return ativa;
    // With no window visible, modal or active, the parent's hidden window is still returned, or
    // null when there is no parent.
    return janela;
}

// Puts a box, once laid out, over the middle of its window (or of the screen without one): Qt
// would place it at the corner of a window that has no place on screen yet.
class Centraliza : public QObject {
public:
    // The filter is a child of the box and goes with it. The window is held by a QPointer, so a
    // window destroyed meanwhile reads as null and the screen is used instead.
    Centraliza(QWidget* box, QWidget* janela) : QObject(box), janela_(janela) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* box = static_cast<QWidget*>(o);
        // the size a box takes as it shows comes after Show: each change of it centres the box again
        if (e->type() == QEvent::Show || (e->type() == QEvent::Resize && box->isVisible())) {
            QRect area;
            if (janela_ && janela_->isVisible()) area = janela_->frameGeometry();
            else if (QScreen* tela = box->screen()) area = tela->availableGeometry();
            // With no visible window and no screen the area stays invalid, and Qt's own placement
            // is kept.
            if (area.isValid()) {
                QRect r = box->frameGeometry();
                r.moveCenter(area.center());
                box->move(r.topLeft());
            }
        }
        // Returning false lets the box handle Show and Resize as usual.
        return false;
    }

private:
    QPointer<QWidget> janela_;
};

// An OK box with a "Detalhes" button that shows or hides the details below the text.
MsgAnswer detailsBox(const MsgRequest& r)
{
    QDialog box(janelaDaCaixa(r.parent));
    new Centraliza(&box, box.parentWidget());
    box.setObjectName(QStringLiteral("CaixaDetalhes"));
    box.setWindowTitle(r.title);
    auto* top = new QHBoxLayout;
    if (r.icon != MsgIcon::None) {
        auto* icon = new QLabel(&box);
        icon->setPixmap(QMessageBox::standardIcon(qtIcon(r.icon)));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
    }
    auto* text = new QLabel(r.text, &box);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(text, 1);
    auto* details = new QPlainTextEdit(r.details, &box);
    details->setObjectName(QStringLiteral("memDetalhes"));
    details->setReadOnly(true);
    details->setMinimumSize(480, 120);
    // The checkable "Detalhes" button shows or hides the details. The fixed-size constraint set
    // below makes the box grow and shrink with them.
    details->hide();
    auto* buttons = new QDialogButtonBox(&box);
    QPushButton* more = buttons->addButton(QStringLiteral("Detalhes"), QDialogButtonBox::ActionRole);
    more->setObjectName(QStringLiteral("btnDetalhes"));
    more->setCheckable(true);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QObject::connect(more, &QPushButton::toggled, details, &QWidget::setVisible);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(top);
    layout->addWidget(details);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    box.exec();
    // Every way of closing this box answers Ok, the only answer it has.
    return MsgAnswer::Ok;
}

MsgAnswer realBox(const MsgRequest& r)
{
    // Details get their own box only on OK-only boxes. A request with other buttons shows a plain
    // box, and its details do not appear.
    if (!r.details.isEmpty() && r.buttons == MsgButtons::Ok) return detailsBox(r);
    QMessageBox box(qtIcon(r.icon), r.title, r.text, QMessageBox::NoButton, janelaDaCaixa(r.parent));
    new Centraliza(&box, box.parentWidget());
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
    // buttons keeps the order of choices, so the clicked button's index maps back to its answer.
    for (const Choice& c : choices) buttons << box.addButton(QString::fromUtf8(c.text), c.role);
    // "Não" is the second button of the Yes/No boxes
    const bool nao = r.defaultNo && (r.buttons == MsgButtons::YesNo || r.buttons == MsgButtons::YesNoCancel);
    // For a YesNoCancel box with defaultNo, index 1 is "Não". For an OkCancel box defaultNo is
    // ignored and OK is the default.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.at(nao ? 1 : 0)));
    if (r.buttons == MsgButtons::Ok) box.setEscapeButton(buttons.first());
    box.exec();
    // A box closed without a button has no clicked button, so the index is -1. A YesNo box then
    // answers No, and any other box answers Cancel.
    const int i = int(buttons.indexOf(box.clickedButton()));
    if (i >= 0) return choices[i].answer;
    return r.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

} // namespace

MsgAnswer MsgBox(const QString& title, const QString& text, MsgIcon icon, MsgButtons buttons, QWidget* parent)
{
    // Details are left empty and defaultNo stays false, so this form never opens the details box
    // nor defaults to "Não".
    return MsgBox(MsgRequest{title, text, icon, buttons, parent, {}});
}

MsgAnswer MsgBox(const MsgRequest& r)
{
    // A set handler takes the whole request; no real box is shown.
    return msgHandler() ? msgHandler()(r) : realBox(r);
}

int ShowModal(QDialog* dialog)
{
    return modalRunner() ? modalRunner()(dialog) : dialog->exec();
}

QString CaminhoInicialSalvar(const QString& proposto)
{
    const QFileInfo arquivo(proposto);
    // An absolute "C:/dados/rel.csv" whose folder exists is kept. A relative "rel.csv" becomes
    // rel.csv in Documents, or in the home folder when Documents is missing.
    if (arquivo.isAbsolute() && arquivo.absoluteDir().exists()) return proposto;
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pasta.isEmpty() || !QDir(pasta).exists()) pasta = QDir::homePath();
    // A proposed path with no file name, such as "", yields just the folder.
    return arquivo.fileName().isEmpty() ? pasta : QDir(pasta).filePath(arquivo.fileName());
}

SaveFileAnswer SaveFileName(const SaveFileRequest& r)
{
    if (saveFileHandler()) return saveFileHandler()(r);
    SaveFileAnswer a;
    // The first filter is preselected, or an empty string when none is offered. getSaveFileName
    // writes the user's choice back into a.filter.
    a.filter = r.filters.value(0);
    a.path = QFileDialog::getSaveFileName(r.parent ? r.parent : QApplication::activeWindow(), r.title,
                                          CaminhoInicialSalvar(r.proposedPath),
                                          r.filters.join(QStringLiteral(";;")), &a.filter);
    return a;
}

void Beep()
{
    if (beepHandler()) beepHandler()();
    else QApplication::beep();
}

// The previous handler is returned. Scripted objects destroyed in reverse order of creation
// therefore end with the original handler back in place.
MsgHandler SetMsgHandler(MsgHandler handler) { return std::exchange(msgHandler(), std::move(handler)); }
ModalRunner SetModalRunner(ModalRunner runner) { return std::exchange(modalRunner(), std::move(runner)); }
BeepHandler SetBeepHandler(BeepHandler handler) { return std::exchange(beepHandler(), std::move(handler)); }
SaveFileHandler SetSaveFileHandler(SaveFileHandler handler)
{
    return std::exchange(saveFileHandler(), std::move(handler));
}

} // namespace ui
