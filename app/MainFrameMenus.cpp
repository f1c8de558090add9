// The menu bar and its texts, the popup menus of the form commands, command enabling and the
// Window commands of the main frame.
// sections: "MainMenu" "PopupConnect" "PopupSoftwareUpdate" "ISDNCo" "ISDNExt" "ExtJack"
// sections: "HuntingGroup" "System" "ARS" "TRS" "LCR" "AnalogCo"
#include "app/MainFrame.h"
#include "app/ModelLanguageDlg.h"
#include "app/PasswordDlg.h"
#include "app/ProgrammingApp.h"
#include "app/core/PopupMenus.h"
#include "app/core/RecentFiles.h"
#include "platform/core/Profile.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "shell/AppPaths.h"
#include "shell/CommandIds.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// An item of a menu: a command with its built-in text, a separator (id 0), or a submenu
// (id -1, its items follow until an entry with id -2).
struct MenuItem {
  int id;
  // Null for a separator and a submenu end, whose rows show nothing; a submenu row carries its
  // title here.
  const char* text;
  // Only the state at creation: UpdateMenu also makes an item checkable when its rule gives a
  // tick.
  bool checkable = false;
};

// Zero must stay free of commands, since commandOf also answers 0 for an action that carries no
// id.
constexpr int kSeparator = 0;
constexpr int kSubmenu = -1;
constexpr int kSubmenuEnd = -2;

// The built-in texts stand until the language file gives others.
const char* const kEntryTitles[CMainFrame::MENU_ENTRIES] = {
    "&System Data", "&Connect",       "&View",   "Software Up&date",
    "&Maintenance", "Screen &Editor", "&Window", "&Help"};

// The one "Used file" row is an anchor: UpdateRecentFileItems writes the first recent file into it
// and inserts the others right after it, before the separator that follows.
const MenuItem kSystemData[] = {
    {ID_SYSDATA_NEW, "New(&N)"},
    {ID_SYSDATA_OPEN, "Open(&O)"},
    {ID_SYSDATA_SAVE, "Save(&S)"},
    {ID_SYSDATA_SAVE_AS, "Save as(&A).."},
    {kSeparator, nullptr},
    {ID_SYSDATA_LOAD_FROM_PBX, "Load from PBX(&L)"},
    {ID_SYSDATA_SAVE_TO_PBX, "Save to PBX(&T)"},
    {kSeparator, nullptr},
    {ID_SYSDATA_INTERACTIVE, "Interactive(&I)", true},
    {kSeparator, nullptr},
    {ID_SYSDATA_PROGRAM_LIST, "Program List(&P)"},
    {kSeparator, nullptr},
    {ID_SYSDATA_CLOSE_FORM, "Close Form(&C)"},
    {ID_SYSDATA_CLOSE_ALL_FORMS, "Close All Form(&F)"},
    {kSeparator, nullptr},
    {ID_FILE_MRU_FIRST, "Used file"},
    {kSeparator, nullptr},
    {ID_SYSDATA_EXIT, "Exit(&X)"},
};
const MenuItem kConnect[] = {
    {kSubmenu, "Connect(&C)"},
    {ID_CONNECT_LOCAL, "Local(&L)"},
    {ID_CONNECT_REMOTE, "Remote(&R)"},
    {ID_CONNECT_INDIRECT, "Indirect Remote(&I)"},
    {kSubmenuEnd, nullptr},
    {ID_DISCONNECT, "Disconnect(&D)"},
    {kSeparator, nullptr},
    {ID_SYSTEM_CLOCK, "System Clock(&L)"},
    {ID_SMDR_MONITOR, "SMDR Monitor(&S)"},
    {kSeparator, nullptr},
    {ID_PARAMETER_SET, "Parameter Set(&P)"},
};
const MenuItem kView[] = {
    {ID_VIEW_LANGUAGE_MODEL, "Language/Model Type(&L)"},
    {ID_VIEW_SYSTEM_PROGRAM_MAIN, "System Program Main(&S)", true},
    {ID_VIEW_TOOL_BAR, "Tool Bar(&T)", true},
    {ID_VIEW_USER_PASSWORD, "User Password(&P)"},
    {ID_VIEW_DISPLAY_INIT_PASSWORD, "Display Init Passwaor", true},
};
// The language section counts these rows without the separators: the three transfers are pairs 0
// to 2, the next two commands 3 and 4, PBX Reset 5, so the submenu title is pair 6, which
// ApplyMenuTexts reads.
const MenuItem kSoftwareUpdate[] = {
    {ID_SOFT_PC_TO_PBX, "from PC to PBX(&P)"},
    {ID_SOFT_PBX_TO_PC, "from PBX to PC(&B)"},
    {ID_SOFT_PBX_TO_PBX, "from PBX to PBX(&X)"},
    {kSeparator, nullptr},
    {ID_SOFT_SYSTEM_CHANGE, "Software System Cahnge(&S)"},
    {ID_SOFT_COPY, "Software Copy(&C)"},
    {kSeparator, nullptr},
    {ID_SOFT_PBX_RESET, "PBX Reset(&R)"},
    {kSubmenu, "PBX Default Clear(&D)"},
    {ID_SOFT_CLEAR_ALL, "All(&A)"},
    {ID_SOFT_CLEAR_EXCEPT_ISDN, "Except ISDN Data(&E)"},
    {kSubmenuEnd, nullptr},
};
const MenuItem kMaintenance[] = {
    {ID_MAINT_ISDN_TRACE, "ISDN Trace Data(&I)"},
    {ID_MAINT_ALARM_INFORMATION, "Alarm Information(&A)"},
    {ID_MAINT_DIAGNOSTIC, "Diagnostic"},
    {kSeparator, nullptr},
    {ID_MAINT_OGM_ALL_CLEAR, "OGM All Clear(&X)"},
};
const MenuItem kScreenEditor[] = {
    {ID_EDITOR_SCREEN, "Screen(&S)"},
    {ID_EDITOR_HELP_FILE, "Help File(&H)"},
    {ID_EDITOR_SUB_MESSAGE, "Sub-Message(&M)"},
    {ID_EDITOR_SYSTEM_DATA, "SystemData(&Y)"},
};
const MenuItem kWindow[] = {
    {ID_WINDOW_TILE_HORZ, "Tile Horizontal(&H)"},
    {ID_WINDOW_TILE_VERT, "Tile Vertical(&V)"},
    {ID_WINDOW_CASCADE, "Cascade(&C)"},
};
const MenuItem kHelp[] = {
    {ID_HELP_TOPICS, "Help Topics(&H)"},
    {ID_APP_ABOUT, "About(&A)..."},
};

