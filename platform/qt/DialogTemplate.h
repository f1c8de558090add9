#pragma once
// Dialog templates: a dialog is described by a small table of controls (class, id, rectangle
// in dialog units, text, style, and for a custom control its class id and stored property
// stream) and built into Qt widgets at absolute positions. Dialog units convert through the
// dialog font's average character width and height the way a Windows dialog does:
// x pixels = x * avgWidth / 4, y pixels = y * height / 8, on the rectangle's edges.
//
//   static const zb::DlgControl kControls[] = {
//       {zb::DlgClass::DefButton, 1, 55, 86, 50, 14, "OK", zb::dlg::TabStop},
//       {zb::DlgClass::Static, 1309, 7, 21, 43, 8, "PBX"},
//   };
//   static const zb::DlgTemplate kTemplate{"Langage Setting", 293, 111, "Arial", 8, kControls};
//   m_controls.build(this, kTemplate);   // m_controls: a zb::DialogBuilder
//   m_controls.comboBox(1312)->addItem(...);
//
// A label (Static) whose box is too small for its text in the dialog's font, at building and
// whenever setControlText gives it a text, grows: wider for its text on one line, or taller for
// the text wrapped at its words, as long as it stays inside the dialog and meets no other
// control shown (a group box around it aside).
//
// Custom controls (the grid and tab controls) are made by factories registered at run time
// under their class id; without one the builder puts an inert placeholder in their place and
// reports it.

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QScrollBar;
class QTreeWidget;
class QWidget;

namespace zb {

enum class DlgClass {
  Static,    // text label (QLabel)
  Edit,      // one-line edit (QLineEdit), or with dlg::Multiline a QPlainTextEdit
  Button,    // push button
  DefButton, // the default push button
  CheckBox,
  Radio,    // radio buttons form groups that start at a control with dlg::Group
  GroupBox, // frame with a title, drawn behind the other controls, takes no clicks
  ComboBox, // rectangle height is the dropped list's; the field takes the font's height
  ListBox,  // QListWidget
  ListView, // report list with column headers (QTreeWidget without a root)
  TreeView, // QTreeWidget
  Progress,
  ScrollBar, // horizontal, or vertical with dlg::Vert
  Custom,    // made by the factory registered for classId
};

namespace dlg {
// Any control.
constexpr unsigned Hidden = 1u << 0;
constexpr unsigned Disabled = 1u << 1;
constexpr unsigned TabStop = 1u << 2;
constexpr unsigned Group = 1u << 3; // starts a new group (of radio buttons)
constexpr unsigned Border = 1u << 4;
constexpr unsigned Sunken = 1u << 5;
constexpr unsigned VScroll = 1u << 6;
constexpr unsigned HScroll = 1u << 7;
// Text alignment of statics and edits.
constexpr unsigned Center = 1u << 8;
constexpr unsigned Right = 1u << 9;
constexpr unsigned NoPrefix = 1u << 10; // a static shows '&' as it stands
// Edits.
constexpr unsigned Multiline = 1u << 11;
constexpr unsigned AutoHScroll = 1u << 12; // multi-line: no word wrap
constexpr unsigned ReadOnly = 1u << 13;
constexpr unsigned Password = 1u << 14;
constexpr unsigned Number = 1u << 15; // digits only
// Combo boxes: drop-down with an edit field, or a drop-down list only.
constexpr unsigned DropDown = 1u << 16;
constexpr unsigned DropDownList = 1u << 17;
// List boxes.
constexpr unsigned Sort = 1u << 18;
// Trees.
constexpr unsigned LinesAtRoot = 1u << 19;
// Check boxes.
constexpr unsigned ThreeState = 1u << 20;
// Scroll bars.
constexpr unsigned Vert = 1u << 21;
} // namespace dlg

struct DlgControl {
  DlgClass cls;
  int id;
  int x, y, cx, cy;              // dialog units
  const char* text = nullptr;    // the template's text, UTF-8 (the program's own source text)
  unsigned style = 0;            // dlg:: flags
  const char* classId = nullptr; // Custom: the class id of the control
  std::string_view stream = {};  // Custom: the stored property stream (bytes)
};

struct DlgTemplate {
  const char* caption;  // window title of a dialog; nullptr for child templates
  int cx, cy;           // dialog units
  const char* fontName; // nullptr or "": the application's font
  int pointSize;
  std::span<const DlgControl> controls;
};

// What a custom control factory receives.
struct CustomControlArgs {
  QWidget* parent;
  QRect rect; // pixels, in parent
  int id;
  std::string classId;
  std::string_view stream;
  unsigned style;
};
using CustomControlFactory = std::function<QWidget*(const CustomControlArgs&)>;

// Every dialog template of the program registers itself under the name of its dialog or form,
// with a static object beside the template, so that a test can build each one:
//   const zb::DlgTemplateRegistration kRegistration{"CConnectRemoteDlg", kTemplate};
//   const zb::DlgTemplateRegistration kRegistration{"CZbGainCtrl", &GainTemplate};
// (The templates that the setting forms and the numbered lists make from their tables hold no
// label with a text of its own: their description line is laid out by the form.)
using DlgTemplateGetter = std::function<const DlgTemplate&()>;
class DlgTemplateRegistration {
public:
  DlgTemplateRegistration(const char* name, const DlgTemplate& dialogTemplate);
  DlgTemplateRegistration(const char* name, DlgTemplateGetter get);
};
// The registered templates by name.
const std::map<std::string, DlgTemplateGetter>& registeredTemplates();

// Registers (or replaces) the factory of a class id; class ids match ignoring ASCII case.
void registerCustomControl(const std::string& classId, CustomControlFactory factory);
void unregisterCustomControl(const std::string& classId);

enum DialogBuildResult {
  DLG_OK = 0,
  DLG_PLACEHOLDER = 1, // a custom control had no factory, or its factory made none
};

class DialogBuilder {
public:
  // Dialog base units of a font: average character width and character height in pixels.
  static QSize baseUnits(const QFont& font);
  // a * b / c rounded to the nearest, halves away from zero.
  static int mulDiv(int a, int b, int c);

