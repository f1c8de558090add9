// sections: "SMDRMonitor" "FileSelect"
#include "smdrmonitor/ui/SmdrMonitorDlg.h"

#include "link/CommLink.h"
#include "link/LinkTypes.h"
#include "platform/core/CodePage.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/FontFace.h"
#include "platform/qt/TextEdge.h"
#include "platform/qt/WindowSize.h"
#include "shell/FrameState.h"
#include "shell/LinkHost.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAction>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::ListBox, CSmdrMonitorDlg::IDC_LIST, 0, 0, 309, 182, nullptr,
     zb::dlg::Border | zb::dlg::VScroll | zb::dlg::TabStop},
};
// Template 158.
const zb::DlgTemplate kTemplate{"SMDR Monitor", 310, 182, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CSmdrMonitorDlg", kTemplate};

// It sizes both the popup's item table and the list of its language keys. The two are matched by
// position, so an item added to one needs its partner at the same index in the other.
constexpr int kMaxCaptureItems = 3;

// The built-in text serves only when the whole section is absent. Once the section exists, builtIn
// is ignored and the lookup is made with "" as its second argument.
std::string SectionText(const char* key, const char* builtIn) {
  const CLngSection* s = FindLngSection("SMDRMonitor");
  return s ? s->GetValue(key, "") : builtIn;
}

} // namespace

// Because the popup is shared, the labels and enabled states set through one window are still
// there when the next one opens, until that window sets them again.
QMenu* CSmdrMonitorDlg::CaptureMenu() {
  // One popup for the whole process, as its items keep their ids.
  static QMenu* theCaptureMenu = [] {
    auto* menu = new QMenu(QStringLiteral("Capture"));
    const std::pair<int, const char*> items[kMaxCaptureItems] = {
        {ID_CAPTURE_STOP, "Stop"}, {ID_CAPTURE_PAUSE, "Pause"}, {ID_CAPTURE_RESTART, "Restart"}};
    // The id stored as the action's data is what Action() searches for and what the constructor's
    // handlers choose by, so the texts can be translated freely.
    for (auto [id, text] : items)
      menu->addAction(QString::fromLatin1(text))->setData(id);
    return menu;
  }();
  return theCaptureMenu;
}

