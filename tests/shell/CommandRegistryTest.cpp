// The registry of commands: rows by id, replaced by a later registration, removed on request.
#include "shell/CommandRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandRegistryTest, RowsAreFoundByIdReplacedAndRemoved) {
  EXPECT_EQ(FindCommandRow(9001), nullptr);
  RegisterDialogCommand(9001, "CTestDlg");
  RegisterViewCommand(9002, "CTestView");
  int calls = 0;
  bool open = false;
  RegisterHandlerCommand(
      9003, [&calls] { ++calls; }, [&open] { return open; });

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

  RegisterViewCommand(9001, "COtherView");
  ASSERT_NE(FindCommandRow(9001), nullptr);
  EXPECT_EQ(FindCommandRow(9001)->kind, CommandKind::OpenView) << "a later row replaces";
  for (int id : ids)
    UnregisterCommand(id);
  EXPECT_TRUE(RegisteredCommandIds().empty());
}

} // namespace
