// Every System form and each extension form with shipped data, as a new user meets it: the shipped
// model/language folder, the shipped default data, the installation's profile values merged into an
// empty profile, a main window of 1280 x 1024, each form opened through its menu command and left
// at the size it opens with. Each is rendered to a PNG file in the build folder
// (forms-png/<class>.png, and the main window with it, forms-png/<class>-main.png) for a look at
// what the user sees.

#include "tests/forms/FormTestSupport.h"
#include "tests/support/TabControlLibrary.h"

#include "fieldmap/FieldMapper.h"
#include "forms/base/PagedForm.h"
#include "forms/extension/ExtensionFormDef.h"
#include "forms/extension/IsdnTrunkForms.h"
#include "forms/limited/LimitedForms.h"
#include "forms/routing/RoutingForms.h"
#include "forms/system/AnalogForms.h"

#include "screens/model/ScreenDefs.h"
#include "sysdata/SysDataFile.h"
#include "tools/zbinstall/Install.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <filesystem>

namespace {

// The System forms, the extension, analog, routing and hunting forms and the limited level's.
std::vector<SettingFormDef> PictureForms() {
  std::vector<SettingFormDef> forms = SystemFormDefs();
  for (const char* viewClass :
       {"CViewFloat", "CViewPhant", "CViewVoiceMail", "CViewExtJackSet", "CViewExtJackPtSet",
        "CViewExtJackOperatorFea", "CViewExtJackExtFea", "CViewIsdnExtCLIPCOLP",
        "CViewExtJackCLIPCOLP", "CViewIsdnPort", "CViewIsdnCoPort", "CViewIsdnCoDDIMSN",
        "CViewIsdnExtPort", "CViewIsdnExtVoiceMsg", "CViewIsdnExtFea", "CViewDssConsole",
        "CViewExtJackFlexCoBtn", "CViewExtJackFlexPfBtn"})
    forms.push_back(FindExtensionFormDef(viewClass)->form);
  for (const SettingFormDef& def : AnalogFormDefs())
    forms.push_back(def);
  for (const SettingFormDef& def : RoutingFormDefs())
    forms.push_back(def);
  for (const SettingFormDef& def : LimitedFormDefs())
    forms.push_back(def);
  return forms;
}

class FormPictureTest : public ::testing::Test, public uitest::ShellFixture {
protected:
  ~FormPictureTest() override {
    main.reset();
    SetFrameState(nullptr);
  }
  void SetUp() override {
    formtest::RegisterGridControl();
    RegisterSystemForms();
    zbinstall::InstallOptions options;
    options.dataDir = ZB_DATA_DIR;
    options.dealerPassword = "picture-test";
    options.canWriteIn = [](const std::string&) { return true; };
    zbinstall::InstallReport report;
    ASSERT_EQ(zbinstall::Install(*profile, options, report), zbinstall::INSTALL_OK);
    AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
    main = formtest::MakeMainFrame(bridge, QSize(1280, 1024));
    // The menu bar and tool bar the program starts with, so the picture shows what a user sees.
    ASSERT_TRUE(main->LoadMenus());
    ASSERT_TRUE(zbtest::RegisterTabControlLibrary());
    ASSERT_TRUE(main->CreateToolBar());
    main->BuildMainMenu();
    QApplication::processEvents(); // the bars take their room before a form opens
    doc = main->GetSysDataDoc();
    ASSERT_NE(doc, nullptr);
    CSysDataFile file(&doc->m_sysData);
    ASSERT_EQ(file.Load(AppPaths().FolderFile("default.dma")), 1);
    main->m_bDataLoaded = 1;
  }
  // Opens the form of def through its menu command (a form without one by its view class); its
  // frame, or null.
  CChildFrame* OpenByCommand(const SettingFormDef& def) {
    if (def.command == 0)
      EXPECT_EQ(doc->OpenView("CChildFrame", def.viewClass, def.title), 0) << def.viewClass;
    else
      EXPECT_TRUE(main->OnCommand(def.command)) << def.viewClass;
    QApplication::processEvents();
    CChildFrame* frame = main->ActiveChildFrame();
    EXPECT_NE(frame, nullptr) << def.viewClass;
    if (frame == nullptr || frame->widget() == nullptr ||
        !IsViewOfClass(frame->widget(), def.viewClass)) {
      ADD_FAILURE() << def.viewClass << " did not open";
      return nullptr;
    }
    return frame;
  }

