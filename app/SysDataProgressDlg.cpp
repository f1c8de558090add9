/*
 * Shows the progress of work that keeps the user-interface thread busy. Create disables the owner
 * and opens the window; each position call first handles waiting messages, then moves the bar and
 * the percentage; DestroyWindow gives the owner back. Cancel reaches the operation only as a flag,
 * so the operation has to poll it. Handling messages runs other handlers in the middle of the
 * operation, and callers must be ready for that.
 */
#include "app/SysDataProgressDlg.h"

#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

enum { IDC_CANCEL = 2, IDC_PROGRESS = 1000, IDC_PERCENT = 1001, IDC_STATUS = 1002 };

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Progress, IDC_PROGRESS, 7, 7, 206, 12, nullptr, zb::dlg::Border},
    {zb::DlgClass::Static, IDC_PERCENT, 7, 24, 40, 8, " 0 %"},
    {zb::DlgClass::Static, IDC_STATUS, 50, 24, 163, 8, ""},
    {zb::DlgClass::Button, IDC_CANCEL, 85, 40, 50, 14, "Cancel", zb::dlg::TabStop},
};
const zb::DlgTemplate kTemplate{"Progress", 220, 62, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CSysDataProgressDlg", kTemplate};

// A QPointer turns null when the window is deleted, so MainWindow() cannot return a dangling
// pointer.
QPointer<QWidget> g_mainWindow;

} // namespace

void CSysDataProgressDlg::SetMainWindow(QWidget* w) {
  g_mainWindow = w;
}

QWidget* CSysDataProgressDlg::MainWindow() {
  return g_mainWindow.data();
}

CSysDataProgressDlg::CSysDataProgressDlg() : QDialog(nullptr) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  m_controls.build(this, kTemplate);
  m_progress = m_controls.progress(IDC_PROGRESS);
  if (auto* cancel = qobject_cast<QPushButton*>(m_controls.button(IDC_CANCEL))) {
    cancel->setAutoDefault(false); // Enter goes to OnOK, which does nothing
    connect(cancel, &QAbstractButton::clicked, this, [this] { OnCancel(); });
  }
}

CSysDataProgressDlg::~CSysDataProgressDlg() {
  // Without this, deleting an open dialog would leave its owner disabled.
  if (m_bCreated)
    DestroyWindow();
}

bool CSysDataProgressDlg::Create(QWidget* parent, bool showCancel) {
  // Ends the earlier run first, so its owner is enabled again before m_owner and the flag are
  // overwritten.
  if (m_bCreated)
    DestroyWindow();
  QWidget* owner = parent != nullptr ? parent->window() : g_mainWindow.data();
  m_owner = owner;
  m_bOwnerDisabled = 0;
  // Only an owner that was enabled is disabled and noted. One that something else had disabled
  // stays that way after DestroyWindow.
  if (owner != nullptr && owner->isEnabled()) {
    owner->setEnabled(false);
    m_bOwnerDisabled = 1;
  }
  // Drops a Cancel left over from an earlier run.
  m_bCancel = 0;
  if (QAbstractButton* cancel = m_controls.button(IDC_CANCEL))
    cancel->setVisible(showCancel);
  OnInitDialog();
  show();
  m_bCreated = true;
  return true;
}

void CSysDataProgressDlg::OnInitDialog() {
  if (const CLngSection* s = FindLngSection("SysDataProgressDlg")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", "")));
    m_controls.setControlText(IDC_CANCEL, zb::toQString(s->GetValue("Cancel", "")));
  }
  if (m_progress != nullptr) {
    m_progress->setRange(m_nLower, std::max(m_nUpper, m_nLower));
    m_progress->setValue(m_nLower);
  }
  m_nPos = m_nLower;
  m_controls.setControlText(IDC_PERCENT, QStringLiteral(" 0 %"));
}

void CSysDataProgressDlg::ReEnableOwner() {
  // The owner may have been deleted in the meantime, which sets m_owner to null.
  if (m_bOwnerDisabled && m_owner != nullptr)
    m_owner->setEnabled(true);
  m_bOwnerDisabled = 0;
}

