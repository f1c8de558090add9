// How the tool bar looks: a picture of its own for every picture number of the pages, the
// picture button's look by state, the panel and tab control at their template's size, the panel
// fitted into the bar, docking a bar beside another, and pictures of the main window with the
// tool bar at both access levels, connected and not.
#include "app/ToolBarPictures.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/FontFace.h"
#include "tests/ui/ToolBarFixture.h"

#include <QDockWidget>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

class ToolBarLookTest : public uitest::ToolBarFixture {
protected:
  // The frame at an ordinary size, laid out again.
  void show(QSize size = {1024, 768}) {
    frame->resize(size);
    QApplication::processEvents();
    frame->RecalcLayout();
    QApplication::processEvents();
  }
};

bool IsGrey(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
        return false;
    }
  return true;
}

// The numbers the pages name: 236, 247 to 277, 282 to 285, 289 to 308, 10021 to 10028.
std::set<int> NumbersOfThePages() {
  std::set<int> n{236};
  for (int i = 247; i <= 277; ++i)
    n.insert(i);
  for (int i = 282; i <= 285; ++i)
    n.insert(i);
  for (int i = 289; i <= 308; ++i)
    n.insert(i);
  for (int i = 10021; i <= 10028; ++i)
    n.insert(i);
  return n;
}

