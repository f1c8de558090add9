// The key forms offscreen, as a user meets them: the flexible CO and PF buttons of the jacks and
// the DSS consoles opened by their commands over the shipped sections of their screens (each
// widened to eight columns, so that a jump can select column 7 as the program list does), with
// description lines that name their section, over images whose keys have no function and whose
// consoles are none. The key edits go through the field mapper as the grid's cells do.

#include "tests/forms/FormTestSupport.h"
#include "tests/forms/OnlineTestSupport.h"

#include "fieldmap/DigitTable.h"
#include "fieldmap/FieldMapper.h"
#include "forms/extension/ExtensionForms.h"
#include "forms/extension/KeyForms.h"
#include "forms/limited/LimitedForms.h"
#include "platform/core/Profile.h"
#include "screens/model/ScreenTransfer.h"

#include <QLabel>
#include <QTest>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

using formtest::FormFixture;

constexpr int kCoKeys = 76, kPfKeys = 77, kDssKeys = 78, kDssPfKeys = 79, kPairs = 73;
constexpr int kKeyNames = 167;
constexpr uint16_t kNoFunction = 0x0BFF;

bool IsKeySection(const std::string& title) {
  for (const char* prefix : {"Ext. Jack Flexible", "Dss Console", "LIMT Flexible", "LIMT Dss"})
    if (title.rfind(prefix, 0) == 0)
      return true;
  return false;
}

// The section's items: the caption column and the item blocks of its header.
int ItemCount(const std::string& section) {
  int n = 0;
  for (const char* open : {"<staticitem>\n", "<edititem>\n", "<comboitem>\n", "<mixeditem>\n"})
    for (size_t at = 0; (at = section.find(open, at)) != std::string::npos; ++at)
      ++n;
  return n;
}

// Copies of the section's first item after the caption column up to eight columns.
std::string Widen(std::string section) {
  const size_t from = section.find("</staticitem>\n") + 14;
  const bool combo = section.compare(from, 11, "<comboitem>") == 0;
  const std::string close = combo ? "</comboitem>\n" : "</edititem>\n";
  const std::string block = section.substr(from, section.find(close, from) + close.size() - from);
  while (ItemCount(section) < 8)
    section.insert(section.find("</header>"), block);
  return section;
}

// The shipped sections of the key forms, widened, and their titles.
std::string KeySections(std::vector<std::string>* titles = nullptr) {
  std::ifstream in(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/test.dat", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str(), out;
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  for (size_t at = 0; (at = text.find("<Section ", at)) != std::string::npos;) {
    const size_t end = text.find("</Section>\n", at) + 11;
    const std::string section = text.substr(at, end - at);
    const std::string title = section.substr(9, section.find('>') - 9);
    if (IsKeySection(title)) {
      out += Widen(section);
      if (titles)
        titles->push_back(title);
    }
    at = end;
  }
  return out;
}

// A description line naming its section and column, "<title>|<column>", for every column.
std::string Descriptions() {
  std::vector<std::string> titles;
  KeySections(&titles);
  std::string text;
  for (const std::string& t : titles) {
    text += "@" + t + "\r\n";
    for (int c = 1; c < 8; ++c)
      text += "[C" + std::to_string(c) + "] " + t + "|" + std::to_string(c) + "\r\n";
  }
  return text;
}

std::string Line(const std::string& title, int col) {
  return "[C" + std::to_string(col) + "] " + title + "|" + std::to_string(col);
}

const char* const kMessages = "20099\t\tThe sub-type is not known.\r\n"
                              "20130\t\tThe setting is incomplete.\r\n"
                              "20144\t\tThe pair has no console.\r\n"
                              "20145\t\tThe console has no pair.\r\n";

struct JumpCase {
  const char* section;
  int entry;
  int page;
  int grid; // the target: 1 the data grid m_grid, 2 m_grid2, 3 m_grid3 (consoles: CO, PF)
};

class KeyFormTest : public FormFixture {
protected:
  void SetUp() override {
    RegisterExtensionForms();
    RegisterLimitedForms();
    folder.write("M/L/systemdata.txt", Descriptions());
    FormFixture::Open(KeySections(), kMessages);
    main->m_bDataLoaded = 1;
    for (CSysData* image : {&doc->m_sysData, &doc->m_workData})
      ClearKeys(*image);
  }
  // Every key without function and every console none.
  static void ClearKeys(CSysData& image) {
    for (auto [item, count] :
         {std::pair{kCoKeys, 192}, {kPfKeys, 384}, {kDssKeys, 528}, {kDssPfKeys, 128}})
      for (int k = 0; k < count; ++k)
        ASSERT_TRUE(image.WriteWord(item, k, 0, kNoFunction));
    for (int c = 0; c < 4; ++c)
      SetPair(image, c, 0xFFFF, 0xFFFF);
    for (int e = 0; e < kDigitEntries; ++e)
      ASSERT_TRUE(image.WriteWord(kDigitTableItem, e, 0, 0));
  }
  static void SetPair(CSysData& image, int console, uint16_t jack, uint16_t paired) {
    ASSERT_TRUE(image.WriteWord(kPairs, console, 0, jack));
    ASSERT_TRUE(image.WriteWord(kPairs, console, 2, paired));
  }
  // A key word in both images, as a loaded file has it.
  void Stored(int item, int k, uint16_t w) {
    ASSERT_TRUE(doc->m_sysData.WriteWord(item, k, 0, w));
    ASSERT_TRUE(doc->m_workData.WriteWord(item, k, 0, w));
  }
  static uint16_t Word(const CSysData& image, int item, int k, int off = 0) {
    uint16_t w = 0;
    EXPECT_TRUE(image.ReadWord(item, k, off, &w));
    return w;
  }
  // A cell edit the way the grid stores one: through the key's converter into the working
  // image, marking the frame modified.
  void Edit(CSettingForm* form, const std::string& key, int row, const std::string& text) {
    ASSERT_EQ(0, doc->m_mapper->SetText(key, row, text)) << key << " " << row << " " << text;
    form->GetParentFrame()->m_bModified = 1;
    // The grids show it, as after the cell's own edit (a type selects its number's cell).
    form->OnUpdate(nullptr, form->Def().screenId);
  }
  // Asks a cell of grid for its in-place editor, as a key typed on it does.
  static void OpenEditor(CSysDataGrid& grid, int row, int col) {
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor(
        [&grid] { return !grid.IsTimerSet(TIMER_REPLACE) && !grid.IsTimerSet(TIMER_HEADERS); },
        10000));
    grid.EndEdit(1, 0);
    grid.m_colFunc->m_currow = row;
    grid.m_colFunc->m_curcol = col;
    grid.OnKeyDown(0);
  }
  // Opens the in-place editor of a cell of grid and types text into it (not yet ended).
  static void TypeInto(CSysDataGrid& grid, int row, int col, const std::string& text) {
    OpenEditor(grid, row, col);
    ASSERT_TRUE(grid.m_edit) << "no editor on " << row << "," << col;
    grid.m_edit->setText(QString::fromStdString(text));
  }
  // A PF key name (item 167: ten names of 16 bytes a jack), as a loaded file has it.
  void StoredName(int jack, int name, const std::string& text) {
    for (CSysData* image : {&doc->m_sysData, &doc->m_workData}) {
      uint8_t* e = image->ElementData(kKeyNames, jack);
      ASSERT_NE(e, nullptr);
      std::fill(e + 16 * name, e + 16 * name + 16, 0);
      std::copy(text.begin(), text.end(), e + 16 * name);
    }
  }
  static std::vector<uint8_t> NameBytes(const CSysData& image, int jack, int name) {
    const uint8_t* e = image.ElementData(kKeyNames, jack);
    return e ? std::vector<uint8_t>(e + 16 * name, e + 16 * name + 16) : std::vector<uint8_t>();
  }
  template <class Form> Form* OpenForm(int command) {
    auto* form = qobject_cast<Form*>(Command(command));
    EXPECT_NE(form, nullptr) << command;
    return form;
  }
  bool ShownCode(int code) const {
    static const std::map<int, std::string> texts = {{99, "The sub-type is not known."},
                                                     {130, "The setting is incomplete."},
                                                     {144, "The pair has no console."},
                                                     {145, "The console has no pair."}};
    return Shown(texts.at(code));
  }
  static std::string Desc(CSettingForm* form) { return form->m_desc->text().toStdString(); }
  // A PF form's jump to the item c.entry of section: the page and its grids, the target's
  // column, focus and description line.
  static void JumpPf(CFlexPfKeyForm* form, const std::string& section, const JumpCase& c) {
    form->GoToItem(section, c.entry);
    QApplication::processEvents();
    CSysDataGrid& target = c.grid == 1 ? form->m_grid : form->m_grid2;
    EXPECT_EQ(form->m_page, c.page);
    EXPECT_EQ(form->m_tab->GetCurSel(), c.page);
    EXPECT_EQ(CurCol(target), c.entry);
    EXPECT_TRUE(Focused(target));
    EXPECT_EQ(form->m_grid2.GetSafeWidget()->isVisible(), c.page < 4);
    EXPECT_TRUE(form->m_hdrgrid.GetSafeWidget()->isVisible());
    EXPECT_EQ(Desc(form), Line(section, c.entry));
  }
  static QRect Geometry(CMyGrid& grid) { return grid.GetSafeWidget()->geometry(); }
  static int CurCol(CSysDataGrid& grid) { return grid.m_colFunc->m_curcol; }
  static bool Focused(CMyGrid& grid) {
    QWidget* w = QApplication::focusWidget();
    return w != nullptr && (w == grid.GetSafeWidget() || grid.GetSafeWidget()->isAncestorOf(w));
  }
  // The digit entries in use in an image, and those its keys hold (a key's entry counted once
  // for each key that holds it).
  static std::multiset<int> HeldEntries(const CSysData& image) {
    std::multiset<int> held;
    for (auto [item, count] :
         {std::pair{kCoKeys, 192}, {kPfKeys, 384}, {kDssKeys, 528}, {kDssPfKeys, 128}})
      for (int k = 0; k < count; ++k) {
        const uint16_t w = Word(image, item, k);
        if (KeyTypeHasDigits(KeyWordType(w)) && KeyWordInfo(w) != kNoDigitEntry)
          held.insert(KeyWordInfo(w));
      }
    return held;
  }
  static std::multiset<int> UsedEntries(const CSysData& image) {
    std::multiset<int> used;
    for (int e = 0; e < kDigitEntries; ++e)
      if (Word(image, kDigitTableItem, e) & kDigitInUse)
        used.insert(e);
    return used;
  }
};