struct MenuItems {
  const MenuItem* items;
  size_t count;
};
// The length comes from the array type, so a row added to a table needs no count kept beside it.
template <size_t N> constexpr MenuItems items(const MenuItem (&a)[N]) {
  return {a, N};
}
// Same order as kEntryTitles and the MENU_ constants: LoadMenus takes title and items by one
// index, and BuildMainMenu hides entries by it.
const MenuItems kEntryItems[CMainFrame::MENU_ENTRIES] = {
    items(kSystemData),  items(kConnect),      items(kView),   items(kSoftwareUpdate),
    items(kMaintenance), items(kScreenEditor), items(kWindow), items(kHelp)};

// Resource 202 is popup 0, 204 is popup 2 and 210 the last of the nine; PopupMenu answers null
// outside that range.
constexpr int kFirstPopupResource = 202;

// Separators and submenu titles have no data set, so the conversion fails and they count as 0, no
// command.
int commandOf(const QAction* a) {
  bool ok = false;
  int id = a->data().toInt(&ok);
  return ok ? id : 0;
}

// The text of pair i of section s when it has one (a shorter section keeps the current text).
bool pairText(const CLngSection* s, int i, QString& text) {
  // On false the text is left untouched. Callers reuse one QString through a loop, so they may use
  // it only after true, or an item would get its neighbour's text.
  if (s == nullptr || i < 0 || i >= s->m_nPairs)
    return false;
  text = zb::toQString(s->GetValueAt(i, std::string()));
  return true;
}

} // namespace

// --- Building the menus ---

QAction* CMainFrame::AddMenuItem(QMenu* menu, int id, const char* text, bool checkable) {
  // The id is kept twice: in the action's data, where commandOf finds it for searching and
  // updating, and in the handler, which passes it to OnCommand.
  QAction* a = menu->addAction(zb::toQString(text));
  a->setData(id);
  a->setCheckable(checkable);
  connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
  return a;
}

