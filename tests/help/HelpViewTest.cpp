// The help view: the entry of the document's help topic drawn by the view, its scroll bars,
// closing by OK or Enter, and the entry every setting form's Help button opens in the shipped
// help texts.
#include "forms/base/SettingForm.h"
#include "help/ui/EditHelp.h"
#include "help/ui/HelpList.h"
#include "help/ui/HelpViews.h"
#include "help/ui/ViewEasyHelp.h"
#include "shell/CommandRegistry.h"
#include "tests/help/HelpTestSupport.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

namespace {

using helptest::HelpFixture;

class HelpViewTest : public HelpFixture {
protected:
  // Opens the help view on topic as a form's Help button does.
  CViewEasyHelp* Show(const std::string& topic) {
    doc->m_helpTopic = topic;
    EXPECT_EQ(doc->OpenView("CChildFrame", "CViewEasyHelp", "Help - " + topic), 0);
    return Active<CViewEasyHelp>();
  }
  // Resizes the view's frame so that the view is cx by cy, and paints it.
  static void SizeView(CViewEasyHelp* view, int cx, int cy) {
    QWidget* frame = view->GetParentFrame();
    frame->resize(frame->size() + QSize(cx, cy) - view->size());
    QApplication::processEvents();
    ASSERT_EQ(view->size(), QSize(cx, cy));
    view->grab();
  }
  static std::string Body(int lines, const std::string& line) {
    std::string body;
    for (int i = 0; i < lines; ++i)
      body += line + std::to_string(i) + "\r\n";
    return body;
  }
};

std::vector<std::string> Texts(const CViewEasyHelp* view) {
  std::vector<std::string> out;
  for (const HelpDisplayLine& l : view->m_lines)
    out.push_back(l.text);
  return out;
}

// Where the pixels of a colour stand in a band of rows: the leftmost x, or -1.
int LeftmostOf(const QImage& image, int top, int bottom, bool (*match)(QRgb)) {
  for (int x = 0; x < image.width(); ++x)
    for (int y = top; y < bottom && y < image.height(); ++y)
      if (match(image.pixel(x, y)))
        return x;
  return -1;
}

bool IsBlue(QRgb c) {
  return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100;
}
bool IsDark(QRgb c) {
  return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

TEST_F(HelpViewTest, TheFiveLineBodyShowsNineLinesHeadingsBlueAtTheMargin) {
  Open("lead\r\n@Other\r\nx\r\n@System Timers\r\nTitle\r\n[Heading]\r\ntext\r\n(Note)\r\nmore\r\n"
       "@Next\r\ny\r\n");
  CViewEasyHelp* view = Show("SYSTEM TIMERS");
  ASSERT_NE(view, nullptr);
  SizeView(view, 500, 300);
  EXPECT_EQ(Texts(view), (std::vector<std::string>{"Title", "[Heading]", "", "text", "", "(Note)",
                                                   "", "more", ""}));
  const QImage image = view->grab().toImage();
  const int h = view->m_lineHeight;
  auto band = [&](int line, bool (*match)(QRgb)) {
    const int top = CViewEasyHelp::kTextTop + line * h;
    return LeftmostOf(image, top, top + h, match);
  };
  // Line 0 "Title" in black at 25; line 1 "[Heading]" in blue at 5; line 5 "(Note)" blue.
  for (int line : {0, 3, 7}) {
    EXPECT_GE(band(line, IsDark), CViewEasyHelp::kTextX) << line;
    EXPECT_LE(band(line, IsDark), CViewEasyHelp::kTextX + 3) << line;
    EXPECT_EQ(band(line, IsBlue), -1) << line;
  }
  for (int line : {1, 5}) {
    EXPECT_GE(band(line, IsBlue), CViewEasyHelp::kHeadingX) << line;
    EXPECT_LT(band(line, IsBlue), CViewEasyHelp::kHeadingX + 4) << line;
  }
  // The separator under the button band: black at y 40, gray at 41, white around.
  EXPECT_EQ(QColor(image.pixel(100, 40)), QColor(Qt::black));
  EXPECT_EQ(QColor(image.pixel(100, 41)), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(QColor(image.pixel(100, 45)), QColor(Qt::white));
  EXPECT_EQ(view->m_section, "Systemdata\\Easy Help");
}

TEST_F(HelpViewTest, AMissingEntryOrFileShowsOneBlankLine) {
  Open("@ System Timers\r\nx\r\n");
  CViewEasyHelp* view = Show("System Timers");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Texts(view), std::vector<std::string>{""}) << "a blank after '@' is another name";
  main->CloseAllFrames();
  ASSERT_EQ(Frames(), 0u);
  folder.write("M/L/easyhelp.txt", "");
  std::filesystem::remove(HelpFile());
  view = Show("System Timers");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Texts(view), std::vector<std::string>{""});
}

TEST_F(HelpViewTest, ThirtyLinesOfTwelvePixelsInAViewOf290HaveRangeTenAndPagesOfTwenty) {
  profile->writeInt("Systemdata", "FontHeight", 12);
  Open(("@T\r\n" + Body(29, "line ")).c_str()); // 29 lines and the closing blank one
  CViewEasyHelp* view = Show("T");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->m_lines.size(), 30u);
  SizeView(view, 600, 290);
  ASSERT_NE(view->m_vScroll, nullptr);
  EXPECT_EQ(view->m_vScroll->minimum(), 0);
  EXPECT_EQ(view->m_vScroll->maximum(), 10);
  EXPECT_EQ(view->m_vScroll->m_pageLines, 20);
  EXPECT_EQ(view->m_vScroll->geometry(), QRect(600 - 15, 40, 15, 250));
  // An arrow moves one line; a dragged thumb moves the text only when it is let go.
  view->m_vScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(view->FirstVisibleLine(), 1);
  view->m_vScroll->setSliderDown(true);
  view->m_vScroll->setSliderPosition(7);
  EXPECT_EQ(view->FirstVisibleLine(), 1) << "no repaint while the thumb is dragged";
  view->m_vScroll->setSliderDown(false);
  EXPECT_EQ(view->FirstVisibleLine(), 7);
  view->m_vScroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(view->FirstVisibleLine(), 10) << "clamped to the range";
  // Tall enough for every line: the bar goes.
  SizeView(view, 600, 500);
  EXPECT_EQ(view->m_vScroll, nullptr);
}

