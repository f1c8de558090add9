// The data lint: every message number and language section the sources ask for is in the
// shipped model/language folder.

#include "tests/data/DataLint.h"
#include "tests/app/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const char* const kInstallDir = ZB_DATA_DIR;
const char* const kModel = "QM-ZB470NE(G)";
const char* const kLanguage = "English";

const char* const kFixture = R"src(
  // messages: 20000-20002, 31001
  // sections: "About" "Language/Model"
  void f() {
    Show(GetMessageText(10019));
    ShowMessage( 10021, MsgIcon::Stop);
    GetMessageText(code);            // computed: not taken
    MyGetMessageText(555);           // another function: not taken
    FindLngSection("MainFrame");
    frame.GetLngSectionValueAt("PopupConnect", id - 2201);
    FindLngSection(name);            // computed: not taken
  }
)src";

TEST(DataLintScannerTest, FindsCallsAndMarkers) {
  TextUses uses;
  ScanSourceText(kFixture, "x.cpp", uses);
  std::vector<int> numbers;
  for (const auto& [n, at] : uses.messages)
    numbers.push_back(n);
  EXPECT_EQ((std::vector<int>{10019, 10021, 20000, 20001, 20002, 31001}), numbers);
  std::vector<std::string> names;
  for (const auto& [name, at] : uses.sections)
    names.push_back(name);
  EXPECT_EQ((std::vector<std::string>{"About", "Language/Model", "MainFrame", "PopupConnect"}),
            names);
  EXPECT_EQ("x.cpp:5", uses.messages.at(10019));
  EXPECT_EQ("x.cpp:2", uses.messages.at(20001));
  EXPECT_EQ("x.cpp:3", uses.sections.at("About"));
}

TEST(DataLintScannerTest, ReportsWhatTheFolderLacks) {
  TempFolder tmp;
  tmp.write("M/L/L.LNG", "BEGIN About\nEND\nBEGIN MainFrame\nEND\n");
  tmp.write("M/L/convert.txt", "@PopupConnect\nk=v\n");
  tmp.write("M/L/Message.txt", "10019\t\tOne\r\n10021\t\tTwo\r\n20000\t\tE0\r\n20001\t\tE1\r\n");
  TextUses uses;
  ScanSourceText(kFixture, "x.cpp", uses);
  EXPECT_EQ((std::vector<std::string>{"section \"Language/Model\" (asked for at x.cpp:3)",
                                      "message 20002 (asked for at x.cpp:2)",
                                      "message 31001 (asked for at x.cpp:2)"}),
            MissingTexts(uses, tmp.path(), "M", "L"));

  tmp.write("M/L/Message.txt", "10019\t\tOne\r\n");
  TextUses one;
  ScanSourceText("GetMessageText(10019);", "y.cpp", one);
  EXPECT_TRUE(MissingTexts(one, tmp.path(), "M", "L").empty());
}

TEST(DataLintTest, ShippedFolderHasEveryTextTheSourcesAskFor) {
  TextUses uses;
  ScanSourceTree(ZB_SOURCE_DIR,
                 {"app", "link", "sysdata", "fieldmap", "screens", "forms", "maintenance",
                  "platform", "controls"},
                 uses);
  std::string report;
  for (const std::string& line : MissingTexts(uses, kInstallDir, kModel, kLanguage))
    report += line + "\n";
  EXPECT_EQ("", report) << "add these to data/" << kModel << "/" << kLanguage;
}

} // namespace
