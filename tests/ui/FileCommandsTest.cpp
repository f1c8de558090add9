// The System Data file commands: New, Open, Save, Save as, the recent files and closing forms.
#include "shell/TextFile.h"
#include "sysdata/SysDataFile.h"
#include "sysdata/SysDataOlder.h"
#include "tests/sysdata/DmaTestUtil.h"
#include "tests/ui/DataTestSupport.h"

#include <filesystem>

namespace {

using datatest::DataFixture;
using Bytes = std::vector<uint8_t>;

// Drives the file commands without a real file dialog or user. A test sets nextPath and, where a
// question should be refused, queues an answer in the bridge; it then calls the command and checks
// the frame's state, the texts shown, the recent list and the files in the temporary folder.
class FileCommandsTest : public DataFixture {
protected:
  // The base SetUp has to come first, because it creates the frame that the hook below is set on.
  void SetUp() override {
    DataFixture::SetUp();
    // The path is looked up when a command asks for it, so nextPath must be set before the command
    // runs. An empty path stands for a cancelled dialog.
    frame->m_fileDialog = [this](bool save) {
      dialogs.push_back(save);
      return nextPath;
    };
    // A bare widget is enough here: the tests need a form to be open or marked modified, not to
    // show anything.
    RegisterViewClass("CFileTestForm", [](CPC470Doc*) { return new QWidget; });
  }
  CRecentFileList& Used() { return *app->m_pUsedFiles; }
  CChildFrame* OpenForm(const std::string& caption) {
    frame->OpenView(Doc(), "CChildFrame", "CFileTestForm", caption);
    return frame->ActiveChildFrame();
  }
  // A .DMA file of random data at name; its data.
  Bytes WriteDataFile(const std::string& name, uint8_t seed) {
    CSysData data;
    // The bytes depend only on the seed: seed 5 gives 5, 36, 67 and so on. As 31 is odd, the
    // pattern repeats only after 256 bytes, so shifted data would show up in a comparison.
    for (size_t i = 0; i < data.m_dataArea.size(); ++i)
      data.m_dataArea[i] = static_cast<uint8_t>(i * 31 + seed);
    CSysDataFile file(&data);
    EXPECT_EQ(file.Save(dir.file(name)), 1);
    // What reading it back gives (pad bytes are not in the file).
    CSysData back;
    CSysDataFile reader(&back);
    EXPECT_EQ(reader.Load(dir.file(name)), 1);
    return back.m_dataArea;
  }

  // One entry for each dialog opened, true when it was opened for saving. Its size also shows that
  // a command went without a dialog.
  std::vector<bool> dialogs;
  std::string nextPath;
};

TEST_F(FileCommandsTest, NewLoadsTheModelsDefaultData) {
  // Leftovers of an earlier session, which New has to clear; the checks below would prove nothing
  // if these started out empty.
  frame->m_strDataFile = "/old.DMA";
  frame->m_bInteractive = 1;
  ASSERT_TRUE(frame->OnCommand(2101));
  EXPECT_TRUE(bridge.shown.empty()) << "no data loaded, nothing asked";
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(frame->m_bInteractive, 0);
  EXPECT_EQ(frame->m_strDataFile, "");
  EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE - System Data Default");
  // The default file is read separately here, so the document is compared with the file itself.
  // Both the committed and the working image must match it.
  CSysData expected;
  CSysDataFile reader(&expected);
  ASSERT_EQ(reader.Load(AppPaths().FolderFile("default.dma")), 1);
  EXPECT_EQ(Doc().m_sysData.m_dataArea, expected.m_dataArea);
  EXPECT_EQ(Doc().m_workData.m_dataArea, expected.m_dataArea);

  // With data loaded New asks first; No keeps everything.
  bridge.answers = {ID_NO};
  // One flipped bit makes the data differ from the defaults. Had New loaded them despite the No,
  // the arrays would be equal again.
  Doc().m_sysData.m_dataArea[0] ^= 1;
  frame->OnFileNew();
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10019)}));
  EXPECT_NE(Doc().m_sysData.m_dataArea, expected.m_dataArea);
  EXPECT_EQ(frame->m_bDataLoaded, 1);
}

