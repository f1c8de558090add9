// The include rules of the layers, read from the sources, all as rows:
//   - each folder of sources names what it includes besides itself (kRows). A folder without a
//     row fails, so that a new folder is placed on purpose; so do an allowance that no include
//     uses and a row whose folder holds no sources, so that a row stays what its folder needs:
//     the allowance goes with the last include.
//   - platform/core is the floor: every folder may include it (it includes nothing above it).
//   - a short list of includes that no row grants, whatever it says (kNever).
// The rows say, among others:
//   - platform/ includes nothing above it; shell/ only platform/core;
//   - no folder outside app/ includes app/;
//   - link/ includes neither maintenance/ nor screens/; maintenance/ includes no form;
//   - a maintenance room (maintenance/software, …) includes the kit (maintenance/, its ui/ from
//     the room's ui/), never a sibling room, and the kit includes no room;
//   - sysdata/ includes no fieldmap/: the field access builds on the image, not the reverse;
//   - the plain folders include no Qt header (nor a folder that is Qt).
//
// A row: the folder, whether its sources are plain C++ (no Qt), and what it includes besides
// itself and the floor: a folder ("shell") or one header ("screens/MyGrid.h"). A subfolder is a
// folder of its own: it has its row, and its parent includes it only when the parent's row
// names it.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum Kind { Plain, Qt };

struct Row {
  std::string folder;
  Kind kind;
  std::vector<std::string> may; // what the folder includes besides itself and the floor
};

const char* const kFloor = "platform/core";

// One line a folder, each allowance used by at least one include of the folder.
// clang-format off
const std::vector<Row> kRows = {
    {"platform/core", Plain, {}},
    {"platform/modem", Plain, {}},
    {"platform/qt", Qt, {}},
    {"platform/component", Qt, {"platform/qt"}},
    {"shell", Plain, {}},
    {"sysdata", Plain, {"shell", "link"}},
    {"fieldmap", Plain, {"shell", "sysdata"}},
    {"fieldmap/converters", Plain, {"sysdata", "fieldmap"}},
    {"link", Plain, {"platform/modem", "shell", "sysdata"}},
    {"link/ui", Qt, {"platform/qt", "platform/component", "shell", "link", "screens/MyGrid.h"}},
    {"controls/grid", Qt, {"platform/qt", "platform/component"}},
    {"controls/tab", Qt, {"platform/qt", "platform/component"}},
    {"screens/model", Plain, {"shell", "sysdata", "fieldmap", "link"}},
    {"screens", Qt, {"platform/qt", "platform/component", "shell", "sysdata", "screens/model"}},
    {"forms/base", Qt, {"platform/qt", "platform/component", "sysdata", "fieldmap", "screens", "screens/model"}},
    {"forms/system", Qt, {"platform/component", "shell", "fieldmap", "screens", "screens/model", "forms/base"}},
    {"forms/extension", Qt, {"shell", "sysdata", "fieldmap", "screens", "screens/model", "forms/base"}},
    {"forms/routing", Qt, {"fieldmap", "screens", "forms/base"}},
    {"forms/limited", Qt, {"fieldmap", "screens", "screens/model", "forms/base"}},
    // The maintenance kit, then its rooms: a room includes the kit, never a sibling room.
    {"maintenance", Plain, {"shell", "sysdata", "link"}},
    {"maintenance/ui", Qt, {"platform/qt", "platform/component", "shell", "maintenance", "screens/MyGrid.h"}},
    {"maintenance/software", Plain, {"shell", "sysdata", "link", "maintenance"}},
    {"maintenance/software/ui", Qt, {"platform/qt", "shell", "link", "maintenance", "maintenance/ui", "maintenance/software"}},
    {"maintenance/diagnostics", Plain, {"shell", "link", "maintenance"}},
    {"maintenance/diagnostics/ui", Qt, {"platform/qt", "platform/component", "shell", "maintenance", "maintenance/ui", "maintenance/diagnostics"}},
    {"maintenance/messages", Plain, {"shell", "sysdata", "link", "maintenance"}},
    {"maintenance/messages/ui", Qt, {"platform/qt", "platform/component", "shell", "maintenance/ui", "maintenance/messages"}},
    {"maintenance/settings", Plain, {"shell", "sysdata", "link", "maintenance"}},
    {"maintenance/settings/ui", Qt, {"platform/qt", "shell", "sysdata", "link", "maintenance/ui", "maintenance/settings",
                                       "screens/MyFormView.h", "screens/ChildFrame.h", "screens/model/PC470Doc.h"}},
    {"smdrmonitor", Plain, {"shell", "link"}},
    {"smdrmonitor/ui", Qt, {"platform/qt", "shell", "link", "smdrmonitor"}},
    {"help", Plain, {"shell"}},
    {"help/ui", Qt, {"platform/qt", "shell", "screens", "screens/model", "help"}},
    {"proglist", Plain, {}},
    {"proglist/ui", Qt, {"platform/qt", "platform/component", "shell", "screens", "screens/model", "proglist"}},
    {"editors/ui", Qt, {"platform/qt", "platform/component", "shell", "screens", "screens/model"}},
    // The registration of every feature: each one's registration header.
    {"features", Qt, {"link/ui", "forms/system", "forms/extension", "forms/routing", "forms/limited",
                      "maintenance/software/ui", "maintenance/diagnostics/ui", "maintenance/messages/ui",
                      "maintenance/settings/ui", "smdrmonitor/ui", "help/ui", "proglist/ui", "editors/ui"}},
    {"app/core", Plain, {"shell", "sysdata", "link"}},
    {"app", Qt, {"platform/qt", "platform/component", "shell", "sysdata", "link", "screens", "screens/model", "features", "app/core"}},
    {"tools/zbsim", Plain, {"sysdata", "link", "maintenance"}},
    {"tools/zbsim/capisim", Plain, {"sysdata", "link"}},
    {"tools/zbinstall", Plain, {}},
    {"tools/zbregsvr", Plain, {"platform/component/Component.h"}},
    {"tools/dmagen", Plain, {"shell", "sysdata"}},
};
// clang-format on