TEST_F(HelpViewTest, TheHorizontalBarAndTheCornerComeAndGoWithTheWidestLine) {
  Open(("@T\r\n" + Body(40, std::string(60, 'W'))).c_str());
  CViewEasyHelp* view = Show("T");
  ASSERT_NE(view, nullptr);
  SizeView(view, 300, 240);
  SizeView(view, 301, 240); // the widest line is known after the first paint
  ASSERT_NE(view->m_hScroll, nullptr);
  ASSERT_NE(view->m_vScroll, nullptr);
  EXPECT_EQ(view->m_hScroll->geometry(), QRect(0, 240 - 16, 301 - 15, 16));
  EXPECT_EQ(view->m_hScroll->maximum(), view->m_maxLineWidth - (301 - 15));
  EXPECT_EQ(view->m_vScroll->geometry().bottom(), 240 - 15 - 1) << "stops above the corner";
  EXPECT_TRUE(view->m_corner->isVisible());
  EXPECT_EQ(view->m_corner->geometry(), QRect(301 - 15, 240 - 15, 15, 15));
  SizeView(view, view->m_maxLineWidth + 20, 240);
  EXPECT_EQ(view->m_hScroll, nullptr);
  EXPECT_FALSE(view->m_corner->isVisible());
}

TEST_F(HelpViewTest, AShortTextHasNoScrollBars) {
  Open("@T\r\nshort\r\n");
  CViewEasyHelp* view = Show("T");
  ASSERT_NE(view, nullptr);
  SizeView(view, 400, 300);
  EXPECT_EQ(view->m_vScroll, nullptr);
  EXPECT_EQ(view->m_hScroll, nullptr);
  EXPECT_FALSE(view->m_corner->isVisible());
}

