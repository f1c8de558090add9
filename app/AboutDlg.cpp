/*
 * Draws the program icon and runs the About box, which also feeds typed characters to a word
 * matcher. eventFilter and keyPressEvent both lead to OnChar, which passes the character and the
 * frame's connection kind to m_words. A nonzero answer is the id of a timer set with no delay, so
 * the word's function starts from OnTimer and not inside the key event. The dialog and command
 * words close the box once their function has run; the menu word leaves it open.
 */
#include "app/AboutDlg.h"

#include "app/MainFrame.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/CommandIds.h"
#include "shell/DialogRegistry.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstdio>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, CAboutDlg::IDC_ICON, 11, 17, 21, 20, nullptr},
    {zb::DlgClass::Static, CAboutDlg::IDC_VERSION, 40, 10, 150, 8, "ZB470PC Version 2.20",
     zb::dlg::NoPrefix},
    {zb::DlgClass::Static, CAboutDlg::IDC_COPYRIGHT, 40, 25, 150, 8, "Copyright (C) 2000-2026",
     zb::dlg::NoPrefix},
    {zb::DlgClass::DefButton, CAboutDlg::IDC_OK, 197, 7, 50, 14, "OK", zb::dlg::Group},
};
// Template 100.
const zb::DlgTemplate kTemplate{
    "ZB470PC Version Information", 254, 55, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CAboutDlg", kTemplate};

} // namespace

// Every measure is a fraction of size, so the drawing scales: at 32 the outline is 1 pixel wide.
// The four cards start at 0.18, 0.31, 0.44 and 0.57 of the height; the last ends at 0.64, above
// the letters at 0.70.
QPixmap ProgramIconPixmap(int size) {
  QPixmap pixmap(size, size);
  // A new QPixmap has undefined contents; without this fill the area around the cabinet could show
  // garbage.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  // A cabinet of the exchange with its line cards, in the program's blue.
  QLinearGradient g(0, 0, 0, s);
  g.setColorAt(0, QColor(0x3A, 0x6E, 0xB5));
  g.setColorAt(1, QColor(0x1C, 0x3F, 0x73));
  p.setBrush(g);
  p.setPen(QPen(QColor(0x10, 0x28, 0x4A), s / 32));
  p.drawRoundedRect(QRectF(s * 0.12, s * 0.06, s * 0.76, s * 0.88), s * 0.08, s * 0.08);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    const qreal y = s * (0.18 + i * 0.13);
    p.setBrush(QColor(0xDD, 0xE6, 0xF2));
    p.drawRect(QRectF(s * 0.22, y, s * 0.56, s * 0.07));
    p.setBrush(i % 2 ? QColor(0x6C, 0xD0, 0x6C) : QColor(0xF0, 0xB0, 0x3C));
    p.drawEllipse(QRectF(s * 0.66, y + s * 0.01, s * 0.05, s * 0.05));
  }
  p.setPen(QColor(Qt::white));
  QFont f = p.font();
  f.setPixelSize(static_cast<int>(s * 0.2));
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(0, s * 0.70, s, s * 0.2), Qt::AlignCenter, QStringLiteral("ZB"));
  return pixmap;
}

// The event filters go on last, because findChildren returns just the children that exist at that
// moment; a control added later would not feed the words.
CAboutDlg::CAboutDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate), m_timers([this](int id) { OnTimer(id); }) {
  PumpTimers([this] { return m_timers.NextDueMs(); }, [this] { m_timers.RunDue(); });
  if (auto* icon = m_controls.label(IDC_ICON))
    icon->setPixmap(ProgramIconPixmap(32));
  OnClicked(this, m_controls, IDC_OK, [this] { accept(); });
  // Every child's typed characters pass the words first.
  for (QWidget* w : findChildren<QWidget*>())
    w->installEventFilter(this);
  setWindowIcon(QIcon(ProgramIconPixmap(32)));
}

