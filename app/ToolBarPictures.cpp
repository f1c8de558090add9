// The tool-bar pictures: a tile by look and a sign by number, drawn with QPainter.

#include "app/ToolBarPictures.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// What a picture shows, apart from its look. DrawSign chooses the drawing by this value, and its
// default branch draws a PC as the source, so a new sign without a case of its own would come out
// as one of the PC-to pictures.
enum class Sign {
  Connect,
  IsdnConfig,
  SoftInstall,
  CountrySetting,
  FileToPc,
  LocalToPc,
  RemoteToPc,
  DialledToPc,
  PcToFile,
  PcToLocal,
  PcToRemote,
  PcToDialled,
  SystemSpeedDial,
  StationSpeedDial,
  Routing,
  FlexibleCo,
};

// Ties one sign to its four picture numbers. The position in the array is cast to ToolBarLook in
// ToolBarPicture, so the order must follow that enum. The numbers must also agree with the row
// tables of the tool-bar pages, since a number not listed here gives an empty picture.
struct SignPictures {
  Sign sign;
  std::array<int, 4> numbers; // normal, pressed, focused, disabled
};

// The numbers of the pages' buttons, sign by sign.
constexpr SignPictures kPictures[] = {
    {Sign::Connect, {291, 289, 290, 292}},         {Sign::IsdnConfig, {236, 273, 272, 274}},
    {Sign::SoftInstall, {10027, 276, 275, 277}},   {Sign::CountrySetting, {283, 285, 284, 282}},
    {Sign::FileToPc, {10024, 259, 258, 10028}},    {Sign::LocalToPc, {10022, 263, 262, 247}},
    {Sign::RemoteToPc, {249, 261, 260, 251}},      {Sign::DialledToPc, {10023, 256, 257, 248}},
    {Sign::PcToFile, {10021, 267, 266, 253}},      {Sign::PcToLocal, {10025, 269, 268, 254}},
    {Sign::PcToRemote, {10026, 271, 270, 255}},    {Sign::PcToDialled, {250, 265, 264, 252}},
    {Sign::SystemSpeedDial, {295, 293, 294, 296}}, {Sign::StationSpeedDial, {299, 297, 298, 300}},
    {Sign::Routing, {303, 301, 302, 304}},         {Sign::FlexibleCo, {307, 305, 306, 308}},
};

const QColor kOutline(40, 44, 52);
// Green marks the way to the PC and orange the way from it. The green is also the colour of the
// arrow in DrawSoftInstall.
const QColor kToPcArrow(34, 150, 60);
const QColor kFromPcArrow(230, 120, 20);

// --- Small signs, each drawn into the box r ---

void DrawPc(QPainter& p, const QRectF& r) {
  // All measures are fractions of the box, so the sign scales with it; only pen widths and corner
  // radii are fixed.
  const qreal w = r.width(), h = r.height();
  const QRectF monitor(r.x() + w * 0.04, r.y() + h * 0.04, w * 0.92, h * 0.64);
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(QColor(200, 204, 212));
  p.drawRoundedRect(monitor, 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 110, 200));
  // The screen is inset by a tenth of the box on each side, which leaves the grey case visible as
  // a frame.
  p.drawRect(monitor.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1));
  p.setBrush(QColor(150, 200, 250));
  p.drawRect(QRectF(monitor.x() + w * 0.16, monitor.y() + h * 0.14, w * 0.25, h * 0.1));
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(QColor(200, 204, 212));
  // The stand starts where the monitor ends, at 0.68 of the height, and is 0.14 high, so it meets
  // the foot at 0.82.
  p.drawRect(QRectF(r.x() + w * 0.42, monitor.bottom(), w * 0.16, h * 0.14));
  p.drawRoundedRect(QRectF(r.x() + w * 0.18, r.y() + h * 0.82, w * 0.64, h * 0.12), 1, 1);
}

