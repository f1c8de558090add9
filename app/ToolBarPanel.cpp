// The tool-bar panel and its four pages.

#include "app/ToolBarPanel.h"

#include "app/MainFrame.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/FontFace.h"
#include "platform/qt/TextEdge.h"
#include "shell/AppPaths.h"
#include "shell/DialogRegistry.h"
#include "shell/LngSection.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

namespace {

// The tab control's stored properties in the panel's template: four tabs.
std::vector<uint8_t> TabTemplateStream() {
  std::vector<uint8_t> b;
  // Appends the value low byte first whatever the byte order of the host: 1693, which is 0x069D,
  // goes in as 9D 06 00 00.
  auto put32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put32(0);
  put32(0x00010001);
  put32(1693);
  put32(3704);
  put32(0);
  b.push_back(4);
  b.push_back(0);
  return b;
}

// The tab control's Click event (one short: the tab in front before).
constexpr int32_t kTabClickEvent = -600;

// Indexed by tab number. The order must match the pages as OnInitDialog creates them, or a tab
// would get the caption of another page.
const char* const kSections[4] = {"ToolBarAutoConfig", "ToolBarToPC", "ToolBarFromPC",
                                  "ToolBarBasicSetting"};

// The pages' template font: 8 points of "Arial" (11 pixels), its face mapped as the forms map it.
QFont PageFont() {
  return zb::displayFont(QStringLiteral("Arial"), 11);
}

// The panel's template font: 9 points of "Arial" (12 pixels).
QFont PanelFont() {
  return zb::displayFont(QStringLiteral("Arial"), 12);
}

// Enter and Esc close nothing on the panel and its pages.
bool SwallowCloseKeys(QKeyEvent* e) {
  // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are tested.
  // Accepting the event keeps it from going on to the parent widget.
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter && e->key() != Qt::Key_Escape)
    return false;
  e->accept();
  return true;
}

} // namespace

// Carries the tab control's click to the panel's OnClickTab and drops its other events. The panel
// owns the sink and ends the subscription in its destructor, so the reference held here outlives
// the events.
class CToolBarTabSink : public zb::IEventSink {
public:
  explicit CToolBarTabSink(CToolBarPanelDlg& panel) : m_panel(panel) {}
  void OnEvent(int32_t dispid, const std::vector<zb::Variant>& args) override {
    if (dispid == kTabClickEvent && !args.empty())
      m_panel.OnClickTab(static_cast<int>(args[0].toLong()));
  }

private:
  CToolBarPanelDlg& m_panel;
};

// --- Pages ---