TEST(ToolBarPictures, EveryNumberHasAPictureOfItsOwn) {
  zbtest::qtApp();
  const std::vector<int> numbers = ToolBarPictureNumbers();
  const std::set<int> unique(numbers.begin(), numbers.end());
  EXPECT_EQ(unique.size(), numbers.size()) << "a number given to two pictures";
  EXPECT_EQ(unique, NumbersOfThePages());
  std::vector<QImage> images;
  for (int n : numbers) {
    const QPixmap pm = ToolBarPicture(n);
    ASSERT_FALSE(pm.isNull()) << n;
    EXPECT_EQ(pm.size(), QSize(48, 48)) << n;
    images.push_back(pm.toImage().convertToFormat(QImage::Format_ARGB32));
  }
  for (size_t i = 0; i < images.size(); ++i)
    for (size_t j = i + 1; j < images.size(); ++j)
      EXPECT_NE(images[i], images[j]) << numbers[i] << " looks like " << numbers[j];
  for (int n : {0, 235, 278, 10020, 10029})
    EXPECT_TRUE(ToolBarPicture(n).isNull()) << n;

  // A sheet of all pictures to look at, three times enlarged: a sign's four looks side by side.
  QImage sheet(8 * 48, 8 * 48, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  {
    QPainter p(&sheet);
    for (size_t i = 0; i < images.size(); ++i)
      p.drawImage(static_cast<int>(i % 8) * 48, static_cast<int>(i / 8) * 48, images[i]);
  }
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(sheet.scaled(sheet.size() * 3)
                  .save(QString::fromStdString((out / "ToolBarPictures.png").string())));
}

// Every button of every page (both levels, a model with and one without Country Setting)
// names four pictures that exist, in the looks normal, pressed, focused, disabled.
TEST_F(ToolBarLookTest, EveryButtonShowsItsFourLooks) {
  std::set<int> named;
  for (int level : {LEVEL_FULL, LEVEL_LIMITED}) {
    start(level);
    for (int page = 0; page < 4; ++page)
      for (const CToolBarButtonRow& row : panel->Page(page)->Rows()) {
        named.insert(row.pictures.begin(), row.pictures.end());
        std::array<QImage, 4> look;
        for (int i = 0; i < 4; ++i) {
          look[i] =
              ToolBarPicture(row.pictures[i]).toImage().convertToFormat(QImage::Format_ARGB32);
          ASSERT_FALSE(look[i].isNull()) << row.pictures[i];
        }
        EXPECT_FALSE(IsGrey(look[0])) << row.button << ": the normal look has colour";
        EXPECT_NE(look[1], look[0]) << row.button;
        EXPECT_NE(look[2], look[0]) << row.button;
        EXPECT_TRUE(IsGrey(look[3])) << row.button << ": the disabled look is grey";
      }
    TearDown();
  }
  EXPECT_EQ(named, NumbersOfThePages());
}

TEST_F(ToolBarLookTest, AButtonDrawsThePictureOfItsState) {
  QWidget host;
  auto* button = new CBitmapButton(&host);
  auto* other = new CBitmapButton(&host);
  other->move(60, 0);
  button->LoadBitmaps({10024, 259, 258, 10028});
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  // The button over the window's background, as the picture looks drawn there.
  auto shows = [&](int number) {
    QImage expected(48, 48, QImage::Format_ARGB32);
    expected.fill(host.palette().color(QPalette::Window));
    QPainter(&expected).drawPixmap(0, 0, ToolBarPicture(number));
    return button->grab().toImage().convertToFormat(QImage::Format_ARGB32) == expected;
  };
  struct Case {
    const char* what;
    bool enabled, down, focus;
    ToolBarLook look;
    int number;
  };
  const Case cases[] = {
      {"normal", true, false, false, ToolBarLook::Normal, 10024},
      {"pressed", true, true, false, ToolBarLook::Pressed, 259},
      {"focused", true, false, true, ToolBarLook::Focused, 258},
      {"pressed while focused", true, true, true, ToolBarLook::Pressed, 259},
      {"disabled", false, false, false, ToolBarLook::Disabled, 10028},
      {"disabled while down", false, true, false, ToolBarLook::Disabled, 10028},
  };
  for (const Case& c : cases) {
    button->setEnabled(c.enabled);
    button->setDown(c.down);
    if (c.focus)
      button->setFocus();
    else
      other->setFocus();
    EXPECT_EQ(button->Look(), c.look) << c.what;
    EXPECT_EQ(button->PictureNumber(), c.number) << c.what;
    EXPECT_TRUE(shows(c.number)) << c.what;
  }
}

TEST_F(ToolBarLookTest, PanelAndTabControlStartAtTheTemplateSize) {
  // Template 238: 100 x 215 dialog units at 9 points of Arial; its tab control 100 x 214.
  const QSize units = zb::DialogBuilder::baseUnits(zb::displayFont(QStringLiteral("Arial"), 12));
  auto du = [&](int v, bool horizontal) {
    return zb::DialogBuilder::mulDiv(v, horizontal ? units.width() : units.height(),
                                     horizontal ? 4 : 8);
  };
  EXPECT_EQ(CToolBarPanelDlg::TemplateSize(), QSize(du(100, true), du(215, false)));
  EXPECT_EQ(CToolBarPanelDlg::TabTemplateRect(), QRect(0, 0, du(100, true), du(214, false)));

  start(LEVEL_FULL);
  // Before the frame lays the bar out, the panel and its tab control stand as created.
  auto standalone = std::make_unique<CToolBarPanelDlg>(*frame);
  ASSERT_TRUE(standalone->OnInitDialog());
  EXPECT_EQ(standalone->size(), CToolBarPanelDlg::TemplateSize());
  EXPECT_EQ(standalone->Tab().GetSafeWidget()->geometry(), CToolBarPanelDlg::TabTemplateRect());
  // The first page stands at 15, 75 with its template's size until the first layout.
  EXPECT_EQ(standalone->Page(0)->pos(), QPoint(15, 75));
}

TEST_F(ToolBarLookTest, TheFrameFitsThePanelIntoTheBar) {
  start(LEVEL_FULL);
  for (QSize size : {QSize(1024, 768), QSize(800, 520), QSize(1280, 1000)}) {
    show(size);
    const QWidget* body = frame->DialogBar()->widget();
    EXPECT_EQ(panel->geometry(), QRect(2, 2, body->width() - 4, body->height() - 5))
        << size.width() << "x" << size.height();
    EXPECT_EQ(panel->Tab().GetSafeWidget()->size(), QSize(panel->width() - 2, panel->height()));
  }
}

namespace {
std::vector<std::string>* g_qtWarnings = nullptr;
void RecordQtWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (g_qtWarnings != nullptr && type != QtDebugMsg && type != QtInfoMsg)
    g_qtWarnings->push_back(text.toStdString());
}
} // namespace

