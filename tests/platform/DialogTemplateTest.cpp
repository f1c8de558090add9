/*
 * Builds Qt dialogs from templates held in memory and checks the widgets that result: their pixel
 * places, kinds, styles, radio groups, custom controls and texts. Most tests build the one shared
 * template into the fixture's dialog and then ask the builder for widgets by control id; the label
 * growth test builds small dialogs of its own. A build must come before any lookup, since it fills
 * the builder and sets the dialog font from which the units follow. Factories for custom controls
 * live in a registry outside the builder, so whether one is registered decides between DLG_OK and
 * DLG_PLACEHOLDER.
 */
#include "platform/qt/DialogTemplate.h"

#include "tests/support/QtApp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using zb::DlgClass;
namespace dlg = zb::dlg;

// Written in capitals here, while the factory test registers the same id in small letters, so the
// lookup has to ignore case.
const char kGridClass[] = "{6A1B2C3D-0000-4E5F-8A9B-0C1D2E3F4A5B}";
// The length is given because the bytes contain zeros: two escaped pairs and four letters make 8,
// whereas a length taken from the C string would stop after the first byte.
const std::string_view kGridStream("\x01\x00\x02\x00grid", 8);

// Order matters for the radio buttons: one with dlg::Group opens a group and those after it
// without the style join it, so 1401 and 1402 belong together, as do 1403 and 1404. Ids must stay
// unique, since the tests find each widget by its id. Positions and sizes are in dialog units, not
// pixels.
const zb::DlgControl kControls[] = {
    {DlgClass::DefButton, 1, 55, 86, 50, 14, "OK", dlg::TabStop | dlg::Group},
    {DlgClass::Button, 2, 134, 86, 50, 14, "Cancel", dlg::TabStop},
    {DlgClass::Static, 1309, 7, 21, 43, 8, "P&BX && more"},
    {DlgClass::Static, 1313, 55, 21, 129, 12, "a&b", dlg::Sunken | dlg::NoPrefix},
    {DlgClass::Edit, 2512, 10, 40, 60, 12, "", dlg::Password | dlg::Border | dlg::TabStop},
    {DlgClass::Edit, 1184, 10, 55, 100, 30, "line", dlg::Multiline | dlg::VScroll},
    {DlgClass::ComboBox, 1312, 192, 45, 94, 62, nullptr, dlg::DropDownList | dlg::VScroll},
    {DlgClass::GroupBox, 1400, 200, 0, 90, 40, "Speed"},
    {DlgClass::Radio, 1401, 205, 10, 40, 10, "1200", dlg::Group | dlg::TabStop},
    {DlgClass::Radio, 1402, 205, 22, 40, 10, "9600"},
    {DlgClass::Radio, 1403, 250, 10, 40, 10, "Even", dlg::Group},
    {DlgClass::Radio, 1404, 250, 22, 40, 10, "Odd"},
    {DlgClass::CheckBox, 103, 10, 100, 80, 10, "Save", dlg::Disabled},
    {DlgClass::ListBox, 1128, 120, 100, 60, 40, nullptr, dlg::Sort},
    {DlgClass::ListView, 1500, 10, 150, 80, 40},
    {DlgClass::TreeView, 1195, 100, 150, 80, 40, nullptr, dlg::LinesAtRoot},
    {DlgClass::Progress, 1600, 10, 200, 100, 8},
    {DlgClass::ScrollBar, 1601, 150, 200, 8, 30, nullptr, dlg::Vert},
    {DlgClass::Button, 306, 200, 200, 40, 15, "COPY", dlg::Hidden},
    {DlgClass::Custom, 1130, 0, 24, 6, 6, nullptr, dlg::TabStop, kGridClass, kGridStream},
};

const zb::DlgTemplate kTemplate{"Langage Setting", 293, 240, "Arial", 8, kControls};