CToolBarPage::CToolBarPage(CMainFrame& frame, const char* section,
                           std::vector<CToolBarButtonRow> rows, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_section(section), m_rows(std::move(rows)) {
  setObjectName(QString::fromLatin1(section));
  setFont(PageFont());
  // Dialog units are derived from the font, so the page font must be set before this line.
  const QSize units = zb::DialogBuilder::baseUnits(font());
  resize(zb::DialogBuilder::mapRect(units, 0, 0, 96, 220).size());
  // Button tops in dialog units, 43 apart. A label starts 32 below its button's top and is 8 high,
  // so the first row ends at 44 and the next starts at 47.
  const int ys[4] = {4, 47, 90, 133};
  // There are places for four rows only. A longer table must not be passed, since OnInitDialog
  // uses the button of each row without a null check.
  for (size_t i = 0; i < m_rows.size() && i < 4; ++i) {
    const CToolBarButtonRow& row = m_rows[i];
    auto* b = new CBitmapButton(this);
    b->setObjectName(QString::number(row.button));
    // The button is sized to its pictures, centred where the template places it.
    QRect r(QPoint(0, 0), b->sizeHint());
    r.moveCenter(zb::DialogBuilder::mapRect(units, 30, ys[i], 34, 29).center());
    b->setGeometry(r);
    // The lambda keeps the index and reads the row from m_rows at the click, so the table must
    // keep its order after construction.
    connect(b, &QAbstractButton::clicked, this, [this, i] { RunAction(m_rows[i]); });
    auto* l = new QLabel(zb::toQString(row.templateText), this);
    l->setObjectName(QStringLiteral("label%1").arg(row.label));
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(zb::DialogBuilder::mapRect(units, 0, ys[i] + 32, 96, 8));
    // Both maps are keyed by the button id, the label map too: on the Auto Config page Label(1277)
    // finds the widget named label1204.
    m_buttons[row.button] = b;
    m_labels[row.button] = l;
  }
  // An explicit hide keeps the page hidden when the panel is shown; the panel then shows just the
  // page of the front tab.
  hide();
}

// Must run after construction, because RowHidden is virtual: called from the base constructor it
// would give the base answer, false, and the Country Setting row would stay visible on each model.
void CToolBarPage::OnInitDialog() {
  ApplyTexts();
  for (const CToolBarButtonRow& row : m_rows) {
    m_buttons[row.button]->LoadBitmaps(row.pictures);
    if (RowHidden(row)) {
      m_buttons[row.button]->hide();
      m_labels[row.button]->clear();
      m_labels[row.button]->hide();
    }
  }
}

void CToolBarPage::ApplyTexts() {
  const CLngSection* s = m_frame.FindLngSection(m_section);
  if (s == nullptr)
    return;
  // Hidden rows are skipped so that a change of language doesn't refill a label that OnInitDialog
  // has cleared.
  for (const CToolBarButtonRow& row : m_rows)
    if (!RowHidden(row))
      m_labels[row.button]->setText(zb::toQString(s->GetValue(row.key, "")));
}

// An id that isn't on this page is ignored, so a caller may offer the same id to several pages.
void CToolBarPage::EnableButton(int id, bool enable) {
  if (QAbstractButton* b = Button(id))
    b->setEnabled(enable);
}

// Uses find because operator[] would add a null entry for an unknown id.
CBitmapButton* CToolBarPage::Button(int id) const {
  auto it = m_buttons.find(id);
  return it != m_buttons.end() ? it->second : nullptr;
}

QLabel* CToolBarPage::Label(int id) const {
  auto it = m_labels.find(id);
  return it != m_labels.end() ? it->second : nullptr;
}

// A positive action is the command itself. The LCR/ARS action becomes a list of forms that depends
// on the model, and the other negative actions give an empty list because RunAction handles them
// itself.
std::vector<int> CToolBarPage::PostedCommands(const CToolBarButtonRow& row) const {
  if (row.action > 0)
    return {row.action};
  if (row.action == kActionLcrOrArs) {
    if (AppPaths().m_strModel == "QM-ZB470E(E)")
      return {1802, 1801, 1805, 1803, 1804};
    return {1702, 1701, 1703};
  }
  return {};
}

void CToolBarPage::RunAction(const CToolBarButtonRow& row) {
  if (row.action == kActionConnectMenu) {
    // The menu-bar entry, from position 1 on, whose text is pair 1 of "MainMenu"; nothing
    // without the section or such an entry.
    const CLngSection* mainMenu = m_frame.FindLngSection("MainMenu");
    if (mainMenu == nullptr)
      return;
    const QString connectText = zb::toQString(mainMenu->GetValueAt(1, ""));
    const std::vector<QMenu*> entries = m_frame.MenuBarEntries();
    QMenu* menu = nullptr;
    // Starts at 1 to leave out the first menu, and stops at the first title that matches. The
    // comparison is exact, so the menu title and the language text must agree in full.
    for (size_t i = 1; i < entries.size() && menu == nullptr; ++i)
      if (entries[i]->title() == connectText)
        menu = entries[i];
    QAbstractButton* b = Button(row.button);
    if (menu != nullptr && b != nullptr) {
      // Called before the pop-up, so the menu appears in the state this call leaves it in. popup
      // returns at once and needs global coordinates, hence mapToGlobal.
      m_frame.UpdateMenu(menu);
      menu->popup(b->mapToGlobal(b->rect().center()));
    }
    return;
  }
  if (row.action == kActionSoftInstall) {
    // Without a registered dialog class the button does nothing.
    if (IsDialogClassRegistered("CSoftInstallDlg"))
      RunDialogClass("CSoftInstallDlg");
    return;
  }
  // Posts in list order: with the LCR/ARS action on a model other than QM-ZB470E(E) that is 1702,
  // 1701, 1703.
  for (int id : PostedCommands(row))
    m_frame.PostCommand(id);
}

void CToolBarPage::keyPressEvent(QKeyEvent* e) {
  if (!SwallowCloseKeys(e))
    QWidget::keyPressEvent(e);
}

CToolBarAutoConfigPage::CToolBarAutoConfigPage(CMainFrame& frame, QWidget* parent)
    : CToolBarPage(frame, "ToolBarAutoConfig",
                   {
                       {1277,
                        1204,
                        "Connect/Disconnect",
                        "Connect",
                        {291, 289, 290, 292},
                        kActionConnectMenu},
                       {1274, 1201, "ISDN Auto Config", "IsdnConfig", {236, 273, 272, 274}, 1269},
                       {1275,
                        1202,
                        "Software Install",
                        "SoftInstall",
                        {10027, 276, 275, 277},
                        kActionSoftInstall},
                       {1276, 1203, "Countory Setting", "LangSet", {283, 285, 284, 282}, 111},
                   },
                   parent) {}

bool CToolBarAutoConfigPage::IsModelWithoutCountrySetting(const std::string& model) {
  // The whole model string must match, including the suffix in brackets and the case of the
  // letters.
  return model == "QM-ZB470E(E)" || model == "QM-ZB470NL(NL)" || model == "QM-ZB470AL(AL)" ||
         model == "QM-ZB470NZ(NZ)";
}

bool CToolBarAutoConfigPage::RowHidden(const CToolBarButtonRow& row) const {
  // The model is read at each call, but OnInitDialog hides the row once and nothing here shows it
  // again, so the model must be known by then.
  return row.button == 1276 && IsModelWithoutCountrySetting(AppPaths().m_strModel);
}

CToolBarToPCPage::CToolBarToPCPage(CMainFrame& frame, QWidget* parent)
    : CToolBarPage(frame, "ToolBarToPC",
                   {
                       {1204, 1201, "File to PC", "File2PC", {10024, 259, 258, 10028}, 1261},
                       {1205, 1202, "Local to PC", "Local2PC", {10022, 263, 262, 247}, 1262},
                       {1206, 1203, "Remote to PC", "Remote2PC", {249, 261, 260, 251}, 1263},
                       {1207,
                        1208,
                        "Remote to PC (Direct)",
                        "DirectRemote2PC",
                        {10023, 256, 257, 248},
                        1264},
                   },
                   parent) {}

CToolBarFromPCPage::CToolBarFromPCPage(CMainFrame& frame, QWidget* parent)
    : CToolBarPage(
          frame, "ToolBarFromPC",
          {
              {1265, 1201, "PC to File", "PC2File", {10021, 267, 266, 253}, 1265},
              {1266, 1202, "PC to Local", "PC2Local", {10025, 269, 268, 254}, 1266},
              {1267, 1203, "PC to Remote", "PC2Remote", {10026, 271, 270, 255}, 1267},
              {1268, 1208, "PC to Remote (Direct)", "PC2DirectRemote", {250, 265, 264, 252}, 1268},
          },
          parent) {}

namespace {

// Both tables use the same button ids for different actions: 1316 posts 1302 at the full level and
// opens the Connect menu otherwise. The key decides the final label, so the template text remains
// only when the language section is missing.
std::vector<CToolBarButtonRow> BasicSettingRows(int level) {
  if (level == LEVEL_FULL)
    return {
        {1316, 1319, "Connect/Disconnect", "SystemSpeed", {295, 293, 294, 296}, 1302},
        {1028, 1320, "System Speed Dial", "StationSpeed", {299, 297, 298, 300}, 1508},
        {1317,
         1321,
         "Station Speed Dial",
         "ARS/LCR",
         {303, 301, 302, 304},
         CToolBarPage::kActionLcrOrArs},
        {1318, 1322, "ARS/LCR", "FlecibleCO", {307, 305, 306, 308}, 1507},
    };
  return {
      {1316,
       1319,
       "Connect/Disconnect",
       "Connect",
       {291, 289, 290, 292},
       CToolBarPage::kActionConnectMenu},
      {1028, 1320, "System Speed Dial", "SystemSpeed", {295, 293, 294, 296}, 1232},
      {1317, 1321, "Station Speed Dial", "StationSpeed", {299, 297, 298, 300}, 1243},
      {1318, 1322, "ARS/LCR", "FlecibleCO", {307, 305, 306, 308}, 1242},
  };
}

} // namespace

// The access level is read once, here; a later change of level doesn't rebuild the rows.
CToolBarBasicSettingPage::CToolBarBasicSettingPage(CMainFrame& frame, QWidget* parent)
    : CToolBarPage(frame, "ToolBarBasicSetting", BasicSettingRows(frame.m_accessLevel), parent) {}

// --- Panel ---

CToolBarPanelDlg::CToolBarPanelDlg(CMainFrame& frame, QWidget* parent)
    : QWidget(parent), m_frame(frame) {
  setObjectName(QStringLiteral("ToolBarPanel"));
  setFont(PanelFont());
}

QSize CToolBarPanelDlg::TemplateSize() {
  return zb::DialogBuilder::mapRect(zb::DialogBuilder::baseUnits(PanelFont()), 0, 0, 100, 215)
      .size();
}

QRect CToolBarPanelDlg::TabTemplateRect() {
  return zb::DialogBuilder::mapRect(zb::DialogBuilder::baseUnits(PanelFont()), 0, 0, 100, 214);
}

// Unsubscribes while the control and the sink both still exist, since the members are destroyed
// after this body. The test covers a panel whose OnInitDialog failed or never ran. The destructor
// has to stand in this file, where the sink's type is complete.
CToolBarPanelDlg::~CToolBarPanelDlg() {
  if (m_tab.GetControl() != nullptr && m_sink)
    m_tab.GetControl()->Unadvise(m_cookie);
}

bool CToolBarPanelDlg::OnInitDialog() {
  resize(TemplateSize());
  zb::IComponent* component = nullptr;
  QWidget* w = zb::CreateHostedControl(this, TabTemplateRect(), zb::kZevTabClassId,
                                       TabTemplateStream(), &component);
  // On failure the page pointers stay null, which is why the other methods test them before use.
  if (w == nullptr || !m_tab.Attach(w))
    return false;
  m_sink = std::make_unique<CToolBarTabSink>(*this);
  // The cookie identifies this subscription and is needed again for Unadvise.
  m_cookie = component->Advise(m_sink.get());
  // The position in the array is the tab number. The panel is the parent of the pages and deletes
  // them; the array only refers to them.
  m_pages = {new CToolBarAutoConfigPage(m_frame, this), new CToolBarToPCPage(m_frame, this),
             new CToolBarFromPCPage(m_frame, this), new CToolBarBasicSettingPage(m_frame, this)};
  for (CToolBarPage* p : m_pages)
    p->OnInitDialog();
  for (int16_t i = 0; i < 4; ++i)
    if (const CLngSection* s = m_frame.FindLngSection(kSections[i]))
      m_tab.SetTabCaption(i, s->GetValue("Title", ""));
  // The From PC tab starts disabled at every level.
  m_tab.SetTabEnabled(2, false);
  int front = 0;
  // Below the full level the Auto Config tab is hidden, so tab 3, Basic Setting, has to be brought
  // to the front instead of tab 0.
  if (m_frame.m_accessLevel != LEVEL_FULL) {
    m_tab.SetTabVisible(0, false);
    m_tab.SetTab(3);
    front = 3;
  }
  // The first page appears here in its own template size; the next resize or tab click gives it
  // the geometry of PlaceFront.
  m_pages[front]->move(15, 75);
  m_pages[front]->raise();
  m_pages[front]->show();
  m_pages[front]->setFocus();
  return true;
}

// Sizes and shows the page of the current tab without hiding another one, which is OnClickTab's
// part. Callers must make sure the pages exist.
void CToolBarPanelDlg::PlaceFront() {
  const int t = m_tab.GetTab();
  if (t < 0 || t > 3)
    return;
  // In a panel 200 wide and 500 high the page gets 160 by 415 pixels, so it ends 35 before the
  // right edge and 5 above the bottom.
  m_pages[t]->setGeometry(5, 80, width() - 40, height() - 85);
  m_pages[t]->raise();
  m_pages[t]->show();
}

// The event brings the tab that was in front before, while GetTab already gives the new one. Going
// from tab 0 to tab 1 hides page 0 here, and PlaceFront then shows page 1.
void CToolBarPanelDlg::OnClickTab(int previousTab) {
  if (previousTab >= 0 && previousTab <= 3 && m_pages[previousTab] != nullptr)
    m_pages[previousTab]->hide();
  // The four pages are assigned together, so testing the first one is enough.
  if (m_pages[0] != nullptr)
    PlaceFront();
}

void CToolBarPanelDlg::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  QWidget* tab = m_tab.GetSafeWidget();
  // A resize can come before OnInitDialog has attached the tab control.
  if (tab == nullptr)
    return;
  tab->resize(width() - 2, height());
  if (m_pages[0] != nullptr)
    PlaceFront();
}

void CToolBarPanelDlg::keyPressEvent(QKeyEvent* e) {
  if (!SwallowCloseKeys(e))
    QWidget::keyPressEvent(e);
}

void CToolBarPanelDlg::ApplyTexts() {
  for (int16_t i = 0; i < 4; ++i) {
    const CLngSection* s = m_frame.FindLngSection(kSections[i]);
    // A missing section leaves both the caption and the page's labels as they are.
    if (s == nullptr)
      continue;
    m_tab.SetTabCaption(i, s->GetValue("Title", ""));
    if (m_pages[i] != nullptr)
      m_pages[i]->ApplyTexts();
  }
}
