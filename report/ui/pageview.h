#pragma once
#include <QWidget>
#include "report/pagemodel.h"
#include "report/textsearch.h"

// One page of a report drawn as a white sheet at a zoom factor (1 = real size on the screen),
// with the current search hit marked.
class PageView : public QWidget {
    Q_OBJECT
public:
    PageView(const PageModel& model, QWidget* parent = nullptr);

    void SetPage(int page);
    void SetZoom(double zoom);
    void SetHighlight(const SearchHit& hit) { highlight_ = hit; update(); }
    int Page() const { return page_; }
    double Zoom() const { return zoom_; }

    // The sheet's size at a zoom, in this widget's pixels.
    QSizeF SheetSize(double zoom) const;
    // Where a search hit lies on the widget (empty when it is not on the page shown).
    QRect HitRect(const SearchHit& hit) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PageModel& model_;
    int page_ = 1;
    double zoom_ = 1;
    SearchHit highlight_;
};
