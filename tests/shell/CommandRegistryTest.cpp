// The command table: rows by id, one row an id, a stand-in put in a row's place on purpose,
// rows removed on request, a row run by its id.
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

TEST(CommandRegistryTest, RowsAreFoundByIdReplacedAndRemoved) {
  EXPECT_EQ(FindCommandRow(9001), nullptr);
  EXPECT_TRUE(RegisterDialogCommand(9001, "CTestDlg"));
  EXPECT_TRUE(RegisterViewCommand(9002, "CTestView"));
  int calls = 0;
  bool open = false;
  EXPECT_TRUE(RegisterHandlerCommand(
      9003, [&calls] { ++calls; }, [&open] { return open; }));

  const CCommandRow* dialog = FindCommandRow(9001);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->kind, CommandKind::RunDialog);
  EXPECT_EQ(dialog->className, "CTestDlg");
  EXPECT_FALSE(dialog->available) << "no condition besides the class";
  const CCommandRow* view = FindCommandRow(9002);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->kind, CommandKind::OpenView);
  EXPECT_EQ(view->className, "CTestView");
  const CCommandRow* call = FindCommandRow(9003);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->kind, CommandKind::Call);
  call->handler();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(call->available());
  open = true;
  EXPECT_TRUE(call->available());

  const std::vector<int> ids = RegisteredCommandIds();
  EXPECT_EQ(ids, (std::vector<int>{9001, 9002, 9003}));

  ReplaceCommand({9001, CommandKind::OpenView, "COtherView", {}, {}});
  ASSERT_NE(FindCommandRow(9001), nullptr);
  EXPECT_EQ(FindCommandRow(9001)->kind, CommandKind::OpenView) << "a stand-in replaces";
  UnregisterCommand(9001);
  EXPECT_EQ(FindCommandRow(9001), nullptr);
  UnregisterAllCommands();
  EXPECT_TRUE(RegisteredCommandIds().empty());
}

// Each kind of row run by its id: what ran, and whether RunCommand says a row ran.
struct RunCase {
  const char* name;
  std::function<void(int& runs)> registerRow; // the row of 9020, counting its runs
  bool ran;
};
const RunCase kRunCases[] = {
    {"handler", [](int& runs) { RegisterHandlerCommand(9020, [&runs] { ++runs; }); }, true},
    {"handler_despite_its_condition",
     [](int& runs) {
       RegisterHandlerCommand(
           9020, [&runs] { ++runs; }, [] { return false; });
     },
     true},
    // The handler removes its own row while it runs: the row run is a copy.
    {"handler_that_removes_its_row",
     [](int& runs) {
       RegisterHandlerCommand(9020, [&runs, keep = std::string(64, 'k')] {
         UnregisterCommand(9020);
         runs += keep.size() == 64 ? 1 : 100;
       });
     },
     true},
    {"dialog",
     [](int& runs) {
       RegisterDialogClass("CRunDlg", [&runs] { return ++runs; });
       RegisterDialogCommand(9020, "CRunDlg");
     },
     true},
    {"dialog_class_not_registered", [](int&) { RegisterDialogCommand(9020, "CNotRegisteredDlg"); },
     false},
    {"handler_row_without_handler",
     [](int&) {
       RegisterCommand({9020, CommandKind::Call, {}, {}, {}});
     },
     false},
    {"view", [](int&) { RegisterViewCommand(9020, "CRunView"); }, false},
    {"no_row", [](int&) {}, false},
};

TEST(CommandRegistryTest, ARowRunsByItsIdWithoutTheFrame) {
  for (const RunCase& c : kRunCases) {
    UnregisterAllCommands();
    int runs = 0;
    c.registerRow(runs);
    EXPECT_EQ(RunCommand(9020), c.ran) << c.name;
    EXPECT_EQ(runs, c.ran ? 1 : 0) << c.name;
  }
  UnregisterAllCommands();
}

// ZB470PC_ASSERT as a test wants it, and back as it was afterwards.
class AssertionSetting {
public:
  explicit AssertionSetting(const char* value) {
    if (const char* was = std::getenv(kName))
      m_was = was;
    ::setenv(kName, value, 1);
  }
  ~AssertionSetting() {
    if (m_was.empty())
      ::unsetenv(kName);
    else
      ::setenv(kName, m_was.c_str(), 1);
  }

private:
  static constexpr const char* kName = "ZB470PC_ASSERT";
  std::string m_was;
};

// Each way of registering a row for 9010, which already has a handler row.
struct SecondRow {
  const char* name;
  std::function<bool()> registerAgain;
};
const SecondRow kSecondRows[] = {
    {"dialog", [] { return RegisterDialogCommand(9010, "CSecondDlg"); }},
    {"view", [] { return RegisterViewCommand(9010, "CSecondView"); }},
    {"handler", [] { return RegisterHandlerCommand(9010, [] {}); }},
    {"row",
     [] {
       return RegisterCommand({9010, CommandKind::RunDialog, "CSecondDlg", {}, {}});
     }},
};

TEST(CommandRegistryTest, ASecondRowForAnIdIsRefusedAndTheFirstStays) {
  AssertionSetting off("0"); // as a release build runs
  int firstRuns = 0;
  ASSERT_TRUE(RegisterHandlerCommand(9010, [&firstRuns] { ++firstRuns; }));
  for (const SecondRow& second : kSecondRows) {
    EXPECT_FALSE(second.registerAgain()) << second.name;
    const CCommandRow* row = FindCommandRow(9010);
    ASSERT_NE(row, nullptr) << second.name;
    EXPECT_EQ(row->kind, CommandKind::Call) << second.name;
    EXPECT_TRUE(row->className.empty()) << second.name;
    row->handler();
  }
  EXPECT_EQ(firstRuns, 4) << "the first row ran each time";
  UnregisterAllCommands();
}

TEST(CommandRegistryDeathTest, ASecondRowStopsADebugBuildAndTheTests) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  AssertionSetting on("1");
  // Each death runs in a process of its own, on an empty table.
  for (const SecondRow& second : kSecondRows) {
    const auto twice = [&second] {
      RegisterHandlerCommand(9010, [] {});
      second.registerAgain();
    };
    EXPECT_DEATH(twice(), "command 9010 registered twice") << second.name;
  }
  EXPECT_EQ(FindCommandRow(9010), nullptr);
}

} // namespace
