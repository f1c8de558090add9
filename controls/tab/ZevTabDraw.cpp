// The tab control's painting: the stack of cards from the back to the front, each with its cut
// top corners, its bevel and its caption.

#include "controls/tab/ZevTabCtrl.h"

#include "platform/component/ComponentHost.h"
#include "platform/qt/TextEdge.h"

#include <QFont>
#include <QPaintEvent>
#include <QPainter>

namespace {

// System colours the cards are drawn in.
enum {
  COLOR_GRAYTEXT = 17,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_BTNTEXT = 18,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
};

// Lines from point to point; as on the platform's pen, each line stops one pixel before its end
// point, which the next line begins with.
void polyline(QPainter& p, int color, std::initializer_list<QPoint> points) {
  p.setPen(QPen(zb::SystemColor(color), 1, Qt::SolidLine));
  const QPoint* from = nullptr;
  for (const QPoint& to : points) {
    if (from && to != *from) {
      const int dx = (to.x() > from->x()) - (to.x() < from->x());
      const int dy = (to.y() > from->y()) - (to.y() < from->y());
      const QPoint last(to.x() - dx, to.y() - dy);
      if (last == *from)
        p.drawPoint(last);
      else
        p.drawLine(*from, last);
    }
    from = &to;
  }
}

} // namespace

void CZevTabCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  OnDraw(p, rect());
}

void CZevTabCtrl::OnDraw(QPainter& dc, const QRect& bounds) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(8.5);
  dc.fillRect(bounds, zb::SystemColor(COLOR_BTNFACE));

  const int n = VisibleCount();
  if (n == 0)
    return;
  m_tab = m_order[n - 1];

  // The back card; right and bottom are the last pixels inside it.
  int left = bounds.left() + (n - 1) * m_offsetX;
  int top = bounds.top();
  int right = bounds.left() + bounds.width() - 1;
  int bottom = bounds.top() + bounds.height() - (n - 1) * m_offsetY - 1;
  dc.setBackgroundMode(Qt::TransparentMode);

  const int m = Count();
  for (int pos = 0; pos < m; ++pos) {
    const int l = m_order[pos];
    if (!InRange(l) || !m_visible[l])
      continue;
    const bool front = l == m_tab;
    font.setWeight(front ? QFont::Bold : QFont::Normal);
    dc.setFont(font);

    if (right > left && bottom > top)
      dc.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                  zb::SystemColor(COLOR_BTNFACE));
    polyline(dc, COLOR_3DDKSHADOW,
             {{left, bottom},
              {left, top + 4},
              {left + 4, top},
              {right - 4, top},
              {right, top + 4},
              {right, bottom},
              {left, bottom}});
    polyline(
        dc, COLOR_BTNHIGHLIGHT,
        {{left + 1, bottom - 1}, {left + 1, top + 5}, {left + 5, top + 1}, {right - 5, top + 1}});
    polyline(dc, COLOR_BTNSHADOW,
             {{right - 5, top + 1}, {right - 1, top + 5}, {right - 1, bottom - 1}});
    if (front) {
      polyline(
          dc, COLOR_BTNHIGHLIGHT,
          {{left + 2, bottom - 2}, {left + 2, top + 6}, {left + 6, top + 2}, {right - 6, top + 2}});
      polyline(dc, COLOR_BTNSHADOW,
               {{right - 6, top + 2}, {right - 2, top + 6}, {right - 2, bottom - 2}});
    }

    dc.setPen(zb::SystemColor(m_enabled[l] ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (right > left && bottom > top)
      dc.drawText(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                  Qt::AlignHCenter | Qt::AlignTop, zb::toQString(m_captions[l]));

    left -= m_offsetX;
    right -= m_offsetX;
    top += m_offsetY;
    bottom += m_offsetY;
  }
}
