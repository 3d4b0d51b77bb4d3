#pragma once
#include <QString>
#include "report/pagemodel.h"

// An occurrence of searched text: characters offset..offset+length of a page's text `item`
// (its index in ReportPage::texts).
struct SearchHit {
    int page = 0;
    int item = -1;
    int offset = 0;
    int length = 0;
    bool Valid() const { return page > 0; }
    bool operator==(const SearchHit&) const = default;
};

// The next occurrence of `text` after `from`, in reading order (page, line, left to right), going
// round to the first page; an invalid `from` starts at the top of the first page. Letters match
// without regard to case or accents ("prestacao" finds "PRESTAÇÃO"). Invalid when there is none.
SearchHit FindText(const PageModel& model, const QString& text, const SearchHit& from = {});