CSmdrMonitorDlg::CSmdrMonitorDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate), m_monitor(this) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  m_list = m_controls.listBox(IDC_LIST);
  // Menu 130 as the window's menu bar.
  m_menuBar = new QMenuBar(this);
  m_fileMenu = m_menuBar->addMenu(QStringLiteral("&File"));
  // The command is created but not yet put into the File menu, which starts with the popup;
  // SetCaptureMenu exchanges the two.
  m_captureAction = new QAction(QStringLiteral("Capture"), this);
  m_captureAction->setData(int{ID_CAPTURE});
  m_fileMenu->addMenu(CaptureMenu());
  // Kept as a member because SetCaptureMenu inserts in front of it, which holds the Capture entry
  // above Exit after each exchange.
  m_separator = m_fileMenu->addSeparator();
  m_exitAction = m_fileMenu->addAction(QStringLiteral("Exit"));
  m_exitAction->setData(int{ID_EXIT});
  connect(m_captureAction, &QAction::triggered, this, [this] { OnCaptureStart(); });
  connect(m_exitAction, &QAction::triggered, this, [this] { OnExit(); });
  // These actions outlive the window. Passing this as the context object makes Qt drop the
  // connections when the window is destroyed; otherwise a later window's Stop would also run the
  // handler of a dead one.
  for (QAction* a : CaptureMenu()->actions())
    connect(a, &QAction::triggered, this, [this, id = a->data().toInt()] {
      if (id == ID_CAPTURE_STOP)
        OnCaptureStop();
      else if (id == ID_CAPTURE_PAUSE)
        OnCapturePause();
      else
        OnCaptureRestart();
    });
  // With the default suffix, a name typed as "calls" comes back as "calls.txt". A cancelled dialog
  // gives the empty string that ChooseCaptureFile promises.
  m_chooseFile = [this] {
    const CLngSection* s = FindLngSection("FileSelect");
    const QString type = s ? zb::toQString(s->GetValue("Text", "")) : QStringLiteral("Text File");
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(type + QStringLiteral(" (*.txt)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::string();
    return zb::fromQString(dialog.selectedFiles().front());
  };
}

CSmdrMonitorDlg::~CSmdrMonitorDlg() {
  OnDestroy();
  // The process-wide popup outlives the window.
  if (m_fileMenu)
    m_fileMenu->removeAction(CaptureMenu()->menuAction());
}

// The texts are set before the monitor starts, and the window is registered for data notices only
// after the monitor has started and has not ended the dialog.
void CSmdrMonitorDlg::OnInitDialog() {
  if (m_list)
    m_list->setFont(zb::fixedFont(QStringLiteral("Courier New"), 8));
  if (ApplySectionTexts(this, m_controls, FindLngSection("SMDRMonitor"), {})) {
    m_fileMenu->setTitle(zb::toQString(SectionText("File", "")));
    m_exitAction->setText(zb::toQString(SectionText("Exit", "")));
    // The order must be that of the popup's items, as the texts are assigned by index. The third
    // key is spelled "ReStart", unlike the built-in label.
    const char* const keys[kMaxCaptureItems] = {"Stop", "Pause", "ReStart"};
    const QList<QAction*> items = CaptureMenu()->actions();
    for (int i = 0; i < kMaxCaptureItems && i < items.size(); ++i)
      items[i]->setText(zb::toQString(SectionText(keys[i], "")));
  }
  // Command and popup take the same word, since they stand in for each other at one place in the
  // menu.
  const QString capture = zb::toQString(SectionText("Capture", "Capture"));
  m_captureAction->setText(capture);
  CaptureMenu()->setTitle(capture);
  m_monitor.OnInitDialog(CurrentCommLink());
  if (Ended())
    return; // never shown: neither registered nor its size stored
  // OnDestroy takes an empty m_section to mean that no size is to be stored, so it is filled only
  // for a window that goes on to be shown.
  m_section = "Systemdata\\SMDR Monitor";
  LinkHost().SetSmdrMonitor(this);
  m_registered = true;
  LoadWindowSize();
  // Called directly because a resize to the size the window already has would bring no layout.
  OnSize();
}

void CSmdrMonitorDlg::OnCommand(int id) {
  if (id == CMD_DATA_ARRIVED)
    OnDataArrived();
}

void CSmdrMonitorDlg::OnDataArrived() {
  m_monitor.OnDataArrived(CurrentCommLink());
}

// Looks in the window's own two actions first, then in the shared popup; an unknown id gives null.
// UpdateCaptureItems uses the result unchecked, so its three ids must stay in the popup.
QAction* CSmdrMonitorDlg::Action(int id) const {
  if (id == ID_CAPTURE)
    return m_captureAction;
  if (id == ID_EXIT)
    return m_exitAction;
  for (QAction* a : CaptureMenu()->actions())
    if (a->data().toInt() == id)
      return a;
  return nullptr;
}

void CSmdrMonitorDlg::AppendLine(const std::string& text) {
  if (m_list)
    m_list->addItem(zb::toQString(text));
}

void CSmdrMonitorDlg::RemoveFirstLine() {
  // takeItem passes ownership of the item to the caller, so it has to be deleted here.
  if (m_list && m_list->count() > 0)
    delete m_list->takeItem(0);
}

void CSmdrMonitorDlg::SelectLastLine() {
  if (m_list && m_list->count() > 0) {
    m_list->setCurrentRow(m_list->count() - 1);
    m_list->scrollToItem(m_list->currentItem());
  }
}

// State 2 wants the command and takes out the popup; state 0 does the reverse. A repeated call
// with the same state changes nothing, because the wanted entry is inserted only if it is missing.
void CSmdrMonitorDlg::SetCaptureMenu(int state) {
  if (state == CSmdrMonitor::STATE_PAUSED)
    return;
  QAction* popup = CaptureMenu()->menuAction();
  QAction* wanted = state == CSmdrMonitor::STATE_IDLE ? m_captureAction : popup;
  QAction* other = wanted == popup ? m_captureAction : popup;
  m_fileMenu->removeAction(other);
  if (!m_fileMenu->actions().contains(wanted))
    m_fileMenu->insertAction(m_separator, wanted);
}

// Capturing enables Stop and Pause, paused enables Stop and Restart. In the idle state the popup
// is not in the menu, so its items are left as they are.
void CSmdrMonitorDlg::UpdateCaptureItems(int state) {
  if (state == CSmdrMonitor::STATE_IDLE)
    return;
  const bool capturing = state == CSmdrMonitor::STATE_CAPTURING;
  Action(ID_CAPTURE_STOP)->setEnabled(true);
  Action(ID_CAPTURE_PAUSE)->setEnabled(capturing);
  Action(ID_CAPTURE_RESTART)->setEnabled(!capturing);
}

std::string CSmdrMonitorDlg::ChooseCaptureFile() {
  return m_chooseFile ? m_chooseFile() : std::string();
}

void CSmdrMonitorDlg::OnSize() {
  if (m_list == nullptr)
    return;
  const int top = m_menuBar ? m_menuBar->sizeHint().height() : 0;
  if (m_menuBar)
    m_menuBar->setGeometry(0, 0, width(), top);
  // With a window 300 high and a menu bar of 22, the list starts at 22 and is 278 high. The lower
  // bound of 0 covers a window lower than its menu bar.
  m_list->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CSmdrMonitorDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  OnSize();
}

// Runs twice in a normal life, at the dialog's end and from the destructor, so each half has its
// own flag: the window is unregistered once and its size stored once.
void CSmdrMonitorDlg::OnDestroy() {
  if (m_registered) {
    LinkHost().SetSmdrMonitor(nullptr);
    m_registered = false;
  }
  if (m_destroyed || m_section.empty())
    return;
  m_destroyed = true;
  SaveWindowSize(this, m_section);
}

void CSmdrMonitorDlg::LoadWindowSize() {
  resize(ProfileWindowSize(m_section, size()));
}

void RunSmdrMonitor() {
  // A serial link object is made even when its port does not open: that is the failure here.
  CCommLink* link = GetCommLink(LINK_SERIAL, 0);
  if (link == nullptr || link->Fd() < 0) {
    DeleteCommLink();
    UiBridge().MessageBox(zb::fromUtf8(kLineFaultText), MsgIcon::Information, MB_OK_ONLY);
    return;
  }
  link->LockMailbox();
  link->ClearDtr();
  {
    // The inner block destroys the dialog, and so unregisters it from the link host, before the
    // link is unlocked and deleted below.
    CSmdrMonitorDlg dlg;
    const std::string ask = SectionText("Ask", "");
    // The answer has to be stored before DoModal, because the monitor acts on it while the dialog
    // initialises.
    if (UiBridge().MessageBox(ask, MsgIcon::None, MB_YES_NO) == ID_YES)
      dlg.Monitor().m_capturestart = 1;
    dlg.DoModal();
  }
  // The current link is asked for again instead of using the pointer from above, as the link may
  // have changed while the modal dialog ran.
  if (CCommLink* still = CurrentCommLink()) {
    still->ClearDtr();
    still->UnlockMailbox();
  }
  DeleteCommLink();
}
