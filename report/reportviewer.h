#pragma once
#include <functional>
#include "report/pagemodel.h"

// Where a finished report goes: by default the preview window, shown modally. Tests put their own
// viewer here to read the pages instead. Returns the viewer it replaces.
using ReportViewer = std::function<void(const PageModel&)>;
ReportViewer SetReportViewer(ReportViewer viewer);
void ShowReport(const PageModel& model);