// Creates the menus once; a second call finds the first menu set and returns. BuildMainMenu and
// ApplyMenuTexts test that same pointer, so before this has run they leave the menus alone.
bool CMainFrame::LoadMenus() {
  if (m_menus[0] != nullptr)
    return true;
  for (int e = 0; e < MENU_ENTRIES; ++e) {
    QMenu* menu = new QMenu(zb::toQString(kEntryTitles[e]), this);
    m_menus[e] = menu;
    // Where the next item goes: the entry's own menu, or its submenu until the end row. There is
    // no stack, so submenus cannot nest.
    QMenu* target = menu;
    const MenuItems& list = kEntryItems[e];
    for (size_t i = 0; i < list.count; ++i) {
      const MenuItem& item = list.items[i];
      if (item.id == kSeparator) {
        target->addSeparator();
      } else if (item.id == kSubmenu) {
        target = menu->addMenu(zb::toQString(item.text));
        // Exactly one submenu is remembered for Connect and one for the rest. A submenu added to a
        // third entry would overwrite m_defaultClearSub, which the Software Update texts and
        // enabling rely on.
        if (e == MENU_CONNECT)
          m_connectSub = target;
        else
          m_defaultClearSub = target;
        // A submenu needs its own connection, because UpdateMenu handles the direct items of the
        // menu it is given and does not descend.
        connect(target, &QMenu::aboutToShow, this, [this, target] { UpdateMenu(target); });
      } else if (item.id == kSubmenuEnd) {
        target = menu;
      } else {
        AddMenuItem(target, item.id, item.text, item.checkable);
      }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    menuBar()->addMenu(menu);
  }
  // Popup p is built from definition p with one action for each item, so an action's position
  // equals its item's position. ApplyPopupMenuTexts depends on that.
  for (int p = 0; p < 9; ++p) {
    QMenu* menu = new QMenu(this);
    m_menuPopups[p] = menu;
    for (const PopupMenuItem& item : PopupMenuDefs()[p].items)
      AddMenuItem(menu, item.id, item.text);
  }
  ApplyPopupMenuTexts();
  return true;
}

QMenu* CMainFrame::MenuOf(int entry) const {
  return entry >= 0 && entry < MENU_ENTRIES ? m_menus[entry] : nullptr;
}

QMenu* CMainFrame::PopupMenu(int resource) const {
  int i = resource - kFirstPopupResource;
  return i >= 0 && i < 9 ? m_menuPopups[i] : nullptr;
}

// Reads the bar itself, in the order shown, so entries that BuildMainMenu left out are missing
// from the result.
std::vector<QMenu*> CMainFrame::MenuBarEntries() const {
  std::vector<QMenu*> out;
  for (QAction* a : menuBar()->actions())
    if (a->menu() != nullptr)
      out.push_back(a->menu());
  return out;
}

// Searches the menus rather than the bar, so commands of an entry hidden at this level are found
// too. It looks one submenu deep and skips the popup menus. The first match in entry order wins.
QAction* CMainFrame::MenuAction(int id) const {
  for (QMenu* menu : m_menus) {
    if (menu == nullptr)
      continue;
    for (QAction* a : menu->actions()) {
      if (a->menu() != nullptr) {
        for (QAction* s : a->menu()->actions())
          if (commandOf(s) == id)
            return s;
      } else if (commandOf(a) == id) {
        return a;
      }
    }
  }
  return nullptr;
}

void CMainFrame::BuildMainMenu() {
  if (m_menus[0] == nullptr)
    return;
  // The bar shows every entry at the full level but the Screen Editor until the hidden keyword
  // releases it; the limited level has no Software Update, Maintenance or Screen Editor.
  QMenuBar* bar = menuBar();
  // The loop runs over a copy of the list, so removing is allowed. Removing only takes the entry
  // off the bar; the menu lives on and can be added again, and starting from an empty bar keeps
  // the entry order.
  for (QAction* a : bar->actions())
    bar->removeAction(a);
  for (int e = 0; e < MENU_ENTRIES; ++e) {
    // Of the eight entries the full level shows seven while the editor menu is hidden and eight
    // once it is released; the limited level shows five.
    bool shown = true;
    if (m_accessLevel == LEVEL_FULL)
      shown = e != MENU_SCREEN_EDITOR || !m_bHideEditorMenu;
    else
      shown = e != MENU_SOFTWARE_UPDATE && e != MENU_MAINTENANCE && e != MENU_SCREEN_EDITOR;
    if (shown)
      bar->addAction(m_menus[e]->menuAction());
  }
  RestoreWindowMenu();
}

// Sets titles only. The items inside the bar's menus take their language text in UpdateMenu, each
// time a menu opens.
void CMainFrame::ApplyMenuTexts() {
  if (m_menus[0] != nullptr) {
    QString text;
    const CLngSection* mainMenu = FindLngSection("MainMenu");
    for (int e = 0; e < MENU_ENTRIES; ++e)
      if (pairText(mainMenu, e, text))
        m_menus[e]->setTitle(text);
    if (pairText(FindLngSection("PopupConnect"), 0, text))
      m_connectSub->setTitle(text);
    if (m_accessLevel == LEVEL_FULL) {
      if (pairText(FindLngSection("PopupSoftwareUpdate"), 6, text))
        m_defaultClearSub->setTitle(text);
      // Grey until the Software Update menu opens and its rule decides.
      m_defaultClearSub->menuAction()->setEnabled(false);
    }
  }
  // Outside the menu test on purpose of order: the status texts follow the language even when no
  // menus exist yet.
  RefreshStatusTexts();
}

void CMainFrame::ApplyPopupMenuTexts() {
  for (int p = 0; p < 9; ++p) {
    if (m_menuPopups[p] == nullptr)
      continue;
    const PopupMenuDef& popup = PopupMenuDefs()[p];
    const CLngSection* s = FindLngSection(popup.section);
    if (s == nullptr)
      continue;
    QList<QAction*> actions = m_menuPopups[p]->actions();
    QString text;
    // PopupItemPair translates the item's position into its pair in the section, as the two need
    // not agree. An item whose pair is absent keeps the text it has.
    for (int i = 0; i < actions.size(); ++i)
      if (pairText(s, PopupItemPair(popup, static_cast<size_t>(i)), text))
        actions[i]->setText(text);
  }
}

void CMainFrame::RestoreWindowMenu() {
  // The Window menu is an object of its own here: closing a form cannot take it off the bar.
  if (QAction* toolBar = MenuAction(ID_VIEW_TOOL_BAR))
    toolBar->setChecked(false);
}

// --- Enabling ---

CChildFrame* CMainFrame::SysMainTreeFrame() const {
  // A hidden tree window is returned as well; callers test isVisible themselves, and
  // OnViewSystemProgramMain needs the hidden one to show it again.
  for (CChildFrame* f : ChildFrames())
    if (IsViewOfClass(f->widget(), "CZbSysMainTree"))
      return f;
  return nullptr;
}

// Gathers the frame's state into one value for CommandUi, so the rules judge a snapshot and do not
// reach into the frame. It is rebuilt at each call and must not be kept after the state changes.
CCommandInputs CMainFrame::CommandInputs() const {
  CCommandInputs in;
  in.connKind = m_connKind;
  in.dataLoaded = m_bDataLoaded != 0;
  in.interactive = m_bInteractive != 0;
  in.accessLevel = m_accessLevel;
  in.passwdDialogDisplay = m_bPasswdDialogDisplay;
  // A modem line or the ISDN interface.
  in.telephony = m_pTelephony != nullptr &&
                 (m_pTelephony->TelephonyAvailable() || m_pTelephony->CapiAvailable());
  // Looked up by object name, so renaming the bar would make it count as not visible. The same
  // answer results while the frame itself is not shown.
  const QWidget* dialogBar = findChild<QWidget*>(QStringLiteral("DialogBar"));
  in.dialogBarVisible = dialogBar != nullptr && dialogBar->isVisible();
  const CChildFrame* tree = SysMainTreeFrame();
  in.treeVisible = tree != nullptr && tree->isVisible();
  const CChildFrame* active = ActiveChildFrame();
  // A subwindow without a widget inside is no active form, though it still counts for
  // anyChildWindow below.
  in.activeForm = active != nullptr && active->widget() != nullptr;
  in.anyChildWindow = m_mdiArea != nullptr && m_mdiArea->activeSubWindow() != nullptr;
  if (CProgrammingApp* app = theApp())
    in.recentFile = app->m_pUsedFiles && !app->m_pUsedFiles->m_arrNames.empty() &&
                    !app->m_pUsedFiles->m_arrNames[0].empty();
  in.viewClassKnown = [](const std::string& name) { return IsViewClassRegistered(name); };
  return in;
}

bool CMainFrame::IsCommandEnabled(int id) const {
  // The row's own condition and the frame's rule for the id.
  const CCommandRow* row = FindCommandRow(id);
  // The order matters: an id without a row stops at the null test before the row is used, and is
  // disabled.
  return row != nullptr && IsCommandRowAvailable(*row) && CommandUi(id, CommandInputs()).enabled;
}

// Called for each menu that opens; a menu without the "Used file" item passes through unchanged.
void CMainFrame::UpdateRecentFileItems(QMenu* menu) {
  QAction* first = nullptr;
  // The loop holds a copy of the action list, so deleting an action, which also takes it out of
  // the menu, does not disturb it.
  for (QAction* a : menu->actions()) {
    const int id = commandOf(a);
    if (id == ID_FILE_MRU_FIRST)
      first = a;
    else if (id > ID_FILE_MRU_FIRST && id < ID_FILE_MRU_FIRST + kRecentFileItems)
      delete a; // rebuilt below from the list as it is now
  }
  CProgrammingApp* app = theApp();
  const CRecentFileList* used = app != nullptr ? app->m_pUsedFiles.get() : nullptr;
  if (first == nullptr || used == nullptr || used->GetSize() == 0 || used->m_arrNames[0].empty())
    return; // the single item keeps its text and is greyed by its rule
  // One item a used file, "&1 " and its name for the first.
  QAction* before = nullptr;
  // Read again after the deletions, so the anchor is the item that now follows the first one. If
  // nothing follows, before stays null and insertAction appends.
  const QList<QAction*> actions = menu->actions();
  const qsizetype at = actions.indexOf(first);
  if (at + 1 < actions.size())
    before = actions[at + 1];
  const int n = std::min(used->GetSize(), kRecentFileItems);
  // Stops at the first empty name, even if later ones are filled.
  for (int i = 0; i < n && !used->m_arrNames[static_cast<size_t>(i)].empty(); ++i) {
    // Only the file name has its ampersands doubled, so "A&B.DMA" becomes "A&&B.DMA" and shows
    // literally, while the number's prefix keeps its shortcut key.
    const QString text = zb::toQString(used->EntryName(i)) +
                         zb::toQString(used->DisplayName(i)).replace(QLatin1Char('&'), "&&");
    // The first file reuses the existing item with its id and connection; only the later ones need
    // new actions.
    if (i == 0) {
      first->setText(text);
      continue;
    }
    // The distance from the first id is the index in the list. Inserting each before the same
    // anchor keeps the list's order.
    const int id = ID_FILE_MRU_FIRST + i;
    auto* a = new QAction(text, menu);
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    menu->insertAction(before, a);
  }
}

void CMainFrame::UpdateMenu(QMenu* menu) {
  if (menu == nullptr)
    return;
  // Must come before the loop below, which then enables the newly inserted file items along with
  // the others.
  UpdateRecentFileItems(menu);
  const CCommandInputs in = CommandInputs();
  for (QAction* a : menu->actions()) {
    // This title carries no id and would be skipped below, so it borrows the rule of PBX Reset.
    // The second test keeps ordinary items, whose menu is null, from matching when the submenu
    // does not exist.
    if (a->menu() == m_defaultClearSub && m_defaultClearSub != nullptr) {
      a->setEnabled(CommandUi(ID_SOFT_PBX_RESET, in).enabled);
      continue;
    }
    int id = commandOf(a);
    if (id == 0 || a->isSeparator())
      continue;
    CCommandText place;
    if (id == ID_FILE_MRU_FIRST && in.recentFile) {
      // The item shows the first used file's name.
    } else if (CommandTextPlace(id, place)) {
      const CLngSection* s = FindLngSection(place.section);
      std::string text;
      // A text is found by key, with a default even when the section is absent, or by position,
      // where an absent section gives nothing. An empty result leaves the item's present text.
      if (place.key != nullptr)
        text = s != nullptr ? s->GetValue(place.key, place.defaultText) : place.defaultText;
      else if (s != nullptr)
        text = s->GetValueAt(place.position, std::string());
      if (!text.empty())
        a->setText(zb::toQString(text));
    }
    CCommandUi ui = CommandUi(id, in);
    a->setEnabled(IsCommandEnabled(id));
    // A negative check means the command has no tick. Qt flips a checkable item by itself on a
    // click, so the tick is set from the real state at each opening.
    if (ui.check >= 0) {
      a->setCheckable(true);
      a->setChecked(ui.check != 0);
    }
  }
}

// --- Commands of the menus ---

void CMainFrame::OnToggleUnmaskCells() {
  m_bUnmaskCells = m_bUnmaskCells == 0 ? 1 : 0;
}

void CMainFrame::OnViewSystemProgramMain() {
  CPC470Doc* doc = GetSysDataDoc();
  // The existing window is looked for first, so a second tree is never opened here; the document
  // is needed only to create one.
  if (CChildFrame* tree = SysMainTreeFrame()) {
    // Hidden or shown again; the data stay loaded.
    if (tree->isVisible()) {
      tree->hide();
    } else {
      tree->show();
      m_mdiArea->setActiveSubWindow(tree);
    }
    return;
  }
  if (doc == nullptr)
    return;
  doc->OpenView("CChildFrame", "CZbSysMainTree", SysMainTreeCaption());
}

namespace {

// The model/language dialog; true on OK (the dialog has stored the chosen names).
bool RunModelLanguage() {
  // Goes through the application object when there is one; otherwise the dialog is run directly.
  if (CProgrammingApp* app = theApp())
    return app->RunModelLanguageDlg();
  CModelLanguageDlg dlg;
  return dlg.DoModal() == ID_OK;
}

// Writes both the names in use and the profile, because the dialog has by then changed the names
// that a cancelled choice must restore.
void StoreModelLanguage(const std::string& model, const std::string& language) {
  AppPaths().m_strModel = model;
  AppPaths().m_strLanguage = language;
  zb::profile().writeString("Model and Language Select", "Model Name", model);
  zb::profile().writeString("Model and Language Select", "Language", language);
}

} // namespace

// messages: none; sections: "MainFrame"
void CMainFrame::OnViewLanguageModel() {
  // Copied before the dialog runs, since its OK overwrites both names.
  const std::string oldModel = AppPaths().m_strModel;
  const std::string oldLanguage = AppPaths().m_strLanguage;
  if (!RunModelLanguage())
    return;
  // Asks again until a language file loads or the user cancels. Nothing below runs before a load
  // has succeeded, so the texts are not renewed from a failed choice.
  while (LoadLanguageFile(AppPaths().LanguageFilePath()) == -1) {
    // The sections are still those of the language loaded before.
    std::string text = "Not Supported";
    if (const CLngSection* s = FindLngSection("MainFrame"))
      text = s->GetValue("NotSupported", "");
    UiBridge().MessageBox(AppPaths().m_strModel + "/" + AppPaths().m_strLanguage + " " + text,
                          MsgIcon::Information, MB_OK_ONLY);
    if (!RunModelLanguage()) {
      // No language was loaded: the folder names in use stay, in the program and the profile.
      StoreModelLanguage(oldModel, oldLanguage);
      return;
    }
  }
  if (CProgrammingApp* app = theApp())
    app->SetHelpFilePath();
  SetFrameTitle();
  ApplyMenuTexts();
  ApplyToolBarTexts();
  ApplyPopupMenuTexts();
  SetShortTitle();
}

void CMainFrame::OnViewUserPassword() {
  // The result is not used: the dialog stores the new password itself.
  CLimitedPasswordDlg dlg(*this);
  dlg.DoModal();
}

void CMainFrame::OnViewDisplayInitPassword() {
  // The flag reaches the command rules through CommandInputs.
  m_bPasswdDialogDisplay = m_bPasswdDialogDisplay == 0 ? 1 : 0;
}

void CMainFrame::OnWindowArrange(int id) {
  if (m_mdiArea == nullptr)
    return;
  if (id == ID_WINDOW_CASCADE) {
    m_mdiArea->cascadeSubWindows();
    return;
  }
  // Hidden and minimized windows are left out, so they neither take a share of the area nor
  // reappear.
  std::vector<QMdiSubWindow*> shown;
  for (QMdiSubWindow* w : m_mdiArea->subWindowList(QMdiArea::StackingOrder))
    if (w->isVisible() && !w->isMinimized())
      shown.push_back(w);
  // Also guards the divisions by n below.
  if (shown.empty())
    return;
  const QRect area = m_mdiArea->viewport()->rect();
  const int n = static_cast<int>(shown.size());
  for (int i = 0; i < n; ++i) {
    // Stacking order ends with the topmost window, so the list is read backwards: with three
    // windows, i = 0 takes shown[2].
    QMdiSubWindow* w = shown[n - 1 - i]; // the active one first
    // A maximized window must return to normal first, or it would not take its tile as an ordinary
    // window.
    if (w->isMaximized())
      w->showNormal();
    if (id == ID_WINDOW_TILE_HORZ) {
      // Whole pixels only: a height of 500 for three windows gives 166 each, at 0, 166 and 332,
      // and 2 pixels stay free at the bottom.
      int h = area.height() / n;
      w->setGeometry(0, i * h, area.width(), h);
    } else {
      // Reached for any id other than cascade and horizontal tiling. A width of 1000 for three
      // windows gives 333 each, with 1 pixel free at the right.
      int wd = area.width() / n;
      w->setGeometry(i * wd, 0, wd, area.height());
    }
  }
}