TEST_F(FileCommandsTest, SaveAsThenSaveThenOpenAndTheRecentFiles) {
  frame->OnFileNew();
  Doc().m_sysData.m_dataArea[100] ^= 0xFF;

  // Save with no file yet asks for one; the second Save writes there without a dialog.
  nextPath = dir.file("first.DMA");
  frame->OnFileSave();
  EXPECT_EQ(dialogs, (std::vector<bool>{true}));
  EXPECT_EQ(frame->m_strDataFile, nextPath);
  EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE - " + nextPath);
  EXPECT_EQ(Used().m_arrNames[0], nextPath);
  // Changed after the first Save, so the file can match the document only if the second Save
  // really wrote it.
  Doc().m_sysData.m_dataArea[200] ^= 0xFF;
  frame->OnFileSave();
  EXPECT_EQ(dialogs.size(), 1u);
  // Holds the content of first.DMA until the end of the test, where opening that file from the
  // recent list must bring it back.
  CSysData back;
  CSysDataFile reader(&back);
  ASSERT_EQ(reader.Load(nextPath), 1);
  EXPECT_EQ(back.m_dataArea, Doc().m_sysData.m_dataArea);

  // Save as to a new name: later Saves go there.
  nextPath = dir.file("second.DMA");
  frame->OnFileSaveAs();
  EXPECT_EQ(frame->m_strDataFile, nextPath);
  EXPECT_EQ(Used().m_arrNames[0], nextPath);
  EXPECT_EQ(Used().m_arrNames[1], dir.file("first.DMA"));

  // Open another file: asks to discard, loads it, names it everywhere.
  const Bytes other = WriteDataFile("other.dma", 5);
  nextPath = dir.file("other.dma");
  bridge.shown.clear();
  frame->OnFileOpen();
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(10019)}));
  EXPECT_EQ(Doc().m_sysData.m_dataArea, other);
  EXPECT_EQ(Doc().m_workData.m_dataArea, other);
  EXPECT_EQ(frame->m_bDataLoaded, 1);
  EXPECT_EQ(frame->m_strDataFile, nextPath);
  EXPECT_EQ(Title(), "Dealer Version - QM-ZB470NE - " + nextPath);
  EXPECT_EQ(Used().m_arrNames[0], nextPath);

  // A recent file: its entry moves to the top.
  ASSERT_EQ(Used().m_arrNames[2], dir.file("first.DMA"));
  // Command 32797 stands for entry 0 of the recent list, so adding 2 picks entry 2. The order is
  // other, second, first at this point, and first.DMA moves to the top.
  ASSERT_TRUE(frame->OnCommand(32797 + 2));
  EXPECT_EQ(frame->m_strDataFile, dir.file("first.DMA"));
  EXPECT_EQ(Used().m_arrNames[0], dir.file("first.DMA"));
  EXPECT_EQ(Doc().m_sysData.m_dataArea, back.m_dataArea);
}

TEST_F(FileCommandsTest, AnUnwritableTargetIsReportedAndChangesNothing) {
  frame->OnFileNew();
  nextPath = dir.file("kept.DMA");
  frame->OnFileSaveAs();
  const std::string title = Title();
  const auto recent = Used().m_arrNames;
  // The file's content before the data changes in memory, for the comparison after the failed
  // saves.
  const std::string kept = TempFolder::read(nextPath);

  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"folder missing", dir.file("no-such-folder/x.DMA")},
      {"target is a folder", dir.path()},
  };
  // With the data now different from kept.DMA, a failed Save as that fell back to the old file
  // would change its content and be caught at the end.
  Doc().m_sysData.m_dataArea[7] ^= 0xFF;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bridge.shown.clear();
    nextPath = c.path;
    frame->OnFileSaveAs();
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_NE(bridge.shown[0].text.find(c.path), std::string::npos) << bridge.shown[0].text;
    EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(frame->m_strDataFile, dir.file("kept.DMA"));
    EXPECT_EQ(Used().m_arrNames, recent);
  }
  EXPECT_EQ(TempFolder::read(dir.file("kept.DMA")), kept);
  // A failed save must not create the missing folder either.
  EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

