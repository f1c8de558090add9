// The tool bar at the frame's left edge (the dialog bar with the tool-bar panel), its enabling,
// View > Tool Bar and the commands its pages post (1261 to 1269).

#include "app/MainFrame.h"
#include "app/ToolBarPanel.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/FontFace.h"
#include "shell/CommandIds.h"
#include "shell/DialogRegistry.h"

#include <QDockWidget>

namespace {

// The bar's client: the frame fits the panel into it each time it changes size.
class CDialogBarBody : public QWidget {
public:
  CDialogBarBody(CMainFrame& frame, QWidget* parent) : QWidget(parent), m_frame(frame) {
    setObjectName(QStringLiteral("DialogBarBody"));
  }

protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    m_frame.FitToolBarPanel();
  }

private:
  CMainFrame& m_frame;
};

// The bar's title bar: none. A plain widget's size hint is invalid, which the dock widget takes
// for a title of height -1 and a negative minimum size of the bar.
class CNoTitleBar : public QWidget {
public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return {0, 0}; }
};

} // namespace

bool CMainFrame::CreateToolBar() {
  if (m_pDialogBar != nullptr)
    return true;
  auto* bar = new QDockWidget(QStringLiteral("Tool Bar"), this);
  bar->setObjectName(QStringLiteral("DialogBar"));
  bar->setFeatures(QDockWidget::NoDockWidgetFeatures);
  bar->setAllowedAreas(Qt::LeftDockWidgetArea);
  bar->setTitleBarWidget(new CNoTitleBar(bar));
  // Template 234 is 96 dialog units wide at 9 points; its face is drawn as the forms draw it.
  const QSize units =
      zb::DialogBuilder::baseUnits(zb::displayFont(QStringLiteral("MS Sans Serif"), 12));
  bar->setFixedWidth(zb::DialogBuilder::mulDiv(96, units.width(), 4));
  auto* body = new CDialogBarBody(*this, bar);
  auto panel = std::make_unique<CToolBarPanelDlg>(*this, body);
  if (!panel->OnInitDialog()) {
    panel.reset(); // before the bar, whose body holds it
    delete bar;
    return false;
  }
  m_pToolBarPanel = panel.release();
  bar->setWidget(body);
  addDockWidget(Qt::LeftDockWidgetArea, bar);
  m_pDialogBar = bar;
  bar->show();
  return true;
}

void CMainFrame::FitToolBarPanel() {
  if (m_pDialogBar == nullptr || m_pToolBarPanel == nullptr || m_pDialogBar->widget() == nullptr)
    return;
  const QSize bar = m_pDialogBar->widget()->size();
  m_pToolBarPanel->setGeometry(2, 2, bar.width() - 4, bar.height() - 5);
}

void CMainFrame::DockControlBarBeside(QDockWidget* bar, QDockWidget* beside) {
  if (bar == nullptr || beside == nullptr || bar == beside)
    return;
  Qt::DockWidgetArea area = beside->isFloating() ? Qt::NoDockWidgetArea : dockWidgetArea(beside);
  if (area == Qt::NoDockWidgetArea) {
    // The other bar is docked nowhere: the first side the bar may dock on.
    for (Qt::DockWidgetArea a : {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea,
                                 Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
      if (bar->isAreaAllowed(a)) {
        addDockWidget(a, bar);
        return;
      }
    return;
  }
  // Side by side also on the left and right sides, where bars otherwise stack.
  setDockOptions(dockOptions() | QMainWindow::AllowNestedDocks);
  addDockWidget(area, bar);
  splitDockWidget(beside, bar, Qt::Horizontal);
}

void CMainFrame::ApplyToolBarTexts() {
  if (m_pToolBarPanel != nullptr)
    m_pToolBarPanel->ApplyTexts();
}

void CMainFrame::RecalcLayout() {
  UpdateToolBarPanel();
}

void CMainFrame::UpdateToolBarPanel() {
  CToolBarPanelDlg* panel = m_pToolBarPanel;
  if (panel == nullptr || panel->Page(0) == nullptr)
    return;
  const CToolBarButtonState st = ToolBarButtonStates(CommandInputs());
  for (const CToolBarButtonState::Entry& e : st.buttons)
    panel->Page(e.page)->EnableButton(e.button, e.enabled);
  panel->Tab().SetTabEnabled(2, st.fromPcTab);
  if (!st.fromPcTab && panel->Tab().GetTab() == 2)
    panel->Tab().SetTab(m_accessLevel == LEVEL_LIMITED ? 1 : 0);
  for (int id : {1028, 1317, 1318})
    panel->Page(3)->EnableButton(id, st.basicSetting);
  if (m_accessLevel == LEVEL_FULL)
    panel->Page(3)->EnableButton(1316, st.basicSetting);
}

void CMainFrame::OnViewToolBar() {
  if (m_pDialogBar == nullptr)
    return;
  m_pDialogBar->setVisible(!m_pDialogBar->isVisible());
  RecalcLayout();
}

void CMainFrame::OnToolBarCommand(int id) {
  // The discard check of the To PC buttons and of the ISDN configuration.
  if ((id <= ID_TOOLBAR_DIRECT_TO_PC || id == ID_TOOLBAR_ISDN_AUTO_CONFIG) &&
      (GetSysDataDoc() == nullptr || !DiscardLoadedData()))
    return;
  if (id == ID_TOOLBAR_FILE_TO_PC) {
    OnFileOpen();
    return;
  }
  if (id == ID_TOOLBAR_PC_TO_FILE) {
    OnFileSaveAs();
    return;
  }
  if (id == ID_TOOLBAR_ISDN_AUTO_CONFIG) {
    if (m_connKind == CONN_NONE)
      RunHandler(ID_CONNECT_LOCAL);
    if (m_connKind == CONN_NONE || GetSysDataDoc() == nullptr)
      return;
    if (IsDialogClassRegistered("CIsdnConfigDlg"))
      RunDialogClass("CIsdnConfigDlg");
    return;
  }
  // 1262 to 1264 load, 1266 to 1268 save; local, relayed remote, dialled.
  const bool load = id <= ID_TOOLBAR_DIRECT_TO_PC;
  const int which = (load ? id - ID_TOOLBAR_LOCAL_TO_PC : id - ID_TOOLBAR_PC_TO_LOCAL);
  static const int kWanted[3] = {CONN_LOCAL, CONN_REMOTE, CONN_DIRECT};
  static const int kConnect[3] = {ID_CONNECT_LOCAL, ID_CONNECT_REMOTE, ID_CONNECT_INDIRECT};
  const int wanted = kWanted[which];
  if (m_connKind != wanted) {
    // The local button connects only when there is no connection at all.
    if (wanted != CONN_LOCAL || m_connKind == CONN_NONE)
      RunHandler(kConnect[which]);
  }
  if (m_connKind != wanted)
    return;
  if (load)
    OnLoadFromPbx();
  else
    OnSaveToPbx();
}
