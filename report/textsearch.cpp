#include "report/textsearch.h"
#include <algorithm>
#include <numeric>
#include "report/accents.h"

namespace {

// Lower case without accents, one character for one so that offsets stay those of the page.
QString Fold(const QString& s)
{
    QString out = s.toLower();
    for (QChar& c : out) {
        const QString plain = SemAcentos(QString(c));
        if (plain.size() == 1) c = plain[0];
    }
    return out;
}

struct Slot {
    int page;
    int item;
};

// Every text of the report in reading order.
QList<Slot> ReadingOrder(const PageModel& model)
{
    QList<Slot> reading;
    for (int p = 1; p <= model.PageCount(); ++p) {
        const QList<TextItem>& texts = model.Page(p).texts;
        QList<int> order(texts.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (texts[a].line != texts[b].line) return texts[a].line < texts[b].line;
            return texts[a].Left() < texts[b].Left();
        });
        for (int i : order) reading.append({p, i});
    }
    return reading;
}

}

SearchHit FindText(const PageModel& model, const QString& text, const SearchHit& from)
{
    const QString needle = Fold(text);
    if (needle.isEmpty()) return {};
    const QList<Slot> reading = ReadingOrder(model);
    if (reading.isEmpty()) return {};
    int start = 0;
    int fromOffset = -1;   // the search resumes after this offset in the first slot
    if (from.Valid()) {
        const auto at = std::find_if(reading.begin(), reading.end(),
                                     [&](const Slot& s) { return s.page == from.page && s.item == from.item; });
        if (at != reading.end()) { start = int(at - reading.begin()); fromOffset = from.offset; }
    }
    // One more round than there are texts: the first slot is visited again from its beginning.
    for (int n = 0; n <= reading.size(); ++n) {
        const Slot& s = reading[(start + n) % reading.size()];
        const QString hay = Fold(model.Page(s.page).texts[s.item].text);
        const int begin = n == 0 ? fromOffset + 1 : 0;
        const int found = int(hay.indexOf(needle, begin));
        if (found >= 0 && !(n == reading.size() && found > fromOffset))
            return {s.page, s.item, found, int(needle.size())};
    }
    return {};
}
