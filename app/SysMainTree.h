#pragma once
// The System Program Menu: a form with one tree of the configuration's topics and, under them,
// one leaf per setting form. Activating a leaf (Enter, or a double click away from the lines
// and buttons at the left edge) posts the leaf's form command to the main frame; folders only
// open and close. The texts come from the language file; the dealer tree (full level) and the
// limited tree differ in shape. Two key sequences typed with Ctrl and Alt held post the toggle
// of the hidden display mode (2112) and the LCD/SMDR message editor (2404).

#include "platform/qt/DialogTemplate.h"

#include <QWidget>
#include <string>

class CPC470Doc;
class QTreeWidget;
class QTreeWidgetItem;

class CZbSysMainTree : public QWidget {
  Q_OBJECT
public:
  enum { IDD = 3043, IDC_TREE = 1195 };
  // A double click nearer the left edge than this opens nothing.
  static constexpr unsigned kMinDblClickX = 38;

  explicit CZbSysMainTree(CPC470Doc* doc = nullptr);

  // Builds the tree of the access level, places the frame at the left of the MDI area and
  // restores its size.
  Q_INVOKABLE void OnInitialUpdate();
  // Called when the frame goes: keeps the frame's size in the form's profile section.
  Q_INVOKABLE void SaveWindowSize();
  // Restores (save false) or saves the frame's size.
  void SaveLoadWindowSize(bool save);

  QTreeWidget* Tree() const { return m_tree; }
  // Item data of a node: 0 for a folder, else the command its leaf posts.
  static int CommandOf(const QTreeWidgetItem* item);

  std::string m_profileSection;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void BuildDealerTree();
  void BuildLimitedTree();
  // Handles a key press passing through the form; true when it was used up.
  bool OnKeyDown(int key, bool ctrlAndAlt);
  void OnDblClkTree();
  void Post(int id);

  zb::DialogBuilder m_controls;
  QTreeWidget* m_tree = nullptr;
  CPC470Doc* m_pDoc;
  int m_displayKeyPos = 0;
  int m_lcdSmdrKeyPos = 0;
  unsigned m_dblClickX = 0;
};

// Registers the form's view class.
void RegisterSysMainTree();