void DrawExchange(QPainter& p, const QRectF& r) {
  const qreal w = r.width(), h = r.height();
  // The body leaves 0.14 of the height free above and below. The same drawing serves as a small
  // sign, as half of the remote sign and as the larger exchange of the ISDN picture.
  const QRectF body(r.x() + w * 0.04, r.y() + h * 0.14, w * 0.92, h * 0.72);
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(QColor(236, 226, 196));
  p.drawRoundedRect(body, 1.5, 1.5);
  p.setBrush(QColor(120, 112, 96));
  p.setPen(Qt::NoPen);
  // Inset by one pixel so that the strip doesn't paint over the outline.
  p.drawRect(QRectF(body.x() + 1, body.y() + 1, body.width() - 2, h * 0.12));
  // Two rows of line ports and a lamp.
  p.setBrush(QColor(30, 140, 70));
  // Three columns start at 0.12, 0.32 and 0.52 of the width; the last port ends at 0.65, which
  // leaves room for the lamp at 0.74.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      p.drawRect(QRectF(body.x() + w * (0.12 + 0.2 * col), body.y() + h * (0.28 + 0.22 * row),
                        w * 0.13, h * 0.13));
  p.setBrush(QColor(220, 40, 40));
  // Takes the width for both sides, so the lamp stays round in a box that isn't square, such as
  // the 28 by 26 one of DrawIsdnConfig.
  p.drawEllipse(QRectF(body.x() + w * 0.74, body.y() + h * 0.3, w * 0.12, w * 0.12));
}

void DrawFile(QPainter& p, const QRectF& r) {
  const qreal w = r.width(), h = r.height();
  // The fold is a share of the width in both directions, which cuts the corner at 45 degrees.
  const qreal l = r.x() + w * 0.14, t = r.y() + h * 0.04, rr = r.x() + w * 0.86,
              b = r.y() + h * 0.96, fold = w * 0.26;
  QPainterPath page;
  page.moveTo(l, t);
  page.lineTo(rr - fold, t);
  page.lineTo(rr, t + fold);
  page.lineTo(rr, b);
  page.lineTo(l, b);
  page.closeSubpath();
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(Qt::white);
  p.drawPath(page);
  // The path stays open: filling closes it by itself, while the pen draws just the two inner
  // edges, since the slanted edge is already there from the page's outline.
  QPainterPath corner;
  corner.moveTo(rr - fold, t);
  corner.lineTo(rr - fold, t + fold);
  corner.lineTo(rr, t + fold);
  p.setBrush(QColor(210, 214, 222));
  p.drawPath(corner);
  p.setPen(QPen(QColor(60, 100, 180), 1.2));
  for (int i = 0; i < 4; ++i) {
    // The text lines run from 0.38 to 0.80 of the height below the top edge, so in a square box
    // they begin under the fold, which ends at 0.26.
    const qreal y = t + h * (0.38 + 0.14 * i);
    p.drawLine(QPointF(l + w * 0.1, y), QPointF(rr - w * 0.1, y));
  }
}

// A relayed remote exchange: a far exchange reached through the near one.
void DrawRemoteExchange(QPainter& p, const QRectF& r) {
  const qreal w = r.width(), h = r.height();
  // The dashed link is drawn first so that the two exchanges cover its ends.
  p.setPen(QPen(QColor(90, 60, 160), 1.6, Qt::DashLine));
  p.drawLine(QPointF(r.x() + w * 0.3, r.bottom() - h * 0.3),
             QPointF(r.right() - w * 0.3, r.y() + h * 0.3));
  // Each exchange takes 0.52 of the box, so the near one at the lower left and the far one at the
  // upper right overlap slightly in the middle.
  DrawExchange(p, QRectF(r.x(), r.y() + h * 0.48, w * 0.52, h * 0.52));
  DrawExchange(p, QRectF(r.x() + w * 0.48, r.y(), w * 0.52, h * 0.52));
}

