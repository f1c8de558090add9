#include "app/MainFrame.h"

#include "app/FrameCommands.h"
#include "app/QtUiBridge.h"
#include "app/SysMainTree.h"
#include "features/Features.h"
#include "link/CommLink.h"
#include "platform/core/Profile.h"
#include "platform/core/Trace.h"
#include "platform/qt/FontFace.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "shell/AppPaths.h"
#include "shell/CommandRegistry.h"
#include "shell/MessageText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>

namespace {

QPointer<CMainFrame> g_mainFrame;

constexpr const char* kMain = "Main";

// Pane texts of the string resources: they also give the panes their widths.
const char* const kStateResource = "Off-Line";
constexpr int kStateWidth = 80;
const char* const kTimeResource = "00:00:00  ";
constexpr int kVersionWidth = 35;

// The texts the status blink can show: message texts 8, 10, 9 and 11, in this order.
std::vector<std::string> BlinkTexts() {
  return {GetMessageText(8), GetMessageText(10), GetMessageText(9), GetMessageText(11)};
}

} // namespace

CMainFrame* MainFrame() {
  return g_mainFrame.data();
}

CMainFrame::CMainFrame() {
  g_mainFrame = this;
  m_blinkTexts = BlinkTexts();
  m_bStartCancelled = 0;
  m_restartCode = 0;
  m_bUnmaskCells = 0;
  m_bHideEditorMenu = 1;
  ReadMainProfile();
  SetConnectionMemory(&m_connection);
  m_pTelephony = std::make_unique<CTelephonyApi>(m_capiSelect, m_usedDeviceId);
  SetTelephonyApi(m_pTelephony.get());
  m_pSmdrMonitor = nullptr;
  m_timers = std::make_unique<zb::TimerSet>(this, [this](int id) { OnTimer(id); });
  connect(
      this, &CMainFrame::commandPosted, this, [this](int id) { OnCommand(id); },
      Qt::QueuedConnection);
  // Connected once: each notice reaches the monitor once.
  connect(
      this, &CMainFrame::smdrDataPosted, this,
      [this] {
        if (m_pSmdrMonitor != nullptr)
          QMetaObject::invokeMethod(m_pSmdrMonitor, "OnCommand", Qt::DirectConnection,
                                    Q_ARG(int, 110));
      },
      Qt::QueuedConnection);
  OnCreate();
  AddDataTimers();
  RegisterSysMainTree();
  // The command table afresh: the frame's own rows, then every feature's.
  UnregisterAllCommands();
  RegisterFrameCommands(*this);
  RegisterFeatures();
}

CMainFrame::~CMainFrame() {
  // The table's rows call this frame: they go with it, unless a later frame has taken over.
  if (MainFrame() == this)
    UnregisterAllCommands();
  if (m_pTelephony) {
    m_capiSelect = m_pTelephony->m_capiSelect;
    m_usedDeviceId = m_pTelephony->m_usedDeviceId;
  }
  WriteMainProfile();
  // An open connection is dropped without a word to the exchange; a call is hung up.
  DeleteCommLink();
  if (m_pTelephony) {
    m_pTelephony->Shutdown();
    if (TelephonyApi() == m_pTelephony.get())
      SetTelephonyApi(nullptr);
    m_pTelephony.reset();
  }
  m_timers.reset();
  // Forms go before the document they show.
  if (m_mdiArea != nullptr)
    for (QMdiSubWindow* w : m_mdiArea->subWindowList())
      delete w;
  if (m_pDoc)
    m_pDoc->OnCloseDocument();
  m_pDoc.reset();
  m_progressDlg.DestroyWindow();
  if (m_mdiArea != nullptr && FormArea() == m_mdiArea)
    SetFormArea(nullptr);
  if (&FrameState() == this)
    SetFrameState(nullptr);
  if (&UiBridge() == this)
    SetUiBridge(nullptr);
  if (&LinkHost() == this)
    SetLinkHost(nullptr);
  if (&ConnectionMemory() == &m_connection)
    SetConnectionMemory(nullptr);
}

void CMainFrame::ReadMainProfile() {
  const zb::Profile& p = zb::profile();
  m_connection.Read();
  m_capiSelect = p.getInt(kMain, "CapiSelect", 0);
  m_usedDeviceId = p.getInt(kMain, "UsedDeviceID", -1);
}