// Members are constructed in the order they are declared and destroyed in reverse, so m_app has to
// stay ahead of m_dialog: Qt needs its application object before the first widget and until the
// last one is gone.
class DialogTemplateTest : public ::testing::Test {
protected:
  zbtest::WithQtApp m_app;
  // The registry outlives a single test. A factory left in it would turn the DLG_PLACEHOLDER that
  // other tests expect into DLG_OK, and could hold references to locals of a test that has ended.
  void TearDown() override { zb::unregisterCustomControl(kGridClass); }
  QDialog m_dialog;
  zb::DialogBuilder m_builder;
};

// Computes a*b/c rounded to nearest without using the builder's mulDiv, so that the expected
// places are worked out independently. Adding c to the doubled product adds one half: 7*6/4 is
// 10.5, and (84+4)/8 gives 11. It holds for products that are not negative, as with all
// coordinates in the template.
int roundDiv(int a, int b, int c) {
  return (2 * a * b + c) / (2 * c);
}

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
  // Halves go away from zero on both sides: 1*6/4 = 1.5 gives 2 and -1.5 gives -2. Other fractions
  // go to the nearest number, so 3*13/8 = 4.875 gives 5. A zero divisor gives -1 instead of a
  // division.
  const struct {
    int a, b, c, expected;
  } cases[] = {{10, 6, 4, 15}, {1, 6, 4, 2},   {3, 13, 8, 5}, {-1, 6, 4, -2},
               {5, 1, 2, 3},   {-5, 1, 2, -3}, {7, 0, 4, 0},  {1, 1, 0, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, zb::DialogBuilder::mulDiv(c.a, c.b, c.c))
        << c.a << "*" << c.b << "/" << c.c;
}

TEST_F(DialogTemplateTest, ControlsStandAtTheirDialogUnitsInPixels) {
  m_builder.build(&m_dialog, kTemplate);
  // Read after the build, because the units come from the font that the build gives the dialog.
  QSize units = m_builder.units();
  QFontMetrics fm(m_dialog.font());
  int alphabet =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The horizontal unit is the average width of the 52 letters, rounded. Dividing by 26 gives
  // twice the average, and adding 1 before halving rounds it: a width of 340 gives 13, then 14/2 =
  // 7.
  EXPECT_EQ((alphabet / 26 + 1) / 2, units.width());
  EXPECT_EQ(fm.height(), units.height());
  EXPECT_EQ(8, m_dialog.font().pointSize());
  EXPECT_EQ(QStringLiteral("Langage Setting"), m_dialog.windowTitle());
  // With units of 6 by 13 pixels, for example, 293 by 240 dialog units become 440 by 390 pixels,
  // the width being rounded up from 439.5.
  EXPECT_EQ(QSize(roundDiv(293, units.width(), 4), roundDiv(240, units.height(), 8)),
            m_dialog.size());

  for (const zb::DlgControl& c : kControls) {
    if (c.cls == DlgClass::ComboBox)
      continue;
    int left = roundDiv(c.x, units.width(), 4), top = roundDiv(c.y, units.height(), 8);
    // Both edges are rounded and the size is their difference; rounding the width itself can
    // differ by a pixel. With a unit width of 6, x 7 and width 43 give edges 11 and 75, so 64
    // pixels, while 43*6/4 = 64.5 would round to 65.
    QRect expected(left, top, roundDiv(c.x + c.cx, units.width(), 4) - left,
                   roundDiv(c.y + c.cy, units.height(), 8) - top);
    ASSERT_NE(nullptr, m_builder.control(c.id)) << c.id;
    const QRect at = m_builder.control(c.id)->geometry();
    if (c.cls == DlgClass::Static) {
      // A label too small for its text in this font grows from its place, never shrinks.
      EXPECT_EQ(expected.topLeft(), at.topLeft()) << c.id;
      EXPECT_GE(at.width(), expected.width()) << c.id;
      EXPECT_GE(at.height(), expected.height()) << c.id;
      continue;
    }
    EXPECT_EQ(expected, at) << c.id;
  }
  // A combo box's height is its field's; the template's height is the dropped list's.
  QComboBox* combo = m_builder.comboBox(1312);
  // mapRect still yields the full template height, which the widget itself no longer has; the
  // zbDropHeight property keeps it for the dropped list.
  QRect rect = m_builder.mapRect(192, 45, 94, 62);
  EXPECT_EQ(rect.topLeft(), combo->pos());
  EXPECT_EQ(rect.width(), combo->width());
  EXPECT_EQ(combo->sizeHint().height(), combo->height());
  EXPECT_EQ(rect.height(), combo->property("zbDropHeight").toInt());
}