  // formtest::Settle on the setting form of frame.
  static bool SettleFrame(CChildFrame* frame) {
    auto* form = qobject_cast<CSettingForm*>(frame->widget());
    return form != nullptr && formtest::Settle(form);
  }

  std::unique_ptr<CMainFrame> main;
  CPC470Doc* doc = nullptr;
};

} // namespace

TEST_F(FormPictureTest, EachSystemFormOpensShowingItsGridFromTheFirstRow) {
  std::string missing;
  for (const SettingFormDef& def : PictureForms())
    if (doc->m_screens->Lookup(def.title) == nullptr)
      missing += std::string(missing.empty() ? "" : ", ") + def.title;
  ASSERT_TRUE(missing.empty()) << "the shipped screen description has no section for: " << missing;

  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  for (const SettingFormDef& def : PictureForms()) {
    SCOPED_TRACE(def.viewClass);
    CChildFrame* frame = OpenByCommand(def);
    ASSERT_NE(frame, nullptr);
    auto* form = qobject_cast<CSettingForm*>(frame->widget());
    ASSERT_NE(form, nullptr);
    // Let what the opening asked for run, as a user's first look would.
    ASSERT_TRUE(formtest::Settle(form));

    // The frame lies within the main window's MDI area and shows several grid rows.
    QWidget* area = frame->mdiArea()->viewport();
    EXPECT_TRUE(area->rect().contains(frame->geometry()))
        << "frame " << frame->width() << "x" << frame->height() << " in an area of "
        << area->width() << "x" << area->height();
    QWidget* grid = form->m_grid.GetSafeWidget();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    const int rowHeight = form->m_grid.GetRowHeightPixels(1);
    EXPECT_GE(grid->height(), 5 * rowHeight) << "the grid is " << grid->height() << " high";
    EXPECT_GE(form->height() - grid->geometry().bottom(), -1) << "the grid reaches below the form";
    EXPECT_GT(form->m_desc->width(), 300);

    // The first data row and the current cell are in view, and the description line names the
    // current cell.
    EXPECT_TRUE(form->m_grid.GetRowIsVisible(1)) << "top row " << form->m_grid.GetTopRow();
    ASSERT_NE(form->m_grid.m_colFunc, nullptr);
    const int row = form->m_grid.m_colFunc->m_currow;
    EXPECT_EQ(row, 0) << "the cursor starts on the first data row";
    EXPECT_TRUE(form->m_grid.GetRowIsVisible(row + 1));
    EXPECT_EQ(form->m_grid.GetRow(), row + 1) << "the grid's own current row";
    const QString shown = form->m_desc->text();
    form->m_grid.ShowDescription();
    EXPECT_EQ(form->m_desc->text(), shown) << "the description line names another cell";

    // The open in-place editor draws the cell's face as the grid does (the language settings'
    // default face is no installed font), and its text fits its height.
    QWidget* editor = form->m_grid.m_edit;
    if (editor == nullptr)
      editor = form->m_grid.m_combo;
    if (editor != nullptr) {
      EXPECT_EQ(QFontInfo(editor->font()).family().toStdString(), "Liberation Sans");
      EXPECT_GE(editor->height(), QFontMetrics(editor->font()).height())
          << "the editor clips its text";
    }

    // On a paged form the grids, not the tab control's page area under its row of tabs, show
    // at the grids' top.
    auto* paged = qobject_cast<CPagedForm*>(form);
    auto tabCoversTheGrids = [paged] {
      QWidget* at = paged->childAt(QPoint(10, kPagedGridTop + 3));
      return at != nullptr && (at == paged->m_tab || paged->m_tab->isAncestorOf(at));
    };
    if (paged != nullptr) {
      EXPECT_FALSE(tabCoversTheGrids()) << "page 1";
    }

    const std::filesystem::path png = out / (std::string(def.viewClass) + ".png");
    const std::filesystem::path mainPng = out / (std::string(def.viewClass) + "-main.png");
    for (const auto& p : {png, mainPng})
      std::filesystem::remove(p);
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(png.string()), "PNG")) << png;
    EXPECT_TRUE(main->grab().save(QString::fromStdString(mainPng.string()), "PNG")) << mainPng;
    ASSERT_TRUE(std::filesystem::exists(png)) << png;
    EXPECT_GT(std::filesystem::file_size(png), 0u) << png;
    // The second page of a paged form, as its tab shows it (forms-png/<class>-page2.png).
    if (paged != nullptr) {
      formtest::ClickTab(paged, 1);
      EXPECT_EQ(paged->m_page, 1);
      ASSERT_TRUE(formtest::Settle(paged));
      EXPECT_FALSE(tabCoversTheGrids()) << "page 2";
      const std::filesystem::path page2 = out / (std::string(def.viewClass) + "-page2.png");
      EXPECT_TRUE(frame->grab().save(QString::fromStdString(page2.string()), "PNG")) << page2;
    }
    EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
    frame->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