// ---- opening ------------------------------------------------------------------------------------

TEST_F(KeyFormTest, EachCommandOpensItsFormOnItsFirstPage) {
  struct Case {
    int command;
    const char* viewClass;
    int pages;
  };
  for (const Case& c : {Case{1506, "CViewDssConsole", 4}, Case{1507, "CViewExtJackFlexCoBtn", 8},
                        Case{1508, "CViewExtJackFlexPfBtn", 8}}) {
    SCOPED_TRACE(c.viewClass);
    auto* form = qobject_cast<CPagedForm*>(Command(c.command));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(IsViewOfClass(form, c.viewClass));
    EXPECT_EQ(form->m_tab->count(), c.pages);
    EXPECT_EQ(form->m_page, 0);
    EXPECT_TRUE(form->m_grid.GetSafeWidget()->isVisible());
    // Keys without function show as such.
    EXPECT_EQ(Cell(form, 0, 1), "KeyNone");
  }
  auto* dss = FormOf("CViewDssConsole");
  auto* console = qobject_cast<CViewDssConsole*>(dss);
  ASSERT_NE(console, nullptr);
  // The grids were built CO, PF, DSS: the DSS grid's line is the one shown.
  EXPECT_EQ(Desc(dss), Line("Dss Console Dss", 1));
  EXPECT_EQ(console->m_grid2.GetTextMatrix(1, 1), "99");
  EXPECT_EQ(console->m_grid3.GetTextMatrix(1, 1), "KeyNone");
}

// ---- programming a key: OK commits, Cancel discards, the digit entries go with the keys --------

