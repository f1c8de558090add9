// The shipped data of the account code, day/night, timer, flexible numbering, UCD time table
// and additional function forms: each screen section reads every cell of the factory defaults
// without an error and takes every text back unchanged, and its captions, descriptions and
// header layout are there.

#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "platform/core/Profile.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenItem.h"
#include "screens/model/PC470Doc.h"
#include "sysdata/SysDataFile.h"
#include "tests/support/TempFolder.h"
#include "tests/screens/ItemTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using zbtest::TempFolder;

namespace {

struct Form {
  const char* title;
  int screen;
  int rows; // data rows of the grid
  int cols; // data columns of the grid (column 0 holds the captions)
  // Columns whose unchanged text the exchange's rules refuse to take back, with the code.
  std::map<int, int> refusedCols;
};

const Form kForms[] = {
    {"System Account Code", 30, 1, 64, {}},
    {"System Day/Night", 31, 7, 6, {}},
    {"System Timers", 32, 7, 1, {}},
    {"System Flexible Number", 33, 100, 1, {}},
    // An empty time table: a step cannot be written (not even cleared again) while the step
    // before it is not set (20012). The grid never writes a cell whose text is unchanged.
    {"System UCD Time Table", 34, 4, 5, {{2, 20012}, {3, 20012}, {4, 20012}, {5, 20012}}},
    {"System Additional Function", 36, 35, 1, {}},
};

// Every byte of every item of an image.
std::vector<uint8_t> Bytes(const CSysData& image) {
  std::vector<uint8_t> out;
  for (int id = 0; id < 256; ++id)
    if (const CSysItemInfo* item = const_cast<CSysData&>(image).GetItem(id))
      out.insert(out.end(), item->m_data, item->m_data + item->Bytes());
  return out;
}

class SystemFormsData : public ::testing::Test {
protected:
  void SetUp() override {
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
    ASSERT_EQ(0, FrameState().LoadLanguageFile(AppPaths().LanguageFilePath()));
    doc = std::make_unique<CPC470Doc>();
    CSysDataFile file(&doc->m_sysData);
    ASSERT_EQ(1, file.Load(AppPaths().FolderFile("default.dma")));
  }

  CScreenSection& Section(const Form& form) {
    CScreenSection* s = doc->Screens().Lookup(form.title);
    EXPECT_NE(nullptr, s) << form.title;
    return s ? *s : empty;
  }

  // The item that serves grid cell (row, col): a column item, or a row item when vertical.
  static CScreenItem& ItemAt(CScreenSection& s, int row, int col) {
    return *s.m_items[s.m_direction == 1 ? row + 1 : col];
  }

  // The text of the key in the form's language section; empty when it has none.
  static std::string LanguageText(const Form& form, const std::string& key) {
    const CLngSection* s = FindLngSection(CPC470Doc::LabelSection(form.title));
    return s ? s->GetValue(key, std::string()) : std::string();
  }

  std::unique_ptr<CPC470Doc> doc;
  CScreenSection empty;
};

TEST_F(SystemFormsData, EveryCellOfTheDefaultsReadsAndWritesBackUnchanged) {
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.title);
    CScreenSection& s = Section(form);
    if (s.m_items.empty())
      continue;
    const bool vertical = s.m_direction == 1;
    const int rows = vertical ? static_cast<int>(s.m_items.size()) - 1
                              : static_cast<int>(s.m_rowCaptions.size());
    const int cols = vertical ? static_cast<int>(s.m_rowCaptions.size())
                              : static_cast<int>(s.m_items.size()) - 1;
    EXPECT_EQ(form.rows, rows);
    EXPECT_EQ(form.cols, cols);

    ASSERT_EQ(1, doc->m_workData.CopyScreenFrom(doc->m_sysData, form.screen));
    const std::vector<uint8_t> before = Bytes(doc->m_workData);
    FakeColumnFunc cf;
    cf.title = form.title;
    std::vector<std::vector<std::string>> texts(rows, std::vector<std::string>(cols + 1));
    for (int r = 0; r < rows; ++r)
      for (int c = 1; c <= cols; ++c) {
        int error = -2;
        texts[r][c] = ItemAt(s, r, c).GetText(&cf, r, c, error);
        EXPECT_EQ(0, error) << "cell " << r << "," << c;
      }
    for (int r = 0; r < rows; ++r)
      for (int c = 1; c <= cols; ++c) {
        const auto refused = form.refusedCols.find(c);
        const int expected = refused == form.refusedCols.end() ? 0 : refused->second;
        EXPECT_EQ(expected, ItemAt(s, r, c).SetText(&cf, r, c, texts[r][c]))
            << "cell " << r << "," << c << " text \"" << texts[r][c] << "\"";
      }
    EXPECT_TRUE(before == Bytes(doc->m_workData)) << "the working image changed";
    for (int r = 0; r < rows; ++r)
      for (int c = 1; c <= cols; ++c) {
        int error = -2;
        EXPECT_EQ(texts[r][c], ItemAt(s, r, c).GetText(&cf, r, c, error));
      }
    EXPECT_EQ(1, doc->m_workData.CopyScreenTo(doc->m_sysData, form.screen));
  }
}