// The ISDN CO trunk-group form, which no command opens, created by its class name over the
// shipped data: its grid shows the CO ports below the button band.
TEST_F(FormPictureTest, TheTrunkGroupFormByItsClassName) {
  ASSERT_NE(doc->m_screens->Lookup(CViewIsdnCoTrg::kSection), nullptr);
  // It copies nothing from the committed image: it shows the working image as a load leaves it.
  doc->m_workData.CopyScreenFrom(doc->m_sysData, -1);
  ASSERT_EQ(doc->OpenView("CChildFrame", "CViewIsdnCoTrg", "ISDN CO TRG"), 0);
  QApplication::processEvents();
  CChildFrame* frame = main->ActiveChildFrame();
  ASSERT_NE(frame, nullptr);
  auto* form = qobject_cast<CViewIsdnCoTrg*>(frame->widget());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(formtest::Settle(form));
  EXPECT_EQ(form->m_grid.GetTextMatrix(1, 1), "ISDN 1");
  EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(),
            QRect(0, 50, form->width(), form->height() - 50));
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  const std::filesystem::path png = out / "CViewIsdnCoTrg.png";
  std::filesystem::remove(png);
  EXPECT_TRUE(frame->grab().save(QString::fromStdString(png.string()), "PNG")) << png;
  EXPECT_TRUE(bridge.shown.empty());
}

// A form opened while "Maximized" is 1 fills the MDI area and its grid fills the form below the
// button band.
// (the first one has no size of its own, so "Maximized" stands; the second one opens maximized
// because the first one is, whatever its size).
TEST_F(FormPictureTest, AFormOpenedMaximizedLaysItsGridOut) {
  profile->writeInt("Systemdata", "Maximized", 1);
  profile->deleteKey("Systemdata\\System Timers", "WindowWidth");
  profile->deleteKey("Systemdata\\System Timers", "WindowHeight");
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  std::vector<CChildFrame*> frames;
  for (const char* viewClass : {"CViewSysTimers", "CViewSysFlexNum"}) {
    SCOPED_TRACE(viewClass);
    const SettingFormDef* def = FindSystemFormDef(viewClass);
    ASSERT_NE(def, nullptr);
    CChildFrame* frame = OpenByCommand(*def);
    ASSERT_NE(frame, nullptr);
    frames.push_back(frame);
    ASSERT_TRUE(SettleFrame(frame));
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), frame->mdiArea()->viewport()->rect());
    auto* form = qobject_cast<CSettingForm*>(frame->widget());
    ASSERT_NE(form, nullptr);
    QWidget* grid = form->m_grid.GetSafeWidget();
    EXPECT_EQ(grid->geometry(), QRect(0, 50, form->width(), form->height() - 50));
    EXPECT_GT(grid->height(), 400);
    EXPECT_TRUE(form->m_grid.GetRowIsVisible(1));
    EXPECT_TRUE(main->grab().save(
        QString::fromStdString((out / (std::string("maximized-") + viewClass + ".png")).string())));
  }
  for (CChildFrame* frame : frames)
    frame->CloseWithoutQuestion();
  QApplication::processEvents();
}

