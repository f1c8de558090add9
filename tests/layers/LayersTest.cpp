// The include rules of the layers, read from the sources: each folder of sources names the
// folders it may include; a folder without a row fails, so that a new folder is placed on
// purpose. The rows say, among others:
//   - platform/ includes nothing above it; shell/ only itself and platform/core;
//   - no folder outside app/ includes app/;
//   - link/ includes neither maintenance/ nor screens/; maintenance/ includes no form;
//   - a maintenance room (maintenance/software, …) includes the kit (maintenance/, its ui/ from
//     the room's ui/), never a sibling room, and the kit includes no room;
//   - sysdata/ includes no fieldmap/: the field access builds on the image, not the reverse;
//   - the plain folders include no Qt header (nor a folder that is Qt).
//
// A row: the folder, whether its sources are plain C++ (no Qt), and what it may include besides
// itself: a folder ("shell"), a folder with every folder below it ("platform/*"), or one header
// ("screens/MyGrid.h"). A subfolder is a folder of its own: it has its row, and its parent may
// include it only when the parent's row names it.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum Kind { Plain, Qt };

struct Row {
  const char* folder;
  Kind kind;
  std::vector<std::string> may; // what the folder may include besides itself
};

// One line a folder. A folder still to come gets its row when it is made.
// clang-format off
const std::vector<Row> kRows = {
    {"platform/core", Plain, {}},
    {"platform/modem", Plain, {"platform/core"}},
    {"platform/qt", Qt, {"platform/core"}},
    {"platform/component", Qt, {"platform/core", "platform/qt"}},
    {"shell", Plain, {"platform/core"}},
    {"sysdata", Plain, {"platform/core", "shell", "link"}},
    {"fieldmap", Plain, {"platform/core", "shell", "sysdata"}},
    {"fieldmap/converters", Plain, {"platform/core", "shell", "sysdata", "fieldmap"}},
    {"link", Plain, {"platform/core", "platform/modem", "shell", "sysdata"}},
    {"link/ui", Qt, {"platform/*", "shell", "link", "screens/MyGrid.h"}},
    {"controls/grid", Qt, {"platform/*"}},
    {"controls/tab", Qt, {"platform/*"}},
    {"screens/model", Plain, {"platform/core", "shell", "sysdata", "fieldmap", "link"}},
    {"screens", Qt, {"platform/*", "shell", "sysdata", "fieldmap", "link", "screens/model"}},
    {"forms/base", Qt, {"platform/*", "shell", "sysdata", "fieldmap", "link", "screens/*"}},
    {"forms/system", Qt, {"platform/*", "shell", "sysdata", "fieldmap", "link", "screens/*", "forms/base"}},
    {"forms/extension", Qt, {"platform/*", "shell", "sysdata", "fieldmap", "link", "screens/*", "forms/base"}},
    {"forms/routing", Qt, {"platform/*", "shell", "sysdata", "fieldmap", "link", "screens/*", "forms/base"}},
    {"forms/limited", Qt, {"platform/*", "shell", "sysdata", "fieldmap", "link", "screens/*", "forms/base"}},
    // The maintenance kit, then its rooms: a room includes the kit, never a sibling room.
    {"maintenance", Plain, {"platform/core", "shell", "sysdata", "link"}},
    {"maintenance/ui", Qt, {"platform/*", "shell", "maintenance", "screens/MyGrid.h"}},
    {"maintenance/software", Plain, {"platform/core", "shell", "sysdata", "link", "maintenance"}},
    {"maintenance/software/ui", Qt, {"platform/*", "shell", "link", "maintenance", "maintenance/ui", "maintenance/software"}},
    {"maintenance/diagnostics", Plain, {"platform/core", "shell", "link", "maintenance"}},
    {"maintenance/diagnostics/ui", Qt, {"platform/*", "shell", "maintenance", "maintenance/ui", "maintenance/diagnostics"}},
    {"maintenance/messages", Plain, {"platform/core", "shell", "sysdata", "link", "maintenance"}},
    {"maintenance/messages/ui", Qt, {"platform/*", "shell", "maintenance", "maintenance/ui", "maintenance/messages"}},
    {"maintenance/settings", Plain, {"platform/core", "shell", "sysdata", "link", "maintenance"}},
    {"maintenance/settings/ui", Qt, {"platform/*", "shell", "sysdata", "link/*", "maintenance", "maintenance/ui", "maintenance/settings",
                                       "screens/MyFormView.h", "screens/ChildFrame.h", "screens/model/PC470Doc.h"}},
    {"smdrmonitor", Plain, {"platform/core", "shell", "link"}},
    {"smdrmonitor/ui", Qt, {"platform/*", "shell", "link", "smdrmonitor"}},
    {"help", Plain, {"platform/core", "shell"}},
    {"help/ui", Qt, {"platform/*", "shell", "screens/*", "help"}},
    {"proglist", Plain, {"platform/core", "shell"}},
    {"proglist/ui", Qt, {"platform/*", "shell", "screens/*", "proglist"}},
    {"editors", Plain, {"platform/core", "shell"}},
    {"editors/ui", Qt, {"platform/*", "shell", "screens/*", "editors"}},
    {"features", Qt, {"platform/*", "shell", "link/*", "screens/*", "forms/*", "maintenance/*", "smdrmonitor/*", "help/*", "proglist/*", "editors/*"}},
    {"app/core", Plain, {"platform/core", "shell", "sysdata", "link"}},
    {"app", Qt, {"platform/*", "shell", "sysdata", "fieldmap", "link/*", "screens/*", "forms/*", "maintenance/*", "features", "app/core"}},
    {"tools/zbsim", Plain, {"platform/core", "shell", "sysdata", "fieldmap", "link", "maintenance", "tools/zbsim/capisim"}},
    {"tools/zbsim/capisim", Plain, {"platform/core", "shell", "sysdata", "link"}},
    {"tools/zbinstall", Plain, {"platform/core", "shell"}},
    {"tools/zbregsvr", Plain, {"platform/core", "platform/component/Component.h"}},
    {"tools/dmagen", Plain, {"platform/core", "shell", "sysdata", "fieldmap"}},
};
// clang-format on