TEST_F(KeyFormTest, ProgrammingAKeyCommitsOnOkAndCancelDiscardsIt) {
  struct Level {
    int command;
    const char* viewClass;
  };
  for (const Level& level : {Level{1507, "CViewExtJackFlexCoBtn"}, Level{1242, "CViewUsFlexCoBtn"}})
    for (bool ok : {true, false}) {
      SCOPED_TRACE(std::string(level.viewClass) + (ok ? " OK" : " Cancel"));
      for (CSysData* image : {&doc->m_sysData, &doc->m_workData})
        ClearKeys(*image);
      auto* form = OpenForm<CFlexCoKeyForm>(level.command);
      ASSERT_NE(form, nullptr);
      // Key 3 of the first jack: a location key, typed in its cell.
      Edit(form, "ecokey.type1", 3, "26");
      TypeInto(form->m_grid, 3, 2, "123");
      // Key 4: a one-touch key with its digits (a key without function takes digits).
      TypeInto(form->m_grid, 4, 2, "5551");
      ASSERT_EQ(form->m_grid.EndEdit(1, 0), 1);
      EXPECT_EQ(Word(doc->m_workData, kCoKeys, 3), (26 << 10) | 123);
      auto digits = [](const CSysData& image, uint16_t w) {
        char text[kDigitEntryDigits + 1] = {};
        EXPECT_EQ(KeyWordType(w), 2);
        EXPECT_EQ(GetDigitEntryText(image, KeyWordInfo(w), text), 0);
        return std::string(text);
      };
      EXPECT_EQ(digits(doc->m_workData, Word(doc->m_workData, kCoKeys, 4)), "5551");
      if (ok) {
        Click(form->m_btnok);
        EXPECT_EQ(FormOf(level.viewClass), nullptr);
        EXPECT_EQ(Word(doc->m_sysData, kCoKeys, 3), (26 << 10) | 123);
        EXPECT_EQ(digits(doc->m_sysData, Word(doc->m_sysData, kCoKeys, 4)), "5551");
      } else {
        bridge.answers.push_back(ID_YES);
        Click(form->m_btncancel);
        EXPECT_EQ(FormOf(level.viewClass), nullptr);
        EXPECT_EQ(Word(doc->m_sysData, kCoKeys, 3), kNoFunction);
        EXPECT_EQ(Word(doc->m_workData, kCoKeys, 4), kNoFunction);
      }
      // Every entry in use is held by exactly one key, in both images.
      for (const CSysData* image : {&doc->m_sysData, &doc->m_workData}) {
        const std::multiset<int> held = HeldEntries(*image);
        EXPECT_EQ(held, UsedEntries(*image));
        EXPECT_EQ(held.size(), ok ? 1u : 0u);
      }
    }
}

// ---- the checks ---------------------------------------------------------------------------------

struct CheckCase {
  const char* name;
  int command;
  // Before the form opens: the stored images.
  std::function<void(KeyFormTest&)> stored;
  // While the form is open: the user's edits.
  std::function<void(KeyFormTest&, CSettingForm*)> edits;
  int code; // what OK, Apply and leaving the page show; 0 when they go through
};

class KeyCheckTest : public KeyFormTest, public ::testing::WithParamInterface<CheckCase> {
public:
  using KeyFormTest::Edit;
  using KeyFormTest::SetPair;
  using KeyFormTest::Stored;
  CPC470Doc* Doc() { return doc; }
};

void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

const CheckCase kChecks[] = {
    {"CoKeysWithoutFunctionNeverBlock", 1507, nullptr, nullptr, 0},
    {"CoKeyOfAStoredIncompleteTypeBlocks", 1507,
     [](KeyFormTest& t) { static_cast<KeyCheckTest&>(t).Stored(kCoKeys, 30, (1 << 10) | 0x3FF); },
     nullptr, 130},
    {"CoKeyMadeIncompleteBlocks", 1507, nullptr,
     [](KeyFormTest& t, CSettingForm* f) {
       static_cast<KeyCheckTest&>(t).Edit(f, "ecokey.type1", 5, "1");
     },
     130},
    {"CoKeyOnAnotherPageBlocks", 1507, nullptr,
     [](KeyFormTest& t, CSettingForm* f) {
       static_cast<KeyCheckTest&>(t).Edit(f, "ecokey.type8", 23, "13");
     },
     130},
    {"CoKeyOfSubTypeAbove11Gives99", 1507,
     [](KeyFormTest& t) { static_cast<KeyCheckTest&>(t).Stored(kCoKeys, 7, 0x5C00 | 0x3E0 | 12); },
     nullptr, 99},
    {"CoKeyMadeNoFunctionAgainPasses", 1507, nullptr,
     [](KeyFormTest& t, CSettingForm* f) {
       auto& k = static_cast<KeyCheckTest&>(t);
       k.Edit(f, "ecokey.type1", 5, "1");
       k.Edit(f, "ecokey.type1", 5, "99");
     },
     0},
    // The limited level's consoles and flexible CO buttons guard the same keys.
    {"LimitedConsoleWithoutPairGives145", 1240,
     [](KeyFormTest& t) {
       KeyCheckTest& k = static_cast<KeyCheckTest&>(t);
       KeyCheckTest::SetPair(k.Doc()->m_sysData, 1, 0x0100, 0xFFFF);
       KeyCheckTest::SetPair(k.Doc()->m_workData, 1, 0x0100, 0xFFFF);
     },
     nullptr, 145},
    {"LimitedPairWithoutConsoleGives144", 1240,
     [](KeyFormTest& t) {
       KeyCheckTest& k = static_cast<KeyCheckTest&>(t);
       KeyCheckTest::SetPair(k.Doc()->m_sysData, 2, 0xFFFF, 0x0100);
       KeyCheckTest::SetPair(k.Doc()->m_workData, 2, 0xFFFF, 0x0100);
     },
     nullptr, 144},
    {"LimitedConsoleKeysWithoutFunctionNeverBlock", 1240, nullptr, nullptr, 0},
    {"LimitedConsoleDssKeyMadeIncompleteBlocks", 1240, nullptr,
     [](KeyFormTest& t, CSettingForm* f) {
       static_cast<KeyCheckTest&>(t).Edit(f, "ddsskey.type3", 65, "10");
     },
     130},
    {"LimitedConsolePfKeyMadeIncompleteBlocks", 1240, nullptr,
     [](KeyFormTest& t, CSettingForm* f) {
       static_cast<KeyCheckTest&>(t).Edit(f, "dpfkey.type4", 15, "22");
     },
     130},
    {"LimitedCoKeysWithoutFunctionNeverBlock", 1242, nullptr, nullptr, 0},
    {"LimitedCoKeyOfAStoredIncompleteTypeBlocks", 1242,
     [](KeyFormTest& t) { static_cast<KeyCheckTest&>(t).Stored(kCoKeys, 30, (1 << 10) | 0x3FF); },
     nullptr, 130},
    {"LimitedCoKeyMadeIncompleteBlocks", 1242, nullptr,
     [](KeyFormTest& t, CSettingForm* f) {
       static_cast<KeyCheckTest&>(t).Edit(f, "ecokey.type1", 5, "1");
     },
     130},
    {"LimitedCoKeyOfSubTypeAbove11Gives99", 1242,
     [](KeyFormTest& t) { static_cast<KeyCheckTest&>(t).Stored(kCoKeys, 7, 0x5C00 | 0x3E0 | 12); },
     nullptr, 99},
    {"LimitedPfKeyMadeIncompleteBlocks", 1243, nullptr,
     [](KeyFormTest& t, CSettingForm* f) {
       static_cast<KeyCheckTest&>(t).Edit(f, "epfkey.type2", 4, "19");
     },
     130},
    {"LimitedPfKeysWithoutFunctionNeverBlock", 1243, nullptr, nullptr, 0},
    {"PfKeyMadeIncompleteBlocks", 1508, nullptr,
     [](KeyFormTest& t, CSettingForm* f) {
       static_cast<KeyCheckTest&>(t).Edit(f, "epfkey.type2", 4, "19");
     },
     130},
    {"PfKeysWithoutFunctionNeverBlock", 1508, nullptr, nullptr, 0},
    {"ConsoleWithoutPairGives145", 1506,
     [](KeyFormTest& t) {
       KeyCheckTest& k = static_cast<KeyCheckTest&>(t);
       KeyCheckTest::SetPair(k.Doc()->m_sysData, 1, 0x0100, 0xFFFF);
       KeyCheckTest::SetPair(k.Doc()->m_workData, 1, 0x0100, 0xFFFF);
     },
     nullptr, 145},
    {"PairWithoutConsoleGives144", 1506,
     [](KeyFormTest& t) {
       KeyCheckTest& k = static_cast<KeyCheckTest&>(t);
       KeyCheckTest::SetPair(k.Doc()->m_sysData, 2, 0xFFFF, 0x0100);
       KeyCheckTest::SetPair(k.Doc()->m_workData, 2, 0xFFFF, 0x0100);
     },
     nullptr, 144},
    {"ConsoleDssKeyMadeIncompleteBlocks", 1506, nullptr,
     [](KeyFormTest& t, CSettingForm* f) {
       static_cast<KeyCheckTest&>(t).Edit(f, "ddsskey.type3", 65, "10");
     },
     130},
    {"ConsoleDssKeyOfSubTypeAbove11Gives99", 1506,
     [](KeyFormTest& t) {
       static_cast<KeyCheckTest&>(t).Stored(kDssKeys, 70, 0x5C00 | 0x3E0 | 13);
     },
     nullptr, 99},
    {"ConsolePfKeyMadeIncompleteBlocks", 1506, nullptr,
     [](KeyFormTest& t, CSettingForm* f) {
       static_cast<KeyCheckTest&>(t).Edit(f, "dpfkey.type4", 15, "22");
     },
     130},
};