void CMainFrame::WriteMainProfile() {
  zb::Profile& p = zb::profile();
  p.writeInt(kMain, "Passwd Dialog Display", m_bPasswdDialogDisplay);
  m_connection.Write();
  p.writeInt(kMain, "UsedDeviceID", m_usedDeviceId);
  p.writeInt(kMain, "CapiSelect", m_capiSelect);
}

void CMainFrame::OnCreate() {
  InstallFontSubstitutes();
  m_mdiArea = new QMdiArea(this);
  m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(m_mdiArea);
  SetFormArea(m_mdiArea, [this] { RestoreWindowMenu(); });

  // The four panes: the message pane stretches; the others take the width of their texts.
  QStatusBar* bar = statusBar();
  auto addPane = [&](int id, const QString& text, int widthChars, int stretch) {
    auto* label = new QLabel(text, bar);
    if (widthChars > 0)
      label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('0')) * widthChars /
                             2);
    if (id == 0)
      bar->addWidget(label, stretch);
    else
      bar->addPermanentWidget(label, stretch);
    m_panes[id] = label;
  };
  addPane(0, QString(), 0, 1);
  addPane(ID_INDICATOR_STATE, QString::fromLatin1(kStateResource), kStateWidth, 0);
  addPane(ID_INDICATOR_TIME, QString::fromLatin1(kTimeResource), 10, 0);
  addPane(ID_INDICATOR_VERSION, QString(), kVersionWidth, 0);

  m_bInteractive = 0;
  m_bDataLoaded = 0;
  m_connRequested = CONN_NONE;
  m_connKind = CONN_NONE;
  m_strStateDirect = GetMessageText(7);
  m_strStateRemote = GetMessageText(6);
  m_strStateLocal = GetMessageText(5);
  m_strStateOffline = GetMessageText(4);
  SetPaneText(ID_INDICATOR_TIME, "");

  CLogFont lf;
  ReadFontProfile("Font", lf);
  m_fontFixed = MakeFont("Courier New", 8);
  m_fontFrame = lf.lfHeight == 0 ? MakeFont("MS Sans Serif", 8) : FontFromLogFont(lf);
  setFont(m_fontFrame);
}

// --- Fonts ---

void CMainFrame::InstallFontSubstitutes() {
  // The layouts were made for the Windows faces; the Liberation fonts have their metrics.
  zb::installFontSubstitutes();
}

QFont CMainFrame::MakeFont(const std::string& faceName, int pointSize) {
  QFont f(zb::toQString(faceName));
  f.setPointSize(pointSize);
  return f;
}

QFont CMainFrame::FontFromLogFont(const CLogFont& lf) {
  QFont f(zb::toQString(lf.lfFaceName));
  // A negative height is the character height, a positive one the cell height, in pixels.
  int px = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight * 4 / 5;
  f.setPixelSize(std::max(px, 1));
  if (lf.lfWeight > 0)
    f.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight, 100, 900)));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  if ((lf.lfPitchAndFamily & 0x03) == 1) // fixed pitch
    f.setStyleHint(QFont::Monospace);
  return f;
}

// --- Services ---

CPC470Doc* CMainFrame::GetSysDataDoc() {
  if (!m_pDoc && m_pDocTemplate) {
    m_pDoc = m_pDocTemplate(*this);
    if (m_pDoc)
      m_pDoc->m_pViewHost = this;
  }
  return m_pDoc.get();
}

void CMainFrame::SetPaneText(int id, const std::string& text) {
  auto it = m_panes.find(id);
  if (it == m_panes.end())
    return;
  it->second->setText(zb::toQString(text));
  it->second->repaint();
}

std::string CMainFrame::StatusPaneText(int id) const {
  auto it = m_panes.find(id);
  return it == m_panes.end() ? std::string() : zb::fromQString(it->second->text());
}

void CMainFrame::SetStatusMessage(const std::string& text) {
  SetPaneText(0, text);
}

// --- Titles and status texts ---

