/*
 * Runs pdftotext through testtools::Run and turns its output into either plain text per page or
 * word boxes in points. Both helpers return an empty result when the run fails, so the callers'
 * size assertions fail instead of indexing into nothing.
 */
#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include "tests/support/testtools.h"

// Text of a PDF through poppler's pdftotext, one entry per page.
inline QStringList PdfPages(const QString& path)
{
    bool ok = false;
    // -layout keeps words at their horizontal positions, and the trailing "-" sends the text to
    // standard output.
    const QByteArray text = testtools::Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                           QStringLiteral("UTF-8"), testtools::FileArgument(path), QStringLiteral("-")}, &ok);
    if (!ok) return {};
    QStringList pages = QString::fromUtf8(text).split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed, which leaves a blank last piece after the split.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The words of a PDF with their boxes in points, from pdftotext -bbox.
struct PdfWord {
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};
struct PdfBoxes {
    double pageWidth = 0, pageHeight = 0;
    QList<PdfWord> words;
};
inline PdfBoxes PdfWordBoxes(const QString& path)
{
    bool ok = false;
    const QByteArray bytes = testtools::Run(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-bbox"), testtools::FileArgument(path), QStringLiteral("-")}, &ok);
    PdfBoxes out;
    if (!ok) return out;
    const QString html = QString::fromUtf8(bytes);
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // page starts at 0 so the first page element makes it 1. pageWidth and pageHeight keep the
    // size of the last page seen.
    int page = 0;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (const auto m = pageRe.match(line); m.hasMatch()) {
            ++page;
            out.pageWidth = m.captured(1).toDouble();
            out.pageHeight = m.captured(2).toDouble();
        } else if (const auto w = wordRe.match(line); w.hasMatch()) {
            out.words.append({page, w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                              w.captured(4).toDouble(), w.captured(5)});
        }
    }
    return out;
}