// The folders whose sources the rows cover.
const char* const kSourceRoots[] = {"platform",    "shell",    "sysdata", "fieldmap",
                                    "link",        "controls", "screens", "forms",
                                    "maintenance", "app",      "tools",   "features",
                                    "help",        "proglist", "editors", "smdrmonitor"};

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

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsQtHeader(const Include& inc) {
  return inc.angled && inc.target.size() > 1 && inc.target[0] == 'Q' &&
         (std::isupper(static_cast<unsigned char>(inc.target[1])) || StartsWith(inc.target, "Qt"));
}

const Row* RowOf(const std::string& folder) {
  for (const Row& r : kRows)
    if (folder == r.folder)
      return &r;
  return nullptr;
}

// Why an include breaks the rules, or "" when it keeps them.
std::string Breaks(const Include& inc) {
  const std::string folder = FolderOf(inc.file);
  const Row* row = RowOf(folder);
  if (row == nullptr)
    return "the folder " + folder + " has no row in tests/layers";
  if (inc.angled)
    return row->kind == Plain && IsQtHeader(inc) ? "a plain folder includes a Qt header" : "";
  const std::string target = FolderOf(inc.target);
  if (target == folder)
    return "";
  for (const std::string& may : row->may) {
    if (may == target || may == inc.target)
      return "";
    if (may.size() > 2 && may.compare(may.size() - 2, 2, "/*") == 0) {
      const std::string base = may.substr(0, may.size() - 2);
      if (target == base || StartsWith(target, base + "/"))
        return "";
    }
  }
  return folder + " may not include " + inc.target;
}

// Every #include of the sources under the roots.
std::vector<Include> AllIncludes(std::set<std::string>* folders) {
  std::vector<Include> out;
  const fs::path top = fs::path(ZB_SOURCE_DIR);
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const char* root : kSourceRoots) {
    if (!fs::exists(top / root))
      continue;
    for (const auto& entry : fs::recursive_directory_iterator(top / root)) {
      if (!entry.is_regular_file() || !IsSource(entry.path()))
        continue;
      const std::string file = fs::relative(entry.path(), top).generic_string();
      folders->insert(FolderOf(file));
      std::ifstream in(entry.path());
      std::string text;
      int n = 0;
      while (std::getline(in, text)) {
        ++n;
        std::smatch m;
        if (std::regex_search(text, m, kInclude))
          out.push_back({file, n, m[2].str(), m[1] == "<"});
      }
    }
  }
  return out;
}

TEST(LayerRules, EveryFolderHasARow) {
  std::set<std::string> folders;
  AllIncludes(&folders);
  EXPECT_GT(folders.size(), 10u) << "no source read";
  for (const std::string& f : folders)
    EXPECT_NE(RowOf(f), nullptr) << "the folder " << f
                                 << " has no row in tests/layers: give it the folders it may "
                                    "include";
}

TEST(LayerRules, NoSourceBreaksThem) {
  std::set<std::string> folders;
  const std::vector<Include> includes = AllIncludes(&folders);
  EXPECT_GT(includes.size(), 100u) << "no source read";
  for (const Include& inc : includes) {
    const std::string why = Breaks(inc);
    EXPECT_EQ(why, "") << inc.file << ":" << inc.line << " includes " << inc.target;
  }
}