// A label too small for its text grows: a box of one line wider, a box of lines taller; where
// another control or the dialog's edge is in the way it keeps its box. Its text, given later,
// grows it the same way.
TEST_F(DialogTemplateTest, ALabelTooSmallForItsTextGrowsWhereThereIsRoom) {
  enum Growth { WIDER, TALLER, KEPT };
  struct Case {
    const char* name;
    zb::DlgControl label;
    Growth growth;
  };
  const char* words = "one two three four five six seven eight nine ten eleven twelve";
  const char* two = "Telephone Number";
  // Eight vertical units are one line of text, so the box of 16 holds two lines and may wrap. The
  // neighbour case ends at x 16 and y 48, one unit short of edit 2 at x 17 and edit 3 at y 49. The
  // edge case ends at 192 and 88, exactly the dialog's size.
  const Case cases[] = {
      {"one line, room to the right", {DlgClass::Static, 1, 4, 4, 12, 8, two}, WIDER},
      {"lines, room below", {DlgClass::Static, 1, 4, 4, 60, 16, words}, TALLER},
      {"a neighbour right and below", {DlgClass::Static, 1, 4, 40, 12, 8, two}, KEPT},
      {"at the dialog's edge", {DlgClass::Static, 1, 180, 80, 12, 8, two}, KEPT},
      {"fits", {DlgClass::Static, 1, 4, 4, 60, 12, "one"}, KEPT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zb::DlgControl controls[] = {
        c.label,
        {DlgClass::Edit, 2, 17, 40, 60, 12, "", dlg::Border},
        {DlgClass::Edit, 3, 4, 49, 60, 12, "", dlg::Border},
    };
    const zb::DlgTemplate dialog{"fit", 192, 88, "Arial", 8, controls};
    QDialog host;
    zb::DialogBuilder b;
    b.build(&host, dialog);
    const QRect box = b.mapRect(c.label.x, c.label.y, c.label.cx, c.label.cy);
    const QRect at = b.label(1)->geometry();
    EXPECT_EQ(at.topLeft(), box.topLeft());
    switch (c.growth) {
    case WIDER:
      EXPECT_GT(at.width(), box.width());
      // Less than two font heights shows that the text was not wrapped as well as widened.
      EXPECT_LT(at.height(), 2 * b.label(1)->fontMetrics().height()) << "one line";
      break;
    case TALLER:
      EXPECT_EQ(at.width(), box.width());
      EXPECT_GT(at.height(), box.height());
      break;
    case KEPT:
      EXPECT_EQ(at, box);
      break;
    }
    // Holds for every kind of growth: a label may take free room but must not cover another
    // control.
    for (int id : {2, 3})
      EXPECT_FALSE(at.intersects(b.control(id)->geometry())) << id;
  }
  // A text given later.
  const zb::DlgControl controls[] = {{DlgClass::Static, 1, 4, 4, 20, 12, "one"}};
  QDialog host;
  zb::DialogBuilder b;
  b.build(&host, zb::DlgTemplate{"fit", 192, 88, "Arial", 8, controls});
  const QRect box = b.mapRect(4, 4, 20, 12);
  // The first text fits, so the label starts at its plain box and the later widening can only come
  // from setControlText.
  EXPECT_EQ(b.label(1)->geometry(), box);
  ASSERT_TRUE(b.setControlText(1, QString::fromUtf8(two)));
  EXPECT_GT(b.label(1)->width(), box.width());
}

TEST_F(DialogTemplateTest, ControlsAreFoundByIdWithTheirKind) {
  // A missing factory does not stop the build; the other controls are made all the same, as the
  // lookups below show.
  ASSERT_EQ(zb::DLG_PLACEHOLDER, m_builder.build(&m_dialog, kTemplate)); // no grid factory
  EXPECT_TRUE(qobject_cast<QPushButton*>(m_builder.button(1))->isDefault());
  EXPECT_FALSE(qobject_cast<QPushButton*>(m_builder.button(2))->isDefault());
  EXPECT_NE(nullptr, m_builder.label(1309));
  EXPECT_EQ(QLineEdit::Password, m_builder.lineEdit(2512)->echoMode());
  EXPECT_EQ(QStringLiteral("line"), m_builder.textEdit(1184)->toPlainText());
  EXPECT_FALSE(m_builder.comboBox(1312)->isEditable());
  EXPECT_NE(nullptr, m_builder.groupBox(1400));
  EXPECT_NE(nullptr, m_builder.radio(1401));
  EXPECT_NE(nullptr, m_builder.checkBox(103));
  EXPECT_TRUE(m_builder.listBox(1128)->isSortingEnabled());
  EXPECT_FALSE(m_builder.listView(1500)->rootIsDecorated());
  EXPECT_TRUE(m_builder.treeView(1195)->rootIsDecorated());
  EXPECT_TRUE(m_builder.treeView(1195)->isHeaderHidden());
  EXPECT_NE(nullptr, m_builder.progress(1600));
  EXPECT_EQ(Qt::Vertical, m_builder.scrollBar(1601)->orientation());
  // The wrong kind or an unknown id give nothing.
  EXPECT_EQ(nullptr, m_builder.lineEdit(1));
  // Both ids exist, but 1 is a push button and 1309 a label, so the typed lookups return null
  // instead of a wrongly cast pointer.
  EXPECT_EQ(nullptr, m_builder.button(1309));
  EXPECT_EQ(nullptr, m_builder.control(4711));
  // Being a descendant of the dialog also means that Qt deletes the widget along with it. A null
  // result from control() would fail here too.
  for (const zb::DlgControl& c : kControls)
    EXPECT_EQ(m_dialog.findChildren<QWidget*>().contains(m_builder.control(c.id)), true) << c.id;
}

TEST_F(DialogTemplateTest, StylesTakeEffect) {
  m_builder.build(&m_dialog, kTemplate);
  // The dialog is never shown, so isVisible() would be false for every control; isVisibleTo()
  // tells whether the control would appear along with the dialog.
  EXPECT_FALSE(m_builder.control(306)->isVisibleTo(&m_dialog));
  EXPECT_TRUE(m_builder.control(2)->isVisibleTo(&m_dialog));
  EXPECT_FALSE(m_builder.checkBox(103)->isEnabled());
  EXPECT_EQ(Qt::ClickFocus, m_builder.button(306)->focusPolicy()); // no tab stop
  EXPECT_TRUE(m_builder.button(2)->focusPolicy() & Qt::TabFocus);
  // Statics: "&x" marks a mnemonic and "&&" stands for '&', unless the style says otherwise.
  EXPECT_EQ(QStringLiteral("PBX & more"), m_builder.label(1309)->text());
  EXPECT_EQ(QStringLiteral("a&b"), m_builder.label(1313)->text());
  // The group box lies behind the controls and lets clicks through.
  EXPECT_TRUE(m_builder.groupBox(1400)->testAttribute(Qt::WA_TransparentForMouseEvents));
  // Qt lists children from the bottom of the stack up, so the group box has to come first here
  // although it stands eighth in the template.
  EXPECT_EQ(m_builder.groupBox(1400),
            m_dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first());
}

TEST_F(DialogTemplateTest, RadioGroupsStartAtTheGroupStyle) {
  m_builder.build(&m_dialog, kTemplate);
  QRadioButton* a1 = m_builder.radio(1401);
  QRadioButton* a2 = m_builder.radio(1402);
  QRadioButton* b1 = m_builder.radio(1403);
  QRadioButton* b2 = m_builder.radio(1404);
  ASSERT_TRUE(a1 && a2 && b1 && b2);
  EXPECT_EQ(a1->group(), a2->group());
  EXPECT_EQ(b1->group(), b2->group());
  EXPECT_NE(a1->group(), b1->group());
  // Checking a2 must clear a1 but leave b2 alone. If all four shared one exclusive group, b2 would
  // be cleared as well.
  a1->setChecked(true);
  b2->setChecked(true);
  a2->setChecked(true);
  EXPECT_FALSE(a1->isChecked());
  EXPECT_TRUE(b2->isChecked());
}

TEST_F(DialogTemplateTest, CustomControlComesFromItsFactory) {
  int calls = 0;
  zb::CustomControlArgs seen{};
  std::string stream;
  zb::registerCustomControl("{6a1b2c3d-0000-4e5f-8a9b-0c1d2e3f4a5b}",
                            [&](const zb::CustomControlArgs& args) {
                              ++calls;
                              seen = args;
                              // Copies the bytes during the call, so the comparison after the
                              // build does not depend on how long the view stays valid.
                              stream = std::string(args.stream);
                              return new QWidget(args.parent);
                            });
  EXPECT_EQ(zb::DLG_OK, m_builder.build(&m_dialog, kTemplate));
  EXPECT_EQ(1, calls);
  EXPECT_EQ(&m_dialog, seen.parent);
  EXPECT_EQ(1130, seen.id);
  EXPECT_EQ(kGridClass, seen.classId);
  EXPECT_EQ(std::string(kGridStream), stream);
  EXPECT_EQ(m_builder.mapRect(0, 24, 6, 6), seen.rect);
  // The factory sets no geometry of its own, so it is the builder that puts the returned widget in
  // its place.
  EXPECT_EQ(seen.rect, m_builder.control(1130)->geometry());
  EXPECT_TRUE(m_builder.placeholders().empty());
}

TEST_F(DialogTemplateTest, WithoutAFactoryAPlaceholderStandsAndIsReported) {
  EXPECT_EQ(zb::DLG_PLACEHOLDER, m_builder.build(&m_dialog, kTemplate));
  EXPECT_EQ(std::vector<int>{1130}, m_builder.placeholders());
  QWidget* placeholder = m_builder.control(1130);
  ASSERT_NE(nullptr, placeholder);
  EXPECT_TRUE(placeholder->property("zbPlaceholder").toBool());
  EXPECT_EQ(m_builder.mapRect(0, 24, 6, 6), placeholder->geometry());

  // A factory that makes nothing counts the same.
  zb::registerCustomControl(kGridClass, [](const zb::CustomControlArgs&) { return nullptr; });
  QDialog other;
  zb::DialogBuilder again;
  EXPECT_EQ(zb::DLG_PLACEHOLDER, again.build(&other, kTemplate));
}

TEST_F(DialogTemplateTest, TextsAreSetAndReadById) {
  m_builder.build(&m_dialog, kTemplate);
  // A label drops the mnemonic mark from a new text just as it does from the template's, while a
  // button keeps it. The password field gives back the real text, not the masked one.
  const struct {
    int id;
    QString text, shown;
  } cases[] = {
      {1, QStringLiteral("&Ok"), QStringLiteral("&Ok")},
      {1309, QStringLiteral("&Exchange"), QStringLiteral("Exchange")},
      {1400, QStringLiteral("Parity"), QStringLiteral("Parity")},
      {2512, QStringLiteral("secret"), QStringLiteral("secret")},
      {1184, QStringLiteral("two\nlines"), QStringLiteral("two\nlines")},
      {103, QStringLiteral("Save Password"), QStringLiteral("Save Password")},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(m_builder.setControlText(c.id, c.text)) << c.id;
    EXPECT_EQ(c.shown, m_builder.controlText(c.id)) << c.id;
  }
  // The control exists but carries no text to set, so the call reports false, as it does for an
  // unknown id.
  EXPECT_FALSE(m_builder.setControlText(1600, QStringLiteral("x"))); // a progress bar
  EXPECT_FALSE(m_builder.setControlText(4711, QStringLiteral("x")));
}

} // namespace
