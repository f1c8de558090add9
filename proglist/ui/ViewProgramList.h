#pragma once
// The program list: every item of every setting form the access level shows, one row each
// (label and text), searched by a key word; View opens the chosen item's form through the main
// frame's command (a disabled command opens nothing) and moves the form to the item.

#include "proglist/ProgramList.h"
#include "screens/MyFormView.h"
#include "screens/SortGrid.h"

#include <functional>
#include <map>
#include <string>

class QAbstractButton;
class QGroupBox;
class QLineEdit;

class CViewProgramList : public CMyFormView {
  Q_OBJECT
public:
  enum {
    IDC_KEYWORD = 102,
    IDC_EXIT = 1148,
    IDC_VIEW = 1149,
    IDC_SEARCH = 1150,
    IDC_KEYFRAME = 1151,
    IDC_GRID = 1152,
  };
  static constexpr int kGridTop = 80; // pixels above the grid

  // sendCommand: sends a command to the main frame and returns once its handler has run.
  CViewProgramList(CPC470Doc* doc, std::function<void(int)> sendCommand);

  Q_INVOKABLE void OnInitialUpdate();
  void FillProgramList();
  void OnButtonSearch();
  void OnButtonView();
  void OnButtonExit();
  void GoToEntry(const std::string& label, const std::string& itemText);
  void ShowMessage(int number);
  void SaveLoadWindowSize(bool save);

  QGroupBox* m_keyframe = nullptr;
  QLineEdit* m_keyword = nullptr;
  QAbstractButton* m_btnview = nullptr;
  QAbstractButton* m_btnsearch = nullptr;
  QAbstractButton* m_btnexit = nullptr;
  CSortGrid m_grid;
  int m_init = 0;
  int m_searchFromNext = 0;
  std::map<std::string, ProgramListItemCount> m_itemCounts;
  std::map<std::string, ProgramListEntry> m_entries;

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  std::function<void(int)> m_sendCommand;
};