TEST(LayerRules, RowsNameFoldersOnce) {
  std::set<std::string> seen;
  for (const Row& r : kRows)
    EXPECT_TRUE(seen.insert(r.folder).second) << r.folder << " has two rows";
}

// The rules catch what they are for: each include below breaks them (among them the sideways
// includes the helpers once made before they moved below their users), each of the last ones
// keeps them.
TEST(LayerRulesSelfCheck, BreakingIncludesAreRecognised) {
  const struct {
    Include inc;
    bool breaks;
  } kCases[] = {
      // A helper beside its first user, reached sideways.
      {{"link/CommParam.h", 1, "maintenance/DueTimers.h", false}, true},
      {{"link/ui/CommParamDlg.h", 1, "maintenance/ui/DueTimerPump.h", false}, true},
      {{"link/TelBook.h", 1, "screens/model/TextFields.h", false}, true},
      {{"maintenance/diagnostics/ui/X.cpp", 1, "forms/system/SettingFormDef.h", false}, true},
      {{"maintenance/diagnostics/ui/X.cpp", 1, "screens/SysDataGrid.h", false}, true},
      // Upwards, and Qt in a plain folder.
      {{"link/X.cpp", 1, "app/MainFrame.h", false}, true},
      {{"platform/core/X.cpp", 1, "link/LinkTypes.h", false}, true},
      {{"platform/qt/X.cpp", 1, "platform/component/Component.h", false}, true},
      {{"shell/X.cpp", 1, "link/LinkTypes.h", false}, true},
      {{"maintenance/X.cpp", 1, "forms/base/SettingForm.h", false}, true},
      {{"maintenance/X.cpp", 1, "maintenance/software/ui/Pc2PbxDlg.h", false}, true},
      {{"link/X.cpp", 1, "QWidget", true}, true},
      {{"link/X.cpp", 1, "QtCore/QString", true}, true},
      {{"forms/system/X.cpp", 1, "forms/extension/ExtensionFormDef.h", false}, true},
      // The image and its leaves below the field access, never the other way round.
      {{"sysdata/SysDataCopy.cpp", 1, "fieldmap/DigitTable.h", false}, true},
      {{"maintenance/X.cpp", 1, "fieldmap/PbxCharset.h", false}, true},
      // A maintenance room includes no sibling room, the kit no room, a plain room no ui/.
      {{"maintenance/software/X.cpp", 1, "maintenance/diagnostics/DiagnosticRun.h", false}, true},
      {{"maintenance/settings/X.cpp", 1, "maintenance/messages/LcdSmdrTables.h", false}, true},
      {{"maintenance/settings/ui/X.cpp", 1, "maintenance/software/ui/DownloadDlg.h", false}, true},
      {{"maintenance/messages/ui/X.cpp", 1, "maintenance/settings/SystemClock.h", false}, true},
      {{"maintenance/settings/ui/X.cpp", 1, "smdrmonitor/ui/SmdrMonitorDlg.h", false}, true},
      {{"maintenance/X.cpp", 1, "maintenance/software/Pc2PbxDownload.h", false}, true},
      {{"maintenance/ui/X.cpp", 1, "maintenance/diagnostics/ui/DiagnosticDlg.h", false}, true},
      {{"maintenance/software/X.cpp", 1, "maintenance/ui/MaintGrid.h", false}, true},
      {{"smdrmonitor/X.cpp", 1, "maintenance/RomImage.h", false}, true},
      // A folder without a row.
      {{"newfeature/X.cpp", 1, "shell/UiBridge.h", false}, true},
      // Kept.
      {{"link/X.cpp", 1, "shell/UiBridge.h", false}, false},
      {{"link/X.cpp", 1, "queue", true}, false},
      {{"link/ui/X.cpp", 1, "QWidget", true}, false},
      {{"maintenance/ui/X.cpp", 1, "screens/MyGrid.h", false}, false},
      {{"maintenance/diagnostics/X.cpp", 1, "maintenance/GridDefinition.h", false}, false},
      {{"maintenance/messages/ui/X.cpp", 1, "maintenance/ui/MaintGrid.h", false}, false},
      {{"maintenance/software/ui/X.cpp", 1, "maintenance/software/Pc2PbxDownload.h", false}, false},
      {{"features/X.cpp", 1, "smdrmonitor/ui/SmdrMonitorCommands.h", false}, false},
      {{"app/X.cpp", 1, "forms/system/SystemForms.h", false}, false},
      {{"app/X.cpp", 1, "app/core/TransferPlan.h", false}, false},
      {{"app/core/X.cpp", 1, "app/MainFrame.h", false}, true},
      {{"app/core/X.cpp", 1, "QString", true}, true},
      {{"platform/qt/X.cpp", 1, "platform/core/Profile.h", false}, false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Breaks(c.inc) != "", c.breaks) << c.inc.file << " includes " << c.inc.target;
}

} // namespace
