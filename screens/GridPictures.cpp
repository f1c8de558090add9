/*
 * Paints small check boxes and direction marks in code and wraps each in a new picture reference.
 * MakeGridPicture turns a bitmap number into a size, tick and shade, or a direction, for one of
 * two painters. They share no state, so each call paints afresh.
 */
#include "screens/GridPictures.h"

#include "platform/component/ComponentHost.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A box of side n with a white or grey inside, ticked or empty.
QPixmap CheckBox(int n, bool ticked, bool grey) {
  QPixmap pm(n, n);
  pm.fill(grey ? QColor(0xC0, 0xC0, 0xC0) : Qt::white);
  QPainter p(&pm);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawRect(0, 0, n - 1, n - 1);
  if (ticked) {
    p.setPen(QPen(Qt::black, 2));
    // The tick's points follow n: 12 gives (3, 6), (5, 8), (9, 3) and 13 gives (3, 6), (5, 9),
    // (10, 3), so both sizes stay inside the border.
    p.drawLine(3, n / 2, n / 2 - 1, n - 4);
    p.drawLine(n / 2 - 1, n - 4, n - 3, 3);
  }
  return pm;
}

// A 15 x 11 button-grey field, with a triangle pointing up or down, or plain.
QPixmap SortMark(int dir) {
  QPixmap pm(15, 11);
  pm.fill(QColor(0xC0, 0xC0, 0xC0));
  if (dir != 0) {
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    const QPoint up[3] = {QPoint(7, 2), QPoint(12, 8), QPoint(2, 8)};
    const QPoint down[3] = {QPoint(2, 2), QPoint(12, 2), QPoint(7, 8)};
    p.drawPolygon(dir > 0 ? up : down, 3);
  }
  return pm;
}

} // namespace

zb::PictureRef MakeGridPicture(int bitmap) {
  QPixmap pm;
  switch (bitmap) {
  case BMP_CHECKED:
    pm = CheckBox(12, true, false);
    break;
  case BMP_UNCHECKED:
    pm = CheckBox(12, false, false);
    break;
  case BMP_CHECKED_GREY:
    pm = CheckBox(13, true, true);
    break;
  case BMP_UNCHECKED_GREY:
    pm = CheckBox(13, false, true);
    break;
  case BMP_SORT_UP:
    pm = SortMark(1);
    break;
  case BMP_SORT_DOWN:
    pm = SortMark(-1);
    break;
  case BMP_SORT_NONE:
    pm = SortMark(0);
    break;
  default:
    return nullptr;
  }
  return std::make_shared<zb::PixmapPicture>(pm);
}
