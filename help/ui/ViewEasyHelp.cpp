// sections: "SystemdataCommon"
#include "help/ui/ViewEasyHelp.h"

#include "platform/core/Profile.h"
#include "platform/qt/FontFace.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "screens/MyGrid.h"
#include "screens/model/PC470Doc.h"
#include "shell/AppPaths.h"
#include "shell/TextFile.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::DefButton, CViewEasyHelp::IDC_OK, 4, 4, 40, 15, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Static, CViewEasyHelp::IDC_CORNER, 0, 0, 8, 8, nullptr, zb::dlg::Hidden},
};
// Template 3034.
const zb::DlgTemplate kTemplate{nullptr, 170, 150, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CViewEasyHelp", kTemplate};

const char kSystemdata[] = "Systemdata";
const QColor kHeadingColor(0, 0, 255);

// "Systemdata"/"FontHeight"; a value below 1 gives no line pitch and counts as 12.
int ProfileFontHeight() {
  const int h = zb::profile().getInt(kSystemdata, "FontHeight", 12);
  return h >= 1 ? h : 12;
}

// The type is checked first because the cast to QKeyEvent holds only for key events. Return on the
// main block and Enter on the keypad both count.
bool IsEnter(QEvent* e) {
  if (e->type() != QEvent::KeyPress)
    return false;
  const int key = static_cast<QKeyEvent*>(e)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

CHelpVScrollBar::CHelpVScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  setObjectName(QString::number(CViewEasyHelp::IDC_VSCROLL));
  setTracking(false);
  setSingleStep(1);
}

CHelpHScrollBar::CHelpHScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setObjectName(QString::number(CViewEasyHelp::IDC_HSCROLL));
  setTracking(false);
  setSingleStep(8);
  setPageStep(40);
}

CViewEasyHelp::CViewEasyHelp(CPC470Doc* doc) : CMyFormView(kTemplate, doc) {
  m_btnOk = Controls().button(IDC_OK);
  m_corner = Controls().label(IDC_CORNER);
  // MaxTopLine and LayoutScrollBars divide by this height, so it must never be 0;
  // ProfileFontHeight sees to that.
  m_lineHeight = ProfileFontHeight();
  m_font = zb::displayFont(zb::toQString(CellFontName()), m_lineHeight);
  m_font.setFixedPitch(true);
  m_font.setStyleHint(QFont::TypeWriter);
  // paintEvent fills the whole view with white itself.
  setAutoFillBackground(false);
  if (m_btnOk != nullptr) {
    connect(m_btnOk, &QAbstractButton::clicked, this, [this] { OnButtonOk(); });
    // OnInitialUpdate gives the button the focus, so key presses go there first; the filter lets
    // Enter close the view from the button too.
    m_btnOk->installEventFilter(this);
  }
}

void CViewEasyHelp::OnInitialUpdate() {
  m_section = "Systemdata\\Easy Help";
  // LayoutScrollBars does nothing until this is set, so a resize that comes earlier builds no bars
  // for a text not yet read.
  m_bInitialized = true;
  if (CPC470Doc* doc = GetDocument())
    m_topic = doc->m_helpTopic;
  if (m_btnOk != nullptr) {
    const std::string key = zb::profile().getString(kSystemdata, "ButtonOk");
    CPC470Doc* doc = GetDocument();
    m_btnOk->setText(zb::toQString(doc != nullptr ? doc->GetLabel(key, "SystemdataCommon") : key));
  }
  std::vector<std::string> fileLines;
  ReadTextFileLines(AppPaths().FolderFile("easyhelp.txt"), fileLines);
  m_lines = HelpViewLines(fileLines, m_topic);
  // Every line's width is known before the first paint, so the first layout already fits it.
  const QFontMetrics fm(m_font);
  for (const HelpDisplayLine& line : m_lines)
    m_maxLineWidth =
        std::max(m_maxLineWidth, LineX(line) + fm.horizontalAdvance(zb::toQString(line.text)) + 5);
  if (m_corner != nullptr)
    m_corner->hide();
  if (m_btnOk != nullptr)
    m_btnOk->setFocus(Qt::OtherFocusReason);
  // The size is restored last, so that a resize it causes lays out the bars with the lines and
  // their greatest width known.
  SaveLoadWindowSize(false);
}

void CViewEasyHelp::OnButtonOk() {
  if (CChildFrame* frame = GetParentFrame())
    frame->CloseWithoutQuestion();
}

void CViewEasyHelp::SaveLoadWindowSize(bool save) {
  if (save)
    SaveViewFrameSize(this, m_section);
  else
    RestoreViewFrameSize(this, m_section);
}

int CViewEasyHelp::LineX(const HelpDisplayLine& line) {
  return line.heading ? kHeadingX : kTextX;
}

int CViewEasyHelp::MaxTopLine(int cy) const {
  // The size is made signed before the subtraction, as the result may be negative. With 30 lines
  // of 12 pixels and a height of 290, (290 - 50) / 12 = 20 lines fit and the last top line is 10;
  // with 15 lines it is -5, and no vertical bar is made.
  return static_cast<int>(m_lines.size()) - (cy - kTextTop) / m_lineHeight;
}

int CViewEasyHelp::FirstVisibleLine() const {
  return m_vScroll != nullptr ? m_vScroll->value() : 0;
}

int CViewEasyHelp::DrawLine(QPainter& painter, int x, int y, const std::string& text) {
  const QString q = zb::toQString(text);
  painter.setFont(m_font);
  const QFontMetrics fm(m_font);
  const int scroll = m_hScroll != nullptr ? m_hScroll->value() : 0;
  // drawText wants the baseline, so the ascent is added to the top of the line. The scroll
  // position shifts only the drawing; the returned value leaves it out, so the measured width does
  // not change with scrolling.
  painter.drawText(QPoint(x - scroll, y + fm.ascent()), q);
  return x + fm.horizontalAdvance(q) + 5;
}

