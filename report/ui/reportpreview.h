#pragma once
#include <QDialog>
#include <functional>
#include "report/pagemodel.h"
#include "report/textsearch.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QToolButton;
class QScrollArea;
class QSpinBox;
class PageView;

// The preview of a finished report: one page at a time, opening at 100 %, with page navigation,
// zoom, text search, printing and saving as PDF. Every control carries an objectName so that
// tests drive it; the print and file dialogs are reached through AskPrinter and AskPdfPath, which
// tests replace.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(PageModel model, QWidget* parent = nullptr);

    // Shows the print dialog for the printer; true to print. Default: QPrintDialog.
    std::function<bool(QPrinter&)> AskPrinter;
    // Asks where to save the PDF; empty to give up. Default: the file dialog.
    std::function<QString()> AskPdfPath;

    const PageModel& Model() const { return model_; }
    int CurrentPage() const;
    double Zoom() const;
    SearchHit CurrentHit() const { return hit_; }
    QString StatusText() const;

    void GoToPage(int page);
    void SetZoom(double zoom);
    void FitWidth();        // zoom follows the window: the sheet's width, or the whole sheet
    void FitPage();
    void ZoomIn();
    void ZoomOut();
    void Search();          // the next occurrence of the search box's text
    void Print();
    void SavePdf();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* AddButton(const char* name, const QString& text, const QString& tip);
    void ZoomChosen(int index);
    void ApplyFit();
    void UpdateControls();

    PageModel model_;
    SearchHit hit_;
    int fitMode_ = 0;       // 0, or the zoom box's fit entry while the zoom follows the window
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QSpinBox* spnPagina_ = nullptr;
    QLabel* lblTotalPaginas_ = nullptr;
    QComboBox* cmbZoom_ = nullptr;
    QLineEdit* edtPesquisa_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QToolButton *btnPrimeira_, *btnAnterior_, *btnProxima_, *btnUltima_;
    QToolButton *btnZoomMenos_, *btnZoomMais_, *btnPesquisar_, *btnImprimir_, *btnPdf_, *btnFechar_;
    QWidget* toolbar_ = nullptr;
};

// Shows a finished report in the preview window, modal over the active window (through the modal
// seam, so tests drive the preview as they drive any screen). A report without pages shows nothing.
//
//     RDprint1.Fechar();
//     ShowReport(RDprint1.Model());
void ShowReport(const PageModel& model);
