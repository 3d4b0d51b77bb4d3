#pragma once
#include <QDialog>
#include <QFrame>
#include "data/query.h"

class QKeyEvent;
class QToolButton;

// The screen every screen derives from: a top bar `Panel1` for the action buttons over the body
// `Panel2`; Enter moves to the next control after the screen's own key handling; the edit being
// typed in is painted yellow; the general-purpose queries `qryEu` and `qryRotina`; closing closes
// the screen's open queries and disposes of it once.
class TfrmModelo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmModelo(QWidget* parent = nullptr);
    ~TfrmModelo() override;

    QFrame* Panel1;
    QFrame* Panel2;
    Query* qryEu;
    Query* qryRotina;
    // The screen's "Sair [ESC]" button, when it has one (BotaoSair).
    QToolButton* btnSair = nullptr;

    // What "Sair [ESC]" does: by default it closes the screen.
    virtual void btnSairClick() { Close(); }
    // Closes the screen: open queries closed, then disposed of when its current event ends.
    void Close();
    // Closes every open query the screen owns (exactly the query class; in-memory tables stay).
    void FechaQuery();
    // The same for tables; no screen has one.
    void FechaTables() {}
    // Every floating-point field of every data set the screen owns shows ",0.00;-,0.00", now and
    // after every reopening or refresh, unless a format was given for that field.
    void FormataNumeroQuery();
    // Recolours the edits: the focused one yellow, the others white.
    void Pinta();

    static const QColor kFocusColor;

protected:
    // A screen's own handling of a key before its controls see it; true consumes the key (for
    // Enter: the focus then stays).
    virtual bool FormKeyDown(QKeyEvent* event) { return false; }
    // Makes the screen's "Sair [ESC]" button: a click runs btnSairClick, and Escape (when the
    // screen's own key handling leaves it) clicks it while it is enabled, unless escapeSai is cleared.
    QToolButton* BotaoSair(QWidget* parent);
    bool escapeSai = true;
    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OwnsControl(QObject* o) const;
    bool closing_ = false;
    bool inKey_ = false;
    bool centred_ = false;
};

// Whether a widget is an edit the screens paint when it has the focus: plain and data-aware edits
// and memos; not a masked search box, a number box, or the line inside a combo or date box.
bool IsPaintedEdit(const QWidget* w);

// Places a window in the middle of the screen it is on.
void CentreOnScreen(QWidget* window);