// The bar is made and laid out at both levels without a word from Qt (a negative minimum size of
// the bar, a geometry it cannot take).
TEST_F(ToolBarLookTest, TheBarStartsWithoutAQtWarning) {
  std::vector<std::string> warnings;
  g_qtWarnings = &warnings;
  const QtMessageHandler before = qInstallMessageHandler(RecordQtWarning);
  for (int level : {LEVEL_FULL, LEVEL_LIMITED}) {
    start(level);
    show(QSize(800, 600));
    TearDown();
  }
  qInstallMessageHandler(before);
  g_qtWarnings = nullptr;
  for (const std::string& w : warnings)
    EXPECT_TRUE(w.find("DialogBar") == std::string::npos && w.find("Negative") == std::string::npos)
        << w;
}

TEST_F(ToolBarLookTest, DocksABarBesideAnother) {
  start(LEVEL_FULL);
  show();
  for (Qt::DockWidgetArea area : {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea,
                                  Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
    QDockWidget beside(QStringLiteral("beside"), frame.get());
    QDockWidget bar(QStringLiteral("bar"), frame.get());
    beside.setWidget(new QWidget);
    bar.setWidget(new QWidget);
    beside.widget()->setMinimumSize(60, 40);
    bar.widget()->setMinimumSize(60, 40);
    frame->addDockWidget(area, &beside);
    frame->DockControlBarBeside(&bar, &beside);
    QApplication::processEvents();
    EXPECT_EQ(frame->dockWidgetArea(&bar), area) << area;
    EXPECT_GE(bar.x(), beside.x() + beside.width()) << area << ": just right of the other";
    EXPECT_EQ(bar.y(), beside.y()) << area;
    frame->removeDockWidget(&bar);
    frame->removeDockWidget(&beside);
  }
  // Beside a bar docked nowhere: the first side the bar may dock on.
  QDockWidget floating(QStringLiteral("floating"), frame.get());
  floating.setFloating(true);
  QDockWidget bar(QStringLiteral("bar"), frame.get());
  bar.setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
  frame->DockControlBarBeside(&bar, &floating);
  EXPECT_EQ(frame->dockWidgetArea(&bar), Qt::BottomDockWidgetArea);
  // The tool bar itself stays where it is.
  EXPECT_EQ(frame->dockWidgetArea(frame->DialogBar()), Qt::LeftDockWidgetArea);
}

// Pictures of the main window to look at, at both levels, with and without a connection.
TEST_F(ToolBarLookTest, MainWindowPictures) {
  const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
  std::filesystem::create_directories(out);
  struct Case {
    const char* file;
    int level;
    int connKind;
    bool dataLoaded;
  };
  const Case cases[] = {
      {"ToolBarFullOffline.png", LEVEL_FULL, CONN_NONE, false},
      {"ToolBarFullConnected.png", LEVEL_FULL, CONN_LOCAL, true},
      {"ToolBarLimitedOffline.png", LEVEL_LIMITED, CONN_NONE, false},
      {"ToolBarLimitedConnected.png", LEVEL_LIMITED, CONN_LOCAL, true},
  };
  for (const Case& c : cases) {
    start(c.level);
    frame->m_connKind = c.connKind;
    frame->m_bDataLoaded = c.dataLoaded ? 1 : 0;
    show();
    if (c.dataLoaded)
      panel->Tab().SetTab(2); // the From PC page, enabled with data
    const QImage picture = frame->grab().toImage();
    EXPECT_TRUE(picture.save(QString::fromStdString((out / c.file).string()))) << c.file;
    // The bar stands at the left edge with the panel's pages inside the window.
    const QRect bar = frame->DialogBar()->geometry();
    EXPECT_EQ(bar.left(), 0) << c.file;
    const int front = panel->Tab().GetTab();
    ASSERT_GE(front, 0);
    const QRect page(panel->Page(front)->mapTo(frame.get(), QPoint(0, 0)),
                     panel->Page(front)->size());
    EXPECT_TRUE(frame->rect().contains(page)) << c.file;
    TearDown();
  }
}

} // namespace
