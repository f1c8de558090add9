#pragma once
// The tool-bar panel at the frame's left edge: the tab control (ZEVTAB, created by class id
// through the component registry) with four tabs and one page of four picture buttons per tab.
//
// A page is a table of four button rows (ToolBarPanel.cpp): button id, label id, label key of
// the page's language section, the four pictures (normal, pressed, focused, disabled) and the
// action (a posted command, the Connect menu pop-up, a registered dialog class or the LCR/ARS
// forms by model). The frame enables the buttons (UpdateToolBarPanel) and sets the texts again
// after a change of language (ApplyToolBarTexts).

#include "app/ToolBarPictures.h"
#include "screens/ZevTab.h"

#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class CMainFrame;
class CLngSection;

// One picture button row of a page.
struct CToolBarButtonRow {
  int button;
  int label;
  const char* templateText; // the label before the language texts replace it
  const char* key;          // its key in the page's language section
  std::array<int, 4> pictures;
  int action; // a command id, or one of the kAction values below
};

class CToolBarPage : public QWidget {
  Q_OBJECT
public:
  enum : int { kActionConnectMenu = -1, kActionSoftInstall = -2, kActionLcrOrArs = -3 };
  CToolBarPage(CMainFrame& frame, const char* section, std::vector<CToolBarButtonRow> rows,
               QWidget* parent);
  const char* Section() const { return m_section; }
  // Texts and pictures (the page's OnInitDialog).
  virtual void OnInitDialog();
  void EnableButton(int id, bool enable);
  CBitmapButton* Button(int id) const;
  QLabel* Label(int id) const;
  const std::vector<CToolBarButtonRow>& Rows() const { return m_rows; }
  // The labels from the page's section; a missing section changes nothing, a missing key
  // empties its label.
  void ApplyTexts();
  // The action of a button as a press runs it.
  void RunAction(const CToolBarButtonRow& row);
  // The commands that a press of button id posts, in order (empty for the other actions).
  std::vector<int> PostedCommands(const CToolBarButtonRow& row) const;

protected:
  void keyPressEvent(QKeyEvent* e) override; // Enter and Esc close nothing
  virtual bool RowHidden(const CToolBarButtonRow&) const { return false; }
  CMainFrame& m_frame;
  const char* m_section;
  std::vector<CToolBarButtonRow> m_rows;
  std::map<int, CBitmapButton*> m_buttons;
  std::map<int, QLabel*> m_labels;
};

class CToolBarAutoConfigPage : public CToolBarPage {
public:
  CToolBarAutoConfigPage(CMainFrame& frame, QWidget* parent);
  // The models without the Country Setting button.
  static bool IsModelWithoutCountrySetting(const std::string& model);

protected:
  bool RowHidden(const CToolBarButtonRow& row) const override;
};
class CToolBarToPCPage : public CToolBarPage {
public:
  CToolBarToPCPage(CMainFrame& frame, QWidget* parent);
};
class CToolBarFromPCPage : public CToolBarPage {
public:
  CToolBarFromPCPage(CMainFrame& frame, QWidget* parent);
};
// Pictures, labels and actions by the access level at creation.
class CToolBarBasicSettingPage : public CToolBarPage {
public:
  CToolBarBasicSettingPage(CMainFrame& frame, QWidget* parent);
};

class CToolBarPanelDlg : public QWidget {
  Q_OBJECT
public:
  explicit CToolBarPanelDlg(CMainFrame& frame, QWidget* parent = nullptr);
  ~CToolBarPanelDlg() override;
  // Creates the tab control through the component registry and the four pages; false when the
  // tab control cannot be created (its library not registered).
  bool OnInitDialog();
  void OnClickTab(int previousTab);
  // The panel's template (100 x 215 dialog units) and its tab control (0, 0, 100 x 214) in
  // pixels for the template's 9-point font.
  static QSize TemplateSize();
  static QRect TabTemplateRect();
  CZevTab& Tab() { return m_tab; }
  CToolBarPage* Page(int i) const { return i >= 0 && i < 4 ? m_pages[i] : nullptr; }
  // Tab captions and labels again from the language file.
  void ApplyTexts();

protected:
  void resizeEvent(QResizeEvent* e) override; // OnSize
  void keyPressEvent(QKeyEvent* e) override;

private:
  void PlaceFront();
  CMainFrame& m_frame;
  CZevTab m_tab;
  std::unique_ptr<class CToolBarTabSink> m_sink;
  uint32_t m_cookie = 0;
  std::array<CToolBarPage*, 4> m_pages{};
};