void DrawHandset(QPainter& p, const QRectF& r, const QColor& colour) {
  const qreal w = r.width(), h = r.height();
  QPainterPath path;
  path.moveTo(r.x() + w * 0.08, r.y() + h * 0.38);
  path.cubicTo(r.x() + w * 0.2, r.y() + h * 0.02, r.x() + w * 0.8, r.y() + h * 0.02,
               r.x() + w * 0.92, r.y() + h * 0.38);
  // The grip grows with the box but never gets thinner than 2: a height of 14 gives 2.38, while a
  // height of 10 would give 1.7 and is raised to 2.
  p.setPen(QPen(colour, std::max<qreal>(2.0, h * 0.17), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(r.x(), r.y() + h * 0.32, w * 0.3, h * 0.26), 2, 2);
  p.drawRoundedRect(QRectF(r.right() - w * 0.3, r.y() + h * 0.32, w * 0.3, h * 0.26), 2, 2);
}

// A dialled exchange: a handset over a line that ends in the exchange's jack.
void DrawDialledLine(QPainter& p, const QRectF& r) {
  const qreal w = r.width(), h = r.height();
  DrawHandset(p, QRectF(r.x(), r.y(), w, h * 0.5), QColor(30, 30, 30));
  QPainterPath wire;
  wire.moveTo(r.x() + w * 0.5, r.y() + h * 0.5);
  // Even steps go left to 0.36 and odd ones right to 0.64, each 0.08 lower, which makes the zigzag
  // of the cord from 0.58 down to 0.82.
  for (int i = 0; i < 4; ++i)
    wire.lineTo(r.x() + w * (i % 2 == 0 ? 0.36 : 0.64), r.y() + h * (0.58 + 0.08 * i));
  wire.lineTo(r.x() + w * 0.5, r.y() + h * 0.9);
  p.setPen(QPen(QColor(90, 60, 160), 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wire);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(236, 226, 196));
  // Drawn after the wire, whose end at 0.9 of the height disappears behind the jack's top edge at
  // 0.86.
  p.drawRect(QRectF(r.x() + w * 0.3, r.y() + h * 0.86, w * 0.4, h * 0.13));
}

// Both directions of a transfer share one sign; the order of the two boxes and the arrow's colour
// in DrawSign tell them apart. The default branch stands for the two dialled signs, so no other
// sign should be passed in.
void DrawSmallSign(QPainter& p, Sign sign, const QRectF& r) {
  switch (sign) {
  case Sign::FileToPc:
  case Sign::PcToFile:
    DrawFile(p, r);
    break;
  case Sign::LocalToPc:
  case Sign::PcToLocal:
    DrawExchange(p, r);
    break;
  case Sign::RemoteToPc:
  case Sign::PcToRemote:
    DrawRemoteExchange(p, r);
    break;
  default:
    DrawDialledLine(p, r);
    break;
  }
}

// The direction: an arrow round the tile's lower left corner, from the upper sign to the lower.
void DrawDirectionArrow(QPainter& p, const QColor& colour) {
  QPainterPath path;
  // These are fixed tile coordinates that fit the two boxes set in DrawSign: the shaft starts at y
  // 29, below the upper box that ends at 25, and the head's tip at x 24 just reaches into the
  // lower box, which starts at 23.
  path.moveTo(11, 29);
  path.lineTo(11, 37);
  path.quadTo(11, 39, 13, 39);
  path.lineTo(18, 39);
  p.setPen(QPen(colour, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  QPainterPath head;
  head.moveTo(17, 34);
  head.lineTo(24, 39);
  head.lineTo(17, 44);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(head);
}

// --- Whole-tile signs (box 8..40) ---

void DrawConnect(QPainter& p) {
  // A cable with its plug in front of a socket.
  p.setPen(QPen(kOutline, 2.4, Qt::SolidLine, Qt::RoundCap));
  // The cables come first and run one pixel into the plug and the socket, which then cover the
  // inner ends.
  p.drawLine(QPointF(8, 31), QPointF(14, 31));
  p.drawLine(QPointF(34, 17), QPointF(40, 17));
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(QColor(70, 120, 200));
  p.drawRoundedRect(QRectF(13, 25, 10, 12), 2, 2); // plug
  p.setBrush(QColor(220, 180, 40));
  p.drawRect(QRectF(23, 27.5, 6, 2));
  p.drawRect(QRectF(23, 32.5, 6, 2));
  p.setBrush(QColor(236, 226, 196));
  p.drawRoundedRect(QRectF(24, 10, 11, 14), 2, 2); // socket
  p.setBrush(kOutline);
  p.drawRect(QRectF(27, 13.5, 5, 2));
  p.drawRect(QRectF(27, 18.5, 5, 2));
  // The spark of the contact.
  QPainterPath bolt;
  bolt.moveTo(20, 14);
  bolt.lineTo(16, 20);
  bolt.lineTo(19, 20);
  bolt.lineTo(15, 25);
  p.setPen(QPen(QColor(230, 120, 20), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(bolt);
}

void DrawGear(QPainter& p, const QPointF& c, qreal radius, const QColor& colour) {
  QPainterPath gear;
  const int teeth = 8;
  for (int i = 0; i < teeth * 2; ++i) {
    // Sixteen steps of 22.5 degrees alternate between tooth and gap. With radius 9 the teeth lie
    // at 9 and the gaps at 6.66, and the line to the next step's first point forms the flank of
    // the tooth.
    const qreal a0 = (i * M_PI) / teeth, a1 = ((i + 1) * M_PI) / teeth;
    const qreal rr = i % 2 == 0 ? radius : radius * 0.74;
    const QPointF p0(c.x() + rr * std::cos(a0), c.y() + rr * std::sin(a0));
    const QPointF p1(c.x() + rr * std::cos(a1), c.y() + rr * std::sin(a1));
    if (i == 0)
      gear.moveTo(p0);
    else
      gear.lineTo(p0);
    gear.lineTo(p1);
  }
  gear.closeSubpath();
  // With the odd-even rule the inner circle counts as outside, so it becomes a hole through which
  // the background shows.
  gear.addEllipse(c, radius * 0.32, radius * 0.32);
  gear.setFillRule(Qt::OddEvenFill);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(colour);
  p.drawPath(gear);
}

void DrawIsdnConfig(QPainter& p) {
  DrawExchange(p, QRectF(6, 6, 28, 26));
  // Painted over the lower right corner of the exchange. The gear reaches left to x 24, and the
  // text box below ends at 23, so the two don't touch.
  DrawGear(p, QPointF(33, 32), 9, QColor(120, 130, 150));
  QFont f(QStringLiteral("Liberation Sans"));
  // A size in pixels keeps the text within its 19 by 9 box whatever the resolution of the screen.
  f.setPixelSize(7);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(20, 60, 150));
  p.drawText(QRectF(4, 34, 19, 9), Qt::AlignCenter, QStringLiteral("ISDN"));
}

void DrawSoftInstall(QPainter& p) {
  // A memory chip that the arrow loads.
  const QRectF chip(13, 24, 22, 15);
  p.setPen(QPen(QColor(150, 150, 150), 1.6));
  for (int i = 0; i < 5; ++i) {
    // The five pins stand at x 16, 20, 24, 28 and 32, centred on the chip that spans 13 to 35.
    const qreal x = chip.x() + 3 + i * 4;
    p.drawLine(QPointF(x, chip.y() - 3), QPointF(x, chip.y()));
    p.drawLine(QPointF(x, chip.bottom()), QPointF(x, chip.bottom() + 3));
  }
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(50, 50, 58));
  p.drawRect(chip);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 200, 200));
  p.drawEllipse(QRectF(chip.x() + 2, chip.y() + 2, 3, 3));
  QPainterPath arrow;
  arrow.moveTo(21, 6);
  arrow.lineTo(27, 6);
  arrow.lineTo(27, 13);
  arrow.lineTo(32, 13);
  // The tip lies at y 21 on the chip's centre line, exactly where the middle pin begins.
  arrow.lineTo(24, 21);
  arrow.lineTo(16, 13);
  arrow.lineTo(21, 13);
  arrow.closeSubpath();
  p.setPen(QPen(kToPcArrow.darker(140), 1));
  p.setBrush(kToPcArrow);
  p.drawPath(arrow);
}

void DrawGlobe(QPainter& p) {
  const QRectF globe(8, 8, 32, 32);
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(QColor(60, 140, 220));
  p.drawEllipse(globe);
  // Land.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 170, 80));
  p.drawEllipse(QRectF(13, 13, 10, 8));
  p.drawEllipse(QRectF(24, 22, 9, 12));
  p.drawEllipse(QRectF(14, 27, 6, 5));
  // Meridians and parallels.
  p.setPen(QPen(QColor(255, 255, 255, 200), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(17, 8, 14, 32));
  p.drawLine(QPointF(24, 8), QPointF(24, 40));
  p.drawLine(QPointF(8, 24), QPointF(40, 24));
  // At 8 above or below the centre the globe, of radius 16, is about 13.9 wide on each side, so a
  // line from 11 to 37 stays just inside its edge.
  p.drawLine(QPointF(11, 16), QPointF(37, 16));
  p.drawLine(QPointF(11, 32), QPointF(37, 32));
}

void DrawSystemSpeedDial(QPainter& p) {
  // The exchange's shared directory: a book with a handset on its cover.
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(Qt::white);
  // The cover painted next hides the pages except for a strip of three pixels at the right and one
  // at the bottom.
  p.drawRect(QRectF(14, 9, 23, 31)); // pages
  p.setBrush(QColor(40, 90, 170));
  p.drawRoundedRect(QRectF(10, 7, 24, 32), 2, 2); // cover
  p.setPen(QPen(QColor(230, 230, 230), 1.4));
  for (int i = 0; i < 4; ++i)
    p.drawLine(QPointF(12, 12 + 7 * i), QPointF(15, 12 + 7 * i)); // rings
  DrawHandset(p, QRectF(17, 16, 14, 9), Qt::white);
  p.setPen(QPen(Qt::white, 1.4));
  for (int i = 0; i < 2; ++i)
    p.drawLine(QPointF(18, 29 + 4 * i), QPointF(30, 29 + 4 * i));
}

void DrawStationSpeedDial(QPainter& p) {
  // An extension's own telephone with its keypad.
  QPainterPath body;
  body.moveTo(11, 40);
  body.lineTo(15, 18);
  body.lineTo(33, 18);
  body.lineTo(37, 40);
  body.closeSubpath();
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(QColor(210, 60, 50));
  p.drawPath(body);
  // Drawn after the body so that the earpieces, which reach down to about y 16, and the grip stay
  // in front of it.
  DrawHandset(p, QRectF(9, 8, 30, 14), QColor(150, 30, 30));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      p.drawRect(QRectF(17 + 5.5 * col, 23 + 5 * row, 3.4, 3));
}

void DrawRouting(QPainter& p) {
  // One way in, three ways out: the route plans.
  const QColor c(40, 90, 170);
  p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(8, 24), QPointF(18, 24));
  QPainterPath ways;
  ways.moveTo(18, 24);
  ways.cubicTo(24, 24, 24, 12, 32, 12);
  // Each way needs its own moveTo back to the node; otherwise the next way would go on from the
  // end of the one before.
  ways.moveTo(18, 24);
  ways.lineTo(32, 24);
  ways.moveTo(18, 24);
  ways.cubicTo(24, 24, 24, 36, 32, 36);
  p.drawPath(ways);
  p.setPen(Qt::NoPen);
  for (int y : {12, 24, 36}) {
    QPainterPath head;
    // The heads begin one pixel before the ways end, so they cover the round line ends.
    head.moveTo(31, y - 4.5);
    head.lineTo(40, y);
    head.lineTo(31, y + 4.5);
    head.closeSubpath();
    p.setBrush(y == 24 ? QColor(34, 150, 60) : c);
    p.drawPath(head);
  }
  p.setBrush(QColor(220, 180, 40));
  p.setPen(QPen(kOutline, 1));
  // Painted last so that the node covers the point where the four lines meet.
  p.drawEllipse(QPointF(18, 24), 3.5, 3.5);
}

void DrawFlexibleCo(QPainter& p) {
  // A line pole with its wires: the exchange's outside lines.
  p.setPen(QPen(QColor(30, 30, 30), 1.1));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 2; ++i) {
    const qreal y = 13 + 7 * i;
    QPainterPath wire;
    wire.moveTo(6, y + 6);
    wire.quadTo(14, y + 8, 17, y);
    wire.moveTo(31, y);
    wire.quadTo(34, y + 8, 42, y + 6);
    // The wires are painted before the pole, so the cross-arms cover the ends at x 17 and 31.
    p.drawPath(wire);
  }
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(140, 90, 40));
  p.drawRect(QRectF(22, 7, 4, 34)); // pole
  p.drawRect(QRectF(15, 11, 18, 3));
  p.drawRect(QRectF(15, 18, 18, 3));
  p.setBrush(QColor(240, 240, 240));
  for (int i = 0; i < 2; ++i)
    for (qreal x : {15.5, 30.5})
      p.drawEllipse(QRectF(x, 9.5 + 7 * i, 2.5, 2.5));
  p.setPen(QPen(QColor(90, 90, 90), 1.2));
  p.drawLine(QPointF(12, 41), QPointF(36, 41));
}