TEST_F(FileCommandsTest, FilesThatCannotBeReadLeaveNoDataLoaded) {
  frame->OnFileNew();
  dir.write("bad.DMA", std::string(600, 'x'));
  struct Case {
    const char* name;
    std::string path;
    int message; // of the text shown
  } cases[] = {
      {"missing", dir.file("gone.DMA"), 20402},
      {"not a data file", dir.file("bad.DMA"), 30001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The failed load of the previous case cleared this flag. It is set again so that each case
    // starts with data loaded and gets the discard question as its first message.
    frame->m_bDataLoaded = 1;
    frame->m_strDataFile = "/kept.DMA";
    bridge.shown.clear();
    nextPath = c.path;
    frame->OnFileOpen();
    ASSERT_EQ(bridge.shown.size(), 2u); // 10019, then the failure
    EXPECT_NE(bridge.shown[1].text.find(GetMessageText(c.message)), std::string::npos)
        << bridge.shown[1].text;
    EXPECT_EQ(frame->m_bDataLoaded, 0);
    // A failed Open drops the loaded state but keeps the former file name.
    EXPECT_EQ(frame->m_strDataFile, "/kept.DMA");
  }
  // A recent entry whose file has gone stays in the list.
  Used().Add(dir.file("gone.DMA"));
  bridge.shown.clear();
  // No data is loaded by now, and the entry just added is at index 0, which is command 32797.
  frame->OnRecentFile(32797);
  EXPECT_EQ(frame->m_bDataLoaded, 0);
  EXPECT_EQ(Used().m_arrNames[0], dir.file("gone.DMA"));
  // Cancelling the dialog does nothing.
  nextPath.clear();
  frame->OnFileOpen();
  EXPECT_EQ(frame->m_bDataLoaded, 0);
}

// A file of the older format needs the model's default data; without it the message names the
// default data file that could not be read, not the user's file (which was read).
TEST_F(FileCommandsTest, AnOlderFileWithoutTheModelsDefaultDataNamesTheDefaultDataFile) {
  // The message file is copied before the folder is switched, because FolderFile resolves against
  // the folder currently set; afterwards it would point at the new one.
  dir.write("M/L/Message.txt", TempFolder::read(AppPaths().FolderFile("Message.txt")));
  AppPaths().Set(dir.path(), "M", "L"); // a model folder without default.dma
  const std::string defaults = AppPaths().FolderFile("default.dma");
  // Supplies the size and count of item 10 in the older layout, so that the file made below
  // describes the item correctly.
  const std::unique_ptr<CSysDataOlder> old = MakeOlderImage(OlderLayout::Q101);
  const CSysItemInfo* item = old->GetItem(10);
  ASSERT_NE(item, nullptr);
  nextPath = dir.write(
      "old.DMA", MakeDma("0100",
                         {{10, static_cast<uint16_t>(item->m_size),
                           static_cast<uint16_t>(item->m_count), 0}},
                         std::vector<uint8_t>(item->Bytes(), 0x11),
                         static_cast<uint32_t>(OlderDataBytes(OlderLayout::Q101))));
  frame->OnFileOpen();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], FileErrorText(FILE_ERR_NOT_FOUND, defaults));
  EXPECT_EQ(Shown()[0].find(nextPath), std::string::npos) << Shown()[0];
  EXPECT_EQ(frame->m_bDataLoaded, 0);
}

TEST_F(FileCommandsTest, FormsBlockTheCommandsThatReplaceOrWriteData) {
  // New has to run before the form opens, as an open form would block it too.
  frame->OnFileNew();
  OpenForm("Form A");
  // Gives the commands a usable path, so a save that got past the check would leave a file behind
  // and fail the test.
  nextPath = dir.file("x.DMA");
  bridge.shown.clear();
  frame->OnFileOpen();
  frame->OnFileNew();
  frame->OnFileSave();
  frame->OnFileSaveAs();
  // One refusal for each of the four commands. The empty dialog list below shows that they refuse
  // before asking for a path.
  EXPECT_EQ(Shown(), std::vector<std::string>(4, GetMessageText(10021)));
  EXPECT_TRUE(dialogs.empty());
  EXPECT_FALSE(std::filesystem::exists(nextPath));
  EXPECT_EQ(frame->m_bDataLoaded, 1);
}

TEST_F(FileCommandsTest, CloseFormAsksForUnappliedChangesAndCloseAllDoesNot) {
  CChildFrame* a = OpenForm("Form A");
  ASSERT_NE(a, nullptr);
  a->m_bModified = 1;
  bridge.answers = {ID_NO};
  frame->OnCloseForm();
  EXPECT_EQ(Shown(), (std::vector<std::string>{GetMessageText(21601)}));
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(bridge.beeps, 1);
  ASSERT_EQ(frame->ChildFrames().size(), 1u);
  // The pointer is still valid only because the form stayed open, which the assertion above makes
  // sure of.
  EXPECT_EQ(a->m_bModified, 1);
  // The queued No is used up, and a question without a queued answer counts as Yes, so the form
  // closes this time.
  frame->OnCloseForm(); // Yes
  EXPECT_TRUE(frame->ChildFrames().empty());

  // Close All closes changed forms without asking.
  OpenForm("Form B")->m_bModified = 1;
  OpenForm("Form C")->m_bModified = 1;
  bridge.shown.clear();
  frame->OnCloseAllForms();
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_TRUE(frame->ChildFrames().empty());
  EXPECT_FALSE(frame->AreFormsOpen());
}

} // namespace