TEST_P(KeyCheckTest, OkApplyAndLeavingThePageRunTheCheck) {
  const CheckCase& c = GetParam();
  if (c.stored)
    c.stored(*this);
  auto* form = qobject_cast<CPagedForm*>(Command(c.command));
  ASSERT_NE(form, nullptr);
  const std::vector<uint8_t> committed = doc->m_sysData.m_dataArea;
  if (c.edits)
    c.edits(*this, form);
  const std::string section = std::string("Systemdata\\") + form->Def().title;
  // Leaving the page.
  formtest::ClickTab(form, 1);
  EXPECT_EQ(form->m_page, c.code == 0 ? 1 : 0);
  EXPECT_EQ(form->m_tab->GetCurSel(), form->m_page);
  EXPECT_EQ(ShownCode(c.code == 0 ? 130 : c.code), c.code != 0);
  bridge.shown.clear();
  // Apply.
  Click(form->m_btnapply);
  EXPECT_EQ(ShownCode(c.code == 0 ? 130 : c.code), c.code != 0);
  if (c.code != 0)
    EXPECT_TRUE(committed == doc->m_sysData.m_dataArea) << "a refused Apply committed";
  bridge.shown.clear();
  // OK.
  Click(form->m_btnok);
  if (c.code == 0) {
    EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
    EXPECT_EQ(FormOf(form->Def().viewClass), nullptr);
    return;
  }
  EXPECT_TRUE(ShownCode(c.code));
  EXPECT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(FormOf(form->Def().viewClass), form) << "the form stays open";
  EXPECT_EQ(form->m_closemode, CLOSE_FRAME);
  EXPECT_EQ(form->m_page, 0);
  EXPECT_TRUE(committed == doc->m_sysData.m_dataArea) << "a refused OK committed";
  EXPECT_EQ(profile->getInt(section, "WindowWidth", -1), -1) << "a refused OK saved the size";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCheckTest, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

// With a console pair fault and an incomplete DSS key only the pair's message shows; once the
// pair is mended the key's.
TEST_F(KeyFormTest, APairFaultIsShownBeforeAnIncompleteKey) {
  SetPair(doc->m_sysData, 0, 0x0100, 0xFFFF);
  SetPair(doc->m_workData, 0, 0x0100, 0xFFFF);
  auto* form = OpenForm<CViewDssConsole>(1506);
  ASSERT_NE(form, nullptr);
  Edit(form, "ddsskey.type1", 0, "1");
  Click(form->m_btnok);
  EXPECT_TRUE(ShownCode(145));
  EXPECT_FALSE(ShownCode(130));
  bridge.shown.clear();
  Edit(form, "dsscon1", 0, "99");
  Click(form->m_btnok);
  EXPECT_TRUE(ShownCode(130));
  EXPECT_FALSE(ShownCode(145));
  EXPECT_EQ(FormOf("CViewDssConsole"), form);
}

// The consoles of both levels share their page change: the open edits end before the checks.
class ConsoleLevelTest : public KeyFormTest, public ::testing::WithParamInterface<int> {};

// A refused cell value keeps the page and the check does not run.
TEST_P(ConsoleLevelTest, ARefusedCellValueKeepsThePageWithoutTheCheck) {
  auto* form = OpenForm<CDssConsoleForm>(GetParam());
  ASSERT_NE(form, nullptr);
  Edit(form, "ddsskey.type1", 2, "10"); // incomplete: the check would say 130
  TypeInto(form->m_grid2, 0, 1, "8");   // no such jack: refused with 99
  formtest::ClickTab(form, 2);
  EXPECT_EQ(form->m_page, 0);
  EXPECT_EQ(form->m_tab->GetCurSel(), 0);
  EXPECT_TRUE(ShownCode(99));
  EXPECT_FALSE(ShownCode(130));
}

// The digits typed into the PF grid's cell of a key that lacks them reach the key before the
// checks of the page change run: the key is complete and the page changes.
TEST_P(ConsoleLevelTest, ACellEditOfThePfGridIsCommittedBeforeThePageChangesChecks) {
  auto* form = OpenForm<CDssConsoleForm>(GetParam());
  ASSERT_NE(form, nullptr);
  Edit(form, "dpfkey.type1", 3, "22"); // PF transfer without digits: incomplete
  TypeInto(form->m_grid3, 3, 2, "123");
  formtest::ClickTab(form, 1);
  EXPECT_FALSE(ShownCode(130));
  EXPECT_EQ(form->m_page, 1);
  const uint16_t w = Word(doc->m_workData, kDssPfKeys, 3);
  EXPECT_EQ(KeyWordType(w), 22);
  EXPECT_NE(KeyWordInfo(w), kNoDigitEntry);
}

// ---- layouts ------------------------------------------------------------------------------------

TEST_P(ConsoleLevelTest, TheConsoleGridsAreStackedOnOpeningAndAfterAResize) {
  auto* form = OpenForm<CDssConsoleForm>(GetParam());
  ASSERT_NE(form, nullptr);
  for (QSize size : {QSize(), QSize(700, 500), QSize(640, 401)}) {
    if (size.isValid()) {
      form->GetParentFrame()->resize(size);
      QApplication::processEvents();
    }
    const int cx = form->width(), cy = form->height(), t = (cy - 84) / 3;
    SCOPED_TRACE(cy);
    EXPECT_EQ(Geometry(form->m_grid), QRect(0, 80, cx, t));
    EXPECT_EQ(Geometry(form->m_grid2), QRect(0, t + 82, cx, t));
    EXPECT_EQ(Geometry(form->m_grid3), QRect(0, 2 * t + 84, cx, t));
    EXPECT_EQ(form->m_tab->geometry(), QRect(0, 50, cx, 55));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ConsoleLevelTest, ::testing::Values(1506, 1240),
                         [](const auto& info) {
                           return std::string(info.param == 1506 ? "Full" : "Limited");
                         });

// The flexible PF forms of both levels: the full level's caption grids reach into the data grid
// below them (the data grid covers the rest), and its opening makes the upper one 5 pixels
// taller; the limited level's are one row high. The full level keeps the captions over a jump,
// where the limited level shows those of the jump's page.
struct PfLevel {
  int command;
  const char* viewClass;
  const char* buttons;  // the title of the button grids
  const char* stations; // the title of the station grids
  bool limited;
  // The station sections of pages 2 to 4.
  std::string Station(int page) const {
    if (page == 0)
      return stations;
    return limited ? std::string(stations) + " " + std::to_string(page + 1)
                   : std::string(stations) + " Jack" + std::to_string(page + 1) + "-2";
  }
  std::string Button(int page) const {
    if (page == 0)
      return buttons;
    return limited ? std::string(buttons) + " " + std::to_string(page + 1)
                   : std::string(buttons) + " Jack" + std::to_string(page + 1) + "-1";
  }
  int ButtonCaptionHeight(int h, bool opening) const {
    return limited ? h : h + (opening ? 85 : 80);
  }
  int StationCaptionHeight(int h, int s) const { return limited ? h : s + 2 * h + 82; }
};

void PrintTo(const PfLevel& l, std::ostream* os) {
  *os << l.viewClass;
}

const PfLevel kPfLevels[] = {
    {1508, "CViewExtJackFlexPfBtn", "Ext. Jack Flexible Pf Button", "Ext. Jack Flexible Pf Station",
     false},
    {1243, "CViewUsFlexPfBtn", "LIMT Flexible Pf Button", "LIMT Flexible Pf Station", true},
};

// Where the PF form's four grids are, and whether they show.
struct PfPlaces {
  QRect caption, buttons, caption2, stations;
};

PfPlaces PlacesOf(CFlexPfKeyForm* form) {
  auto at = [](CMyGrid& g) { return g.GetSafeWidget()->geometry(); };
  return {at(form->m_hdrgrid), at(form->m_grid), at(form->m_hdrgrid2), at(form->m_grid2)};
}

// The places the Part gives for the size (cx, cy) and row height h: on opening the caption grid
// over the buttons and the button grid take numbers of their own, every size change others.
void ExpectPlaces(const PfLevel& level, const PfPlaces& p, int cx, int cy, int h, bool opening,
                  bool station) {
  const int s = (cy - (2 * h + 82)) / 2;
  EXPECT_EQ(p.caption, QRect(0, 80, cx, level.ButtonCaptionHeight(h, opening)));
  if (station) {
    EXPECT_EQ(p.buttons, QRect(0, h + 81, cx, opening ? s - 30 : s));
    EXPECT_EQ(p.caption2, QRect(0, h + s + 82, cx, level.StationCaptionHeight(h, s)));
    EXPECT_EQ(p.stations, QRect(0, s + 2 * h + 83, cx, s));
  } else {
    EXPECT_EQ(p.buttons, QRect(0, h + 81, cx, cy - h - 81));
  }
}

class PfLevelTest : public KeyFormTest, public ::testing::WithParamInterface<PfLevel> {};

TEST_P(PfLevelTest, TheStationGridShowsOnTheFirstFourPagesOnlyPlacedForTheCurrentSize) {
  const PfLevel& level = GetParam();
  profile->writeString(std::string("Systemdata\\") + level.buttons, "Page3Header", "Buttons 3");
  profile->writeString(std::string("Systemdata\\") + level.stations, "Page3Header", "Station 3");
  auto* form = OpenForm<CFlexPfKeyForm>(level.command);
  ASSERT_NE(form, nullptr);
  auto place = [&](bool station) {
    const int h = form->m_grid.GetRowHeightPixels(1);
    EXPECT_TRUE(form->m_grid.GetSafeWidget()->isVisible());
    EXPECT_TRUE(form->m_hdrgrid.GetSafeWidget()->isVisible());
    EXPECT_EQ(form->m_grid2.GetSafeWidget()->isVisible(), station);
    EXPECT_EQ(form->m_hdrgrid2.GetSafeWidget()->isVisible(), station);
    ExpectPlaces(level, PlacesOf(form), form->width(), form->height(), h, false, station);
  };
  {
    SCOPED_TRACE("opened");
    place(true);
    EXPECT_EQ(form->m_hdrgrid.GetTextMatrix(0, 0), "Page1Header");
    EXPECT_EQ(form->m_hdrgrid2.GetTextMatrix(0, 0), "Page1Header");
  }
  for (int page : {4, 7}) {
    SCOPED_TRACE(page);
    formtest::ClickTab(form, page);
    ASSERT_EQ(form->m_page, page);
    place(false);
  }
  // A resize on a page without station grid, then a page with one: placed for the new size.
  formtest::ClickTab(form, 6);
  form->GetParentFrame()->resize(form->GetParentFrame()->size() + QSize(-60, -80));
  QApplication::processEvents();
  {
    SCOPED_TRACE("resized on page 6");
    place(false);
  }
  formtest::ClickTab(form, 2);
  {
    SCOPED_TRACE("page 2 after the resize");
    place(true);
    EXPECT_EQ(form->m_hdrgrid.GetTextMatrix(0, 0), "Buttons 3");
    EXPECT_EQ(form->m_hdrgrid2.GetTextMatrix(0, 0), "Station 3");
    // The caption reaches across the whole caption grid.
    QSize total;
    form->m_hdrgrid.GetTotalSizePixels(total);
    EXPECT_GE(form->m_hdrgrid.GetColWidthPixels(0), total.width() / 2);
  }
}

// A form that notes where each layout after the grids were built put the grids: the first is
// the opening's, every later one a size change's (or a page's).
struct LayoutLog {
  struct Placed {
    int cx, cy, h;
    PfPlaces places;
  };
  virtual ~LayoutLog() = default;
  std::vector<Placed> placed;
};

template <class Form> class LayoutSpy : public Form, public LayoutLog {
public:
  using Form::Form;

protected:
  void SetupGrids() override {
    Form::SetupGrids();
    m_built = true;
  }
  void LayoutControls(int cx, int cy) override {
    Form::LayoutControls(cx, cy);
    if (m_built)
      placed.push_back({cx, cy, this->m_grid.GetRowHeightPixels(1), PlacesOf(this)});
  }

private:
  bool m_built = false;
};

template <class Form> void RegisterSpy(const char* viewClass) {
  RegisterViewClass(viewClass, [](CPC470Doc* doc) -> QWidget* { return new LayoutSpy<Form>(doc); });
}

TEST_P(PfLevelTest, TheOpeningPlacesTheGridsWithItsOwnNumbersAndEverySizeChangeWithTheOthers) {
  const PfLevel& level = GetParam();
  if (level.limited)
    RegisterSpy<CViewUsFlexPfBtn>(level.viewClass);
  else
    RegisterSpy<CViewExtJackFlexPfBtn>(level.viewClass);
  CSettingForm* form = Command(level.command);
  ASSERT_NE(form, nullptr);
  auto* log = dynamic_cast<LayoutLog*>(form);
  ASSERT_NE(log, nullptr);
  form->GetParentFrame()->resize(form->GetParentFrame()->size() + QSize(-40, -30));
  QApplication::processEvents();
  const std::vector<LayoutLog::Placed>& placed = log->placed;
  ASSERT_GE(placed.size(), 2u) << "no size change after the opening";
  // The opening lays the grids out at the template's size, with rows to show in both.
  const int s = (placed[0].cy - (2 * placed[0].h + 82)) / 2;
  EXPECT_GT(s - 30, placed[0].h) << "the opening's size leaves the button grid no row";
  for (size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "opening" : "size change " + std::to_string(i));
    ExpectPlaces(level, placed[i].places, placed[i].cx, placed[i].cy, placed[i].h, i == 0, true);
  }
  // The last is the form's size now.
  EXPECT_EQ(placed.back().cx, form->width());
  EXPECT_EQ(placed.back().cy, form->height());
}

// ---- jumps --------------------------------------------------------------------------------------

TEST_F(KeyFormTest, ConsoleJumpsChooseTheGridByTheLastWordAndTheConsoleByItsDigit) {
  struct Level {
    int command;
    std::vector<JumpCase> cases;
  };
  const Level levels[] = {{1506,
                           {{"Dss Console Dss3 Pf", 7, 2, 3},
                            {"Dss Console Co", 2, 0, 2},
                            {"Dss Console Dss", 5, 0, 1},
                            {"Dss Console Dss4", 6, 3, 1},
                            {"Dss Console Dss2 Co", 3, 1, 2}}},
                          {1240,
                           {{"LIMT Dss Console 3 Pf", 5, 2, 3},
                            {"LIMT Dss Console Co", 2, 0, 2},
                            {"LIMT Dss Console", 5, 0, 1},
                            {"LIMT Dss Console 4", 6, 3, 1},
                            {"LIMT Dss Console 2 Co", 3, 1, 2}}}};
  for (const Level& level : levels) {
    auto* form = OpenForm<CDssConsoleForm>(level.command);
    ASSERT_NE(form, nullptr);
    for (const JumpCase& c : level.cases) {
      SCOPED_TRACE(c.section);
      form->GoToItem(c.section, c.entry);
      QApplication::processEvents();
      CSysDataGrid& target = c.grid == 1   ? form->m_grid
                             : c.grid == 2 ? form->m_grid2
                                           : form->m_grid3;
      EXPECT_EQ(form->m_page, c.page);
      EXPECT_EQ(form->m_tab->GetCurSel(), c.page);
      EXPECT_EQ(CurCol(target), c.entry);
      EXPECT_TRUE(Focused(target));
      // The lines of the page's own sections: the target's is shown.
      EXPECT_EQ(Desc(form), Line(c.section, c.entry));
      EXPECT_EQ(form->m_grid.GetTextMatrix(1, 0), "1");
    }
  }
}

TEST_F(KeyFormTest, PfJumpsSelectThePageReloadThePartnerAndFocusTheNamedGrid) {
  profile->writeString("Systemdata\\Ext. Jack Flexible Pf Button", "Page1Header", "Buttons 1");
  auto* form = OpenForm<CViewExtJackFlexPfBtn>(1508);
  ASSERT_NE(form, nullptr);
  // A key of jack 3-1 programmed elsewhere: the jump's reload of the button grid shows it.
  Stored(kPfKeys, 48 + 1, (4 << 10) | 0x3FF);
  const JumpCase cases[] = {{"Ext. Jack Flexible Pf Station Jack3-2", 5, 2, 2},
                            {"Ext. Jack Flexible Pf Button Jack6-1", 2, 5, 1},
                            {"Ext. Jack Flexible Pf Button", 1, 0, 1}};
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.section);
    JumpPf(form, c.section, c);
    // The captions stay those of the page the form showed before.
    EXPECT_EQ(form->m_hdrgrid.GetTextMatrix(0, 0), "Buttons 1");
    if (c.page == 2) {
      EXPECT_EQ(form->m_grid.GetTextMatrix(2, 1), "KeyType4");
    }
  }
}