void CMainFrame::SetFrameTitle() {
  // sections: "MainFrame"
  const CLngSection* s = FindLngSection("MainFrame");
  if (s == nullptr || s->m_nPairs < 2)
    return;
  m_strLevelText = s->GetValueAt(m_accessLevel == LEVEL_FULL ? 0 : 1, m_strLevelText);
}

void CMainFrame::RefreshFrameTexts() {
  // The window title keeps what follows the level text (model, data name, mode).
  const std::string oldLevel = m_strLevelText;
  SetFrameTitle();
  const std::string title = zb::fromQString(windowTitle());
  if (!oldLevel.empty() && title.compare(0, oldLevel.size(), oldLevel) == 0)
    setWindowTitle(zb::toQString(m_strLevelText + title.substr(oldLevel.size())));
  ApplyMenuTexts();
  ApplyToolBarTexts();
  ApplyPopupMenuTexts();
}

void CMainFrame::SetShortTitle() {
  setWindowTitle(zb::toQString(ShortTitle(m_strLevelText, AppPaths().m_strModel)));
}

void CMainFrame::SetLongTitle(const std::string& name) {
  setWindowTitle(zb::toQString(LongTitle(m_strLevelText, AppPaths().m_strModel, name)));
}

void CMainFrame::RefreshStatusTexts() {
  m_blinkTexts = BlinkTexts();
  m_strStateDirect = GetMessageText(7);
  m_strStateRemote = GetMessageText(6);
  m_strStateLocal = GetMessageText(5);
  m_strStateOffline = GetMessageText(4);
  switch (m_connKind) {
  case CONN_LOCAL:
    SetPaneText(ID_INDICATOR_STATE, m_strStateLocal);
    break;
  case CONN_REMOTE:
    SetPaneText(ID_INDICATOR_STATE, m_strStateRemote);
    break;
  case CONN_DIRECT:
    SetPaneText(ID_INDICATOR_STATE, m_strStateDirect);
    break;
  case CONN_NONE:
    SetPaneText(ID_INDICATOR_STATE, m_strStateOffline);
    break;
  default:
    break;
  }
}

// --- Forms ---