// Without the installation's fall-back sizes and without a size of the user's, a form opens at
// the size of a new child window in the MDI area (three quarters of it), not at its template's.
TEST_F(FormPictureTest, WithoutAnySizeAFormOpensAtTheDefaultChildSize) {
  const SettingFormDef* def = FindSystemFormDef("CViewSysTimers");
  ASSERT_NE(def, nullptr);
  const std::string section = std::string("Systemdata\\") + def->title;
  profile->deleteKey(section, "WindowWidth");
  profile->deleteKey(section, "WindowHeight");
  CChildFrame* frame = OpenByCommand(*def);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(SettleFrame(frame));
  const QSize area = frame->mdiArea()->viewport()->size();
  EXPECT_EQ(frame->size(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));
  auto* form = qobject_cast<CSettingForm*>(frame->widget());
  ASSERT_NE(form, nullptr);
  EXPECT_GE(form->m_grid.GetSafeWidget()->height(), 5 * form->m_grid.GetRowHeightPixels(1));
  EXPECT_EQ(profile->getInt("Systemdata", "Maximized", 0), 0);
  frame->CloseWithoutQuestion();
  QApplication::processEvents();
  EXPECT_EQ(profile->getInt(section, "BeforeWindowWidth", 0), area.width() * 3 / 4);
}

// The installation's fall-back size is the size the form opens with.
TEST_F(FormPictureTest, TheInstallationsFallBackSizeIsTheOpeningSize) {
  const SettingFormDef* def = FindSystemFormDef("CViewSysClsSvc");
  ASSERT_NE(def, nullptr);
  const std::string section = std::string("Systemdata\\") + def->title;
  ASSERT_GT(profile->getInt(section, "WindowWidth", 0), 0) << "no fall-back size installed";
  CChildFrame* frame = OpenByCommand(*def);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->size(), QSize(profile->getInt(section, "WindowWidth", 0),
                                 profile->getInt(section, "WindowHeight", 0)));
  frame->CloseWithoutQuestion();
  QApplication::processEvents();
}