void CSysDataProgressDlg::DestroyWindow() {
  // The owner is enabled before the dialog hides, so that it can take the activation when the
  // dialog disappears.
  ReEnableOwner();
  hide();
  m_bCreated = false;
}

void CSysDataProgressDlg::closeEvent(QCloseEvent* e) {
  // The window stays until the operation ends it; closing it counts as Cancel.
  e->ignore();
  OnCancel();
}

void CSysDataProgressDlg::SetStatus(const std::string& text) {
  m_strStatus = text;
  m_controls.setControlText(IDC_STATUS, zb::toQString(text));
  // Paints at once, because the busy operation may not return to the event loop for some time.
  if (QWidget* w = m_controls.control(IDC_STATUS))
    w->repaint();
}

void CSysDataProgressDlg::SetRange(int lower, int upper) {
  // The percentage is computed from these full values, while the bar gets them as signed 16-bit
  // numbers, so only bounds from -32768 to 32767 reach it unchanged.
  m_nLower = lower;
  m_nUpper = upper;
  if (m_progress != nullptr)
    m_progress->setRange(static_cast<int16_t>(lower),
                         std::max<int>(static_cast<int16_t>(upper), static_cast<int16_t>(lower)));
}

int CSysDataProgressDlg::SetStep(int step) {
  int old = m_nStep;
  m_nStep = step;
  return old;
}

void CSysDataProgressDlg::moveBar(int pos) {
  // The raw position is kept, not the wrapped one, so further steps count on from it.
  m_nPos = pos;
  if (m_progress == nullptr)
    return;
  int lo = m_progress->minimum(), hi = m_progress->maximum();
  int shown = pos;
  // Positions outside the range wrap round. In 0 to 100, 130 shows as 30 and -10 as 90; the span
  // is added before the second % because C++ gives a negative remainder for a negative position.
  // The upper bound itself is not wrapped and shows a full bar.
  if (hi > lo && (pos > hi || pos < lo))
    shown = lo + (((pos - lo) % (hi - lo)) + (hi - lo)) % (hi - lo);
  m_progress->setValue(std::clamp(shown, lo, hi));
}

int CSysDataProgressDlg::SetPos(int pos) {
  PumpMessages();
  // Read after the messages were handled, since a handler may have moved the bar itself.
  int old = m_nPos;
  moveBar(pos);
  UpdatePercent(pos);
  return old;
}

int CSysDataProgressDlg::OffsetPos(int delta) {
  PumpMessages();
  int old = m_nPos;
  moveBar(old + delta);
  UpdatePercent(old + delta);
  return old;
}

void CSysDataProgressDlg::StepIt() {
  PumpMessages();
  int old = m_nPos;
  moveBar(old + m_nStep);
  UpdatePercent(old + m_nStep);
}

bool CSysDataProgressDlg::CheckCancelButton() {
  PumpMessages();
  // Waiting messages come first, so a click still in the queue counts now. Clearing the flag makes
  // each request count once.
  bool cancel = m_bCancel != 0;
  m_bCancel = 0;
  return cancel;
}

void CSysDataProgressDlg::PumpMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int CSysDataProgressDlg::PercentFor(int p, int lower, int upper) {
  if (upper == lower)
    return p >= upper ? 100 : 0;
  // The product is formed in 64 bits, as a difference above about 21 million times 100 would
  // overflow an int. With bounds 0 and 60, position 30 gives 50, 60 gives 100, and 90 gives 150,
  // which the remainder turns into 50.
  int percent = static_cast<int>(static_cast<long long>(p - lower) * 100 / (upper - lower));
  if (percent != 100)
    percent %= 100;
  return percent;
}

void CSysDataProgressDlg::UpdatePercent(int pos) {
  QString text = QStringLiteral("%1%").arg(PercentFor(pos, m_nLower, m_nUpper));
  // Sets the label only when its text changes, which spares redrawing it on steps within the same
  // percent.
  if (m_controls.controlText(IDC_PERCENT) != text)
    m_controls.setControlText(IDC_PERCENT, text);
}

QString CSysDataProgressDlg::PercentText() const {
  return m_controls.controlText(IDC_PERCENT);
}

QString CSysDataProgressDlg::StatusText() const {
  return m_controls.controlText(IDC_STATUS);
}