void CViewEasyHelp::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int cx = width(), cy = height();
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(5, kBandBottom, cx - 5, kBandBottom);
  painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  painter.drawLine(5, kBandBottom + 1, cx - 5, kBandBottom + 1);
  // The text is kept below the two rules at 40 and 41, out of the button's band. The lower limit
  // of 0 keeps the height from going negative in a very low window.
  painter.setClipRect(QRect(0, kBandBottom + 2, cx, std::max(0, cy - kBandBottom - 2)));
  const int first = FirstVisibleLine();
  for (size_t i = static_cast<size_t>(std::max(first, 0)); i < m_lines.size(); ++i) {
    const int y = (static_cast<int>(i) - first) * m_lineHeight + kTextTop;
    const HelpDisplayLine& line = m_lines[i];
    const int x = LineX(line);
    int w = 0;
    if (y <= cy) {
      painter.setPen(line.heading ? kHeadingColor : QColor(Qt::black));
      w = DrawLine(painter, x, y, line.text);
    } else { // below the client area: measured only, its width counts all the same
      w = x + QFontMetrics(m_font).horizontalAdvance(zb::toQString(line.text)) + 5;
    }
    m_maxLineWidth = std::max(m_maxLineWidth, w);
  }
  m_maxTopLine = MaxTopLine(cy);
  // The bars are laid out once from here, so they appear even when no resize follows
  // OnInitialUpdate.
  if (m_bFirstPaint) {
    m_bFirstPaint = false;
    LayoutScrollBars(cx, cy);
  }
}

void CViewEasyHelp::resizeEvent(QResizeEvent* e) {
  CMyFormView::resizeEvent(e);
  LayoutScrollBars(width(), height());
}

void CViewEasyHelp::LayoutScrollBars(int cx, int cy) {
  if (!m_bInitialized)
    return;
  if (CChildFrame* frame = GetParentFrame(); frame != nullptr && !frame->isMaximized())
    zb::profile().writeInt(kSystemdata, "Maximized", 0);
  // Vertical bar: made anew at its old position while the text is taller than the view.
  m_maxTopLine = MaxTopLine(cy);
  int vpos = 0;
  if (m_vScroll != nullptr) {
    // The position is saved before the bar is deleted. It is set again after the new range, which
    // clamps it when fewer lines can now be scrolled.
    vpos = m_vScroll->value();
    delete m_vScroll;
    m_vScroll = nullptr;
  }
  // This matters only if a vertical bar is made, so its width is already taken off. With cx 300
  // and a widest line of 290, 285 is too narrow: a horizontal bar will come, and the vertical one
  // ends above it.
  const int vbottom = cx - kBarWidth < m_maxLineWidth ? cy - kBarWidth : cy;
  if (m_maxTopLine > 0) {
    m_vScroll = new CHelpVScrollBar(this);
    m_vScroll->setGeometry(cx - kBarWidth, kBandBottom, kBarWidth, vbottom - kBandBottom);
    m_vScroll->m_pageLines = (cy - kTextTop) / m_lineHeight;
    m_vScroll->setRange(0, m_maxTopLine);
    // At least 1, so that paging still moves the text when not even one line fits.
    m_vScroll->setPageStep(std::max(m_vScroll->m_pageLines, 1));
    m_vScroll->setValue(vpos);
    // Connected after setValue, so restoring the position does not trigger this repaint; the
    // update below covers the whole view.
    connect(m_vScroll, &QScrollBar::valueChanged, this,
            [this] { update(QRect(0, kBandBottom + 1, width(), height())); });
    m_vScroll->show();
    update();
  }
  // Horizontal bar: while the widest line is wider than the view beside the vertical bar.
  const int w = m_vScroll != nullptr ? kBarWidth : 0;
  int hpos = 0;
  if (m_hScroll != nullptr) {
    hpos = m_hScroll->value();
    delete m_hScroll;
    m_hScroll = nullptr;
  }
  if (cx - w < m_maxLineWidth) {
    m_hScroll = new CHelpHScrollBar(this);
    m_hScroll->setGeometry(0, cy - 16, cx - w, 16);
    // The range is the hidden part: a widest line of 500 in 300 - 15 = 285 pixels gives 0 to 215.
    m_hScroll->setRange(0, m_maxLineWidth - (cx - w));
    m_hScroll->setValue(hpos);
    connect(m_hScroll, &QScrollBar::valueChanged, this,
            [this] { update(QRect(0, kBandBottom + 1, width(), height())); });
    m_hScroll->show();
  }
  if (m_corner != nullptr) {
    // Where both bars meet, a square belongs to neither; the label covers it, and is hidden
    // otherwise so as not to lie over the text.
    if (m_vScroll != nullptr && m_hScroll != nullptr) {
      m_corner->setGeometry(cx - kBarWidth, cy - kBarWidth, kBarWidth, kBarWidth);
      m_corner->show();
    } else {
      m_corner->hide();
    }
  }
}

bool CViewEasyHelp::eventFilter(QObject* watched, QEvent* e) {
  if (IsEnter(e)) {
    OnButtonOk();
    // True ends the handling here, so the button does not see the key as well.
    return true;
  }
  return CMyFormView::eventFilter(watched, e);
}

void CViewEasyHelp::keyPressEvent(QKeyEvent* e) {
  // Covers Enter when the key press reaches the view itself instead of the button.
  if (IsEnter(e)) {
    OnButtonOk();
    return;
  }
  CMyFormView::keyPressEvent(e);
}