// A pattern of the never-rules: "X" the folder X, "X/*" X and every folder below it, "X/Y.h" one
// header; "*/ui" every ui/ folder; "ui above" the ui/ of a folder above the includer's (the kit's
// maintenance/ui for maintenance/software/ui); "registration header" a header that
// features/Features.cpp includes (a feature's registration function).
struct Never {
  std::string who;                // the folders bound
  std::vector<std::string> never; // what they never include
  std::vector<std::string> but;   // what of that stays fine
  std::string rule;               // the rule, as a failure names it
};

// The features' folders: each holds a registration function that features/Features.cpp calls (a
// test checks that each is here), or is the plain part or the kit of one.
const std::vector<std::string> kFeatureFolders = {
    "forms/*", "maintenance/*", "smdrmonitor/*", "help/*", "proglist/*", "editors/*", "link/ui"};

// clang-format off
const std::vector<Never> kNever = {
    {"forms/*", {"link/*"}, {},
     "a form includes nothing of the link: it works on the document, the frame does the transfers"},
    {"*/ui", {"*/ui"}, {"ui above"},
     "a ui/ folder includes no other feature's ui/, only the kit's above it: what two features' "
     "dialogs share goes down into platform/qt or the kit"},
    {"app/*", kFeatureFolders, {"registration header"},
     "the frame includes nothing of a feature but its registration header"},
};
// clang-format on

struct Include {
  std::string file; // relative to the source folder
  int line;
  std::string target; // what is included, without the quotes or brackets
  bool angled;
};

struct Exception {
  std::string file;
  std::string target;
};

// TEMPORARY: a file listed here may keep one include its row does not grant while it moves off
// it (an entry that no include uses any more fails the test). None is moving now; add an entry
// only for a move under way.
const std::vector<Exception> kTemporary = {};

// The folders whose sources the rows cover.
const char* const kSourceRoots[] = {
    "platform",    "shell", "sysdata", "fieldmap", "link", "controls", "screens", "forms",
    "maintenance", "app",   "tools",   "features", "help", "proglist", "editors", "smdrmonitor"};

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".cc";
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsQtHeader(const Include& inc) {
  return inc.angled && inc.target.size() > 1 && inc.target[0] == 'Q' &&
         (std::isupper(static_cast<unsigned char>(inc.target[1])) || StartsWith(inc.target, "Qt"));
}

bool IsUiFolder(const std::string& folder) {
  return folder == "ui" || EndsWith(folder, "/ui");
}

