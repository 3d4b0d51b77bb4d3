/*
 * Keeps the current report viewer in a function-local static, set on first use to show the preview
 * window.
 */
#include "report/reportviewer.h"
#include "report/reportpreview.h"

namespace {
ReportViewer& Viewer()
{
    static ReportViewer viewer = [](const PageModel& model) { ShowReportPreview(model); };
    return viewer;
}
}

ReportViewer SetReportViewer(ReportViewer viewer)
{
    // The swap installs the new viewer and leaves the old one in the parameter to be returned;
    // installing an empty one makes ShowReport do nothing.
    std::swap(Viewer(), viewer);
    return viewer;
}

void ShowReport(const PageModel& model)
{
    if (Viewer()) Viewer()(model);
}
