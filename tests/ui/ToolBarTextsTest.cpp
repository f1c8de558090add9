// The tool bar's texts and tables: tab captions and labels with language files that lack a
// section or a key, a change of language, the Connect pop-up beside the menu bar's Connect menu,
// every key the pages read in every shipped language file, and the pages' button rows against
// their documented pictures, labels and keys.
#include "app/MainFrame.h"
#include "app/ToolBarPanel.h"
#include "shell/CommandIds.h"
#include "shell/LngTable.h"
#include "tests/ui/ToolBarFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kShippedLng = std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/English.LNG";

// The language file without section name (its BEGIN line to its END line).
std::string WithoutSection(std::string lng, const std::string& name) {
  const size_t begin = lng.find("BEGIN\t" + name + "\r\n");
  EXPECT_NE(begin, std::string::npos) << name;
  if (begin == std::string::npos)
    return lng;
  const size_t end = lng.find("END\r\n", begin);
  return lng.erase(begin, end + 5 - begin);
}

// The language file with the line of key in section replaced by line (empty: removed).
std::string WithKeyLine(std::string lng, const std::string& section, const std::string& key,
                        const std::string& line) {
  const size_t begin = lng.find("BEGIN\t" + section + "\r\n");
  const size_t at = lng.find("\t" + key + "\t", begin);
  EXPECT_TRUE(begin != std::string::npos && at < lng.find("END\r\n", begin)) << section << key;
  if (begin == std::string::npos || at == std::string::npos)
    return lng;
  const size_t end = lng.find("\r\n", at) + 2;
  return lng.replace(at, end - at, line);
}

class ToolBarTextsTest : public uitest::ToolBarFixture {
protected:
  // The shipped folder with its language file replaced by lng, as the folder in use.
  void useLanguageFile(const std::string& lng) {
    dir.write("QM-ZB470NE(G)/English/English.LNG", lng);
    AppPaths().Set(dir.path(), "QM-ZB470NE(G)", "English");
  }
  std::string caption(int16_t tab) { return tabProperty(3, tab).toString(); }
  std::array<std::string, 4> labels(int page) {
    std::array<std::string, 4> out;
    const std::vector<CToolBarButtonRow>& rows = panel->Page(page)->Rows();
    for (size_t i = 0; i < 4 && i < rows.size(); ++i)
      out[i] = panel->Page(page)->Label(rows[i].button)->text().toStdString();
    return out;
  }
};

using Captions = std::array<std::string, 4>;
using Labels = std::array<std::string, 4>;

