#pragma once
// The help view: the help text of the form whose Help button opened it, the entry of
// easyhelp.txt named by the document's help topic, drawn by the view itself in the font of the
// profile ("Systemdata"/"FontName", "FontHeight") with headings in blue at the left margin and
// the other lines indented. Its own scroll bars come and go with the text's size: the vertical
// one while the text is taller than the view, the horizontal one while the widest line drawn is
// wider; the text follows a scroll action when it ends (not while a thumb is dragged). OK or
// Enter closes it.

#include "help/HelpTexts.h"
#include "screens/MyFormView.h"

#include <QFont>
#include <QScrollBar>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class QPainter;

// The view's scroll bars: arrows move a line (8 pixels horizontally), the page a page (40
// pixels); the value follows the thumb only when it is released.
class CHelpVScrollBar : public QScrollBar {
  Q_OBJECT
public:
  explicit CHelpVScrollBar(QWidget* parent);
  int m_pageLines = 0;
};

class CHelpHScrollBar : public QScrollBar {
  Q_OBJECT
public:
  explicit CHelpHScrollBar(QWidget* parent);
};

class CViewEasyHelp : public CMyFormView {
  Q_OBJECT
public:
  enum { IDC_OK = 1029, IDC_CORNER = 1172, IDC_VSCROLL = 1200, IDC_HSCROLL = 1201 };
  // Pixels: the band of the OK button above the text, and where the first line stands.
  static constexpr int kBandBottom = 40;
  static constexpr int kTextTop = 50;
  static constexpr int kHeadingX = 5;
  static constexpr int kTextX = 25;
  static constexpr int kBarWidth = 15;

  explicit CViewEasyHelp(CPC470Doc* doc = nullptr);

  // Reads the topic's entry, sets the OK button's caption and restores the frame size.
  Q_INVOKABLE void OnInitialUpdate();
  // Closes the view and its frame (the frame saves the size).
  void OnButtonOk();
  // Creates, re-creates or removes the scroll bars for a client area of cx by cy.
  void LayoutScrollBars(int cx, int cy);
  // Draws text at (x less the horizontal scroll position, y); returns x + its width + 5.
  int DrawLine(QPainter& painter, int x, int y, const std::string& text);
  // Only the restore (false) is used; the frame saves the size when it goes.
  void SaveLoadWindowSize(bool save);
  // The first line shown: the vertical bar's position, 0 without one.
  int FirstVisibleLine() const;

  std::string m_topic;
  std::vector<HelpDisplayLine> m_lines;
  int m_lineHeight = 12;
  QFont m_font;
  int m_maxLineWidth = 0;
  int m_maxTopLine = 0;
  bool m_bInitialized = false;
  bool m_bFirstPaint = true;
  CHelpVScrollBar* m_vScroll = nullptr;
  CHelpHScrollBar* m_hScroll = nullptr;
  QAbstractButton* m_btnOk = nullptr;
  QLabel* m_corner = nullptr;

protected:
  static int LineX(const HelpDisplayLine& line);
  // The largest first line for a client height of cy: the lines less those that fit.
  int MaxTopLine(int cy) const;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};
