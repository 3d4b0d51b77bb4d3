#include "frame/tfrmmodelo.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <typeinfo>
#include "frame/screenparts.h"
#include "widgets/errorboundary.h"
#include "widgets/lembranca.h"
#include "widgets/calcedit.h"
#include "widgets/dbedit.h"
#include "widgets/maskedit.h"

const QColor TfrmModelo::kFocusColor = QColor(0xFF, 0xFF, 0x00);

bool IsPaintedEdit(const QWidget* w)
{
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)) return true;
    if (!qobject_cast<const QLineEdit*>(w)) return false;
    // plain and data-aware edits only: a masked search box is another kind of control
    if (qobject_cast<const MaskEdit*>(w) && !qobject_cast<const DBEdit*>(w)) return false;
    if (qobject_cast<const CalcEdit*>(w)) return false;
    if (w->property("noFocusPaint").toBool()) return false;
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            p->property("noFocusPaint").toBool())
            return false;
    return true;
}

TfrmModelo::TfrmModelo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // FormCreate: hints, edit painting
    QPalette tip = QToolTip::palette();
    tip.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    QToolTip::setPalette(tip);

    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
    resize(613, 407);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2, 1);

    qryEu = new Query(this);
    qryEu->setObjectName(QStringLiteral("qryEu"));
    qryRotina = new Query(this);
    qryRotina->setObjectName(QStringLiteral("qryRotina"));

    // The screen sees every key and focus change of its controls first.
    qApp->installEventFilter(this);
}

TfrmModelo::~TfrmModelo()
{
    qApp->removeEventFilter(this);
}

bool TfrmModelo::OwnsControl(QObject* o) const
{
    auto* w = qobject_cast<QWidget*>(o);
    return w && w != this && isAncestorOf(w);
}

bool TfrmModelo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && OwnsControl(watched)) {
        if (IsPaintedEdit(static_cast<QWidget*>(watched))) Pinta();
        return false;
    }
    if (event->type() != QEvent::KeyPress || inKey_ || !(watched == this || OwnsControl(watched)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (FormKeyDown(key)) return true;
    if (key->key() == Qt::Key_Escape && btnSair) {
        if (escapeSai && btnSair->isEnabled()) btnSair->click();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Enter: the control sees it first, then the focus moves on as with Tab.
    inKey_ = true;
    if (watched != this) QCoreApplication::sendEvent(watched, event);
    inKey_ = false;
    focusNextChild();
    return true;
}

void TfrmModelo::keyPressEvent(QKeyEvent* e)
{
    // Escape and Enter don't close the screen or press a default button: screens decide.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

QToolButton* TfrmModelo::BotaoSair(QWidget* parent)
{
    btnSair = BotaoFigura(parent, QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"), QStringLiteral("sair"), 96);
    btnSair->setToolTip(QStringLiteral("SAIR [ESC]"));
    ui::OnClick(btnSair, this, [this] { btnSairClick(); });
    return btnSair;
}

void TfrmModelo::Pinta()
{
    QWidget* focused = QApplication::focusWidget();
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!IsPaintedEdit(w) || w->window() != this) continue;
        // a box that is off keeps the program's read-only look: never yellow
        QPalette p = w->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            p.setColor(g, QPalette::Base, w == focused ? kFocusColor : QColor(Qt::white));
        p.setColor(QPalette::Disabled, QPalette::Base, QApplication::palette().color(QPalette::Disabled, QPalette::Base));
        w->setPalette(p);
    }
}

void TfrmModelo::FechaQuery()
{
    for (Query* q : findChildren<Query*>())
        if (typeid(*q) == typeid(Query) && q->Active()) q->Close();
}

void TfrmModelo::FormataNumeroQuery()
{
    // the data sets keep it: it reaches their fields again after every open and refresh, so once at
    // set-up is enough and a later call changes nothing
    for (DataSet* ds : findChildren<DataSet*>()) ds->SetFloatDisplayFormat(QStringLiteral(",0.00;-,0.00"));
}

void TfrmModelo::Close() { done(QDialog::Rejected); }

void TfrmModelo::done(int r)
{
    if (!closing_) {
        closing_ = true;
        FechaQuery();
        FechaTables();
        deleteLater();  // whoever disposes first wins; the other is a no-op
    }
    QDialog::done(r);
}

void TfrmModelo::closeEvent(QCloseEvent* e)
{
    // No title-bar close: each screen closes through its own buttons.
    if (closing_) e->accept();
    else e->ignore();
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void TfrmModelo::showEvent(QShowEvent* e)
{
    // the size and place the user left it in, else centred
    if (!centred_ && !lembranca::RestauraJanela(this) && !isMaximized()) CentreOnScreen(this);
    centred_ = true;
    QDialog::showEvent(e);
}

void TfrmModelo::hideEvent(QHideEvent* e)
{
    if (!e->spontaneous()) lembranca::GuardaJanela(this);
    QDialog::hideEvent(e);
}