TEST_F(SystemFormsData, DefaultsAreWhatAnInstallerExpects) {
  // Spot checks of the texts the forms open with.
  for (const Form& form : kForms)
    ASSERT_EQ(1, doc->m_workData.CopyScreenFrom(doc->m_sysData, form.screen)) << form.title;
  struct Cell {
    const char* title;
    int row, col;
    const char* text;
  };
  const Cell cells[] = {
      {"System Day/Night", 0, 1, "Off"},
      {"System Day/Night", 0, 2, "08"},
      {"System Day/Night", 6, 3, "00"},
      {"System Day/Night", 6, 5, "18"},
      {"System Timers", 0, 1, "30"},
      {"System Timers", 6, 1, "60"},
      {"System Flexible Number", 0, 1, "2"},
      {"System Flexible Number", 1, 1, "3"},
      {"System Flexible Number", 2, 1, ""},
      {"System Account Code", 0, 64, ""},
      {"System Additional Function", 0, 1, "Off"},
  };
  for (const Cell& cell : cells) {
    SCOPED_TRACE(cell.title);
    CScreenSection& s = Section(Form{cell.title, 0, 0, 0, {}});
    if (s.m_items.empty())
      continue;
    FakeColumnFunc cf;
    cf.title = cell.title;
    int error = -2;
    EXPECT_EQ(cell.text, ItemAt(s, cell.row, cell.col).GetText(&cf, cell.row, cell.col, error))
        << cell.row << "," << cell.col;
    EXPECT_EQ(0, error);
  }
}

TEST_F(SystemFormsData, CaptionsAndChoicesHaveLanguageTexts) {
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.title);
    for (const auto& item : Section(form).m_items) {
      EXPECT_NE("", LanguageText(form, item->m_caption)) << item->m_caption;
      if (const auto* combo = dynamic_cast<const CComboItem*>(item.get())) {
        EXPECT_FALSE(combo->m_list.empty()) << item->m_caption;
        for (const auto& choice : combo->m_list)
          EXPECT_NE("", LanguageText(form, choice.m_text)) << choice.m_text;
      }
    }
  }
}

TEST_F(SystemFormsData, EveryColumnOrRowHasItsDescription) {
  // systemdata.txt: one description line per data column (per data row in a vertical form).
  const std::string text = TempFolder::read(AppPaths().FolderFile("systemdata.txt"));
  ASSERT_FALSE(text.empty());
  std::map<std::string, int> lines;
  std::string title;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end;
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (!line.empty() && line[0] == '@')
      title = line.substr(1);
    else if (!line.empty() && line[0] == '[')
      ++lines[title];
    pos = end + 1;
  }
  for (const Form& form : kForms)
    EXPECT_EQ(static_cast<int>(Section(form).m_items.size()) - 1, lines[form.title]) << form.title;
}

TEST_F(SystemFormsData, DayNightHeaderSpansEveryColumnOnce) {
  const Form& form = kForms[1];
  zb::Profile values(std::string(ZB_DATA_DIR) + "/ZB470PC-install.ini");
  const std::string section = std::string("Systemdata\\") + form.title;
  ASSERT_EQ(1, values.getInt(section, "GridCount", 0));
  const int blocks = values.getInt(section, "BlockCount", 0);
  const std::string assign = values.getString(section, "BlockAssign");
  int spans = 0, total = 0;
  for (size_t p = 0; p != std::string::npos; p = assign.find(',', p + 1)) {
    total += std::atoi(assign.c_str() + p + (p ? 1 : 0));
    ++spans;
  }
  EXPECT_EQ(blocks, spans);
  EXPECT_EQ(static_cast<int>(Section(form).m_items.size()), total);
  for (int b = 2; b <= blocks; ++b) {
    const std::string key = "String01" + std::string(b < 10 ? "0" : "") + std::to_string(b);
    const std::string caption = values.getString(section, key);
    EXPECT_NE("", caption) << key;
    EXPECT_NE("", LanguageText(form, caption)) << key;
  }
}

} // namespace