std::vector<CChildFrame*> CMainFrame::ChildFrames() const {
  std::vector<CChildFrame*> out;
  if (m_mdiArea == nullptr)
    return out;
  for (QMdiSubWindow* w : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
    if (auto* f = qobject_cast<CChildFrame*>(w))
      out.push_back(f);
  return out;
}

CChildFrame* CMainFrame::ActiveChildFrame() const {
  return m_mdiArea != nullptr ? qobject_cast<CChildFrame*>(m_mdiArea->activeSubWindow()) : nullptr;
}

bool CMainFrame::AreFormsOpen() const {
  if (!m_pDoc)
    return false;
  for (CChildFrame* f : ChildFrames()) {
    QWidget* view = f->widget();
    if (view != nullptr && !IsViewOfClass(view, "CZbSysMainTree"))
      return true;
  }
  return false;
}

std::string CMainFrame::SysMainTreeCaption() {
  const CLngSection* s = FindLngSection("SystemDataTree");
  return s != nullptr ? s->GetValue("Title", "System Program Menu") : "System Program Menu";
}

int CMainFrame::ShowSystemProgramMenu(bool show) {
  CPC470Doc* doc = GetSysDataDoc();
  const std::string caption = SysMainTreeCaption();
  CChildFrame* tree = SysMainTreeFrame();
  if (show) {
    if (tree != nullptr) {
      tree->show();
      m_mdiArea->setActiveSubWindow(tree);
    } else if (doc != nullptr) {
      doc->OpenView("CChildFrame", "CZbSysMainTree", caption);
    }
  } else {
    if (tree != nullptr)
      tree->hide();
    m_bDataLoaded = 0;
  }
  RecalcLayout();
  return 0;
}

int CMainFrame::OpenView(CPC470Doc& doc, const std::string& frameClass,
                         const std::string& viewClass, const std::string& caption) {
  (void)frameClass; // every form opens in a CChildFrame
  QString qcaption = zb::toQString(caption);
  for (CChildFrame* f : ChildFrames()) {
    QWidget* view = f->widget();
    if (IsViewOfClass(view, viewClass) && f->windowTitle() == qcaption) {
      f->show();
      m_mdiArea->setActiveSubWindow(f);
      return 0;
    }
  }
  QWidget* view = CreateView(viewClass, &doc);
  if (view == nullptr) {
    ZB_TRACE("no view class %s", viewClass.c_str());
    return -1;
  }
  auto* frame = new CChildFrame();
  frame->setWidget(view);
  frame->setWindowTitle(qcaption);
  m_mdiArea->addSubWindow(frame);
  frame->OnInitialUpdate();
  frame->show();
  m_mdiArea->setActiveSubWindow(frame);
  BuildMainMenu();
  ApplyMenuTexts();
  return 0;
}

// --- Commands and timers ---

bool CMainFrame::HasCommand(int id) const {
  return FindCommandRow(id) != nullptr;
}

bool CMainFrame::OnCommand(int id) {
  if (!IsCommandEnabled(id))
    return false;
  return RunHandler(id);
}

bool CMainFrame::RunHandler(int id) {
  // A copy of the row, since what it runs may replace or remove rows.
  const CCommandRow* found = FindCommandRow(id);
  if (found == nullptr)
    return false;
  RunCommandRow(id, CCommandRow(*found));
  return true;
}

void CMainFrame::PostCommand(int id) {
  emit commandPosted(id);
}

void CMainFrame::PostToSmdrMonitor() {
  // Only a monitor registered when the bytes arrive takes them.
  if (m_pSmdrMonitor == nullptr)
    return;
  emit smdrDataPosted();
}

void CMainFrame::SetTimer(int id, int milliseconds) {
  m_timers->setTimer(id, milliseconds);
}

bool CMainFrame::KillTimer(int id) {
  return m_timers->killTimer(id);
}

bool CMainFrame::IsTimerActive(int id) const {
  return m_timers->isActive(id);
}

void CMainFrame::AddTimerHandler(int id, TimerHandler handler) {
  m_timerHandlers[id] = std::move(handler);
}

void CMainFrame::OnTimer(int id) {
  KillTimer(id);
  auto it = m_timerHandlers.find(id);
  if (it != m_timerHandlers.end() && it->second) {
    TimerHandler run = it->second;
    run();
  }
}

// --- Bridge ---

int CMainFrame::MessageBox(const std::string& text, MsgIcon icon, int buttons) {
  return ShowMessageBox(isVisible() ? this : nullptr, text, icon, buttons);
}

void CMainFrame::Beep() {
  QApplication::beep();
}

// --- Close ---

void CMainFrame::closeEvent(QCloseEvent* e) {
  if (m_bClosing || OnClose()) {
    m_bClosing = true;
    e->accept();
  } else {
    e->ignore();
  }
}

bool CMainFrame::OnClose() {
  // The frame is disabled while a Load or Save runs, yet the window system still brings a close
  // request: it is refused, so that nothing ends the transfer half-way or speaks to the user after
  // the window has gone. The transfer ends by itself or by its own Cancel.
  if (TransferRunning()) {
    UiBridge().Beep();
    return false;
  }
  // Each form closes as its own close box closes it: one with edits not yet applied asks
  // first, and when it stays open the program does too.
  for (CChildFrame* f : ChildFrames())
    if (!f->close())
      return false;
  // messages: 10019 10006
  if (m_bDataLoaded) {
    if (UiBridge().MessageBox(GetMessageText(10019), MsgIcon::Question, MB_YES_NO) != ID_YES)
      return false;
    ResetDataLoaded();
    ShowSystemProgramMenu(false);
  }
  if (m_connKind != CONN_NONE) {
    if (UiBridge().MessageBox(GetMessageText(10006), MsgIcon::Question, MB_YES_NO) != ID_YES)
      return false;
    DeleteCommLink(); // no release or restart command is sent
  }
  WriteWindowPlacement();
  return true;
}

void CMainFrame::WriteWindowPlacement() {
  zb::Profile& p = zb::profile();
  p.writeInt(kMain, "Maximized", isMaximized() ? 1 : 0);
  if (isMinimized())
    return;
  QRect r = frameGeometry();
  p.writeInt(kMain, "BeforeWindowWidth", r.width());
  p.writeInt(kMain, "BeforeWindowHeight", r.height());
  p.writeInt(kMain, "BeforeWindowTop", r.top());
  p.writeInt(kMain, "BeforeWindowLeft", r.left());
}
