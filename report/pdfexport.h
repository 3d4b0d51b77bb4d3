#pragma once
#include <QString>
#include "report/pagemodel.h"

// Writes every page of the report to a PDF file on the report's paper. False (with the reason in
// `error` when given) when the file cannot be written. Needs a QGuiApplication for the fonts; the
// offscreen platform will do, no widget is involved.
bool SalvarPdf(const PageModel& model, const QString& path, QString* error = nullptr);