TEST_F(KeyFormTest, ACoJumpSelectsThePageAndColumnOfItsSection) {
  auto* form = OpenForm<CViewExtJackFlexCoBtn>(1507);
  ASSERT_NE(form, nullptr);
  form->GoToItem("Ext. Jack Flexible Co Button 5", 3);
  QApplication::processEvents();
  EXPECT_EQ(form->m_page, 4);
  EXPECT_EQ(form->m_tab->GetCurSel(), 4);
  EXPECT_EQ(CurCol(form->m_grid), 3);
  EXPECT_EQ(Desc(form), Line("Ext. Jack Flexible Co Button 5", 3));
  // An unknown section keeps the page.
  form->GoToItem("Ext. Jack Flexible Co Button 9", 2);
  EXPECT_EQ(form->m_page, 4);
  EXPECT_EQ(CurCol(form->m_grid), 2);
}

// The limited level's CO buttons: a page change loads the page's section under the first page's
// lines; a jump selects the page and column of its section, one naming no page keeps the tab.
TEST_F(KeyFormTest, TheLimitedCoButtonsChangePagesAndJumpAsTheFullOnes) {
  auto* form = OpenForm<CViewUsFlexCoBtn>(1242);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->m_tab->count(), 8);
  formtest::ClickTab(form, 4);
  ASSERT_EQ(form->m_page, 4);
  EXPECT_EQ(Desc(form), Line("LIMT Flexible Co Button", 1));
  form->GoToItem("LIMT Flexible Co Button 3", 4);
  QApplication::processEvents();
  EXPECT_EQ(form->m_page, 2);
  EXPECT_EQ(form->m_tab->GetCurSel(), 2);
  EXPECT_EQ(CurCol(form->m_grid), 4);
  EXPECT_EQ(Desc(form), Line("LIMT Flexible Co Button 3", 4));
  EXPECT_TRUE(form->m_grid.GetSafeWidget()->isVisible());
  form->GoToItem("LIMT Flexible Co Button 9", 2);
  EXPECT_EQ(form->m_tab->GetCurSel(), 2);
  EXPECT_EQ(CurCol(form->m_grid), 2);
}

