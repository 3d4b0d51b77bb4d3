#pragma once
#include <QList>
#include <QPageSize>
#include <QString>
#include "report/accents.h"
#include "report/fontmodes.h"

// Settings of one report: its page grid (columns of the default size by lines), the paper, and how
// it prints accents. The grid is drawn at its real pitch from the top-left margin and reduced
// as a whole when it does not fit inside the margins.
struct ReportSettings {
    QString title = {};          // preview caption and document name
    int columns = 96;            // page width in columns of the default size
    int cpi = 12;                // default size, characters per inch
    Acentuacao accents = Acentuacao::Transliterar;
    int linesPerPage = 88;
    int linesPerInch = 8;
    int firstBodyLine = 5;       // where advancing goes on a new page (below the header)
    double marginMm = 5;         // on all four sides
    bool portrait = true;
    QPageSize::PageSizeId paper = QPageSize::A4;
    int copies = 1;
};

enum class Alinhamento { Esquerda, Direita, Centro };

// A text placed on a line. Horizontal positions are measured in columns of the report's default
// size, 0 being the left edge of column 1; text in another size takes `charWidth` columns a letter.
struct TextItem {
    int line = 0;
    int column = 0;                    // the column given when it was placed
    Alinhamento align = Alinhamento::Esquerda;
    QString text;
    ModosFonte modes;
    int cpi = 0;
    double charWidth = 1;

    bool Bold() const { return modes.testFlag(negrito); }
    double Width() const { return text.size() * charWidth; }
    // From the column; right-aligned ends at the column's right edge and starts at column 1 when
    // there is no room to its left; centred has its middle on the column's right edge (column 48
    // of 96 is the middle of the page).
    double Left() const;
    double Right() const { return Left() + Width(); }
};

// A horizontal rule across columns first..last, in the middle of its line.
struct RuleItem {
    int line = 0;
    int first = 1;
    int last = 1;
    double Left() const { return first < 1 ? 0 : first - 1; }
    double Right() const { return last; }
};

struct ReportPage {
    QList<TextItem> texts;
    QList<RuleItem> rules;
};

// The composed report: its settings and pages. Pages are numbered from 1.
class PageModel {
public:
    PageModel() = default;
    explicit PageModel(ReportSettings settings) : settings_(std::move(settings)) {}

    const ReportSettings& Settings() const { return settings_; }
    int PageCount() const { return int(pages_.size()); }
    const ReportPage& Page(int number) const { return pages_.at(number - 1); }

    // The texts of one line ordered by their left edge, and the same joined by single spaces.
    QList<TextItem> TextsOnLine(int page, int line) const;
    QString LineText(int page, int line) const;
    int LastLine(int page) const;   // the lowest line holding text or a rule; 0 on an empty page

    ReportPage& AddPage();
    ReportPage& LastPage() { return pages_.last(); }
    void ReplaceInTexts(const QString& token, const QString& value);

private:
    ReportSettings settings_;
    QList<ReportPage> pages_;
};