  // Sets host's font (the template's), its size and, when host is a window, its caption, then
  // creates the controls on host in template order. DLG_OK, or DLG_PLACEHOLDER when a custom
  // control could not be made (see placeholders()).
  int build(QWidget* host, const DlgTemplate& dialogTemplate);

  // Dialog units to pixels with this dialog's base units, or with the base units given.
  QRect mapRect(int x, int y, int cx, int cy) const;
  static QRect mapRect(const QSize& units, int x, int y, int cx, int cy);
  QSize units() const { return m_units; }

  // The control of an id (the first one when several share it); nullptr when none.
  QWidget* control(int id) const;
  // The control made from the template's control i (template order); nullptr past the end.
  QWidget* controlAt(size_t i) const {
    return i < m_controls.size() ? m_controls[i].widget : nullptr;
  }
  template <class W> W* controlAs(int id) const { return qobject_cast<W*>(control(id)); }
  QLabel* label(int id) const;
  QLineEdit* lineEdit(int id) const;
  QPlainTextEdit* textEdit(int id) const;
  QAbstractButton* button(int id) const;
  QCheckBox* checkBox(int id) const;
  QRadioButton* radio(int id) const;
  QGroupBox* groupBox(int id) const;
  QComboBox* comboBox(int id) const;
  QListWidget* listBox(int id) const;
  QTreeWidget* listView(int id) const;
  QTreeWidget* treeView(int id) const;
  QProgressBar* progress(int id) const;
  QScrollBar* scrollBar(int id) const;

  // A control's text as the dialog shows it (label, button, group title, edit contents,
  // editable combo field). False when the id has no control that holds a text.
  bool setControlText(int id, const QString& text);
  QString controlText(int id) const;

  // Ids of the custom controls that stand as placeholders.
  const std::vector<int>& placeholders() const { return m_placeholders; }

private:
  struct Built {
    int id;
    DlgClass cls;
    unsigned style;
    QWidget* widget;
  };
  QWidget* create(QWidget* host, const DlgControl& c, const QRect& rect);
  // Gives a label room for its text where its box is too small for the dialog's font.
  void fitLabel(const Built& built) const;
  const Built* find(int id) const;

  QSize m_units{1, 1};
  std::vector<Built> m_controls;
  std::map<int, size_t> m_byId;
  std::vector<int> m_placeholders;
};

} // namespace zb
