#include "tests/data/DataLint.h"

#include "app/AppPaths.h"
#include "app/LngTable.h"
#include "app/MessageText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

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
  const std::string messageFile = AppPaths().FolderFile("Message.txt");
  for (const auto& [number, at] : uses.messages) {
    const std::string text = GetMessageTextFromFile(messageFile, number);
    if (text == kMessageNotFound || (text.empty() && !std::filesystem::exists(messageFile)))
      missing.push_back("message " + std::to_string(number) + " (asked for at " + at + ")");
  }
  return missing;
}