// Without an "About" section the template's English texts stay. With one, "ZB470PC Version" for
// "Version" gives "ZB470PC Version 2.20".
void CAboutDlg::OnInitDialog() {
  if (const CLngSection* s = FindLngSection("About")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", "")));
    char version[256];
    std::snprintf(version, sizeof version, "%s %s", s->GetValue("Version", "").c_str(),
                  kVersionNumber);
    m_controls.setControlText(IDC_VERSION, zb::toQString(version));
    m_controls.setControlText(IDC_COPYRIGHT, zb::toQString(s->GetValue("Copyright", "") + " " +
                                                           std::string(kCopyrightYears)));
    m_controls.setControlText(IDC_OK, zb::toQString(s->GetValue("Ok", "")));
  }
  m_pFrame = MainFrame();
  m_words.Clear();
}

bool CAboutDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // One printable ASCII character, space to tilde, counts. Enter arrives as 0x0D and Shift alone
    // as empty text, so neither reaches the words.
    if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F)
      OnChar(static_cast<char>(text[0].unicode()));
  }
  // The key is passed on, not consumed, so the space bar still presses the OK button.
  return QDialog::eventFilter(watched, event);
}

void CAboutDlg::keyPressEvent(QKeyEvent* event) {
  // The dialog itself has the focus: the characters count too.
  const QString text = event->text();
  if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F)
    OnChar(static_cast<char>(text[0].unicode()));
  QDialog::keyPressEvent(event);
}

// Each character sets the clear timer, whose branch in OnTimer forgets what was typed.
void CAboutDlg::OnChar(char c) {
  SetTimer(CAboutWords::TIMER_CLEAR, CAboutWords::kClearMs);
  const int timer = m_words.OnChar(c, FrameState().m_connKind);
  if (timer != 0)
    SetTimer(timer, 0);
}

void CAboutDlg::SetTimer(int id, int ms) {
  m_timers.Set(id, ms);
  TimersChanged();
}

// True means that the class was registered and run; how the user left that dialog does not matter.
bool CAboutDlg::RunHidden(const char* dialogClass) {
  if (!IsDialogClassRegistered(dialogClass))
    return false;
  RunDialogClass(dialogClass);
  return true;
}

void CAboutDlg::OnTimer(int id) {
  // Killed before any branch runs, so a timer fires once for each SetTimer, even while a dialog
  // started below is open.
  m_timers.Kill(id);
  if (id == CAboutWords::TIMER_CLEAR) {
    m_words.Clear();
    return;
  }
  // The word timers must have ids from TIMER_PLOVERS to TIMER_SERVICE; an id outside that range
  // never reaches the switch.
  if (id < CAboutWords::TIMER_PLOVERS || id > CAboutWords::TIMER_SERVICE)
    return;
  m_timers.Kill(CAboutWords::TIMER_CLEAR);
  switch (id) {
  case CAboutWords::TIMER_PLOVERS:
    if (RunHidden("CVoiceMsgInfoDlg"))
      accept();
    break;
  case CAboutWords::TIMER_TROM:
    // The flag makes this work once: after the menu is rebuilt, the word changes nothing more.
    if (m_pFrame && m_pFrame->m_bHideEditorMenu) {
      m_pFrame->m_bHideEditorMenu = 0;
      m_pFrame->BuildMainMenu();
      m_pFrame->ApplyMenuTexts();
    }
    break;
  case CAboutWords::TIMER_DRAPEL:
    if (RunHidden("CMemoryReadWriteDlg"))
      accept();
    break;
  case CAboutWords::TIMER_WOLK:
    // Asked before OnCommand, whose result is not used here, so that the box stays open when the
    // command is disabled.
    if (m_pFrame && m_pFrame->IsCommandEnabled(ID_MAINT_GAIN_CONTROL)) {
      m_pFrame->OnCommand(ID_MAINT_GAIN_CONTROL);
      accept();
    }
    break;
  case CAboutWords::TIMER_SERVICE:
    if (RunHidden("CFixSectorEraseDlg"))
      accept();
    break;
  default:
    break;
  }
}