TEST_F(ToolBarTextsTest, LanguageFilesWithoutASectionOrAKey) {
  const std::string shipped = TempFolder::read(kShippedLng);
  ASSERT_FALSE(shipped.empty());
  struct Case {
    const char* name;
    std::string lng;
    Captions captions;
    int page;
    Labels labels;
  };
  const Case cases[] = {
      {"shipped",
       shipped,
       {"Auto Config", "To PC", "From PC", "Basic Setting"},
       1,
       {"File", "Local", "Remote", "Indirect Remote"}},
      // A missing section: no caption for its tab, the template's labels on its page.
      {"without ToolBarToPC",
       WithoutSection(shipped, "ToolBarToPC"),
       {"Auto Config", "", "From PC", "Basic Setting"},
       1,
       {"File to PC", "Local to PC", "Remote to PC", "Remote to PC (Direct)"}},
      // A missing key empties its label; a missing title its tab's caption.
      {"without DirectRemote2PC",
       WithKeyLine(shipped, "ToolBarToPC", "DirectRemote2PC", ""),
       {"Auto Config", "To PC", "From PC", "Basic Setting"},
       1,
       {"File", "Local", "Remote", ""}},
      {"without the From PC title",
       WithKeyLine(shipped, "ToolBarFromPC", "Title", ""),
       {"Auto Config", "To PC", "", "Basic Setting"},
       2,
       {"File", "Local", "Remote", "Indirect Remote"}},
      {"without ToolBarAutoConfig",
       WithoutSection(shipped, "ToolBarAutoConfig"),
       {"", "To PC", "From PC", "Basic Setting"},
       0,
       {"Connect/Disconnect", "ISDN Auto Config", "Software Install", "Countory Setting"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useLanguageFile(c.lng);
    start(LEVEL_FULL);
    EXPECT_EQ((Captions{caption(0), caption(1), caption(2), caption(3)}), c.captions);
    EXPECT_EQ(labels(c.page), c.labels);
    TearDown();
  }
}

// A change of language sets the texts again where the new file has them and leaves the others;
// the model without Country Setting keeps that place empty.
TEST_F(ToolBarTextsTest, AChangeOfLanguageKeepsWhatTheNewFileLacks) {
  start(LEVEL_FULL, "QM-ZB470NZ(NZ)");
  std::string lng = TempFolder::read(kShippedLng);
  lng = WithoutSection(lng, "ToolBarFromPC");
  lng = WithKeyLine(lng, "ToolBarToPC", "File2PC", "\tFile2PC\t\"Datei\"\r\n");
  lng = WithKeyLine(lng, "ToolBarAutoConfig", "Title", "\tTitle\t\"Auto\"\r\n");
  const std::string path = dir.write("other/English.LNG", lng);
  ASSERT_EQ(frame->LoadLanguageFile(path), 0);
  frame->ApplyToolBarTexts();
  EXPECT_EQ((Captions{caption(0), caption(1), caption(2), caption(3)}),
            (Captions{"Auto", "To PC", "From PC", "Basic Setting"}));
  EXPECT_EQ(labels(1), (Labels{"Datei", "Local", "Remote", "Indirect Remote"}));
  EXPECT_EQ(labels(2), (Labels{"File", "Local", "Remote", "Indirect Remote"}));
  EXPECT_EQ(labels(0), (Labels{"Connect", "ISDN Config", "Software Install", ""}));
  EXPECT_FALSE(panel->Page(0)->Button(1276)->isVisible());
  EXPECT_FALSE(panel->Page(0)->Label(1276)->isVisible());
}

// --- The Connect pop-up ---

struct MenuItemState {
  std::string text;
  bool enabled;
  bool operator==(const MenuItemState&) const = default;
};

std::vector<MenuItemState> States(QMenu* menu) {
  std::vector<MenuItemState> out;
  if (menu == nullptr)
    return out;
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->isVisible())
      out.push_back({a->text().toStdString(), a->isEnabled()});
  return out;
}

void PrintTo(const MenuItemState& s, std::ostream* os) {
  *os << s.text << (s.enabled ? " (enabled)" : " (grey)");
}

class ConnectPopupTest : public ToolBarTextsTest {
protected:
  // The items of the menu that a press of the Connect button pops up; empty when none pops up.
  std::vector<MenuItemState> popupOf(int page, int button) {
    QAbstractButton* b = panel->Page(page)->Button(button);
    EXPECT_NE(b, nullptr);
    if (b == nullptr)
      return {};
    EXPECT_TRUE(b->isEnabled());
    b->click();
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const std::vector<MenuItemState> states = States(menu);
    if (menu != nullptr)
      menu->close();
    return states;
  }
  // The items of the menu bar's Connect entry as it opens.
  std::vector<MenuItemState> menuBarConnect() {
    const std::string text = frame->FindLngSection("MainMenu")->GetValueAt(1, "");
    for (QAction* a : frame->menuBar()->actions())
      if (a->menu() != nullptr && a->text().toStdString() == text) {
        emit a->menu()->aboutToShow();
        return States(a->menu());
      }
    ADD_FAILURE() << "no menu-bar entry " << text;
    return {};
  }
};

TEST_F(ConnectPopupTest, ShowsTheSameItemsAsTheMenuBarInEveryConnectionState) {
  struct Case {
    int level;
    int page;
    int button;
  };
  const Case levels[] = {{LEVEL_FULL, 0, 1277}, {LEVEL_LIMITED, 3, 1316}};
  // Each state differs from the one before, so a pop-up left as last shown would differ.
  const int kinds[] = {CONN_NONE, CONN_LOCAL, CONN_NONE, CONN_REMOTE, CONN_DIRECT, CONN_NONE};
  for (const Case& c : levels) {
    SCOPED_TRACE(c.level == LEVEL_FULL ? "full level" : "limited level");
    start(c.level);
    for (int kind : kinds) {
      SCOPED_TRACE(kind);
      frame->m_connKind = frame->m_connRequested = kind;
      frame->RecalcLayout();
      const std::vector<MenuItemState> popup = popupOf(c.page, c.button);
      const std::vector<MenuItemState> bar = menuBarConnect();
      ASSERT_FALSE(popup.empty()) << "nothing popped up";
      EXPECT_EQ(popup, bar);
      const std::string disconnect = frame->FindLngSection("PopupConnect")->GetValueAt(1, "");
      const auto item = std::find_if(popup.begin(), popup.end(),
                                     [&](const MenuItemState& s) { return s.text == disconnect; });
      ASSERT_NE(item, popup.end());
      EXPECT_EQ(item->enabled, kind != CONN_NONE);
    }
    frame->m_connKind = frame->m_connRequested = CONN_NONE;
    TearDown();
  }
}

TEST_F(ConnectPopupTest, WithoutMainMenuNothingPopsUp) {
  useLanguageFile(WithoutSection(TempFolder::read(kShippedLng), "MainMenu"));
  start(LEVEL_FULL);
  EXPECT_TRUE(popupOf(0, 1277).empty());
}

// --- Keys and tables ---

// Every key the pages read, with each tab's "Title", is in every shipped language file, for
// both access levels.
TEST_F(ToolBarTextsTest, EveryShippedLanguageFileHasEveryKeyThePagesRead) {
  start(LEVEL_FULL);
  std::vector<const CToolBarPage*> pages;
  for (int i = 0; i < 4; ++i)
    pages.push_back(panel->Page(i));
  frame->m_accessLevel = LEVEL_LIMITED;
  CToolBarBasicSettingPage limited(*frame, nullptr);
  frame->m_accessLevel = LEVEL_FULL;
  pages.push_back(&limited);

  int files = 0;
  for (const fs::directory_entry& model : fs::directory_iterator(ZB_DATA_DIR)) {
    if (!model.is_directory())
      continue;
    for (const fs::directory_entry& language : fs::directory_iterator(model.path())) {
      const fs::path lng = language.path() / (language.path().filename().string() + ".LNG");
      if (!fs::exists(lng))
        continue;
      SCOPED_TRACE(lng.string());
      ++files;
      CLngTable table;
      ASSERT_EQ(table.LoadLanguageFile(lng.string()), 0);
      for (const CToolBarPage* page : pages) {
        const CLngSection* s = table.FindLngSection(page->Section());
        ASSERT_NE(s, nullptr) << page->Section();
        const auto end = s->m_keys.begin() + s->m_nPairs;
        EXPECT_NE(std::find(s->m_keys.begin(), end, "Title"), end) << page->Section();
        for (const CToolBarButtonRow& row : page->Rows())
          EXPECT_NE(std::find(s->m_keys.begin(), end, row.key), end)
              << page->Section() << " " << row.key;
      }
    }
  }
  EXPECT_GE(files, 1);
}

// The button rows of each page as documented: button, label, language key and the pictures
// (normal, pressed, focused, disabled); together the 64 picture numbers of the tool bar.
TEST_F(ToolBarTextsTest, ButtonRowsHaveTheirDocumentedLabelsKeysAndPictures) {
  struct Row {
    int button;
    int label;
    const char* key;
    std::array<int, 4> pictures;
  };
  using Page = std::vector<Row>;
  const Page autoConfig = {{1277, 1204, "Connect", {291, 289, 290, 292}},
                           {1274, 1201, "IsdnConfig", {236, 273, 272, 274}},
                           {1275, 1202, "SoftInstall", {10027, 276, 275, 277}},
                           {1276, 1203, "LangSet", {283, 285, 284, 282}}};
  const Page toPc = {{1204, 1201, "File2PC", {10024, 259, 258, 10028}},
                     {1205, 1202, "Local2PC", {10022, 263, 262, 247}},
                     {1206, 1203, "Remote2PC", {249, 261, 260, 251}},
                     {1207, 1208, "DirectRemote2PC", {10023, 256, 257, 248}}};
  const Page fromPc = {{1265, 1201, "PC2File", {10021, 267, 266, 253}},
                       {1266, 1202, "PC2Local", {10025, 269, 268, 254}},
                       {1267, 1203, "PC2Remote", {10026, 271, 270, 255}},
                       {1268, 1208, "PC2DirectRemote", {250, 265, 264, 252}}};
  const Page basicFull = {{1316, 1319, "SystemSpeed", {295, 293, 294, 296}},
                          {1028, 1320, "StationSpeed", {299, 297, 298, 300}},
                          {1317, 1321, "ARS/LCR", {303, 301, 302, 304}},
                          {1318, 1322, "FlecibleCO", {307, 305, 306, 308}}};
  const Page basicLimited = {{1316, 1319, "Connect", {291, 289, 290, 292}},
                             {1028, 1320, "SystemSpeed", {295, 293, 294, 296}},
                             {1317, 1321, "StationSpeed", {299, 297, 298, 300}},
                             {1318, 1322, "FlecibleCO", {307, 305, 306, 308}}};

  start(LEVEL_FULL);
  frame->m_accessLevel = LEVEL_LIMITED;
  CToolBarBasicSettingPage limited(*frame, nullptr);
  frame->m_accessLevel = LEVEL_FULL;
  const std::pair<const CToolBarPage*, const Page*> pages[] = {{panel->Page(0), &autoConfig},
                                                               {panel->Page(1), &toPc},
                                                               {panel->Page(2), &fromPc},
                                                               {panel->Page(3), &basicFull},
                                                               {&limited, &basicLimited}};
  std::set<int> pictures;
  for (const auto& [page, expected] : pages) {
    SCOPED_TRACE(page->Section());
    const std::vector<CToolBarButtonRow>& rows = page->Rows();
    ASSERT_EQ(rows.size(), expected->size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& e = (*expected)[i];
      EXPECT_EQ(rows[i].button, e.button) << i;
      EXPECT_EQ(rows[i].label, e.label) << e.button;
      EXPECT_STREQ(rows[i].key, e.key) << e.button;
      EXPECT_EQ(rows[i].pictures, e.pictures) << e.button;
      pictures.insert(rows[i].pictures.begin(), rows[i].pictures.end());
    }
  }
  std::set<int> documented{236};
  for (const auto& [first, last] :
       std::vector<std::pair<int, int>>{{247, 277}, {282, 285}, {289, 308}, {10021, 10028}})
    for (int n = first; n <= last; ++n)
      documented.insert(n);
  EXPECT_EQ(documented.size(), 64u);
  EXPECT_EQ(pictures, documented);
}

} // namespace