// A form whose stored size leaves room for only a row or two still opens on its first row with
// the current cell in view and the description line naming it.
TEST_F(FormPictureTest, ASmallStoredSizeOpensOnTheFirstRow) {
  for (const SettingFormDef& def : SystemFormDefs()) {
    SCOPED_TRACE(def.viewClass);
    const std::string section = std::string("Systemdata\\") + def.title;
    profile->writeInt(section, "BeforeWindowWidth", 420);
    profile->writeInt(section, "BeforeWindowHeight", 100);
    CChildFrame* frame = OpenByCommand(def);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(SettleFrame(frame));
    auto* form = qobject_cast<CSettingForm*>(frame->widget());
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->m_grid.m_colFunc, nullptr);
    EXPECT_EQ(form->m_grid.m_colFunc->m_currow, 0);
    EXPECT_EQ(form->m_grid.GetRow(), 1);
    EXPECT_TRUE(form->m_grid.GetRowIsVisible(1)) << "top row " << form->m_grid.GetTopRow();
    const QString shown = form->m_desc->text();
    form->m_grid.ShowDescription();
    EXPECT_EQ(form->m_desc->text(), shown) << "the description line names another cell";
    frame->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

// A paste is one edit: a text that the cell's typing rules would refuse anywhere is refused
// whole with the grid's message and the cell keeps its text; one that passes is stored at the
// end of the edit like typed text.
struct PasteCase {
  const char* name;
  int row;            // of System Timers: 0 Transfer Recall (3 to 48), 1 No Answer (1 to 12)
  const char* pasted; // into the whole selected text of the cell
  bool refused;
  const char* after; // the editor's text after the paste
};

class FormPasteTest : public FormPictureTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(FormPasteTest, APasteIsOneEdit) {
  const PasteCase& c = GetParam();
  const SettingFormDef* def = FindSystemFormDef("CViewSysTimers");
  ASSERT_NE(def, nullptr);
  CChildFrame* frame = OpenByCommand(*def);
  ASSERT_NE(frame, nullptr);
  auto* form = qobject_cast<CSettingForm*>(frame->widget());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(formtest::Settle(form));
  form->m_grid.EndEdit(1, 0);
  form->m_grid.m_colFunc->m_currow = c.row;
  form->m_grid.m_colFunc->m_curcol = 1;
  form->m_grid.OnKeyDown(0);
  QLineEdit* edit = form->m_grid.m_edit;
  ASSERT_NE(edit, nullptr);
  const QString before = edit->text();
  edit->selectAll();
  QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
  bridge.shown.clear();
  QTest::keySequence(edit, QKeySequence::Paste);
  EXPECT_EQ(edit->text().toStdString(), c.refused ? before.toStdString() : std::string(c.after));
  if (c.refused) {
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, GetMessageText(21002));
  } else {
    EXPECT_TRUE(bridge.shown.empty());
    EXPECT_NE(form->m_grid.EndEdit(1, 0), 0);
    EXPECT_EQ(form->m_grid.GetTextMatrix(c.row + 1, 1), c.after);
  }
  frame->CloseWithoutQuestion();
  QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Cases, FormPasteTest,
                         ::testing::Values(PasteCase{"AboveTheRange", 0, "50", true, ""},
                                           PasteCase{"TooLong", 1, "1234567890", true, ""},
                                           PasteCase{"NotDigits", 0, "1x", true, ""},
                                           PasteCase{"InRange", 0, "45", false, "45"},
                                           PasteCase{"InRangeWithALineEnd", 1, "12\r\n", false,
                                                     "12"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The quick setup form, which no command opens, created by its class name on its second page
// (the header grid above the call handling table).
TEST_F(FormPictureTest, TheQuickSetupFormByItsClassName) {
  ASSERT_EQ(doc->OpenView("CChildFrame", "CViewQuickSetup", "Quick Setup"), 0);
  QApplication::processEvents();
  CChildFrame* frame = main->ActiveChildFrame();
  ASSERT_NE(frame, nullptr);
  auto* form = qobject_cast<CPagedForm*>(frame->widget());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(formtest::Settle(form));
  QTest::mouseClick(form->m_tab, Qt::LeftButton, {}, form->m_tab->tabRect(1).center());
  ASSERT_TRUE(formtest::Settle(form));
  EXPECT_EQ(form->m_page, 1);
  EXPECT_TRUE(form->m_hdrgrid.GetSafeWidget()->isVisible());
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  const std::filesystem::path png = out / "CViewQuickSetup.png";
  std::filesystem::remove(png);
  EXPECT_TRUE(frame->grab().save(QString::fromStdString(png.string()), "PNG")) << png;
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  frame->CloseWithoutQuestion();
  QApplication::processEvents();
}

// The shipped extension feature page as a user fills it: a forwarding kind chosen for a jack
// gives its destination cell the kind's editor, the destination typed there is stored, and OK
// passes the form's check and commits both.
TEST_F(FormPictureTest, ShippedExtensionFeaturesTakeAForwardingWithItsDestination) {
  const ExtensionFormDef* def = FindExtensionFormDef("CViewExtJackExtFea");
  ASSERT_NE(def, nullptr);
  CChildFrame* frame = OpenByCommand(def->form);
  ASSERT_NE(frame, nullptr);
  auto* form = qobject_cast<CSettingForm*>(frame->widget());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(formtest::Settle(form));
  form->m_grid.EndEdit(1, 0);
  EXPECT_EQ(form->m_grid.GetTextMatrix(1, 2), kNoValueCellText) << "no kind, no destination";

  // Jack 1-1 forwards all calls, chosen from the list of its kind cell.
  form->m_grid.m_colFunc->m_currow = 0;
  form->m_grid.m_colFunc->m_curcol = 1;
  form->m_grid.OnKeyDown(0);
  QComboBox* kinds = form->m_grid.m_combo;
  ASSERT_NE(kinds, nullptr);
  ASSERT_EQ(kinds->currentText(), "None");
  for (int i = 0; i < 2 && form->m_grid.m_combo != nullptr; ++i) { // None, DND, Forward All Calls
    QTest::keyClick(form->m_grid.m_combo, Qt::Key_Down);
    ASSERT_TRUE(formtest::Settle(form));
  }
  EXPECT_EQ(form->m_grid.GetTextMatrix(1, 1), "Forward All Calls");
  EXPECT_NE(form->m_grid.GetTextMatrix(1, 2), kNoValueCellText) << "the kind has a destination";

  // Without a destination OK is refused by the check.
  form->OnButtonOk();
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, GetMessageText(20130));
  EXPECT_EQ(main->ChildFrames().size(), 1u);
  bridge.shown.clear();

  // The destination cell now edits the extension number of that kind: a click opens its editor.
  CSysDataGrid& g = form->m_grid;
  QPoint at(g.GetColWidthPixels(0) + g.GetColWidthPixels(1) + g.GetColWidthPixels(2) / 2,
            g.GetRowHeightPixels(0) + g.GetRowHeightPixels(1) / 2);
  QTest::mouseClick(g.GetSafeWidget(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(formtest::Settle(form));
  EXPECT_EQ(g.m_colFunc->m_curcol, 2);
  QLineEdit* edit = g.m_edit;
  ASSERT_NE(edit, nullptr) << "status " << bridge.status;
  edit->setText("22");
  EXPECT_NE(form->m_grid.EndEdit(1, 0), 0);
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  EXPECT_EQ(form->m_grid.GetTextMatrix(1, 2), "22");

  form->OnButtonOk();
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  QApplication::processEvents();
  EXPECT_TRUE(main->ChildFrames().empty());
  std::string text;
  EXPECT_EQ(doc->m_mapper->GetText("fwddnd.inf1.all", 0, text), 0);
  EXPECT_EQ(text, "22");
  uint16_t word = 0;
  ASSERT_TRUE(doc->m_sysData.ReadWord(163, 0, 0, &word));
  EXPECT_EQ((word >> 11) & 3, 2) << "forwarding committed";
}

TEST_F(FormPictureTest, ShippedExtensionSettingsPasteEverythingButTheExtensionNumber) {
  // The whole loaded image is the working image, as after opening a file.
  doc->m_workData.CopyScreenFrom(doc->m_sysData, -1);
  const ExtensionFormDef* def = FindExtensionFormDef("CViewExtJackSet");
  ASSERT_NE(def, nullptr);
  CChildFrame* frame = OpenByCommand(def->form);
  ASSERT_NE(frame, nullptr);
  auto* form = qobject_cast<CPagedForm*>(frame->widget());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(formtest::Settle(form));
  constexpr int kJacks = 12;
  CSysDataGrid& g = form->m_grid;
  // The column of the page's item of that field (-1 when the page has none) and its text in a row.
  auto column = [&](const std::string& type) {
    const CScreenSection* s = g.Section();
    for (size_t c = 0; s && c < s->m_items.size(); ++c)
      if (s->m_items[c]->m_type == type)
        return static_cast<int>(c);
    return -1;
  };
  // The items read and write through the grid's cursor, as they do for the cell under it.
  auto at = [&](int c, int row) {
    g.m_colFunc->m_currow = row;
    g.m_colFunc->m_curcol = c;
    return g.Section()->m_items[c].get();
  };
  auto text = [&](int c, int row) {
    int error = -2;
    const std::string t = at(c, row)->GetText(g.m_colFunc, row, c, error);
    EXPECT_EQ(error, 0) << c << " " << row;
    return t;
  };
  auto pasteRowZero = [&](const std::string& type, const std::string& value) {
    const int c = column(type);
    const int number = column("phystn_JACK");
    ASSERT_GT(c, 0) << type;
    ASSERT_GT(number, 0) << "each page shows the extension number";
    std::vector<std::string> numbers;
    for (int r = 0; r < kJacks; ++r)
      numbers.push_back(text(number, r));
    ASSERT_NE(numbers[0], numbers[2]) << "the shipped jacks have numbers of their own";
    ASSERT_EQ(at(c, 0)->SetText(g.m_colFunc, 0, c, value), 0) << type;
    form->OnUpdate(nullptr, def->form.screenId);
    g.m_colFunc->m_currow = 0;
    g.m_colFunc->m_curcol = 1;
    form->m_btncopy->click();
    ASSERT_TRUE(form->m_btnpaste->isEnabled());
    g.m_colFunc->m_currow = 2;
    form->m_btnpaste->click();
    EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
    EXPECT_EQ(text(c, 2), value) << type << ": Paste";
    bridge.shown.clear();
    form->m_btnpasteall->click();
    EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
    bridge.shown.clear();
    for (int r = 0; r < kJacks; ++r) {
      EXPECT_EQ(text(c, r), value) << type << ": Paste All, row " << r;
      EXPECT_EQ(text(number, r), numbers[r]) << "row " << r;
    }
  };
  // Page 1: the class of service goes with the row, the extension number stays.
  pasteRowZero("extdat_pcosno_JACK", "COS 3");
  // Page 2: its first setting, CO line 1 by day, goes too.
  QTest::mouseClick(form->m_tab, Qt::LeftButton, {}, form->m_tab->tabRect(1).center());
  QApplication::processEvents();
  ASSERT_EQ(g.m_title, "Ext. Jack Extension Settings Page2");
  pasteRowZero("dyottrk_JACK.CO1", "Off");
}

namespace {

// Whether the label shows the whole of its text: wrapped within its rectangle when it wraps,
// else on its one line.
bool ShowsWhole(const QLabel& label) {
  const QFontMetrics m(label.font());
  if (!label.wordWrap())
    return m.horizontalAdvance(label.text()) <= label.width();
  const QRect need =
      m.boundingRect(QRect(0, 0, label.width(), 100000), Qt::TextWordWrap, label.text());
  return need.width() <= label.width() && need.height() <= label.height();
}

void SavePicture(QWidget* widget, const std::string& name) {
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(widget->grab().save(QString::fromStdString((out / name).string()), "PNG")) << name;
}

} // namespace

// A form that opens maximized because the active one is, restored, returns to the size it would
// have opened at (the installation's fall-back) and shows its grid.
TEST_F(FormPictureTest, ARestoredFormReturnsToItsOpeningSize) {
  // The first form has no size of its own, so that "Maximized" stands (see above).
  profile->writeInt("Systemdata", "Maximized", 1);
  profile->deleteKey("Systemdata\\System Timers", "WindowWidth");
  profile->deleteKey("Systemdata\\System Timers", "WindowHeight");
  const SettingFormDef* first = FindSystemFormDef("CViewSysTimers");
  const SettingFormDef* second = FindSystemFormDef("CViewSysClsSvc");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::string section = std::string("Systemdata\\") + second->title;
  const QSize fallBack(profile->getInt(section, "WindowWidth", 0),
                       profile->getInt(section, "WindowHeight", 0));
  ASSERT_GT(fallBack.width(), 0) << "no fall-back size installed";
  CChildFrame* a = OpenByCommand(*first);
  ASSERT_NE(a, nullptr);
  CChildFrame* b = OpenByCommand(*second);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(SettleFrame(b));
  ASSERT_TRUE(b->isMaximized());
  b->showNormal();
  ASSERT_TRUE(SettleFrame(b));
  EXPECT_FALSE(b->isMaximized());
  EXPECT_EQ(b->size(), fallBack.boundedTo(b->mdiArea()->viewport()->size()));
  EXPECT_TRUE(b->mdiArea()->viewport()->rect().contains(b->geometry()))
      << "restored at " << b->x() << "," << b->y();
  auto* form = qobject_cast<CSettingForm*>(b->widget());
  ASSERT_NE(form, nullptr);
  QWidget* grid = form->m_grid.GetSafeWidget();
  EXPECT_TRUE(grid->isVisible());
  EXPECT_GE(grid->height(), 5 * form->m_grid.GetRowHeightPixels(1));
  EXPECT_TRUE(form->m_grid.GetRowIsVisible(1));
  SavePicture(main.get(), "restored-CViewSysClsSvc-main.png");
  b->CloseWithoutQuestion();
  a->CloseWithoutQuestion();
  QApplication::processEvents();
}

// In a main window of 640 x 480 a form whose fall-back size is larger (900 x 600) opens inside
// the MDI area, its close box in reach.
TEST_F(FormPictureTest, AFormLargerThanTheAreaFitsIt) {
  main->resize(640, 480);
  QApplication::processEvents();
  const SettingFormDef* def = FindSystemFormDef("CViewSysClsSvc");
  ASSERT_NE(def, nullptr);
  CChildFrame* frame = OpenByCommand(*def);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(SettleFrame(frame));
  QWidget* area = frame->mdiArea()->viewport();
  ASSERT_LT(area->width(), 900);
  EXPECT_TRUE(area->rect().contains(frame->geometry()))
      << "frame " << frame->x() << "," << frame->y() << " " << frame->width() << "x"
      << frame->height() << " in an area of " << area->width() << "x" << area->height();
  auto* form = qobject_cast<CSettingForm*>(frame->widget());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->m_grid.GetRowIsVisible(1));
  SavePicture(main.get(), "small-main-CViewSysClsSvc.png");
  frame->CloseWithoutQuestion();
  QApplication::processEvents();
}

// Every description line of the forms with shipped data shows whole under the buttons at the
// size the form opens with; its tool tip holds the whole text too.
TEST_F(FormPictureTest, LongDescriptionsShowWhole) {
  for (const char* viewClass : {"CViewSysFlexNum", "CViewExtJackSet"}) {
    SCOPED_TRACE(viewClass);
    const SettingFormDef* def = FindSystemFormDef(viewClass);
    if (def == nullptr)
      def = &FindExtensionFormDef(viewClass)->form;
    CChildFrame* frame = OpenByCommand(*def);
    ASSERT_NE(frame, nullptr);
    auto* form = qobject_cast<CSettingForm*>(frame->widget());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(formtest::Settle(form));
    QLabel* desc = form->m_desc;
    ASSERT_NE(desc, nullptr);
    ASSERT_FALSE(form->m_grid.m_descLines.empty());
    form->m_grid.ShowDescription();
    EXPECT_FALSE(desc->text().isEmpty());
    EXPECT_EQ(desc->toolTip(), desc->text());
    // The longest line, for the picture.
    std::string longest;
    for (const std::string& line : form->m_grid.m_descLines)
      if (line.size() > longest.size())
        longest = line;
    desc->setText(QString::fromStdString(longest));
    SavePicture(frame, std::string("description-") + viewClass + ".png");
    for (const std::string& line : form->m_grid.m_descLines) {
      desc->setText(QString::fromStdString(line));
      EXPECT_TRUE(ShowsWhole(*desc))
          << "\"" << line << "\" in " << desc->width() << "x" << desc->height();
      EXPECT_LE(desc->geometry().bottom(), form->m_grid.GetSafeWidget()->geometry().top())
          << "the line reaches into the grid";
    }
    frame->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

// The limited level's ISDN extension form in a main window of 800 x 600, on each of its three
// pages as its tabs show them (forms-png/limited-isdn-page<n>-main.png): the form within the
// area, its header band one row high above the data grid, rows in view.
TEST_F(FormPictureTest, TheLimitedIsdnExtensionFormsThreePagesInASmallWindow) {
  // The whole loaded image is the working image, as after a load: the ports show their numbers.
  doc->m_workData.CopyScreenFrom(doc->m_sysData, -1);
  main->resize(800, 600);
  QApplication::processEvents();
  const SettingFormDef* def = FindLimitedFormDef("CViewUsIsdnExt");
  ASSERT_NE(def, nullptr);
  CChildFrame* frame = OpenByCommand(*def);
  ASSERT_NE(frame, nullptr);
  auto* form = qobject_cast<CPagedForm*>(frame->widget());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(formtest::Settle(form));
  EXPECT_TRUE(frame->mdiArea()->viewport()->rect().contains(frame->geometry()));
  ASSERT_EQ(form->m_tab->count(), 3);
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    if (page > 0)
      formtest::ClickTab(form, page);
    ASSERT_TRUE(formtest::Settle(form));
    EXPECT_EQ(form->m_page, page);
    EXPECT_EQ(form->m_grid.m_title, form->Pages()[page]);
    QWidget* header = form->m_hdrgrid.GetSafeWidget();
    QWidget* grid = form->m_grid.GetSafeWidget();
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->geometry().top(), kPagedGridTop);
    EXPECT_EQ(grid->geometry().top(), header->geometry().bottom() + 2)
        << "the data grid right under the header band";
    EXPECT_TRUE(form->m_grid.GetRowIsVisible(2)) << "both ports in view";
    for (bool horizontal : {true, false})
      if (QScrollBar* bar = form->m_hdrgrid.ScrollBar(horizontal)) {
        EXPECT_FALSE(bar->isVisible()) << "a scroll bar over the header's captions";
      }
    SavePicture(main.get(), "limited-isdn-page" + std::to_string(page + 1) + "-main.png");
  }
  EXPECT_TRUE(bridge.shown.empty()) << bridge.shown.front().text;
  frame->CloseWithoutQuestion();
  QApplication::processEvents();
}
