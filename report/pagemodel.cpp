/*
 * Works out where texts sit on a line and answers line queries over a report's pages:
 * TextItem::Left places each text, TextsOnLine and LineText order a line's texts by it, and
 * ReplaceInTexts rewrites a token in every text already added.
 */
#include "report/pagemodel.h"
#include <algorithm>

double TextItem::Left() const
{
    switch (align) {
    case Alinhamento::Direita:
        // Right-aligned ends at the column: a 5-letter text at charWidth 1 on column 96 spans 91
        // to 96; a text longer than the room to its left starts at 0.
        return std::max(0.0, column - Width());
    case Alinhamento::Centro:
        // Centred on column 48, 10 letters at width 1: left 43, right 53, its middle on 48.
        return std::max(0.0, column - Width() / 2);
    case Alinhamento::Esquerda:
        break;
    }
    // Column 1 starts at 0; column 0 or below is clamped to 0 as well.
    return column < 1 ? 0 : column - 1;
}

QList<TextItem> PageModel::TextsOnLine(int page, int line) const
{
    QList<TextItem> out;
    for (const TextItem& t : Page(page).texts)
        if (t.line == line) out << t;
    // The stable sort keeps placement order among texts sharing a left edge, so LineText joins
    // them as they were placed.
    std::stable_sort(out.begin(), out.end(),
                     [](const TextItem& a, const TextItem& b) { return a.Left() < b.Left(); });
    return out;
}

QString PageModel::LineText(int page, int line) const
{
    QStringList parts;
    for (const TextItem& t : TextsOnLine(page, line)) parts << t.text;
    return parts.join(QLatin1Char(' '));
}

int PageModel::LastLine(int page) const
{
    int last = 0;
    // Starts at 0, which is what an empty page returns.
    for (const TextItem& t : Page(page).texts) last = std::max(last, t.line);
    for (const RuleItem& r : Page(page).rules) last = std::max(last, r.line);
    return last;
}

ReportPage& PageModel::AddPage()
{
    pages_.append(ReportPage());
    return pages_.last();
}

void PageModel::ReplaceInTexts(const QString& token, const QString& value)
{
    for (ReportPage& page : pages_)
        for (TextItem& t : page.texts) t.text.replace(token, value);
}
