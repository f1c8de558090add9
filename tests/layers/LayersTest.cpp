// The include rules of the layers, read from the sources: what a folder's sources may include.
//   - no source outside app/ includes an app/ header (tests and benchmarks of the app layer may);
//   - platform/ includes nothing above it; shell/ includes only itself and platform/;
//   - the plain C++ folders include no Qt header.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
  std::string file; // relative to the source folder
  int line;
  std::string target; // what is included, without the quotes or brackets
  bool angled;
};

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".cc";
}

// Every #include of the sources under folder (relative to the source folder).
std::vector<Include> IncludesUnder(const std::string& folder) {
  std::vector<Include> out;
  const fs::path top = fs::path(ZB_SOURCE_DIR);
  const fs::path root = top / folder;
  if (!fs::exists(root))
    return out;
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || !IsSource(entry.path()))
      continue;
    std::ifstream in(entry.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      std::smatch m;
      if (std::regex_search(text, m, kInclude))
        out.push_back({fs::relative(entry.path(), top).string(), n, m[2].str(), m[1] == "<"});
    }
  }
  return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool IsQtHeader(const Include& inc) {
  return inc.angled && inc.target.size() > 1 && inc.target[0] == 'Q' &&
         (std::isupper(static_cast<unsigned char>(inc.target[1])) || StartsWith(inc.target, "Qt"));
}

struct Rule {
  const char* name;
  std::vector<std::string> folders; // the sources the rule reads
  std::vector<std::string> except;  // subfolders it leaves out
  // Whether an include breaks the rule.
  bool (*breaks)(const Include&);
};

const Rule kRules[] = {
    {"no library or tool source outside app/ includes an app/ header",
     {"platform", "shell", "sysdata", "fieldmap", "link", "screens", "forms", "maintenance", "help",
      "proglist", "controls", "tools"},
     {},
     [](const Include& i) { return !i.angled && StartsWith(i.target, "app/"); }},
    {"platform/ includes nothing above it",
     {"platform"},
     {},
     [](const Include& i) { return !i.angled && !StartsWith(i.target, "platform/"); }},
    {"shell/ includes only itself and platform/",
     {"shell"},
     {},
     [](const Include& i) {
       return !i.angled && !StartsWith(i.target, "shell/") && !StartsWith(i.target, "platform/");
     }},
    {"the plain C++ layers include no Qt header",
     {"platform/core", "shell", "sysdata", "fieldmap", "link", "screens/model", "maintenance",
      "help", "proglist", "tools/zbsim", "tools/dmagen"},
     {"link/ui", "maintenance/ui", "help/ui", "proglist/ui"},
     [](const Include& i) {
       return IsQtHeader(i) ||
              (!i.angled &&
               (StartsWith(i.target, "platform/qt/") || StartsWith(i.target, "link/ui/") ||
                StartsWith(i.target, "maintenance/ui/") || StartsWith(i.target, "help/ui/") ||
                StartsWith(i.target, "proglist/ui/")));
     }},
};

void PrintTo(const Rule& r, std::ostream* os) {
  *os << r.name;
}

class LayerRules : public ::testing::TestWithParam<Rule> {};

TEST_P(LayerRules, NoSourceBreaksIt) {
  const Rule& r = GetParam();
  int read = 0;
  for (const std::string& folder : r.folders) {
    for (const Include& inc : IncludesUnder(folder)) {
      bool skipped = false;
      for (const std::string& e : r.except)
        skipped = skipped || StartsWith(inc.file, e + "/");
      if (skipped)
        continue;
      ++read;
      EXPECT_FALSE(r.breaks(inc)) << inc.file << ":" << inc.line << " includes " << inc.target;
    }
  }
  EXPECT_GT(read, 0) << "no source read";
}

INSTANTIATE_TEST_SUITE_P(Sources, LayerRules, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return "Rule" + std::to_string(info.index); });

// The rules catch what they are for: an app/ include in a lower layer, a Qt include in a plain one.
TEST(LayerRulesSelfCheck, BreakingIncludesAreRecognised) {
  EXPECT_TRUE(kRules[0].breaks({"link/X.cpp", 1, "app/MainFrame.h", false}));
  EXPECT_FALSE(kRules[0].breaks({"link/X.cpp", 1, "shell/UiBridge.h", false}));
  EXPECT_TRUE(kRules[1].breaks({"platform/core/X.cpp", 1, "link/LinkTypes.h", false}));
  EXPECT_TRUE(kRules[2].breaks({"shell/X.cpp", 1, "link/LinkTypes.h", false}));
  EXPECT_TRUE(kRules[3].breaks({"link/X.cpp", 1, "QWidget", true}));
  EXPECT_TRUE(kRules[3].breaks({"link/X.cpp", 1, "QtCore/QString", true}));
  EXPECT_FALSE(kRules[3].breaks({"link/X.cpp", 1, "queue", true}));
}

} // namespace
