/*
 * Compares what source files and screen descriptions ask for with what the data files and tables
 * supply, and returns the gaps as lines of text; an empty result means that these checks found
 * none. The scanning functions fill a TextUses with sections, keys and message numbers and the
 * places that ask for them, and MissingTexts then looks these up for one installation, model and
 * language. Sections and keys are matched file by file in the raw text, but message numbers need
 * all files together, since a helper may be defined in one and called in another. The remaining
 * checks work on tables already loaded, on lines already read, or on screen items tried against a
 * CSysData object.
 */
#include "tests/data/DataLint.h"
#include "tests/data/CodeScan.h"

#include "app/core/FormOpeners.h"
#include "app/core/PopupMenus.h"
#include "fieldmap/KeyDispatch.h"
#include "proglist/ProgramList.h"
#include "screens/model/ScreenDefs.h"
#include "shell/AppPaths.h"
#include "shell/LngTable.h"
#include "shell/MessageText.h"
#include "sysdata/SysData.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <typeinfo>

namespace {

// An alternation that is spliced into a group of the section pattern; a further lookup function is
// added with another "|".
const char* const kSectionFunctions = "FindLngSection|GetLngSectionValueAt";

int lineOf(const std::string& text, size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

std::string place(const std::string& where, const std::string& text, size_t offset) {
  return where + ":" + std::to_string(lineOf(text, offset));
}

// "100-102, 200" adds 100, 101, 102 and 200. A range that runs backwards, such as "5-3", adds
// nothing, and one range adds at most 100000 numbers.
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

namespace {

// Sections, keys and the marker comments of one file.
void ScanTextsOfFile(const std::string& text, const std::string& where, TextUses& uses) {
  // Runs on the raw text, because the names stand in string literals and the markers in comments,
  // both of which blanking would remove. Only a literal first argument matches; a name held in a
  // variable has to be listed in a "sections:" marker.
  const std::regex sectionCall(std::string(R"re(\b(?:)re") + kSectionFunctions +
                               R"re()\s*\(\s*"([^"\\\n]*)")re");
  // The character class holds no newline, so a marker's list ends with its line.
  const std::regex messageMarker(R"(//\s*messages:([ \t0-9,\-]*))");
  const std::regex sectionMarker(R"(//\s*sections:([^\n]*))");
  const std::regex quoted(R"x("([^"\n]*)")x");

  for (std::sregex_iterator it(text.begin(), text.end(), sectionCall), end; it != end; ++it)
    uses.sections.emplace((*it)[1].str(), place(where, text, it->position()));
  for (std::sregex_iterator it(text.begin(), text.end(), messageMarker), end; it != end; ++it)
    addNumbers((*it)[1].str(), place(where, text, it->position()), uses);
  // Keys: each variable's literal lookups in file order, then each literal key read through it.
  const std::regex binding(
      R"re(\b(\w+)\s*=\s*(?:ApplySectionTexts\s*\([^;]*?)?[\w.:>\-]*FindLngSection\s*\(\s*"([^"\\\n]*)")re");
  const std::regex keyRead(R"re(\b(\w+)\s*(?:->|\.)\s*GetValue\s*\(\s*"([^"\\\n]*)")re");
  // Variable name to its lookups as pairs of offset and section. The regex runs forward through
  // the text, so each list is in ascending order of offset, which the search below relies on.
  std::map<std::string, std::vector<std::pair<size_t, std::string>>> bound;
  for (std::sregex_iterator it(text.begin(), text.end(), binding), end; it != end; ++it)
    bound[(*it)[1].str()].push_back({static_cast<size_t>(it->position()), (*it)[2].str()});
  for (std::sregex_iterator it(text.begin(), text.end(), keyRead), end; it != end; ++it) {
    const auto found = bound.find((*it)[1].str());
    if (found == bound.end())
      continue;
    const size_t at = static_cast<size_t>(it->position());
    // The nearest lookup before the read decides. With s bound to "A" at offset 100 and to "B" at
    // 300, a read at 200 belongs to "A" and one at 350 to "B". A closing brace at the start of a
    // line between the two is taken as the end of the function, so an equal variable name in a
    // later function inherits nothing.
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
  // A dialog's table of control texts: the caption ("Title") and each listed key of the section.
  const std::regex textTable(
      R"re(\bApplySectionTexts\s*\([^;]*?FindLngSection\s*\(\s*"([^"\\\n]*)"\s*\)\s*,\s*\{((?:[^{}]|\{[^{}]*\})*)\})re");
  // The braced list may hold one level of inner braces: FindLngSection("Dlg"), {{1, "OK"}, {2,
  // "Cancel"}} gives the keys "Title", "OK" and "Cancel" of section "Dlg". All of them are
  // reported at the line where the call starts.
  for (std::sregex_iterator it(text.begin(), text.end(), textTable), end; it != end; ++it) {
    const std::string section = (*it)[1].str();
    const std::string at = place(where, text, it->position());
    uses.keys.emplace(std::make_pair(section, std::string("Title")), at);
    const std::string list = (*it)[2].str();
    for (std::sregex_iterator q(list.begin(), list.end(), quoted), qend; q != qend; ++q)
      uses.keys.emplace(std::make_pair(section, (*q)[1].str()), at);
  }
  for (std::sregex_iterator it(text.begin(), text.end(), sectionMarker), end; it != end; ++it) {
    const std::string list = (*it)[1].str();
    const std::string at = place(where, text, it->position());
    for (std::sregex_iterator q(list.begin(), list.end(), quoted), qend; q != qend; ++q)
      uses.sections.emplace((*q)[1].str(), at);
  }
}

// The message numbers of the sources: the literal arguments of the message functions and of the
// helpers that hand a parameter on to one, and the literal results of the functions whose result
// one shows.
class MessageRoutes {
public:
  // Keeps a reference to files, which must outlive this object. Every file is blanked, split into
  // functions and searched for constants before FindHelpers runs, since that step looks across all
  // files.
  explicit MessageRoutes(const std::vector<SourceFile>& files) : m_files(files) {
    const std::regex constant(
        R"re(\b(?:constexpr|const)\s+(?:int|long|unsigned|int32_t|uint32_t)\s+(\w+)\s*=\s*(\d+)\s*;)re");
    for (const SourceFile& f : files) {
      m_code.push_back(BlankCommentsAndLiterals(f.text));
      m_defs.push_back(FunctionDefs(m_code.back()));
      const std::string& code = m_code.back();
      // Constants of all files share one map without regard to scope, and emplace keeps the first
      // value found for a name.
      for (std::sregex_iterator it(code.begin(), code.end(), constant), end; it != end; ++it)
        m_constants.emplace((*it)[1].str(), std::stoi((*it)[2].str()));
    }
    // The starting points, each with its number as argument 0; FindHelpers grows the map from
    // here.
    for (const char* name : {"GetMessageText", "ShowMessage", "ShowMessageBox"})
      m_functions.emplace(name, 0);
    FindHelpers();
  }

  // Goes in two passes. The first records literal and constant arguments and gathers the functions
  // whose result is shown, either directly, as in ShowMessage(Check()), or through a variable. The
  // second reads the return statements of those functions; it has to wait, because the call that
  // names a function may stand in a later file than its definition. Results are followed one step
  // only: a function that returns another call's result adds nothing for that call.
  void Collect(TextUses& uses) {
    std::set<std::string> resulting;
    for (size_t f = 0; f < m_files.size(); ++f)
      for (const auto& [name, index] : m_functions)
        for (const CallSite& call : Calls(f, name)) {
          if (call.args.size() <= static_cast<size_t>(index))
            continue;
          const std::string& arg = call.args[index];
          // Zero also counts as handled here, though no message is recorded for it.
          if (Number(arg, f, call.at, uses))
            continue;
          const std::string called = CalledFunction(arg);
          if (!called.empty())
            resulting.insert(called);
          else if (IsIdentifier(arg))
            AssignedFrom(f, call.at, arg, resulting);
        }
    for (size_t f = 0; f < m_files.size(); ++f)
      for (const FunctionDef& def : m_defs[f])
        if (resulting.count(def.name) != 0)
          Returns(f, def, uses);
  }

private:
  // Caches the calls per file and name, since FindHelpers asks for the same ones in each round and
  // Collect asks again. The returned reference stays valid while the cache grows, because
  // inserting into a std::map moves no elements.
  const std::vector<CallSite>& Calls(size_t f, const std::string& name) {
    auto key = std::make_pair(f, name);
    auto it = m_calls.find(key);
    if (it == m_calls.end())
      it = m_calls.emplace(key, CallsOf(m_code[f], name, 0, m_code[f].size())).first;
    return it->second;
  }

  // A function that hands one of its number parameters to a message function as the number is
  // a message function itself, with that parameter as its number, when every function of its
  // name does so with the same parameter (a name that other functions bear too is left alone:
  // their calls cannot be told apart); to a fixed point.
  void FindHelpers() {
    std::map<std::string, size_t> definitions; // name -> functions of that name
    for (const auto& defs : m_defs)
      for (const FunctionDef& def : defs)
        ++definitions[def.name];
    // With Warn(int id) calling ShowMessage(id) and Fail(const char* s, int n) calling Warn(n),
    // round one adds Warn with parameter 0, round two adds Fail with parameter 1, and round three
    // finds nothing and ends the loop.
    for (bool grown = true; grown;) {
      grown = false;
      // name -> (parameter, definitions handing it on)
      std::map<std::string, std::map<int, std::set<std::pair<size_t, size_t>>>> handing;
      // A round works from the names known at its start; those it finds are added after its scan
      // and used in the next one.
      const std::map<std::string, int> known = m_functions;
      for (size_t f = 0; f < m_files.size(); ++f)
        for (const auto& [name, index] : known)
          for (const CallSite& call : Calls(f, name)) {
            if (call.args.size() <= static_cast<size_t>(index))
              continue;
            for (const FunctionDef& def : m_defs[f]) {
              // Skipping names already known is what lets the loop end: otherwise they would be
              // found again in every round and set grown each time, although emplace adds nothing.
              if (call.at < def.bodyBegin || call.at >= def.bodyEnd ||
                  m_functions.count(def.name) != 0)
                continue;
              // The argument must be the bare parameter name; "id + 1" is not followed.
              // Definitions are kept in a set by file and body offset, so a function that hands
              // its parameter on twice still counts once.
              for (size_t k = 0; k < def.params.size(); ++k)
                if (def.params[k] == call.args[index] && IsNumberType(def.paramTypes[k]))
                  handing[def.name][static_cast<int>(k)].insert({f, def.bodyBegin});
            }
          }
      for (const auto& [name, byParam] : handing)
        for (const auto& [k, defs] : byParam)
          if (defs.size() == definitions[name]) {
            m_functions.emplace(name, k);
            grown = true;
            break;
          }
    }
  }

  // Whole words only, so "const int&" passes and "Point" does not. A pointer is refused even when
  // it points to a number.
  static bool IsNumberType(const std::string& type) {
    static const std::regex number(
        R"(\b(?:int|long|short|unsigned|UINT|DWORD|int32_t|uint32_t)\b)");
    return type.find('*') == std::string::npos && std::regex_search(type, number);
  }

  // Takes a literal, or a constant of a literal, as a message number.
  bool Number(const std::string& text, size_t f, size_t at, TextUses& uses) const {
    // -1 stands for text that is neither a literal nor a known constant. The limit of eight digits
    // keeps std::stoi within the range of int. Zero returns true without being recorded, so the
    // caller looks no further and no message 0 is asked for.
    int n = -1;
    if (IsDecimal(text) && text.size() < 9)
      n = std::stoi(text);
    else if (auto c = m_constants.find(text); c != m_constants.end())
      n = c->second;
    if (n <= 0)
      return n == 0;
    uses.messages.emplace(n, place(m_files[f].where, m_files[f].text, at));
    return true;
  }

  // The functions whose results the function around at assigns to variable.
  void AssignedFrom(size_t f, size_t at, const std::string& variable,
                    std::set<std::string>& resulting) const {
    // Works by name within the enclosing body. Every assignment there counts, whether before or
    // after the call, so "id = Check(x);" and a later "id = Other();" both give a function.
    const std::string& code = m_code[f];
    for (const FunctionDef& def : m_defs[f]) {
      if (at < def.bodyBegin || at >= def.bodyEnd)
        continue;
      // When nothing more is found, find returns npos, which is not below bodyEnd, so the loop
      // ends without a separate test.
      for (size_t v = code.find(variable, def.bodyBegin); v < def.bodyEnd;
           v = code.find(variable, v + 1)) {
        const size_t after = v + variable.size();
        if ((v > 0 && IdentChar(code[v - 1])) || IdentChar(code[after]))
          continue;
        size_t e = after;
        while (e < def.bodyEnd && std::isspace(static_cast<unsigned char>(code[e])))
          ++e;
        // Lets "n = ..." through but not the comparison "n == ...".
        if (e + 1 >= def.bodyEnd || code[e] != '=' || code[e + 1] == '=')
          continue;
        const size_t semicolon = code.find(';', e);
        if (semicolon == std::string::npos || semicolon > def.bodyEnd)
          continue;
        const std::string called = CalledFunction(code.substr(e + 1, semicolon - e - 1));
        if (!called.empty())
          resulting.insert(called);
      }
    }
  }

  // The literal results of a function: "return n;" and "return c ? n : m;".
  void Returns(size_t f, const FunctionDef& def, TextUses& uses) const {
    // Like AssignedFrom, searches the blanked code, so the word "return" in a comment or string is
    // not met.
    const std::string& code = m_code[f];
    for (size_t r = code.find("return", def.bodyBegin); r < def.bodyEnd;
         r = code.find("return", r + 1)) {
      if ((r > 0 && IdentChar(code[r - 1])) || IdentChar(code[r + 6]))
        continue;
      const size_t semicolon = code.find(';', r);
      if (semicolon == std::string::npos || semicolon > def.bodyEnd)
        continue;
      const std::string e = code.substr(r + 6, semicolon - r - 6);
      // "return ok ? 0 : 1204;" splits into "0" and "1204", and Number then records only 1204. A
      // colon followed by another one belongs to a scope name, so in that case the expression
      // stays whole and Number finds no literal in it.
      std::vector<std::string> values = {e};
      if (const size_t q = e.rfind('?'); q != std::string::npos)
        if (const size_t c = e.find(':', q); c != std::string::npos && e[c + 1] != ':')
          values = {e.substr(q + 1, c - q - 1), e.substr(c + 1)};
      for (const std::string& v : values)
        Number(TrimWhiteSpace(v), f, r, uses);
    }
  }

  // Repeats the rule of CodeScan.cpp, where the function is local to that file. The two need to
  // agree on what ends a name.
  static bool IdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  }

  const std::vector<SourceFile>& m_files;
  // m_code and m_defs run parallel to m_files: index f means the same file in all three, and the
  // offsets in m_defs refer to m_code.
  std::vector<std::string> m_code;
  std::vector<std::vector<FunctionDef>> m_defs;
  std::map<std::string, int> m_constants;
  std::map<std::string, int> m_functions; // name -> the argument that is the number
  std::map<std::pair<size_t, std::string>, std::vector<CallSite>> m_calls;
};

} // namespace

// Helpers are recognised only among the files passed together, so a helper and its callers belong
// in one call. The temporary MessageRoutes refers to files only until the end of its statement.
void ScanSourceFiles(const std::vector<SourceFile>& files, TextUses& uses) {
  for (const SourceFile& f : files)
    ScanTextsOfFile(f.text, f.where, uses);
  MessageRoutes(files).Collect(uses);
}

void ScanSourceText(const std::string& text, const std::string& where, TextUses& uses) {
  ScanSourceFiles({{where, text}}, uses);
}

void ScanSourceTree(const std::string& root, const std::vector<std::string>& folders,
                    TextUses& uses) {
  namespace fs = std::filesystem;
  std::vector<SourceFile> files;
  for (const std::string& folder : folders) {
    const fs::path top = fs::path(root) / folder;
    // With an error code, the file system calls here report failure without throwing: a missing
    // folder is skipped, and an error while walking turns the iterator into the end iterator.
    std::error_code ec;
    if (!fs::is_directory(top, ec))
      continue;
    for (fs::recursive_directory_iterator it(top, ec), end; it != end; it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (!it->is_regular_file() ||
          (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc" && ext != ".inc"))
        continue;
      // Binary mode keeps the bytes as they are on disk, line endings included.
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      files.push_back({fs::relative(it->path(), root).string(), bytes.str()});
    }
  }
  ScanSourceFiles(files, uses);
}

std::vector<std::string> MissingTexts(const TextUses& uses, const std::string& installDir,
                                      const std::string& model, const std::string& language) {
  std::vector<std::string> missing;
  // Has to come first: the language file and message file paths below are asked of AppPaths()
  // afterwards.
  AppPaths().Set(installDir, model, language);
  CLngTable table;
  // A failed load is reported but does not stop the checks, so the messages are still looked up.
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
    // Searches no further than both the pair count and the stored keys allow: with a count of 5
    // and 3 keys, only 3 are compared, and the iterator stays within the vector.
    const auto end = s->m_keys.begin() + std::min<size_t>(s->m_nPairs, s->m_keys.size());
    if (std::find(s->m_keys.begin(), end, key) == end)
      missing.push_back("key \"" + key + "\" of section \"" + name + "\" (asked for at " + at +
                        ")");
  }
  const std::string messageFile = AppPaths().FolderFile("Message.txt");
  for (const auto& [number, at] : uses.messages) {
    const std::string text = GetMessageTextFromFile(messageFile, number);
    // An empty text alone is no fault while the file exists, since a message may be blank; without
    // the file it counts as missing.
    if (text == kMessageNotFound || (text.empty() && !std::filesystem::exists(messageFile)))
      missing.push_back("message " + std::to_string(number) + " (asked for at " + at + ")");
  }
  return missing;
}

// Takes the sections in table order, where those from index GetLngFileSectionCount() onwards are
// attributed to convert.txt. The count is compared with exactly 2, so a name that occurs three
// times is still reported once, at its second place.
std::vector<std::string> DuplicatedSections(const CLngTable& table) {
  std::vector<std::string> faults;
  std::map<std::string, int> seen;
  for (int i = 0; i < table.GetLngSectionCount(); ++i) {
    const CLngSection* s = table.GetLngSection(i);
    const char* file = i < table.GetLngFileSectionCount() ? "the language file" : "convert.txt";
    if (++seen[s->m_strName] == 2)
      faults.push_back("section \"" + s->m_strName + "\" again in " + file +
                       ": only the first is read");
  }
  return faults;
}

std::vector<std::string> PopupPairFaults(const CLngTable& table) {
  std::vector<std::string> faults;
  for (const PopupMenuDef& popup : PopupMenuDefs()) {
    const std::string name = std::string("popup ") + std::to_string(popup.resource) +
                             ", section \"" + popup.section + "\"";
    // The pair checks need the section, so a popup without one gets this single fault.
    const CLngSection* s = table.FindLngSection(popup.section);
    if (s == nullptr) {
      faults.push_back(name + ": no such section");
      continue;
    }
    const int want = PopupSectionPairs(popup);
    if (s->m_nPairs != want)
      faults.push_back(name + ": " + std::to_string(s->m_nPairs) + " pairs for " +
                       std::to_string(popup.items.size()) + " items, " + std::to_string(want) +
                       " wanted");
    // Only whether FormGroupCommands succeeds matters here; first and last are there to satisfy
    // the call. The test for a positive pair count comes before the index m_nPairs - 1, which
    // would otherwise become -1 for an empty section.
    int first = 0, last = 0;
    if (FormGroupCommands(popup.section, first, last) && s->m_nPairs > 0 &&
        s->m_keys[s->m_nPairs - 1] != "WindowCaption")
      faults.push_back(name + ": the last pair is not \"WindowCaption\"");
  }
  return faults;
}

std::vector<std::string>
ProgramListBlockFaults(const std::vector<std::string>& systemdataLines,
                       const std::map<std::string, std::string>& displayOnly) {
  // The lines "@Tools", "[1" and "(2" give Tools a count of 2. Blocks that repeat a title add up,
  // and item lines before the first title are not counted.
  std::map<std::string, int> items; // title -> item lines of its blocks
  std::string title;
  for (std::string line : systemdataLines) {
    // Trailing blanks and carriage returns would otherwise become part of the title and make the
    // lookup by t.title fail.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    if (!line.empty() && line[0] == '@') {
      title = line.substr(1);
      items.emplace(title, 0);
    } else if (!title.empty() && !line.empty() && (line[0] == '[' || line[0] == '(')) {
      ++items[title];
    }
  }
  std::vector<std::string> faults;
  for (const ProgramListTitle& t : ProgramListTitles()) {
    const auto block = items.find(t.title);
    // A title must be either described by item lines or listed as display-only, and not both. A
    // block without item lines counts as not described.
    const bool described = block != items.end() && block->second > 0;
    const bool shown = displayOnly.count(t.title) != 0;
    if (!described && !shown)
      faults.push_back("\"" + std::string(t.title) + "\" (command " + std::to_string(t.command) +
                       ") has no item lines in systemdata.txt");
    else if (described && shown)
      faults.push_back("\"" + std::string(t.title) +
                       "\" is display-only but systemdata.txt lists its items");
  }
  // The loop above starts from the program's titles and cannot notice a display-only name that
  // matches none of them, so the names are checked from the other side too.
  for (const auto& [name, why] : displayOnly)
    if (ProgramListCommand(name) == 0)
      faults.push_back("display-only \"" + name + "\" is no title of the program list");
  return faults;
}

namespace {

// One cell the grid reads through an item: the item's row and column arguments.
struct ItemCell {
  int row;
  int col;
};

// Tries each item's rows against a real CSysData object and the key table instead of working out
// bounds itself, so the answers follow the program's own access code. Section builds the cells,
// Item chooses the route, and the other methods check one aspect each.
class ScreenLinter {
public:
  explicit ScreenLinter(std::vector<std::string>& faults) : m_faults(faults) {}

  // Items are checked from index 1; item 0 gets no check. With three row captions, item 2 gets the
  // cells (0,2), (1,2) and (2,2). The sub-items of a mixed item are tried on the same cells as the
  // item that holds them.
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
    // typeid compares the exact class, so only a plain CScreenItem stops here and objects of
    // derived classes go on.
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
    // A key other than "bit1" sends the item through the key table, so the field bounds below do
    // not apply to it. "bit1" reads the named field directly.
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
    // Stops at the first row out of reach, so an item with a short field gives one fault and not
    // one for each further row.
    for (const ItemCell& c : cells) {
      if (!Reaches(item, key == "bit1", combo, name, c)) {
        Fault(where, "data row " + std::to_string(c.row) + " lies outside field \"" + name + "\"");
        break;
      }
    }
    if (combo) {
      // The largest value the field can hold: 4 bits give 15, and a single flag gives 1. The shift
      // is defined only for bit counts below 64.
      const uint64_t top = key == "bit1" ? 1 : (uint64_t{1} << field->m_bitCount) - 1;
      Choices(where, item, top);
    }
  }

  // Whether the item's route reads the field at the cell.
  bool Reaches(CScreenItem& item, bool flagBit, bool combo, const std::string& name,
               const ItemCell& c) const {
    // Only success counts; the values read are dropped. Sixteen rows share one element when the
    // item is a flag, so row 17 asks for element 1.
    int v = 0;
    if (flagBit)
      return m_image.GetValue2(name, 0, c.row / 16, &v) || m_image.GetValue(name, c.row / 16, &v);
    if (combo || item.IsCheckItem())
      return m_image.GetValue(name, c.row, &v);
    // Other items are accepted when any of the four ways of reading succeeds; the buffer merely
    // gives the byte reads somewhere to write.
    std::vector<uint8_t> buf(1000);
    return m_image.GetBytes(name, c.row, buf.data()) ||
           m_image.GetBytes2(name, c.row, c.col, buf.data()) || m_image.GetValue(name, c.row, &v) ||
           m_image.GetValue2(name, c.row, c.col, &v);
  }

  // Reading and writing are looked up separately, as a key may have an entry for one and not the
  // other. A button is checked for writing only. The test for empty cells is needed because
  // std::all_of is true on an empty range, which would make an item without rows count as
  // show-only.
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
      // A missing entry ends only this side; the other one is still checked.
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
        // Zero means that the row was resolved. The first row that fails ends the side, which
        // limits the report to one fault for reading and one for writing.
        if (ResolveKeyArgs(m, key, c.row, side, args) != 0) {
          Fault(where, "key \"" + key + "\" does not reach data row " + std::to_string(c.row) +
                           " for " + what);
          break;
        }
      }
    }
  }

  // Rows count from 0, so with 3 data rows the row 3 is already a fault. The break leaves only the
  // inner loop: each list reports its first bad row, and the lists after it are still checked.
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
    // Pointers avoid copying the lists, which remain the item's own. An item that is neither a
    // combo nor a mixed item leaves this empty and passes.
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

  // Belongs to the caller and must outlive the linter, which only appends to it.
  std::vector<std::string>& m_faults;
  CSysData m_image; // the dictionary and the bounds of every field
};

} // namespace

// One linter serves all sections, so its CSysData object is built once, and the faults come out in
// the order of m_sections.
std::vector<std::string> LintScreenDescription(const CScreenDefs& screens) {
  std::vector<std::string> faults;
  ScreenLinter linter(faults);
  for (const auto& [name, section] : screens.m_sections)
    linter.Section(name, *section);
  return faults;
}