TEST_F(HelpViewTest, EnterAndOkCloseTheView) {
  Open("@T\r\nx\r\n");
  CViewEasyHelp* view = Show("T");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(Frames(), 1u);
  QTest::keyClick(view->m_btnOk, Qt::Key_Return);
  EXPECT_EQ(Frames(), 0u);
  view = Show("T");
  ASSERT_NE(view, nullptr);
  view->m_btnOk->click();
  EXPECT_EQ(Frames(), 0u);
}

TEST_F(HelpViewTest, ShippedFaceDrawnInLiberationSansAndALineHeightBelowOneCountsAsTwelve) {
  profile->writeInt("Systemdata", "FontHeight", 0);
  Open("@T\r\nx\r\n");
  CViewEasyHelp* view = Show("T");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_lineHeight, 12);
  EXPECT_EQ(view->m_font.family(), "Liberation Sans");
  EXPECT_EQ(view->m_font.pixelSize(), 12);
}

TEST_F(HelpViewTest, TheOkCaptionComesFromTheCommonSection) {
  profile->writeString("Systemdata", "ButtonOk", "OK");
  Open("@T\r\nx\r\n", "BEGIN\tSystemdataCommon\r\n\tOK\t\"Fine\"\r\nEND\r\n");
  CViewEasyHelp* view = Show("T");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_btnOk->text(), "Fine");
}

} // namespace

namespace {

extern "C" int32_t DllRegisterServer();

// Every registered setting form's Help button opens an entry of the shipped help texts with text
// in it.
class ShippedHelpTest : public HelpFixture {
protected:
  // The main window as a picture for a look (help-png/<name>.png in the build folder).
  void SavePicture(const std::string& name) {
    QApplication::processEvents();
    const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "help-png";
    std::filesystem::create_directories(out);
    const std::filesystem::path png = out / (name + ".png");
    EXPECT_TRUE(main->grab().save(QString::fromStdString(png.string()), "PNG")) << png;
  }
};

TEST_F(ShippedHelpTest, EveryRegisteredFormsHelpButtonFindsItsEntry) {
  ASSERT_EQ(DllRegisterServer(), 0);
  profile->writeString("Systemdata", "ButtonHelp", "Help");
  OpenFrame();
  int forms = 0;
  for (const std::string& viewClass : RegisteredViewClasses()) {
    if (doc->OpenView("CChildFrame", viewClass, viewClass) != 0)
      continue;
    auto* form = Opened<CSettingForm>();
    if (form == nullptr) {
      main->CloseAllFrames();
      continue;
    }
    ++forms;
    form->OnButtonHelp();
    // The help opens in a frame of its own; which frame ends up active is the window system's
    // business (a busy machine may deliver the form's own activation later).
    CViewEasyHelp* help = nullptr;
    QTest::qWaitFor([&] { return (help = Opened<CViewEasyHelp>()) != nullptr; }, 5000);
    ASSERT_NE(help, nullptr) << viewClass;
    EXPECT_GT(help->m_lines.size(), 1u) << viewClass << ": no entry \"" << doc->m_helpTopic << '"';
    if (viewClass == "CViewSysTimers")
      SavePicture("CViewEasyHelp-main");
    main->CloseAllFrames();
    ASSERT_EQ(Frames(), 0u);
  }
  EXPECT_GE(forms, 14);
}

TEST_F(ShippedHelpTest, TheHelpListAndEditorOnTheShippedTexts) {
  ASSERT_EQ(DllRegisterServer(), 0);
  OpenFrame();
  ASSERT_TRUE(main->OnCommand(2602));
  auto* list = Active<CZbHelpList>();
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->m_grid.GetRows(), 30);
  SavePicture("CZbHelpList-main");
  list->m_grid.SetRow(9);
  list->m_grid.SetRowSel(9);
  list->m_btnEdit->click();
  auto* editor = Active<CZbEditHelp>();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->m_edit->toPlainText().startsWith("The timers"));
  SavePicture("CZbEditHelp-main");
}

} // namespace