// Whether a folder falls under a pattern ("X", "X/*", "*/ui").
bool FolderIn(const std::string& pattern, const std::string& folder) {
  if (pattern == "*/ui")
    return IsUiFolder(folder);
  if (EndsWith(pattern, "/*")) {
    const std::string base = pattern.substr(0, pattern.size() - 2);
    return folder == base || StartsWith(folder, base + "/");
  }
  return folder == pattern;
}

// Whether an included header falls under a pattern: a folder pattern or the header itself.
bool TargetIn(const std::string& pattern, const std::string& target) {
  return pattern == target || FolderIn(pattern, FolderOf(target));
}

std::vector<std::string> QuotedIncludes(const fs::path& file) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string text;
  while (std::getline(in, text)) {
    std::smatch m;
    if (std::regex_search(text, m, kInclude))
      out.push_back(m[1].str());
  }
  return out;
}

// The features' registration headers: what features/Features.cpp includes but its own header.
const std::set<std::string>& RegistrationHeaders() {
  static const std::set<std::string> headers = [] {
    std::set<std::string> out;
    for (const std::string& h : QuotedIncludes(fs::path(ZB_SOURCE_DIR) / "features/Features.cpp"))
      if (FolderOf(h) != "features")
        out.insert(h);
    return out;
  }();
  return headers;
}

// Whether a "but" of a never-rule keeps an include of a header from a folder.
bool Keeps(const std::string& but, const std::string& folder, const std::string& target) {
  if (but == "registration header")
    return RegistrationHeaders().count(target) != 0;
  if (but == "ui above") {
    const std::string to = FolderOf(target);
    if (!IsUiFolder(to))
      return false;
    const std::string above = FolderOf(to); // "" for a top ui/ folder
    return !above.empty() && StartsWith(folder, above + "/");
  }
  return TargetIn(but, target);
}

const Row* RowOf(const std::vector<Row>& rows, const std::string& folder) {
  for (const Row& r : rows)
    if (folder == r.folder)
      return &r;
  return nullptr;
}

bool IsTemporary(const Include& inc) {
  for (const Exception& e : kTemporary)
    if (inc.file == e.file && inc.target == e.target)
      return true;
  return false;
}

// Why an include breaks its folder's row, or "" when the row grants it.
std::string BreaksRow(const Include& inc) {
  const std::string folder = FolderOf(inc.file);
  const Row* row = RowOf(kRows, folder);
  if (row == nullptr)
    return "the folder " + folder + " has no row in tests/layers";
  if (inc.angled)
    return row->kind == Plain && IsQtHeader(inc) ? "a plain folder includes a Qt header" : "";
  const std::string target = FolderOf(inc.target);
  if (target == folder || target == kFloor)
    return "";
  for (const std::string& may : row->may)
    if (may == target || may == inc.target)
      return "";
  return "the row of " + folder + " does not grant " + inc.target;
}

// The never-rule an include breaks, or "".
std::string BreaksNever(const Include& inc) {
  const std::string folder = FolderOf(inc.file);
  if (inc.angled || FolderOf(inc.target) == folder)
    return "";
  for (const Never& n : kNever) {
    if (!FolderIn(n.who, folder))
      continue;
    bool hit = false;
    for (const std::string& never : n.never)
      hit = hit || TargetIn(never, inc.target);
    for (const std::string& but : n.but)
      hit = hit && !Keeps(but, folder, inc.target);
    if (hit)
      return n.rule;
  }
  return "";
}

// Why an include breaks the rules, or "" when it keeps them.
std::string Breaks(const Include& inc) {
  if (IsTemporary(inc))
    return "";
  const std::string why = BreaksRow(inc);
  return why.empty() ? BreaksNever(inc) : why;
}

