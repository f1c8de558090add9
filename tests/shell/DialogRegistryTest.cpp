// The registry of modal dialog classes.
#include "shell/DialogRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogRegistryTest, ARegisteredClassRunsAndAnUnknownOneDoesNot) {
  EXPECT_FALSE(IsDialogClassRegistered("CTestDlg"));
  EXPECT_EQ(RunDialogClass("CTestDlg"), -1);
  int runs = 0;
  // The callable's own result is handed back, 1 on the first run and 2 on the second.
  RegisterDialogClass("CTestDlg", [&runs] { return ++runs == 1 ? 1 : 2; });
  EXPECT_TRUE(IsDialogClassRegistered("CTestDlg"));
  EXPECT_FALSE(IsDialogClassRegistered("ctestdlg")) << "names are exact";
  EXPECT_EQ(RunDialogClass("CTestDlg"), 1);
  EXPECT_EQ(RunDialogClass("CTestDlg"), 2);
  // A null callable takes the class out again, so no entry keeps a reference to the local runs.
  RegisterDialogClass("CTestDlg", nullptr);
  EXPECT_FALSE(IsDialogClassRegistered("CTestDlg"));
}

} // namespace
