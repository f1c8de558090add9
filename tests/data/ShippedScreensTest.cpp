// The shipped system setting screens over the shipped default data: every cell a form shows
// reads without error and writes back unchanged (what a form does on open and on OK), every
// choice of a list is stored and shown again, and the texts and layouts the forms look up for
// them are there.

#include "fieldmap/FieldMapper.h"
#include "platform/core/Profile.h"
#include "screens/model/PC470Doc.h"
#include "screens/model/ScreenDefs.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "sysdata/SysDataFile.h"
#include "tests/data/ShippedModel.h"
#include "tests/screens/ItemTestUtil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>

using zbtest::TempFolder;

namespace {

struct ShippedScreen {
  const char* title;
  int screen;
  // The columns whose empty cells the exchange's rules refuse to take back, with the message
  // number of the refusal (the grid never writes an unchanged text); every other cell takes
  // its text back.
  std::map<int, int> emptyRefused = {};
  // Whether the program list offers the section's items, with a description block for each.
  // The forms that no command opens have none: the list would send their titles to other forms
  // or to a command that opens nothing.
  bool described = true;
  // The columns whose read reports a code with its empty text (a value that means "none"), with
  // that code; the grid shows the empty cell and writes nothing back while it stays empty.
  std::map<int, int> emptyRead = {};
  // The columns whose cells the exchange's rules refuse to take back as the defaults leave them,
  // whatever their text, with the message number of the refusal.
  std::map<int, int> refused = {};
  // The choices of a list that show as another of its values once stored (a key type that
  // needs a number shows "no function" until it has one), by value.
  std::map<int, int> choiceShownAs = {};
};

void PrintTo(const ShippedScreen& s, std::ostream* os) {
  *os << s.title;
}

const ShippedScreen kScreens[] = {
    {"System Miscellaneous", 23},
    {"System Emergency Dial", 25},
    {"System Quick Dial", 26},
    {"System Absent Messages", 27},
    {"System Class Of Service", 28},
    {"System Charge Settings", 29},
    // The floating numbers and the voice-mail channels ship without numbers, and the exchange
    // wants one in each of them.
    {"Floating", 19, {{1, 21001}}},
    {"Phantom", 20},
    {"VoiceMailVm", 22, {{2, 21001}}},
    {"VoiceMailSys", 22},
    {"Ext. Jack CLIP/COLP Number", 10},
    {"Ext. Jack CLIP/COLP Number 1-2", 10},
    {"Ext. Jack CLIP/COLP Number 2-1", 10},
    {"Ext. Jack CLIP/COLP Number 2-2", 10},
    {"Ext. Jack CLIP/COLP Number 3-1", 10},
    {"Ext. Jack CLIP/COLP Number 3-2", 10},
    {"Ext. Jack CLIP/COLP Number 4-1", 10},
    {"Ext. Jack CLIP/COLP Number 4-2", 10},
    {"Ext. Jack CLIP/COLP Number 5-1", 10},
    {"Ext. Jack CLIP/COLP Number 6-1", 10},
    {"Ext. Jack CLIP/COLP Number 7-1", 10},
    {"Ext. Jack CLIP/COLP Number 8-1", 10},
    {"Ext. ISDN CLIP/COLP Number", 6},
    {"Ext. ISDN CLIP/COLP Number Port3", 6},
    {"Isdn Port", 1},
    {"CO ISDN Port Settings", 2},
    // Screen 3 owns no items: its cells show those of screen 2 and take no text.
    {"Isdn Co Trg", 2, {}, false},
    // The message number is empty while an entry's pattern is off, and only 1 to 14 are stored.
    {"CO ISDN Call Handling Table", 4, {{16, 20099}}},
    {"Ext. ISDN Port Settings", 5},
    // Screen 7 owns no items: the section shows fields of screen 5, and no command opens it, so
    // it has no description block.
    {"Ext. ISDN Voice Message", 5, {}, false},
    {"Ext. ISDN ISDN Ext Feature", 8},
    {"Ext. ISDN ISDN Ext Feature CLIP/COLP Selection", 8},
    {"Analog Co", 47},
    // No command opens the analog numbers; the form, made by its class name, describes its item.
    {"Analog Ext", 48},
    {"System Speed Dial Page0", 24},
    {"System Speed Dial Page1", 24},
    {"System Speed Dial Page2", 24},
    {"System Speed Dial Page3", 24},
    {"System Speed Dial Page4", 24},
    {"System Speed Dial Page5", 24},
    {"System Speed Dial Page6", 24},
    {"System Resources", 35},
    {"System Resources DISA User Codes", 35},
    // The quick setup form has no screen: every item is there to show.
    {"QuickSetup Configuration", -1},
    {"QuickSetup HandlingTable", -1},
    // A preferred line reads "none" (message 20130) unless its type is 3.
    {"Ext. Jack PT Set", 13, {}, true, {{2, 20130}, {4, 20130}}},
    {"Ext. Jack Operator Feature Jack", 14},
    {"Ext. Jack Operator Feature System", 14},
    {"Ext. Jack Extension Settings Page1", 9},
    {"Ext. Jack Extension Settings Page2", 9},
    {"Ext. Jack Extension Feature", 15},
    {"Ext. Jack Extension Feature CLIP/COLP Selection", 15},
    // The flexible keys and the consoles: every key ships without function ("99"), and its
    // number cell is empty (a key without function takes digits and becomes a one-touch key);
    // the one-touch type shows as no function until it has its number.
    {"Ext. Jack Flexible Co Button", 11, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Co Button 2", 11, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Co Button 3", 11, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Co Button 4", 11, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Co Button 5", 11, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Co Button 6", 11, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Co Button 7", 11, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Co Button 8", 11, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Pf Button", 12, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Pf Button Jack2-1", 12, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Pf Button Jack3-1", 12, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Pf Button Jack4-1", 12, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Pf Button Jack5-1", 12, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Pf Button Jack6-1", 12, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Pf Button Jack7-1", 12, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Pf Button Jack8-1", 12, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Ext. Jack Flexible Pf Station", 12},
    {"Ext. Jack Flexible Pf Station Jack2-2", 12},
    {"Ext. Jack Flexible Pf Station Jack3-2", 12},
    {"Ext. Jack Flexible Pf Station Jack4-2", 12},
    {"Dss Console Dss", 21, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Dss Console Co", 21},
    {"Dss Console Pf", 21, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Dss Console Dss2", 21, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Dss Console Dss2 Co", 21},
    {"Dss Console Dss2 Pf", 21, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Dss Console Dss3", 21, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Dss Console Dss3 Co", 21},
    {"Dss Console Dss3 Pf", 21, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Dss Console Dss4", 21, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Dss Console Dss4 Co", 21},
    {"Dss Console Dss4 Pf", 21, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"Hunting Group Extension Assignment", 16},
    {"Hunting Group Group Settings", 17},
    // A member's UCD switch takes nothing while the group has no member there.
    // clang-format off
    {"Hunting Group Hunting Feature", 18, {}, true, {},
     {{2, 20999}, {4, 20999}, {6, 20999}, {8, 20999}, {10, 20999}, {12, 20999}, {14, 20999},
      {16, 20999}, {18, 20999}, {20, 20999}, {22, 20999}, {24, 20999}}},
    // clang-format on
    {"Ars Mode", 37},
    {"Ars Time", 37},
    {"Ars Modify", 37},
    {"Ars Leading Digit", 38},
    {"Ars Routing Plans", 39},
    {"Trs Deny", 40},
    {"Trs Exception", 41},
    {"Lcr Common Tbl Sys", 42},
    {"Lcr Common Tbl Item", 42},
    {"Lcr Carrier Tbl", 43},
    {"Lcr Lead Digits table1", 44},
    {"Lcr Lead Digits table2", 44},
    {"Lcr Lead Digits table3", 44},
    {"Lcr Lead Digits table4", 44},
    {"Lcr Lead Digits table5", 44},
    {"Lcr Lead Digits table6", 44},
    {"Lcr Lead Digits table7", 44},
    {"Lcr Lead Digits table8", 44},
    {"Lcr Time Fee1", 45},
    {"Lcr Time Fee2", 45},
    {"Lcr Time Fee3", 45},
    {"Lcr Time Fee4", 45},
    {"Lcr Time Fee5", 45},
    {"Lcr Time Fee6", 45},
    {"Lcr Time Fee7", 45},
    {"Lcr Time Fee8", 45},
    {"Lcr Excp Digit", 46},
    // The limited level's forms.
    {"LIMT System", 52},
    {"LIMT System Speed Dial", 49},
    {"LIMT System Speed Dial2", 49},
    {"LIMT System Speed Dial3", 49},
    {"LIMT System Speed Dial4", 49},
    {"LIMT System Speed Dial5", 49},
    {"LIMT Quick Dial", 50},
    {"LIMT Absent Message", 51},
    {"LIMT DISA User Code", 53},
    // clang-format off
    {"LIMT Hunting Group Feature", 61, {}, true, {},
     {{2, 20999}, {4, 20999}, {6, 20999}, {8, 20999}, {10, 20999}, {12, 20999}, {14, 20999},
      {16, 20999}, {18, 20999}, {20, 20999}, {22, 20999}, {24, 20999}}},
    // clang-format on
    {"LIMT Settings", 60, {}, true, {{2, 20130}, {4, 20130}}},
    {"LIMT Operator", 55},
    {"LIMT Operator System", 55},
    {"LIMT Station", 56},
    {"LIMT Extention Feature Selection", 56},
    {"LIMT Isdn Ext.", 57},
    {"LIMT Isdn Ext Feature Selection", 57},
    {"LIMT Isdn Ext Feature P3", 57},
    {"LIMT Dss Console", 54, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Dss Console Co", 54},
    {"LIMT Dss Console Pf", 54, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Dss Console 2", 54, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Dss Console 2 Co", 54},
    {"LIMT Dss Console 2 Pf", 54, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Dss Console 3", 54, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Dss Console 3 Co", 54},
    {"LIMT Dss Console 3 Pf", 54, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Dss Console 4", 54, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Dss Console 4 Co", 54},
    {"LIMT Dss Console 4 Pf", 54, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Pf Button", 59, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Pf Button 2", 59, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Pf Button 3", 59, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Pf Button 4", 59, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Pf Button 5", 59, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Pf Button 6", 59, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Pf Button 7", 59, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Pf Button 8", 59, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Pf Station", 59},
    {"LIMT Flexible Pf Station 2", 59},
    {"LIMT Flexible Pf Station 3", 59},
    {"LIMT Flexible Pf Station 4", 59},
    {"LIMT Flexible Co Button", 58, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Co Button 2", 58, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Co Button 3", 58, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Co Button 4", 58, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Co Button 5", 58, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Co Button 6", 58, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Co Button 7", 58, {}, true, {{2, 20130}}, {}, {{2, 99}}},
    {"LIMT Flexible Co Button 8", 58, {}, true, {{2, 20130}}, {}, {{2, 99}}},
};

// Sections of no program list entry: they have no description lines.
bool WithoutDescriptions(const std::string& title) {
  return title.rfind("QuickSetup ", 0) == 0;
}

// One cell of a form's grid and the item that serves it, with the item's own arguments.
struct Cell {
  CScreenItem* item;
  int row; // grid data row
  int col; // grid column
};

class ShippedScreenTest : public ::testing::TestWithParam<ShippedScreen> {
protected:
  void SetUp() override {
    AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
    ASSERT_EQ(0, m_state.LoadLanguageFile(AppPaths().LanguageFilePath()));
    SetFrameState(&m_state);
    m_doc = std::make_unique<CPC470Doc>();
    CSysDataFile file(&m_doc->m_sysData);
    ASSERT_EQ(1, file.Load(AppPaths().FolderFile("default.dma")));
    // As after a load: the whole working image, numbering and prefixes included, then the
    // screen as a form refreshes it when it opens.
    ASSERT_EQ(1, m_doc->m_workData.CopyScreenFrom(m_doc->m_sysData, -1));
    ASSERT_EQ(1, m_doc->m_workData.CopyScreenFrom(m_doc->m_sysData, GetParam().screen));
    m_section = m_doc->Screens().Lookup(GetParam().title);
    ASSERT_NE(nullptr, m_section) << "no section " << GetParam().title << " in test.dat";
    m_cf.title = GetParam().title;
  }
  void TearDown() override {
    m_doc.reset();
    SetFrameState(nullptr);
  }

  // Every cell the grid builds from the section, past the caption column.
  std::vector<Cell> Cells() const {
    std::vector<Cell> cells;
    const int items = static_cast<int>(m_section->m_items.size());
    const int captions = static_cast<int>(m_section->m_rowCaptions.size());
    if (m_section->m_direction == 0) {
      for (int r = 0; r < captions; ++r)
        for (int c = 1; c < items; ++c)
          cells.push_back({m_section->m_items[c].get(), r, c});
    } else {
      for (int r = 0; r + 1 < items; ++r)
        for (int c = 1; c <= captions; ++c)
          cells.push_back({m_section->m_items[r + 1].get(), r, c});
    }
    return cells;
  }

  static std::string At(const Cell& cell) {
    return "cell (" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ") \"" +
           cell.item->m_caption + "\"";
  }

  CFrameState m_state;
  std::unique_ptr<CPC470Doc> m_doc;
  CScreenSection* m_section = nullptr;
  FakeColumnFunc m_cf;
};

TEST_P(ShippedScreenTest, EveryCellReadsAndWritesBackUnchanged) {
  const std::vector<Cell> cells = Cells();
  ASSERT_FALSE(cells.empty());
  const std::vector<uint8_t> before = m_doc->m_workData.m_dataArea;
  for (const Cell& cell : cells) {
    // A cell that shows no text and takes none (key 11 has no name) is never read or written.
    if (cell.item->IsRowNoStr(cell.row) && cell.item->IsRowDisabled(cell.row))
      continue;
    int error = -2;
    m_cf.row = cell.row;
    m_cf.col = cell.col;
    const std::string text = cell.item->GetText(&m_cf, cell.row, cell.col, error);
    // The grid shows the text, translated, where a mixed cell finds its selector; a mixed cell
    // whose selector names none of its kinds has no value (a forwarding destination of "None").
    m_cf.SetCellText(cell.row, cell.col, m_doc->GetLabel(text, GetParam().title));
    if (error == -1 && cell.item->IsMixedItem())
      continue;
    const auto none = GetParam().emptyRead.find(cell.col);
    if (none != GetParam().emptyRead.end() && text.empty() && error == none->second)
      continue;
    EXPECT_EQ(0, error) << At(cell);
    // A disabled cell takes no text (the second channel of a voice-mail port, for one).
    const CRowList& disabled = cell.item->m_disableRows;
    if (error != 0 || std::find(disabled.begin(), disabled.end(), cell.row) != disabled.end())
      continue;
    const auto refused = GetParam().emptyRefused.find(cell.col);
    const auto always = GetParam().refused.find(cell.col);
    const int expected = always != GetParam().refused.end() ? always->second
                         : text.empty() && refused != GetParam().emptyRefused.end()
                             ? refused->second
                             : 0;
    EXPECT_EQ(expected, cell.item->SetText(&m_cf, cell.row, cell.col, text))
        << At(cell) << " \"" << text << "\"";
    EXPECT_TRUE(before == m_doc->m_workData.m_dataArea)
        << At(cell) << ": writing \"" << text << "\" back changed the working image";
    m_doc->m_workData.m_dataArea = before;
  }
}

TEST_P(ShippedScreenTest, EveryChoiceIsStoredAndShownAgain) {
  const std::vector<uint8_t> before = m_doc->m_workData.m_dataArea;
  int lists = 0;
  for (const Cell& cell : Cells()) {
    auto* combo = dynamic_cast<CComboItem*>(cell.item);
    if (!combo)
      continue;
    ++lists;
    auto labelOf = [&](int value) {
      for (const CComboChoice& c : combo->m_list)
        if (c.m_value == value)
          return m_doc->GetLabel(c.m_text, GetParam().title);
      return std::string();
    };
    for (const CComboChoice& choice : combo->m_list) {
      const std::string label = m_doc->GetLabel(choice.m_text, GetParam().title);
      EXPECT_EQ(0, combo->SetText(&m_cf, cell.row, cell.col, label)) << At(cell) << " " << label;
      const auto other = GetParam().choiceShownAs.find(choice.m_value);
      const std::string shown =
          other != GetParam().choiceShownAs.end() ? labelOf(other->second) : label;
      int error = -2;
      EXPECT_EQ(shown, combo->GetText(&m_cf, cell.row, cell.col, error)) << At(cell);
      EXPECT_EQ(0, error) << At(cell) << " " << label;
    }
    m_doc->m_workData.m_dataArea = before;
  }
  if (lists == 0)
    GTEST_SKIP() << "no lists on this screen";
}

TEST_P(ShippedScreenTest, CaptionsAndDescriptionsAreThere) {
  const CLngSection* texts = FindLngSection(CPC470Doc::LabelSection(GetParam().title));
  ASSERT_NE(nullptr, texts) << "no language section for " << GetParam().title;
  for (const auto& item : m_section->m_items)
    EXPECT_NE("", texts->GetValue(item->m_caption, "")) << "caption key " << item->m_caption;

  if (WithoutDescriptions(GetParam().title))
    return;
  // One description line per item past the caption column, in the block of the title; none for
  // a section without a block.
  std::istringstream file(TempFolder::read(AppPaths().FolderFile("systemdata.txt")));
  std::string line;
  bool inside = false;
  size_t lines = 0;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (!line.empty() && line[0] == '@') {
      if (inside)
        break;
      inside = line.substr(1) == GetParam().title;
    } else if (inside && !line.empty() && (line[0] == '[' || line[0] == '(')) {
      ++lines;
    }
  }
  EXPECT_EQ(GetParam().described ? m_section->m_items.size() - 1 : 0u, lines);
}

// A limited section shows only items its screen commits and discards: whatever a cell takes is
// undone by the copy of the screen from the committed image, as Cancel does.
TEST_P(ShippedScreenTest, EveryEditOfALimitedSectionIsUndoneByItsScreensCopy) {
  if (std::string(GetParam().title).rfind("LIMT ", 0) != 0)
    GTEST_SKIP() << "a form of the full level";
  const std::vector<uint8_t> before = m_doc->m_workData.m_dataArea;
  ASSERT_TRUE(before == m_doc->m_sysData.m_dataArea);
  int taken = 0;
  for (const Cell& cell : Cells()) {
    std::vector<std::string> texts = {"1", "12", "A", "1234", "201"};
    if (auto* combo = dynamic_cast<CComboItem*>(cell.item)) {
      texts.clear();
      for (const CComboChoice& choice : combo->m_list)
        texts.push_back(m_doc->GetLabel(choice.m_text, GetParam().title));
    }
    m_cf.row = cell.row;
    m_cf.col = cell.col;
    for (const std::string& text : texts) {
      if (cell.item->SetText(&m_cf, cell.row, cell.col, text) != 0)
        continue;
      taken += m_doc->m_workData.m_dataArea != before ? 1 : 0;
      ASSERT_EQ(1, m_doc->m_workData.CopyScreenFrom(m_doc->m_sysData, GetParam().screen));
      EXPECT_TRUE(before == m_doc->m_workData.m_dataArea)
          << At(cell) << " \"" << text << "\" wrote outside screen " << GetParam().screen;
      m_doc->m_workData.m_dataArea = before;
    }
  }
  // A section whose cells the defaults keep from taking anything has nothing to undo.
  if (GetParam().refused.empty())
    EXPECT_GT(taken, 0);
}

INSTANTIATE_TEST_SUITE_P(SettingForms, ShippedScreenTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) {
                           // The screen, then its section: a screen may have several.
                           std::string name = info.param.screen < 0
                                                  ? std::string("all_")
                                                  : std::to_string(info.param.screen) + "_";
                           for (const char* at = info.param.title; *at; ++at)
                             name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                           return name;
                         });

// A header layout of the installation's profile and the sections whose grids it heads.
struct ShippedLayout {
  const char* key;
  std::vector<const char*> sections;
};

void PrintTo(const ShippedLayout& l, std::ostream* os) {
  *os << l.key;
}

class ShippedHeaderLayoutTest : public ::testing::TestWithParam<ShippedLayout> {};

TEST_P(ShippedHeaderLayoutTest, BlocksCoverTheColumnsOfEverySectionAndAreTranslated) {
  zb::Profile install(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini");
  const std::string section = std::string("Systemdata\\") + GetParam().key;
  ASSERT_EQ(1, install.getInt(section, "GridCount", 0));
  std::vector<int> spans;
  std::istringstream assign(install.getString(section, "BlockAssign"));
  for (std::string n; std::getline(assign, n, ',');)
    spans.push_back(std::stoi(n));
  EXPECT_EQ(install.getInt(section, "BlockCount", 0), static_cast<int>(spans.size()));

  AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
  CFrameState state;
  ASSERT_EQ(0, state.LoadLanguageFile(AppPaths().LanguageFilePath()));
  SetFrameState(&state);
  {
    CPC470Doc doc;
    for (const char* title : GetParam().sections) {
      const CScreenSection* s = doc.Screens().Lookup(title);
      ASSERT_NE(nullptr, s) << title;
      // The grid's columns: the items, or in a section of one item per row the caption column
      // and a column a row caption.
      const size_t columns = s->m_direction == 0 ? s->m_items.size() : s->m_rowCaptions.size() + 1;
      EXPECT_EQ(columns, static_cast<size_t>(std::accumulate(spans.begin(), spans.end(), 0)))
          << title;
      for (size_t b = 1; b <= spans.size(); ++b) {
        char key[16];
        std::snprintf(key, sizeof key, "String01%02zu", b);
        const std::string caption = install.getString(section, key);
        EXPECT_FALSE(caption.empty()) << key;
        EXPECT_NE(caption, doc.GetLabel(caption, title)) << title << " " << key << " untranslated";
      }
    }
  }
  SetFrameState(nullptr);
}

const ShippedLayout kLayouts[] = {
    {"System Class Of Service", {"System Class Of Service"}},
    {"Ext. Jack CLIP/COLP Number",
     {"Ext. Jack CLIP/COLP Number", "Ext. Jack CLIP/COLP Number 1-2",
      "Ext. Jack CLIP/COLP Number 2-1", "Ext. Jack CLIP/COLP Number 2-2",
      "Ext. Jack CLIP/COLP Number 3-1", "Ext. Jack CLIP/COLP Number 3-2",
      "Ext. Jack CLIP/COLP Number 4-1", "Ext. Jack CLIP/COLP Number 4-2",
      "Ext. Jack CLIP/COLP Number 5-1", "Ext. Jack CLIP/COLP Number 6-1",
      "Ext. Jack CLIP/COLP Number 7-1", "Ext. Jack CLIP/COLP Number 8-1"}},
    {"Ext. ISDN CLIP/COLP Number",
     {"Ext. ISDN CLIP/COLP Number", "Ext. ISDN CLIP/COLP Number Port3"}},
    {"Ext. Jack Flexible Pf Button",
     {"Ext. Jack Flexible Pf Button", "Ext. Jack Flexible Pf Button Jack2-1",
      "Ext. Jack Flexible Pf Button Jack3-1", "Ext. Jack Flexible Pf Button Jack4-1",
      "Ext. Jack Flexible Pf Button Jack5-1", "Ext. Jack Flexible Pf Button Jack6-1",
      "Ext. Jack Flexible Pf Button Jack7-1", "Ext. Jack Flexible Pf Button Jack8-1"}},
    {"Ext. Jack Flexible Pf Station",
     {"Ext. Jack Flexible Pf Station", "Ext. Jack Flexible Pf Station Jack2-2",
      "Ext. Jack Flexible Pf Station Jack3-2", "Ext. Jack Flexible Pf Station Jack4-2"}},
    {"System Speed Dial Page0", {"System Speed Dial Page0"}},
    {"System Speed Dial Page1", {"System Speed Dial Page1"}},
    {"System Speed Dial Page2", {"System Speed Dial Page2"}},
    {"System Speed Dial Page3", {"System Speed Dial Page3"}},
    {"System Speed Dial Page4", {"System Speed Dial Page4"}},
    {"System Speed Dial Page5", {"System Speed Dial Page5"}},
    {"System Speed Dial Page6", {"System Speed Dial Page6"}},
    {"QuickSetup HandlingTable", {"QuickSetup HandlingTable"}},
    {"Lcr Lead Digits table1", {"Lcr Lead Digits table1"}},
    {"Lcr Lead Digits table2", {"Lcr Lead Digits table2"}},
    {"Lcr Lead Digits table3", {"Lcr Lead Digits table3"}},
    {"Lcr Lead Digits table4", {"Lcr Lead Digits table4"}},
    {"Lcr Lead Digits table5", {"Lcr Lead Digits table5"}},
    {"Lcr Lead Digits table6", {"Lcr Lead Digits table6"}},
    {"Lcr Lead Digits table7", {"Lcr Lead Digits table7"}},
    {"Lcr Lead Digits table8", {"Lcr Lead Digits table8"}},
    // One layout for the eight time and fee pages.
    {"Lcr Time Fee1",
     {"Lcr Time Fee1", "Lcr Time Fee2", "Lcr Time Fee3", "Lcr Time Fee4", "Lcr Time Fee5",
      "Lcr Time Fee6", "Lcr Time Fee7", "Lcr Time Fee8"}},
    {"Lcr Excp Digit", {"Lcr Excp Digit"}},
    {"Ars Time", {"Ars Time"}},
    {"Ars Leading Digit", {"Ars Leading Digit"}},
    {"Ars Routing Plans", {"Ars Routing Plans"}},
    {"Trs Deny", {"Trs Deny"}},
    {"Trs Exception", {"Trs Exception"}},
    {"Hunting Group Group Settings", {"Hunting Group Group Settings"}},
    {"Hunting Group Hunting Feature", {"Hunting Group Hunting Feature"}},
    {"LIMT System Speed Dial", {"LIMT System Speed Dial"}},
    {"LIMT System Speed Dial2", {"LIMT System Speed Dial2"}},
    {"LIMT System Speed Dial3", {"LIMT System Speed Dial3"}},
    {"LIMT System Speed Dial4", {"LIMT System Speed Dial4"}},
    {"LIMT System Speed Dial5", {"LIMT System Speed Dial5"}},
    {"LIMT Hunting Group Feature", {"LIMT Hunting Group Feature"}},
    {"LIMT Settings", {"LIMT Settings"}},
    {"LIMT Operator", {"LIMT Operator"}},
    {"LIMT Station", {"LIMT Station"}},
    {"LIMT Extention Feature Selection", {"LIMT Extention Feature Selection"}},
    {"LIMT Isdn Ext.", {"LIMT Isdn Ext."}},
    {"LIMT Isdn Ext Feature Selection", {"LIMT Isdn Ext Feature Selection"}},
    {"LIMT Isdn Ext Feature P3", {"LIMT Isdn Ext Feature P3"}},
};

INSTANTIATE_TEST_SUITE_P(HeaderGrids, ShippedHeaderLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) {
                           std::string name;
                           for (const char* at = info.param.key; *at; ++at)
                             if (std::isalnum(static_cast<unsigned char>(*at)))
                               name += *at;
                           return name;
                         });

// A screen that owns no items only shows: none of its cells takes an edit, which would stay in
// the working image, never committed nor discarded.
TEST(ShippedDisplayOnlyTest, EveryCellOfTheTrunkGroupScreenIsDisabled) {
  AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
  CFrameState state;
  ASSERT_EQ(0, state.LoadLanguageFile(AppPaths().LanguageFilePath()));
  SetFrameState(&state);
  {
    CPC470Doc doc;
    const CScreenSection* section = doc.Screens().Lookup("Isdn Co Trg");
    ASSERT_NE(nullptr, section);
    const int rows = static_cast<int>(section->m_rowCaptions.size());
    ASSERT_GT(rows, 0);
    for (size_t c = 1; c < section->m_items.size(); ++c) {
      const CRowList& disabled = section->m_items[c]->m_disableRows;
      for (int r = 0; r < rows; ++r)
        EXPECT_NE(std::find(disabled.begin(), disabled.end(), r), disabled.end())
            << section->m_items[c]->m_caption << " row " << r;
    }
  }
  SetFrameState(nullptr);
}

// The shipped call handling table passes the three checks its form runs before a commit.
TEST(ShippedDefaultsTest, TheCallHandlingTablePassesItsChecks) {
  AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
  CPC470Doc doc;
  CSysDataFile file(&doc.m_sysData);
  ASSERT_EQ(1, file.Load(AppPaths().FolderFile("default.dma")));
  ASSERT_EQ(1, doc.m_workData.CopyScreenFrom(doc.m_sysData, 4));
  EXPECT_EQ(0, doc.m_mapper->CheckDdiMsnPorts());
  EXPECT_EQ(0, doc.m_mapper->CheckDdiMsnNumbers());
  EXPECT_EQ(0, doc.m_mapper->CheckDdiMsnEntries());
}

// The shipped key tables and consoles pass the checks their forms run before a commit, with the
// marks their forms take on opening: every key ships without function.
TEST(ShippedDefaultsTest, TheKeyTablesAndConsolesPassTheirChecks) {
  AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
  CPC470Doc doc;
  CSysDataFile file(&doc.m_sysData);
  ASSERT_EQ(1, file.Load(AppPaths().FolderFile("default.dma")));
  for (int screen : {11, 12, 21})
    ASSERT_EQ(1, doc.m_workData.CopyScreenFrom(doc.m_sysData, screen));
  CFieldMapper& m = *doc.m_mapper;
  EXPECT_EQ(0, m.CheckDssPairs());
  m.MarkCoKeys();
  m.MarkPfKeys();
  m.MarkDssKeys();
  m.MarkDssPfKeys();
  EXPECT_EQ(0, m.CheckCoKeys() + m.CheckPfKeys() + m.CheckDssKeys() + m.CheckDssPfKeys());
  // Every console ships as none: both words of its pair all ones.
  for (int console = 0; console < 4; ++console) {
    const uint8_t* pair = doc.m_sysData.ElementData(73, console);
    ASSERT_NE(nullptr, pair);
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(0xFF, pair[b]) << "console " << console << " byte " << b;
  }
}

// The shipped route plans are empty and pass the plan check the routing plan form runs before a
// commit.
TEST(ShippedDefaultsTest, TheRoutePlansPassTheirCheck) {
  AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
  CPC470Doc doc;
  CSysDataFile file(&doc.m_sysData);
  ASSERT_EQ(1, file.Load(AppPaths().FolderFile("default.dma")));
  ASSERT_EQ(1, doc.m_workData.CopyScreenFrom(doc.m_sysData, 39));
  EXPECT_EQ(0, doc.m_mapper->UnpackArsPlans());
  EXPECT_EQ(0, doc.m_mapper->CheckArsPlans());
}

TEST(ShippedTabCaptionsTest, EveryPageOfAPagedFormHasItsTranslatedCaption) {
  struct Paged {
    const char* title; // the form's title: its profile section and its language section
    int pages;
  };
  const Paged forms[] = {{"VoiceMailSys", 2},
                         {"Ext. Jack CLIP/COLP Number", 12},
                         {"Ext. ISDN CLIP/COLP Number", 2},
                         {"Ext. ISDN ISDN Ext Feature", 2},
                         {"System Speed Dial Page0", 7},
                         {"System Resources", 2},
                         {"QuickSetup Configuration", 2},
                         {"Ext. Jack Extension Settings Page1", 2},
                         {"Ext. Jack Operator Feature Jack", 2},
                         {"Ext. Jack Extension Feature", 2},
                         {"Lcr Common Tbl Sys", 2},
                         {"Lcr Lead Digits table1", 8},
                         {"Lcr Time Fee1", 8},
                         {"Ars Mode", 3},
                         {"Ext. Jack Flexible Co Button", 8},
                         {"Ext. Jack Flexible Pf Button", 8},
                         {"Dss Console Dss", 4},
                         {"LIMT System Speed Dial", 5},
                         {"LIMT Operator", 2},
                         {"LIMT Station", 2},
                         {"LIMT Isdn Ext.", 3}};
  zb::Profile install(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini");
  AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
  CFrameState state;
  ASSERT_EQ(0, state.LoadLanguageFile(AppPaths().LanguageFilePath()));
  for (const Paged& form : forms) {
    const CLngSection* texts = state.FindLngSection(CPC470Doc::LabelSection(form.title));
    ASSERT_NE(nullptr, texts) << form.title;
    for (int n = 1; n <= form.pages; ++n) {
      const std::string key = "Page" + std::to_string(n);
      const std::string value = install.getString(std::string("Systemdata\\") + form.title, key);
      ASSERT_FALSE(value.empty()) << form.title << " " << key;
      EXPECT_NE("", texts->GetValue(value, "")) << form.title << " " << key << " = " << value;
    }
  }
}

// The caption grids of the flexible PF button form show the "Page%dHeader" text of the page
// shown, from the profile section of the grid's family, translated in its language section.
TEST(ShippedTabCaptionsTest, EveryPageOfTheFlexiblePfFormHasItsTranslatedCaptions) {
  zb::Profile install(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini");
  AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
  CFrameState state;
  ASSERT_EQ(0, state.LoadLanguageFile(AppPaths().LanguageFilePath()));
  for (const char* family : {"Ext. Jack Flexible Pf Button", "Ext. Jack Flexible Pf Station"}) {
    const CLngSection* texts = state.FindLngSection(CPC470Doc::LabelSection(family));
    ASSERT_NE(nullptr, texts) << family;
    for (int n = 1; n <= 8; ++n) {
      const std::string key = "Page" + std::to_string(n) + "Header";
      const std::string value = install.getString(std::string("Systemdata\\") + family, key);
      ASSERT_FALSE(value.empty()) << family << " " << key;
      EXPECT_NE("", texts->GetValue(value, "")) << family << " " << key << " = " << value;
    }
  }
}

// The installation names a key of the language section, never the text itself, so that a
// translation changes the buttons and the filter label of Import and Export.
TEST(ShippedButtonCaptionsTest, EveryFormButtonKeyHasItsText) {
  zb::Profile install(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini");
  AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
  CFrameState state;
  ASSERT_EQ(0, state.LoadLanguageFile(AppPaths().LanguageFilePath()));
  const CLngSection* common = state.FindLngSection("SystemdataCommon");
  ASSERT_NE(nullptr, common);
  for (const char* key :
       {"ButtonOk", "ButtonCancel", "ButtonApply", "ButtonHelp", "ButtonCopy", "ButtonPaste",
        "ButtonPasteAll", "ButtonHandling", "ButtonImport", "ButtonExport", "TxtFileName"}) {
    const std::string value = install.getString("Systemdata", key);
    ASSERT_FALSE(value.empty()) << key;
    EXPECT_NE("", common->GetValue(value, "")) << key << " = " << value;
  }
}

// The shipped header layouts of the extension ISDN forms: every header grid's blocks span the
// data grid's columns once, in full, and each block caption has its text.
struct ShippedHeader {
  const char* title;
  int grids;
};

void PrintTo(const ShippedHeader& h, std::ostream* os) {
  *os << h.title;
}

class ShippedHeaderTest : public ::testing::TestWithParam<ShippedHeader> {};

TEST_P(ShippedHeaderTest, BlocksOfEveryBandSpanTheColumnsOnce) {
  const ShippedHeader& h = GetParam();
  zb::Profile install(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini");
  const std::string section = std::string("Systemdata\\") + h.title;
  ASSERT_EQ(h.grids, install.getInt(section, "GridCount", 0));
  std::vector<int> counts;
  std::istringstream countText(install.getString(section, "BlockCount"));
  for (std::string n; std::getline(countText, n, ':');)
    counts.push_back(std::stoi(n));
  ASSERT_EQ(static_cast<size_t>(h.grids), counts.size());
  // One list for all bands: a ':' would end it.
  const std::string assign = install.getString(section, "BlockAssign");
  EXPECT_EQ(assign.find(':'), std::string::npos);
  std::vector<int> spans;
  std::istringstream assignText(assign);
  for (std::string n; std::getline(assignText, n, ',');)
    spans.push_back(std::stoi(n));
  ASSERT_EQ(static_cast<size_t>(std::accumulate(counts.begin(), counts.end(), 0)), spans.size());

  AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
  CFrameState state;
  ASSERT_EQ(0, state.LoadLanguageFile(AppPaths().LanguageFilePath()));
  SetFrameState(&state);
  {
    CPC470Doc doc;
    const CScreenSection* screen = doc.Screens().Lookup(h.title);
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(static_cast<int>(screen->m_items.size()), install.getInt(section, "ItemCount", 0));
    size_t at = 0;
    for (int g = 1; g <= h.grids; ++g) {
      int columns = 0;
      for (int b = 1; b <= counts[g - 1]; ++b, ++at) {
        EXPECT_GT(spans[at], 0) << "band " << g << " block " << b;
        columns += spans[at];
        char key[32];
        std::snprintf(key, sizeof key, "String%02d%02d", g, b);
        const std::string caption = install.getString(section, key);
        EXPECT_FALSE(caption.empty()) << key;
        EXPECT_NE(caption, doc.GetLabel(caption, h.title)) << key << " untranslated";
      }
      EXPECT_EQ(static_cast<int>(screen->m_items.size()), columns) << "band " << g;
    }
  }
  SetFrameState(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    IsdnExtension, ShippedHeaderTest,
    ::testing::Values(ShippedHeader{"Ext. ISDN Port Settings", 2},
                      ShippedHeader{"Ext. ISDN Voice Message", 1},
                      ShippedHeader{"Ext. ISDN ISDN Ext Feature", 1},
                      ShippedHeader{"Ext. ISDN ISDN Ext Feature CLIP/COLP Selection", 1}),
    [](const auto& info) {
      std::string name;
      for (const char* at = info.param.title; *at; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
      return name;
    });

} // namespace

// The header layouts of the extension jack sections: each band's blocks span the section's
// columns once, and every block caption is translated in the section's language section.
struct HeaderLayout {
  const char* title;
  int bands;
};

void PrintTo(const HeaderLayout& h, std::ostream* os) {
  *os << h.title;
}

class ShippedHeaderBandsTest : public ::testing::TestWithParam<HeaderLayout> {};

TEST_P(ShippedHeaderBandsTest, EveryBandSpansTheColumnsOnce) {
  const HeaderLayout& layout = GetParam();
  zb::Profile install(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini");
  const std::string section = std::string("Systemdata\\") + layout.title;
  ASSERT_EQ(layout.bands, install.getInt(section, "GridCount", 0));
  std::vector<int> counts, spans;
  std::istringstream countText(install.getString(section, "BlockCount"));
  for (std::string n; std::getline(countText, n, ':');)
    counts.push_back(std::stoi(n));
  std::istringstream spanText(install.getString(section, "BlockAssign"));
  for (std::string n; std::getline(spanText, n, ',');)
    spans.push_back(std::stoi(n));
  ASSERT_EQ(layout.bands, static_cast<int>(counts.size()));
  ASSERT_EQ(std::accumulate(counts.begin(), counts.end(), 0), static_cast<int>(spans.size()));

  AppPaths().Set(ZB_DATA_DIR, kModel, kLanguage);
  CFrameState state;
  ASSERT_EQ(0, state.LoadLanguageFile(AppPaths().LanguageFilePath()));
  SetFrameState(&state);
  {
    CPC470Doc doc;
    const CScreenSection* screen = doc.Screens().Lookup(layout.title);
    ASSERT_NE(nullptr, screen);
    const CLngSection* texts = state.FindLngSection(CPC470Doc::LabelSection(layout.title));
    ASSERT_NE(nullptr, texts);
    size_t at = 0;
    for (int band = 0; band < layout.bands; ++band) {
      int columns = 0;
      for (int b = 1; b <= counts[band]; ++b, ++at) {
        columns += spans[at];
        char key[32];
        std::snprintf(key, sizeof key, "String%02d%02d", band + 1, b);
        const std::string caption = install.getString(section, key);
        EXPECT_FALSE(caption.empty()) << key;
        EXPECT_NE("", texts->GetValue(caption, "")) << key << " = " << caption << " untranslated";
      }
      EXPECT_EQ(static_cast<int>(screen->m_items.size()), columns) << "band " << band + 1;
    }
  }
  SetFrameState(nullptr);
}

const HeaderLayout kHeaderLayouts[] = {
    {"Ext. Jack Extension Settings Page1", 2},
    {"Ext. Jack Extension Settings Page2", 2},
    {"Ext. Jack PT Set", 1},
    {"Ext. Jack Operator Feature Jack", 1},
    {"Ext. Jack Extension Feature", 1},
    {"Ext. Jack Extension Feature CLIP/COLP Selection", 1},
};

INSTANTIATE_TEST_SUITE_P(ExtensionJacks, ShippedHeaderBandsTest,
                         ::testing::ValuesIn(kHeaderLayouts), [](const auto& info) {
                           std::string name;
                           for (const char* at = info.param.title; *at; ++at)
                             name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                           return name;
                         });
