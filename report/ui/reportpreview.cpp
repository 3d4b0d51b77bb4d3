/*
 * Builds the preview dialog: a toolbar of named controls above a scroll area that holds a PageView
 * of the dialog's own PageModel, with a status line below. Buttons, spin box, shortcuts and search
 * all move between pages through GoToPage. Zoom changes go through SetZoom or ApplyFit. Each
 * change ends in UpdateControls, which brings the buttons, spin box and zoom box back in line
 * while their signals are blocked, so the update does not call back into the slots. Printing and
 * PDF saving first ask through the replaceable AskPrinter and AskPdfPath hooks.
 */
#include "report/ui/reportpreview.h"
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include "report/pdfexport.h"
#include "report/ui/pageview.h"
#include "report/ui/reportprint.h"
#include "widgets/seams.h"

namespace {

// Ascending. ZoomIn and ZoomOut step through these values, and the first and last entries bound
// every zoom, fitted ones included.
const double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// These are stored both as the zoom box's item data and in fitMode_. Being negative, they cannot
// be taken for a factor. A fitMode_ of 0 means a fixed zoom.
constexpr int kFitWidth = -1;   // zoom-box entries that are not a factor
constexpr int kFitPage = -2;

}

ReportPreview::ReportPreview(PageModel model, QWidget* parent) : QDialog(parent), model_(std::move(model))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(model_.Settings().title);

    toolbar_ = new QWidget(this);
    auto* bar = new QHBoxLayout(toolbar_);
    bar->setContentsMargins(4, 4, 4, 4);
    btnPrimeira_ = AddButton("btnPrimeira", QStringLiteral("|<"), QStringLiteral("Primeira página (Ctrl+Home)"));
    btnAnterior_ = AddButton("btnAnterior", QStringLiteral("<"), QStringLiteral("Página anterior (PgUp)"));
    spnPagina_ = new QSpinBox(toolbar_);
    spnPagina_->setObjectName(QStringLiteral("spnPagina"));
    // std::max keeps the range valid when the report has no pages.
    spnPagina_->setRange(1, std::max(1, model_.PageCount()));
    bar->addWidget(spnPagina_);
    lblTotalPaginas_ = new QLabel(QStringLiteral("de %1").arg(model_.PageCount()), toolbar_);
    lblTotalPaginas_->setObjectName(QStringLiteral("lblTotalPaginas"));
    bar->addWidget(lblTotalPaginas_);
    btnProxima_ = AddButton("btnProxima", QStringLiteral(">"), QStringLiteral("Próxima página (PgDn)"));
    btnUltima_ = AddButton("btnUltima", QStringLiteral(">|"), QStringLiteral("Última página (Ctrl+End)"));
    bar->addSpacing(12);
    btnZoomMenos_ = AddButton("btnZoomMenos", QStringLiteral("-"), QStringLiteral("Diminuir (Ctrl+-)"));
    cmbZoom_ = new QComboBox(toolbar_);
    cmbZoom_->setObjectName(QStringLiteral("cmbZoom"));
    // Each factor is kept as item data so that UpdateControls can find the current zoom with
    // findData.
    for (double z : kZoomSteps) cmbZoom_->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    cmbZoom_->addItem(QStringLiteral("Largura da página"), kFitWidth);
    cmbZoom_->addItem(QStringLiteral("Página inteira"), kFitPage);
    bar->addWidget(cmbZoom_);
    btnZoomMais_ = AddButton("btnZoomMais", QStringLiteral("+"), QStringLiteral("Aumentar (Ctrl++)"));
    bar->addSpacing(12);
    edtPesquisa_ = new QLineEdit(toolbar_);
    edtPesquisa_->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa_->setPlaceholderText(QStringLiteral("Pesquisar texto"));
    edtPesquisa_->setClearButtonEnabled(true);
    edtPesquisa_->setMinimumWidth(edtPesquisa_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
    bar->addWidget(edtPesquisa_, 1);
    btnPesquisar_ = AddButton("btnPesquisar", QStringLiteral("Pesquisar"), QStringLiteral("Próxima ocorrência (F3)"));
    bar->addSpacing(12);
    btnImprimir_ = AddButton("btnImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir (Ctrl+P)"));
    btnPdf_ = AddButton("btnPdf", QStringLiteral("PDF"), QStringLiteral("Salvar como PDF"));
    btnFechar_ = AddButton("btnFechar", QStringLiteral("Fechar [ESC]"), QString());

    // view_ holds a reference to model_, the dialog's own member, which lasts as long as the
    // dialog. setWidget makes the scroll area its parent.
    view_ = new PageView(model_);
    view_->setObjectName(QStringLiteral("pagPreview"));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrPagina"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidget(view_);

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(toolbar_);
    layout->addWidget(scroll_, 1);
    layout->addWidget(lblStatus_);

    AskPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        // The printer has already been set up by PreparaImpressora. This limits the dialog's page
        // choice to the report's pages.
        dialog.setMinMax(1, std::max(1, model_.PageCount()));
        return dialog.exec() == QDialog::Accepted;
    };
    AskPdfPath = [this] {
        // The suggested file is the report's title with .pdf in the user's documents folder.
        // Cancelling returns an empty path, which makes SavePdf do nothing.
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como PDF"),
                                            dir + QLatin1Char('/') + model_.Settings().title + QStringLiteral(".pdf"),
                                            QStringLiteral("PDF (*.pdf)"));
    };

    connect(btnPrimeira_, &QToolButton::clicked, this, [this] { GoToPage(1); });
    connect(btnAnterior_, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage() - 1); });
    connect(btnProxima_, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage() + 1); });
    connect(btnUltima_, &QToolButton::clicked, this, [this] { GoToPage(model_.PageCount()); });
    // GoToPage writes the value back under a QSignalBlocker, so this connection does not loop.
    connect(spnPagina_, &QSpinBox::valueChanged, this, &ReportPreview::GoToPage);
    connect(btnZoomMenos_, &QToolButton::clicked, this, &ReportPreview::ZoomOut);
    connect(btnZoomMais_, &QToolButton::clicked, this, &ReportPreview::ZoomIn);
    // activated fires only when the user picks an entry, not when UpdateControls sets the index.
    connect(cmbZoom_, &QComboBox::activated, this, &ReportPreview::ZoomChosen);
    connect(btnPesquisar_, &QToolButton::clicked, this, &ReportPreview::Search);
    connect(edtPesquisa_, &QLineEdit::returnPressed, this, &ReportPreview::Search);
    // Editing the text drops the current hit. The next search then starts from the top of the
    // first page, and the old highlight goes away.
    connect(edtPesquisa_, &QLineEdit::textChanged, this, [this] { hit_ = {}; view_->SetHighlight(hit_); });
    connect(btnImprimir_, &QToolButton::clicked, this, &ReportPreview::Print);
    connect(btnPdf_, &QToolButton::clicked, this, &ReportPreview::SavePdf);
    connect(btnFechar_, &QToolButton::clicked, this, &QDialog::reject);

    // Each QShortcut is a child of the dialog and is destroyed with it.
    const auto shortcut = [this](const QKeySequence& keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_PageDown), [this] { GoToPage(CurrentPage() + 1); });
    shortcut(QKeySequence(Qt::Key_PageUp), [this] { GoToPage(CurrentPage() - 1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { GoToPage(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { GoToPage(model_.PageCount()); });
    shortcut(QKeySequence::ZoomIn, [this] { ZoomIn(); });
    shortcut(QKeySequence::ZoomOut, [this] { ZoomOut(); });
    shortcut(QKeySequence::Find, [this] { edtPesquisa_->setFocus(); edtPesquisa_->selectAll(); });
    shortcut(QKeySequence::FindNext, [this] { Search(); });
    shortcut(QKeySequence::Print, [this] { Print(); });

    // Opens at 100% on page 1. Both calls run UpdateControls, which sets the buttons' first
    // enabled state.
    SetZoom(1.0);
    GoToPage(1);
}

QToolButton* ReportPreview::AddButton(const char* name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(toolbar_);
    button->setText(text);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    // Two "M"s plus 8 pixels, so that one-character buttons such as "<" get a usable width.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 8);
    toolbar_->layout()->addWidget(button);
    return button;
}

int ReportPreview::CurrentPage() const
{
    return view_->Page();
}

double ReportPreview::Zoom() const
{
    return view_->Zoom();
}

QString ReportPreview::StatusText() const
{
    return lblStatus_->text();
}

void ReportPreview::GoToPage(int page)
{
    // std::clamp needs low ≤ high, so the report without pages is handled first. Otherwise, with 5
    // pages, 7 becomes 5 and 0 becomes 1, which is why "previous" on page 1 stays on page 1.
    if (model_.PageCount() == 0) page = 0;
    else page = std::clamp(page, 1, model_.PageCount());
    // Choosing the page already shown keeps the scroll position.
    if (page != view_->Page()) scroll_->verticalScrollBar()->setValue(0);   // a new page shows from its top
    view_->SetPage(page);
    UpdateControls();
}

void ReportPreview::UpdateControls()
{
    const int page = CurrentPage(), count = model_.PageCount();
    btnPrimeira_->setEnabled(page > 1);
    btnAnterior_->setEnabled(page > 1);
    btnProxima_->setEnabled(page < count);
    btnUltima_->setEnabled(page < count);
    const QSignalBlocker block(spnPagina_);
    spnPagina_->setValue(page);

    const QSignalBlocker blockZoom(cmbZoom_);
    // In a fit mode the box shows the fit entry rather than the computed factor. A fixed zoom that
    // is not one of the steps finds no entry (-1), which leaves the box empty.
    cmbZoom_->setCurrentIndex(fitMode_ != 0 ? cmbZoom_->findData(fitMode_) : cmbZoom_->findData(Zoom()));
    // The 1e-9 allows for rounding. "-" is disabled at 0.25 and "+" at 4.0, the last step.
    btnZoomMenos_->setEnabled(Zoom() > kZoomSteps[0] + 1e-9);
    btnZoomMais_->setEnabled(Zoom() < std::end(kZoomSteps)[-1] - 1e-9);
}

void ReportPreview::SetZoom(double zoom)
{
    // An explicit zoom leaves fit mode, so later resizes no longer change it.
    fitMode_ = 0;
    view_->SetZoom(std::clamp(zoom, kZoomSteps[0], std::end(kZoomSteps)[-1]));
    UpdateControls();
}

void ReportPreview::ZoomIn()
{
    // Takes the first step above the current zoom. A fitted 0.8 goes to 1.0; at 4.0 nothing is
    // found and the zoom stays.
    for (double z : kZoomSteps)
        if (z > Zoom() + 1e-9) { SetZoom(z); return; }
}

void ReportPreview::ZoomOut()
{
    // The mirror of ZoomIn, from the top: a fitted 0.8 goes to 0.75, and at 0.25 nothing changes.
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < Zoom() - 1e-9) { SetZoom(*it); return; }
}

void ReportPreview::ZoomChosen(int index)
{
    // For a factor entry the data is the factor. For the fit entries it is -1 or -2, and those
    // compare exactly.
    const double data = cmbZoom_->itemData(index).toDouble();
    if (data == kFitWidth) FitWidth();
    else if (data == kFitPage) FitPage();
    else SetZoom(data);
}

void ReportPreview::FitWidth()
{
    fitMode_ = kFitWidth;
    ApplyFit();
}

void ReportPreview::FitPage()
{
    fitMode_ = kFitPage;
    ApplyFit();
}

void ReportPreview::ApplyFit()
{
    if (fitMode_ == 0) return;
    // The sheet's size at zoom 1 and the viewport less an 8-pixel margin give the factor. For
    // example, a sheet 800 px wide in a 608 px viewport gives (608−8)/800 = 0.75. Page fit also
    // takes the height ratio and keeps the smaller of the two.
    const QSizeF sheet = view_->SheetSize(1.0);
    const QSize room = scroll_->viewport()->size() - QSize(8, 8);
    double zoom = room.width() / sheet.width();
    if (fitMode_ == kFitPage) zoom = std::min(zoom, room.height() / sheet.height());
    // Calls the view directly rather than this->SetZoom, which would reset fitMode_ and stop the
    // zoom following the window.
    view_->SetZoom(std::clamp(zoom, kZoomSteps[0], std::end(kZoomSteps)[-1]));
    UpdateControls();
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // At a fixed zoom ApplyFit returns at once. In a fit mode it recomputes the zoom for the new
    // viewport.
    ApplyFit();
}

void ReportPreview::Search()
{
    const QString text = edtPesquisa_->text();
    if (text.isEmpty()) return;
    // Passing hit_ continues after the previous occurrence, and FindText wraps round to the first
    // page. When nothing is found, hit_ and its highlight stay as they were.
    const SearchHit found = FindText(model_, text, hit_);
    if (!found.Valid()) {
        lblStatus_->setText(QStringLiteral("Texto não encontrado: \"%1\"").arg(text));
        return;
    }
    hit_ = found;
    // Must come before HitRect, which returns an empty rectangle unless the hit is on the page
    // shown.
    GoToPage(hit_.page);
    view_->SetHighlight(hit_);
    const QRect r = view_->HitRect(hit_);
    // The margins add 40 px around the hit so it does not end up against the viewport's edge.
    scroll_->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 40, r.height() / 2 + 40);
    lblStatus_->setText(QStringLiteral("Encontrado na página %1").arg(hit_.page));
}

void ReportPreview::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    // The paper, orientation and copies are set before the dialog, so the dialog opens with them.
    // Without an AskPrinter hook, printing is cancelled.
    PreparaImpressora(printer, model_);
    if (!AskPrinter || !AskPrinter(printer)) return;
    // The status names the output file when the dialog chose PDF output, and the printer
    // otherwise.
    if (ImprimeRelatorio(printer, model_))
        lblStatus_->setText(QStringLiteral("Relatório enviado para %1").arg(
            printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName()));
    else
        lblStatus_->setText(QStringLiteral("Não foi possível imprimir o relatório."));
}

void ReportPreview::SavePdf()
{
    QString path = AskPdfPath ? AskPdfPath() : QString();
    if (path.isEmpty()) return;
    // A name already ending in .pdf in any letter case, such as "Relatorio.PDF", is kept as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    QString error;
    if (SalvarPdf(model_, path, &error))
        lblStatus_->setText(QStringLiteral("PDF salvo em %1").arg(path));
    else
        lblStatus_->setText(QStringLiteral("Não foi possível salvar o PDF: %1").arg(error));
}

void ShowReport(const PageModel& model)
{
    if (model.PageCount() == 0) return;
    ReportPreview preview(model, QApplication::activeWindow());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // At most 1100 px wide and 90% of the available height. For example, an area of 1366×728
        // gives 1100×655.
        preview.resize(std::min(room.width(), 1100), room.height() * 9 / 10);
    }
    ui::ShowModal(&preview);
}