void DrawSign(QPainter& p, Sign sign) {
  switch (sign) {
  case Sign::Connect:
    DrawConnect(p);
    return;
  case Sign::IsdnConfig:
    DrawIsdnConfig(p);
    return;
  case Sign::SoftInstall:
    DrawSoftInstall(p);
    return;
  case Sign::CountrySetting:
    DrawGlobe(p);
    return;
  case Sign::SystemSpeedDial:
    DrawSystemSpeedDial(p);
    return;
  case Sign::StationSpeedDial:
    DrawStationSpeedDial(p);
    return;
  case Sign::Routing:
    DrawRouting(p);
    return;
  case Sign::FlexibleCo:
    DrawFlexibleCo(p);
    return;
  case Sign::FileToPc:
  case Sign::LocalToPc:
  case Sign::RemoteToPc:
  case Sign::DialledToPc:
    // The two boxes overlap between x 23 and 26 and y 22 and 25. The sign drawn second wins there,
    // which puts the target of the transfer in front, and the arrow comes last, over both.
    DrawSmallSign(p, sign, QRectF(6, 5, 20, 20));
    DrawPc(p, QRectF(23, 22, 20, 20));
    DrawDirectionArrow(p, kToPcArrow);
    return;
  default:
    DrawPc(p, QRectF(6, 5, 20, 20));
    DrawSmallSign(p, sign, QRectF(23, 22, 20, 20));
    DrawDirectionArrow(p, kFromPcArrow);
    return;
  }
}