// The limited level's PF buttons: a jump to a station section selects its page and focuses the
// station grid; the pages from 5 on hide the station grids and give the button grid the rest of
// the form; the consoles show the first console's lines after a page change.
TEST_F(KeyFormTest, TheLimitedPfButtonsAndConsolesKeepTheirPagesLayoutAndLines) {
  auto* pf = OpenForm<CViewUsFlexPfBtn>(1243);
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(pf->m_section2, "Systemdata\\LIMT Flexible Pf Station");
  pf->GoToItem("LIMT Flexible Pf Station 3", 2);
  QApplication::processEvents();
  EXPECT_EQ(pf->m_tab->GetCurSel(), 2);
  EXPECT_EQ(CurCol(pf->m_grid2), 2);
  EXPECT_TRUE(Focused(pf->m_grid2));
  EXPECT_EQ(Desc(pf), Line("LIMT Flexible Pf Station 3", 2));
  pf->GoToItem("LIMT Flexible Pf Button 7", 1);
  QApplication::processEvents();
  EXPECT_EQ(pf->m_page, 6);
  EXPECT_FALSE(pf->m_grid2.GetSafeWidget()->isVisible());
  formtest::ClickTab(pf, 5);
  ASSERT_EQ(pf->m_page, 5);
  EXPECT_FALSE(pf->m_grid2.GetSafeWidget()->isVisible());
  const int h = pf->m_grid.GetRowHeightPixels(1);
  EXPECT_EQ(Geometry(pf->m_grid).top(), h + 81);
  EXPECT_EQ(Geometry(pf->m_grid).bottom() + 1, pf->height());

  auto* dss = OpenForm<CViewUsDssConsole>(1240);
  ASSERT_NE(dss, nullptr);
  formtest::ClickTab(dss, 2);
  ASSERT_EQ(dss->m_page, 2);
  EXPECT_EQ(Desc(dss), Line("LIMT Dss Console", 1));
}