// What of the rows and the exceptions no include uses, a sentence each: a row whose folder holds
// no sources, an allowance that no include of the folder needs, an exception that no include
// matches. An include that an exception lets through uses no allowance of its row.
std::vector<std::string> Unused(const std::vector<Row>& rows,
                                const std::vector<Exception>& exceptions,
                                const std::vector<Include>& includes,
                                const std::set<std::string>& folders) {
  std::set<std::string> used; // "folder|allowance", "file|target" for the exceptions
  for (const Include& inc : includes) {
    if (inc.angled)
      continue;
    bool excepted = false;
    for (const Exception& e : exceptions)
      if (inc.file == e.file && inc.target == e.target) {
        used.insert(e.file + "|" + e.target);
        excepted = true;
      }
    const Row* row = excepted ? nullptr : RowOf(rows, FolderOf(inc.file));
    if (row == nullptr)
      continue;
    for (const std::string& may : row->may)
      if (may == FolderOf(inc.target) || may == inc.target)
        used.insert(row->folder + "|" + may);
  }
  std::vector<std::string> out;
  for (const Row& r : rows) {
    if (folders.count(r.folder) == 0)
      out.push_back("the row of " + r.folder + " names a folder without sources: remove the row");
    for (const std::string& may : r.may)
      if (used.count(r.folder + "|" + may) == 0)
        out.push_back("the row of " + r.folder + " grants " + may +
                      ", which no include of the folder uses: remove it from the row");
  }
  for (const Exception& e : exceptions)
    if (used.count(e.file + "|" + e.target) == 0)
      out.push_back("the exception " + e.file + " -> " + e.target +
                    " is no longer needed: remove it from kTemporary");
  return out;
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
    EXPECT_NE(RowOf(kRows, f), nullptr) << "the folder " << f
                                        << " has no row in tests/layers: give it the folders it "
                                           "includes";
}

TEST(LayerRules, NoSourceBreaksThem) {
  std::set<std::string> folders;
  const std::vector<Include> includes = AllIncludes(&folders);
  EXPECT_GT(includes.size(), 100u) << "no source read";
  for (const Include& inc : includes) {
    const std::string why = Breaks(inc);
    if (!why.empty())
      ADD_FAILURE() << inc.file << ":" << inc.line << " includes " << inc.target << ": " << why;
  }
}

// The rows stay narrow: what no include needs any more goes with its last include.
TEST(LayerRules, EveryRowAllowanceAndExceptionIsUsed) {
  std::set<std::string> folders;
  const std::vector<Include> includes = AllIncludes(&folders);
  for (const std::string& unused : Unused(kRows, kTemporary, includes, folders))
    ADD_FAILURE() << unused;
}

TEST(LayerRules, RowsNameFoldersOnce) {
  std::set<std::string> seen;
  for (const Row& r : kRows)
    EXPECT_TRUE(seen.insert(r.folder).second) << r.folder << " has two rows";
}

// A new feature's folders join the frame's never-rule with its registration row.
TEST(LayerRules, EveryRegisteredFeatureIsAFeatureFolder) {
  EXPECT_GT(RegistrationHeaders().size(), 5u) << "features/Features.cpp not read";
  for (const std::string& header : RegistrationHeaders()) {
    bool listed = false;
    for (const std::string& f : kFeatureFolders)
      listed = listed || TargetIn(f, header);
    EXPECT_TRUE(listed) << header << " registers a feature whose folder is not in kFeatureFolders";
  }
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
      // The frame reaches a feature through its registration only, and that through features/.
      {{"app/X.cpp", 1, "forms/system/SystemForms.h", false}, true},
      {{"app/X.cpp", 1, "maintenance/software/ui/SoftwareDialogs.h", false}, true},
      // Both rooms run the local connect through the command table: their exceptions went.
      {{"maintenance/software/ui/SoftInstallDlg.cpp", 1, "link/ui/LinkCommands.h", false}, true},
      {{"maintenance/software/ui/SoftInstallDlg.cpp", 1, "link/ui/ConnectDlg.h", false}, true},
      {{"maintenance/software/ui/SoftwareDialogs.cpp", 1, "link/ui/LinkCommands.h", false}, true},
      {{"maintenance/settings/ui/SettingsDialogs.cpp", 1, "link/ui/LinkCommands.h", false}, true},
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
      {{"maintenance/settings/ui/X.cpp", 1, "platform/core/MachineView.h", false}, false},
      {{"smdrmonitor/ui/X.cpp", 1, "platform/qt/MachineDialog.h", false}, false},
      {{"features/X.cpp", 1, "smdrmonitor/ui/SmdrMonitorCommands.h", false}, false},
      {{"app/X.cpp", 1, "features/Features.h", false}, false},
      {{"app/X.cpp", 1, "app/core/TransferPlan.h", false}, false},
      {{"app/core/X.cpp", 1, "app/MainFrame.h", false}, true},
      {{"app/core/X.cpp", 1, "QString", true}, true},
      {{"platform/qt/X.cpp", 1, "platform/core/Profile.h", false}, false},
      {{"tools/zbinstall/X.cpp", 1, "platform/core/Profile.h", false}, false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Breaks(c.inc) != "", c.breaks)
        << c.inc.file << " includes " << c.inc.target << ": \"" << Breaks(c.inc) << "\"";
}

