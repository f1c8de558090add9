#include "tests/data/DataLint.h"

#include "fieldmap/KeyDispatch.h"
#include "screens/model/ScreenDefs.h"
#include "shell/AppPaths.h"
#include "shell/LngTable.h"
#include "shell/MessageText.h"
#include "sysdata/SysData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <typeinfo>

namespace {

const char* const kMessageFunctions = "GetMessageText|ShowMessage|ShowMessageBox";
const char* const kSectionFunctions = "FindLngSection|GetLngSectionValueAt";

int lineOf(const std::string& text, size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

std::string place(const std::string& where, const std::string& text, size_t offset) {
  return where + ":" + std::to_string(lineOf(text, offset));
}

void addNumbers(const std::string& list, const std::string& at, TextUses& uses) {
  static const std::regex item(R"((\d+)(?:\s*-\s*(\d+))?)");
  for (std::sregex_iterator it(list.begin(), list.end(), item), end; it != end; ++it) {
    const long first = std::stol((*it)[1].str());
    const long last = (*it)[2].matched ? std::stol((*it)[2].str()) : first;
    for (long n = first; n <= last && n - first < 100000; ++n)
      uses.messages.emplace(static_cast<int>(n), at);
  }
}

} // namespace

void ScanSourceText(const std::string& text, const std::string& where, TextUses& uses) {
  const std::regex messageCall(std::string(R"re(\b(?:)re") + kMessageFunctions +
                               R"re()\s*\(\s*(\d+)\s*[,)])re");
  const std::regex sectionCall(std::string(R"re(\b(?:)re") + kSectionFunctions +
                               R"re()\s*\(\s*"([^"\\\n]*)")re");
  const std::regex messageMarker(R"(//\s*messages:([ \t0-9,\-]*))");
  const std::regex sectionMarker(R"(//\s*sections:([^\n]*))");
  const std::regex quoted(R"x("([^"\n]*)")x");

  for (std::sregex_iterator it(text.begin(), text.end(), messageCall), end; it != end; ++it)
    uses.messages.emplace(std::stoi((*it)[1].str()), place(where, text, it->position()));
  for (std::sregex_iterator it(text.begin(), text.end(), sectionCall), end; it != end; ++it)
    uses.sections.emplace((*it)[1].str(), place(where, text, it->position()));
  for (std::sregex_iterator it(text.begin(), text.end(), messageMarker), end; it != end; ++it)
    addNumbers((*it)[1].str(), place(where, text, it->position()), uses);
  // Keys: each variable's literal lookups in file order, then each literal key read through it.
  const std::regex binding(R"re(\b(\w+)\s*=\s*[\w.:>\-]*FindLngSection\s*\(\s*"([^"\\\n]*)")re");
  const std::regex keyRead(R"re(\b(\w+)\s*(?:->|\.)\s*GetValue\s*\(\s*"([^"\\\n]*)")re");
  std::map<std::string, std::vector<std::pair<size_t, std::string>>> bound;
  for (std::sregex_iterator it(text.begin(), text.end(), binding), end; it != end; ++it)
    bound[(*it)[1].str()].push_back({static_cast<size_t>(it->position()), (*it)[2].str()});
  for (std::sregex_iterator it(text.begin(), text.end(), keyRead), end; it != end; ++it) {
    const auto found = bound.find((*it)[1].str());
    if (found == bound.end())
      continue;
    const size_t at = static_cast<size_t>(it->position());
    const std::pair<size_t, std::string>* last = nullptr;
    for (const auto& b : found->second)
      if (b.first < at)
        last = &b;
    // Only within the function of the lookup.
    if (last == nullptr ||
        text.substr(last->first, at - last->first).find("\n}") != std::string::npos)
      continue;
    uses.keys.emplace(std::make_pair(last->second, (*it)[2].str()), place(where, text, at));
  }
  for (std::sregex_iterator it(text.begin(), text.end(), sectionMarker), end; it != end; ++it) {
    const std::string list = (*it)[1].str();
    const std::string at = place(where, text, it->position());
    for (std::sregex_iterator q(list.begin(), list.end(), quoted), qend; q != qend; ++q)
      uses.sections.emplace((*q)[1].str(), at);
  }
}

void ScanSourceTree(const std::string& root, const std::vector<std::string>& folders,
                    TextUses& uses) {
  namespace fs = std::filesystem;
  for (const std::string& folder : folders) {
    const fs::path top = fs::path(root) / folder;
    std::error_code ec;
    if (!fs::is_directory(top, ec))
      continue;
    for (fs::recursive_directory_iterator it(top, ec), end; it != end; it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (!it->is_regular_file() ||
          (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc" && ext != ".inc"))
        continue;
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      ScanSourceText(bytes.str(), fs::relative(it->path(), root).string(), uses);
    }
  }
}

std::vector<std::string> MissingTexts(const TextUses& uses, const std::string& installDir,
                                      const std::string& model, const std::string& language) {
  std::vector<std::string> missing;
  AppPaths().Set(installDir, model, language);
  CLngTable table;
  if (table.LoadLanguageFile(AppPaths().LanguageFilePath()) != 0)
    missing.push_back("language file " + AppPaths().LanguageFilePath() + " cannot be read");
  for (const auto& [name, at] : uses.sections)
    if (!table.FindLngSection(name))
      missing.push_back("section \"" + name + "\" (asked for at " + at + ")");
  for (const auto& [sectionKey, at] : uses.keys) {
    const auto& [name, key] = sectionKey;
    const CLngSection* s = table.FindLngSection(name);
    if (s == nullptr)
      continue; // the section is reported
    const auto end = s->m_keys.begin() + std::min<size_t>(s->m_nPairs, s->m_keys.size());
    if (std::find(s->m_keys.begin(), end, key) == end)
      missing.push_back("key \"" + key + "\" of section \"" + name + "\" (asked for at " + at +
                        ")");
  }
  const std::string messageFile = AppPaths().FolderFile("Message.txt");
  for (const auto& [number, at] : uses.messages) {
    const std::string text = GetMessageTextFromFile(messageFile, number);
    if (text == kMessageNotFound || (text.empty() && !std::filesystem::exists(messageFile)))
      missing.push_back("message " + std::to_string(number) + " (asked for at " + at + ")");
  }
  return missing;
}

namespace {

// One cell the grid reads through an item: the item's row and column arguments.
struct ItemCell {
  int row;
  int col;
};

class ScreenLinter {
public:
  explicit ScreenLinter(std::vector<std::string>& faults) : m_faults(faults) {}

  void Section(const std::string& name, const CScreenSection& s) {
    const int items = static_cast<int>(s.m_items.size());
    const int captions = static_cast<int>(s.m_rowCaptions.size());
    for (int i = 1; i < items; ++i) {
      // Horizontal: column i, one data row per row caption. Vertical: grid row i - 1, whose data
      // rows are the grid columns 1 to the caption count, passed as row c - 1 and column i.
      std::vector<ItemCell> cells;
      for (int r = 0; r < captions; ++r)
        cells.push_back({r, i});
      CScreenItem& item = *s.m_items[i];
      const std::string where =
          name + ": item " + std::to_string(i) + " \"" + item.m_caption + "\"";
      Item(where, item, cells);
      size_t first = 0, last = 0;
      if (item.IsMixedItem() && s.SubItemRange(item.m_mixedItemNo, first, last))
        for (size_t k = first; k < last; ++k)
          Item(where + " sub-item " + std::to_string(k - first + 1), *s.m_subItems[k], cells);
    }
  }

private:
  void Fault(const std::string& where, const std::string& what) {
    m_faults.push_back(where + ": " + what);
  }

  void Item(const std::string& where, CScreenItem& item, const std::vector<ItemCell>& cells) {
    if (typeid(item) == typeid(CScreenItem))
      return; // a static item reaches no field
    RowLists(where, item, static_cast<int>(cells.size()));
    if (item.IsMixedItem() && item.m_subKind == 0)
      return; // a mixed item reaches its fields through its sub-items, linted on their own
    const std::string& key = item.m_type;
    const std::string& name = item.m_dbName;
    const CSysFieldInfo* field = name.empty() ? nullptr : m_image.FindField(name);
    if (!name.empty() && !field) {
      Fault(where, "field \"" + name + "\" is not in the field dictionary");
      return;
    }
    if (!key.empty() && key != "bit1") {
      Key(where, item, cells);
      return;
    }
    if (item.IsButtonItem()) {
      Fault(where, "a button item needs a key"); // it writes through the mapper only
      return;
    }
    if (!field) {
      Fault(where, "no field and no key");
      return;
    }
    const bool combo = item.IsComboItem() || item.m_subKind == 2;
    for (const ItemCell& c : cells) {
      if (!Reaches(item, key == "bit1", combo, name, c)) {
        Fault(where, "data row " + std::to_string(c.row) + " lies outside field \"" + name + "\"");
        break;
      }
    }
    if (combo) {
      const uint64_t top = key == "bit1" ? 1 : (uint64_t{1} << field->m_bitCount) - 1;
      Choices(where, item, top);
    }
  }

  // Whether the item's route reads the field at the cell.
  bool Reaches(CScreenItem& item, bool flagBit, bool combo, const std::string& name,
               const ItemCell& c) const {
    int v = 0;
    if (flagBit)
      return m_image.GetValue2(name, 0, c.row / 16, &v) || m_image.GetValue(name, c.row / 16, &v);
    if (combo || item.IsCheckItem())
      return m_image.GetValue(name, c.row, &v);
    std::vector<uint8_t> buf(1000);
    return m_image.GetBytes(name, c.row, buf.data()) ||
           m_image.GetBytes2(name, c.row, c.col, buf.data()) || m_image.GetValue(name, c.row, &v) ||
           m_image.GetValue2(name, c.row, c.col, &v);
  }

  void Key(const std::string& where, CScreenItem& item, const std::vector<ItemCell>& cells) {
    const std::string& key = item.m_type;
    // An item disabled on every row it shows only: it is never written.
    const bool showOnly =
        !cells.empty() && std::all_of(cells.begin(), cells.end(), [&](const ItemCell& c) {
          return std::find(item.m_disableRows.begin(), item.m_disableRows.end(), c.row) !=
                 item.m_disableRows.end();
        });
    std::vector<std::pair<KeySide, const char*>> sides;
    if (!showOnly)
      sides.push_back({KS_SET, "writing"});
    if (!item.IsButtonItem())
      sides.insert(sides.begin(), {KS_GET, "reading"});
    for (const auto& [side, what] : sides) {
      const KeyMatch m = FindKeyTest(key, side);
      if (!m.test) {
        Fault(where, "key \"" + key + "\" has no entry of the key table for " + what);
        continue;
      }
      for (const ItemCell& c : cells) {
        // A row that shows no text is not read; a disabled one is not written.
        const CRowList& skipped = side == KS_GET ? item.m_noStrRows : item.m_disableRows;
        if (std::find(skipped.begin(), skipped.end(), c.row) != skipped.end())
          continue;
        ConvArgs args;
        if (ResolveKeyArgs(m, key, c.row, side, args) != 0) {
          Fault(where, "key \"" + key + "\" does not reach data row " + std::to_string(c.row) +
                           " for " + what);
          break;
        }
      }
    }
  }

  void RowLists(const std::string& where, CScreenItem& item, int rows) {
    const std::pair<const CRowList*, const char*> lists[] = {
        {&item.m_disableRows, "disablerows"},
        {&item.m_noStrRows, "nostrrows"},
        {&item.m_grayRows, "graycolor"},
        {&item.m_inputRows, "inputrows"},
        {&item.m_onStrDisableRows, "onstrdisablerows"},
        {&item.m_noPasteRows, "nopaste"},
        {&item.m_notDeleteDisRows, "notdeletedisrows"}};
    for (const auto& [list, tag] : lists)
      for (int32_t r : *list)
        if (r < 0 || r >= rows) {
          Fault(where, std::string(tag) + " names row " + std::to_string(r) + " of " +
                           std::to_string(rows) + " data rows");
          break;
        }
  }

  void Choices(const std::string& where, CScreenItem& item, uint64_t top) {
    std::vector<const CComboChoiceList*> lists;
    if (auto* combo = dynamic_cast<CComboItem*>(&item)) {
      lists = {&combo->m_list, &combo->m_list2};
    } else if (auto* mixed = dynamic_cast<CMixedItem*>(&item)) {
      lists = {&mixed->m_list};
    }
    for (const CComboChoiceList* list : lists)
      for (const CComboChoice& choice : *list)
        if (choice.m_value < 0 || static_cast<uint64_t>(choice.m_value) > top) {
          Fault(where, "choice \"" + choice.m_text + "\" = " + std::to_string(choice.m_value) +
                           " lies outside the field's range 0 to " + std::to_string(top));
        }
  }

  std::vector<std::string>& m_faults;
  CSysData m_image; // the dictionary and the bounds of every field
};

} // namespace

std::vector<std::string> LintScreenDescription(const CScreenDefs& screens) {
  std::vector<std::string> faults;
  ScreenLinter linter(faults);
  for (const auto& [name, section] : screens.m_sections)
    linter.Section(name, *section);
  return faults;
}