// A jump reloads the partner grid with the section of its page (the station grid shows the key
// names of the page's jack) and focuses the named grid; the captions are those the level keeps.
TEST_P(PfLevelTest, AJumpReloadsThePartnerAndShowsTheCaptionsOfItsLevel) {
  const PfLevel& level = GetParam();
  for (int n = 1; n <= 8; ++n)
    profile->writeString(std::string("Systemdata\\") + level.buttons,
                         "Page" + std::to_string(n) + "Header", "Buttons " + std::to_string(n));
  StoredName(3, 0, "Four");
  auto* form = OpenForm<CFlexPfKeyForm>(level.command);
  ASSERT_NE(form, nullptr);
  const JumpCase cases[] = {{nullptr, 2, 2, 2}, {nullptr, 4, 3, 1}, {nullptr, 1, 6, 1}};
  for (const JumpCase& c : cases) {
    const std::string section = c.grid == 2 ? level.Station(c.page) : level.Button(c.page);
    SCOPED_TRACE(section);
    JumpPf(form, section, c);
    EXPECT_EQ(form->m_hdrgrid.GetTextMatrix(0, 0),
              "Buttons " + std::to_string(level.limited ? c.page + 1 : 1));
    if (c.page == 3) {
      EXPECT_EQ(form->m_grid2.GetTextMatrix(1, 2), "Four") << "the station grid of page 4";
    }
  }
}

// The station pages carry the key names of their jack, a column whose rows are the keys: the
// name of key k of the page's jack is bytes 16k to 16k + 15 of the jack's element of item 167.
TEST_P(PfLevelTest, TheStationPagesShowAndWriteTheKeyNamesOfTheirJack) {
  const PfLevel& level = GetParam();
  StoredName(2, 2, "Ab");
  StoredName(1, 4, "Other jack");
  auto* form = OpenForm<CFlexPfKeyForm>(level.command);
  ASSERT_NE(form, nullptr);
  formtest::ClickTab(form, 2);
  ASSERT_EQ(form->m_page, 2);
  CSysDataGrid& stations = form->m_grid2;
  EXPECT_EQ(stations.GetTextMatrix(0, 2), "KeyName");
  EXPECT_EQ(stations.GetTextMatrix(3, 2), "Ab");
  EXPECT_EQ(stations.GetTextMatrix(5, 2), "");
  // Row 10 holds key 11, which has no name: no text and no editor.
  EXPECT_EQ(stations.GetTextMatrix(11, 2), kNoValueCellText);
  OpenEditor(stations, 10, 2);
  EXPECT_FALSE(stations.m_edit) << "key 11 took a name";
  // A name typed into row 4 and committed by OK: sixteen bytes, zero-padded.
  TypeInto(stations, 4, 2, "Front door");
  Click(form->m_btnok);
  EXPECT_EQ(FormOf(level.viewClass), nullptr);
  std::vector<uint8_t> typed(16, 0);
  std::copy_n("Front door", 10, typed.begin());
  EXPECT_EQ(NameBytes(doc->m_sysData, 2, 4), typed);
  std::vector<uint8_t> ab(16, 0);
  ab[0] = 'A';
  ab[1] = 'b';
  EXPECT_EQ(NameBytes(doc->m_sysData, 2, 2), ab);
  std::vector<uint8_t> other(16, 0);
  std::copy_n("Other jack", 10, other.begin());
  EXPECT_EQ(NameBytes(doc->m_sysData, 1, 4), other) << "another jack's name changed";
}

INSTANTIATE_TEST_SUITE_P(Levels, PfLevelTest, ::testing::ValuesIn(kPfLevels),
                         [](const auto& info) { return std::string(info.param.viewClass); });