// Each never-rule catches an include that breaks it, whatever the includer's row grants.
TEST(LayerRulesSelfCheck, NeverRulesCatchWhatTheyForbid) {
  const std::string& kNoLink = kNever[0].rule;
  const std::string& kNoOtherUi = kNever[1].rule;
  const std::string& kNoInternals = kNever[2].rule;
  const struct {
    Include inc;
    std::string rule; // the rule that catches it, "" when none does
  } kCases[] = {
      {{"forms/base/X.cpp", 1, "link/ConnectState.h", false}, kNoLink},
      {{"forms/routing/X.cpp", 1, "link/ui/LinkCommands.h", false}, kNoLink},
      {{"maintenance/software/ui/X.cpp", 1, "maintenance/settings/ui/ClockDlg.h", false},
       kNoOtherUi},
      {{"maintenance/settings/ui/X.cpp", 1, "link/ui/LinkCommands.h", false}, kNoOtherUi},
      {{"help/ui/X.cpp", 1, "proglist/ui/ProgramListViews.h", false}, kNoOtherUi},
      {{"link/ui/X.cpp", 1, "maintenance/ui/MaintGrid.h", false}, kNoOtherUi},
      {{"app/X.cpp", 1, "maintenance/software/ui/SoftInstallDlg.h", false}, kNoInternals},
      {{"app/X.cpp", 1, "maintenance/RomImage.h", false}, kNoInternals},
      {{"app/X.cpp", 1, "link/ui/ConnectDlg.h", false}, kNoInternals},
      {{"app/core/X.cpp", 1, "forms/base/SettingFormDef.h", false}, kNoInternals},
      {{"app/X.cpp", 1, "smdrmonitor/SmdrMonitor.h", false}, kNoInternals},
      // Kept by the never-rules (a row may still refuse them).
      {{"forms/base/X.cpp", 1, "screens/MyGrid.h", false}, ""},
      {{"maintenance/software/ui/X.cpp", 1, "maintenance/ui/RegisterModal.h", false}, ""},
      {{"maintenance/software/ui/X.cpp", 1, "maintenance/software/ui/DownloadDlg.h", false}, ""},
      {{"maintenance/software/ui/X.cpp", 1, "platform/qt/MachineDialog.h", false}, ""},
      {{"app/X.cpp", 1, "maintenance/software/ui/SoftwareDialogs.h", false}, ""},
      {{"app/X.cpp", 1, "link/ConnectState.h", false}, ""},
      {{"features/X.cpp", 1, "link/ui/LinkCommands.h", false}, ""},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(BreaksNever(c.inc), c.rule) << c.inc.file << " includes " << c.inc.target;
}

// An allowance, a row or an exception that nothing uses is named; what is used is not.
TEST(LayerRulesSelfCheck, UnusedAllowancesAreNamed) {
  const std::vector<Row> rows = {
      {"x", Plain, {"shell", "sysdata", "screens/MyGrid.h", "link/ui"}},
      {"x/ui", Qt, {"x"}},
      {"gone", Plain, {}},
  };
  const std::vector<Exception> exceptions = {
      {"x/A.cpp", "link/ui/LinkCommands.h"},
      {"x/B.cpp", "link/ui/ConnectDlg.h"},
  };
  const std::vector<Include> includes = {
      {"x/A.cpp", 1, "shell/UiBridge.h", false},
      {"x/A.cpp", 2, "screens/MyFormView.h", false},   // not the one header the row grants
      {"x/A.cpp", 3, "sysdata", true},                 // angled: no folder of the sources
      {"x/A.cpp", 4, "link/ui/LinkCommands.h", false}, // through its exception, not the row
      {"x/ui/D.cpp", 1, "x/Y.h", false},
  };
  const std::vector<std::string> expected = {
      "the row of x grants sysdata, which no include of the folder uses: remove it from the row",
      "the row of x grants screens/MyGrid.h, which no include of the folder uses: remove it from "
      "the row",
      "the row of x grants link/ui, which no include of the folder uses: remove it from the row",
      "the row of gone names a folder without sources: remove the row",
      "the exception x/B.cpp -> link/ui/ConnectDlg.h is no longer needed: remove it from "
      "kTemporary",
  };
  EXPECT_EQ(Unused(rows, exceptions, includes, {"x", "x/ui"}), expected);
}

} // namespace