// --- The tile by look ---

void DrawTile(QPainter& p, ToolBarLook look) {
  // With a pen one pixel wide, an edge at 1.5 fills exactly the pixel from 1 to 2, so the straight
  // sides stay sharp in spite of antialiasing.
  const QRectF tile(1.5, 1.5, 45, 45);
  QLinearGradient face(0, 0, 0, 48);
  switch (look) {
  case ToolBarLook::Pressed:
    face.setColorAt(0, QColor(176, 184, 198));
    face.setColorAt(1, QColor(206, 212, 222));
    break;
  case ToolBarLook::Disabled:
    face.setColorAt(0, QColor(236, 236, 236));
    face.setColorAt(1, QColor(236, 236, 236));
    break;
  default:
    face.setColorAt(0, QColor(252, 252, 248));
    face.setColorAt(1, QColor(214, 218, 226));
    break;
  }
  p.setPen(QPen(look == ToolBarLook::Disabled ? QColor(180, 180, 180) : QColor(96, 104, 120), 1));
  p.setBrush(face);
  p.drawRoundedRect(tile, 6, 6);
  // A disabled tile stays flat, without a bevel.
  if (look == ToolBarLook::Disabled)
    return;
  // The bevel: light upper left and dark lower right when raised, the other way when sunken.
  const bool sunk = look == ToolBarLook::Pressed;
  const QColor light(255, 255, 255, 230), dark(60, 70, 90, 150);
  QPainterPath upperLeft;
  upperLeft.moveTo(3, 42);
  upperLeft.lineTo(3, 8);
  upperLeft.quadTo(3, 3, 8, 3);
  upperLeft.lineTo(42, 3);
  QPainterPath lowerRight;
  lowerRight.moveTo(45, 6);
  lowerRight.lineTo(45, 40);
  lowerRight.quadTo(45, 45, 40, 45);
  lowerRight.lineTo(6, 45);
  p.setBrush(Qt::NoBrush);
  // Swapping the two colours is all that turns the raised tile into a sunken one.
  p.setPen(QPen(sunk ? dark : light, 1.5));
  p.drawPath(upperLeft);
  p.setPen(QPen(sunk ? light : dark, 1.5));
  p.drawPath(lowerRight);
}