// ---- description lines --------------------------------------------------------------------------

TEST_F(KeyFormTest, APageChangeShowsTheFirstPagesLines) {
  auto* co = OpenForm<CViewExtJackFlexCoBtn>(1507);
  ASSERT_NE(co, nullptr);
  formtest::ClickTab(co, 3);
  ASSERT_EQ(co->m_page, 3);
  EXPECT_EQ(Desc(co), Line("Ext. Jack Flexible Co Button", 1));

  auto* dss = OpenForm<CViewDssConsole>(1506);
  ASSERT_NE(dss, nullptr);
  formtest::ClickTab(dss, 2);
  ASSERT_EQ(dss->m_page, 2);
  EXPECT_EQ(Desc(dss), Line("Dss Console Dss", 1));
  EXPECT_TRUE(Focused(dss->m_grid));
  EXPECT_EQ(dss->m_grid2.GetTextMatrix(1, 1), "99");
  // An update reloads the page's own sections, and their lines.
  doc->UpdateAllViews(nullptr, 10020);
  QApplication::processEvents();
  EXPECT_EQ(Desc(dss), Line("Dss Console Dss3", 1));

  auto* pf = OpenForm<CViewExtJackFlexPfBtn>(1508);
  ASSERT_NE(pf, nullptr);
  formtest::ClickTab(pf, 1);
  ASSERT_EQ(pf->m_page, 1);
  EXPECT_EQ(Desc(pf), Line("Ext. Jack Flexible Pf Button", 1));
  EXPECT_TRUE(Focused(pf->m_grid));
}

// ---- Interactive mode ---------------------------------------------------------------------------

// The key forms against the simulated exchange holding the shipped defaults: opening reads the
// screen's items, OK writes them, and a commit the check refuses writes nothing.
class KeyOnlineTest : public formtest::OnlineFixture, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    RegisterExtensionForms();
    RegisterLimitedForms();
    ASSERT_EQ(sim.LoadDma(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/default.dma"), 0);
    StartOnline([this] {
      folder.write("M/L/systemdata.txt", Descriptions());
      Open(KeySections(), kMessages);
      main->m_bDataLoaded = 1;
    });
  }
  static std::vector<std::pair<int, int>> Screen(int command, int screenId) {
    std::vector<std::pair<int, int>> out;
    for (int item : ScreenItemIds(screenId))
      out.emplace_back(command, item);
    return out;
  }
};

// The command, a key edit that completes a key and one that leaves a key incomplete: the item,
// the key and the word the complete edit stores.
struct OnlineKey {
  int command;
  const char* key;
  int row;
  const char* complete;
  const char* incomplete;
  int item;
  int index;
  uint16_t word;
};

const OnlineKey kOnlineKeys[] = {
    {1507, "ecokey.type2", 3, "9", "1", kCoKeys, 27, 9 << 10 | 0x3FF},
    {1508, "epfkey.type3", 1, "6", "10", kPfKeys, 49, 6 << 10 | 0x3FF},
    {1506, "ddsskey.type2", 5, "17", "14", kDssKeys, 71, 17 << 10 | 0x3FF},
    // The limited level's forms of the same keys.
    {1242, "ecokey.type3", 4, "9", "1", kCoKeys, 52, 9 << 10 | 0x3FF},
    {1243, "epfkey.type2", 7, "6", "10", kPfKeys, 31, 6 << 10 | 0x3FF},
    {1240, "dpfkey.type2", 2, "4", "19", kDssPfKeys, 18, 4 << 10 | 0x3FF},
};

TEST_P(KeyOnlineTest, OpeningReadsTheScreenOkWritesItAndARefusedCheckWritesNothing) {
  const OnlineKey& k = kOnlineKeys[GetParam()];
  sim.ClearRequests();
  CSettingForm* form = Command(k.command);
  ASSERT_NE(form, nullptr);
  const int screenId = form->Def().screenId;
  EXPECT_EQ(Requests(), Screen(1, screenId));
  // An incomplete key: OK writes nothing.
  ASSERT_EQ(0, doc->m_mapper->SetText(k.key, k.row, k.incomplete));
  form->GetParentFrame()->m_bModified = 1;
  Click(form->m_btnok);
  EXPECT_TRUE(Shown("The setting is incomplete."));
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Frames(), 1u);
  // Mended: OK writes the screen, and the exchange holds the key.
  ASSERT_EQ(0, doc->m_mapper->SetText(k.key, k.row, k.complete));
  bridge.shown.clear();
  Click(form->m_btnok);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  EXPECT_EQ(Requests(), Screen(0, screenId));
  EXPECT_EQ(Frames(), 0u);
  const std::vector<uint8_t> bytes = sim.ItemBytes(k.item);
  ASSERT_GE(bytes.size(), size_t(2 * k.index + 2));
  EXPECT_EQ(bytes[2 * k.index] | bytes[2 * k.index + 1] << 8, k.word);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnlineTest, ::testing::Range(0, 6), [](const auto& info) {
  return std::to_string(kOnlineKeys[info.param].command);
});

// The PF key names go with the PF forms' screens: opening reads the exchange's, OK writes the
// edited ones (name 2 of jack 3: bytes 352 to 367 of item 167).
class KeyNamesOnlineTest : public KeyOnlineTest {};

TEST_P(KeyNamesOnlineTest, ThePfFormsReadAndWriteTheKeyNames) {
  const int command = GetParam();
  std::vector<uint8_t> names = sim.ItemBytes(kKeyNames);
  ASSERT_EQ(names.size(), 8u * 160u);
  std::copy_n("Cd", 2, names.begin() + 2 * 160 + 32);
  sim.SetItemBytes(kKeyNames, names);
  CSettingForm* form = Command(command);
  ASSERT_NE(form, nullptr);
  std::string text;
  EXPECT_EQ(0, doc->m_mapper->GetText("epfname3", 2, text));
  EXPECT_EQ(text, "Cd");
  ASSERT_EQ(0, doc->m_mapper->SetText("epfname3", 2, "Side door"));
  form->GetParentFrame()->m_bModified = 1;
  Click(form->m_btnok);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  const std::vector<std::pair<int, int>> written = Requests();
  EXPECT_NE(std::find(written.begin(), written.end(), std::make_pair(0, kKeyNames)), written.end());
  std::vector<uint8_t> expected(16, 0);
  std::copy_n("Side door", 9, expected.begin());
  names = sim.ItemBytes(kKeyNames);
  EXPECT_EQ(std::vector<uint8_t>(names.begin() + 352, names.begin() + 368), expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, KeyNamesOnlineTest, ::testing::Values(1508, 1243),
                         [](const auto& info) { return std::to_string(info.param); });

} // namespace