// The disabled look: every pixel in a light grey of its own brightness.
void Grey(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // The image stores colours multiplied by their alpha, so they must be divided out before the
      // brightness is taken and multiplied in again afterwards; otherwise the soft edges would
      // come out too dark.
      const QColor c = QColor::fromRgba(qUnpremultiply(line[x]));
      // Maps brightness 0 to 255 onto 120 to 240: black gives 120, 128 gives 180 and white gives
      // 240. The multiplication has to come before the integer division.
      const int g = 120 + qGray(c.rgb()) * 120 / 255;
      line[x] = qPremultiply(qRgba(g, g, g, c.alpha()));
    }
  }
}

QImage DrawPicture(Sign sign, ToolBarLook look) {
  QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, and the corners outside the rounded tile are never painted,
  // so they must be cleared first.
  image.fill(Qt::transparent);
  {
    // The inner block ends this painter before Grey changes the pixels directly and before a
    // second painter opens on the same image.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawTile(p, look);
    // Shifts only the sign, since the tile is already drawn, so the sign seems to move down with
    // the pressed button.
    if (look == ToolBarLook::Pressed)
      p.translate(1, 1);
    DrawSign(p, sign);
  }
  if (look == ToolBarLook::Disabled)
    Grey(image);
  if (look == ToolBarLook::Focused) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 110, 230), 2));
    p.setBrush(Qt::NoBrush);
    // Follows the same rectangle and corners as the tile's outline, so the focus frame lies right
    // over it.
    p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 6, 6);
  }
  return image;
}

} // namespace

// Searches the table and paints the picture anew on each call; the buttons keep the results. For
// example, 261 is found at position 1 of RemoteToPc and gives its pressed look. An unknown number
// returns a null pixmap.
QPixmap ToolBarPicture(int number) {
  for (const SignPictures& s : kPictures)
    for (int look = 0; look < 4; ++look)
      if (s.numbers[look] == number)
        return QPixmap::fromImage(DrawPicture(s.sign, static_cast<ToolBarLook>(look)));
  return {};
}

// Gives the numbers in table order, four for each sign, so 64 for the sixteen signs.
std::vector<int> ToolBarPictureNumbers() {
  std::vector<int> numbers;
  for (const SignPictures& s : kPictures)
    numbers.insert(numbers.end(), s.numbers.begin(), s.numbers.end());
  return numbers;
}

// --- The picture button ---

CBitmapButton::CBitmapButton(QWidget* parent) : QAbstractButton(parent) {
  // Lets the button take the focus by click as well as by the Tab key, which the focused look
  // depends on.
  setFocusPolicy(Qt::StrongFocus);
  resize(sizeHint());
}

void CBitmapButton::LoadBitmaps(const std::array<int, 4>& numbers) {
  m_numbers = numbers;
  // The position in the array is the look, as Look and paintEvent use it. An unknown number leaves
  // a null picture for that look.
  for (int i = 0; i < 4; ++i)
    m_pictures[i] = ToolBarPicture(numbers[i]);
  update();
}

// The order of the tests sets the priority: a button held down by the mouse usually has the focus
// too, yet it must show the pressed picture.
ToolBarLook CBitmapButton::Look() const {
  if (!isEnabled())
    return ToolBarLook::Disabled;
  if (isDown())
    return ToolBarLook::Pressed;
  if (hasFocus())
    return ToolBarLook::Focused;
  return ToolBarLook::Normal;
}

void CBitmapButton::paintEvent(QPaintEvent*) {
  const QPixmap& pm = m_pictures[static_cast<int>(Look())];
  // Nothing is painted before LoadBitmaps has run or when the number of this look was unknown.
  if (pm.isNull())
    return;
  QPainter p(this);
  // Centres the picture: in a button 60 wide, a picture of 48 starts at 6. In a smaller button the
  // offset turns negative and both sides are cut off.
  p.drawPixmap((width() - pm.width()) / 2, (height() - pm.height()) / 2, pm);
}
