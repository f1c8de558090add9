#pragma once
// The LCD/SMDR message editor (template 214, "LCD/SMDR", resizable, menu 133 as the dialog's
// menu bar): the language list over the tab bar of the 33 message tables over the maintenance
// grid that edits the current table; the progress bar covers the language list while a
// transfer runs. A control table that forwards to the state machine (CLcdSmdrData) and fires
// its timers. The editor never ends the dialog itself. Run modally by command 2404 without a parent window; its size is kept under
// "Systemdata\LcdSmdr Edit".
//
// While a transfer runs the window takes no input: menu, tabs, language and the close box do
// nothing. Exit, Escape and the close box store the current table and close; Enter does
// nothing.

#include "maintenance/messages/LcdSmdrEdit.h"
#include "maintenance/ui/MaintGrid.h"
#include "platform/qt/MachineDialog.h"

#include <functional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QTabBar;

class CLcdSmdrDataDlg : public CMachineDialog, public CLcdSmdrData::IView {
  Q_OBJECT
public:
  enum {
    IDC_GRID = 1000,
    IDC_TAB = 1149,
    IDC_LANGUAGE = 501,
    IDC_PROGRESS = 1181,
    ID_FILE_OPEN = 32781,
    ID_FILE_SAVE = 32782,
    ID_FILE_SAVE_AS = 32783,
    ID_LOAD_FROM_PBX = 32784,
    ID_SAVE_TO_PBX = 32785,
    ID_EXIT = 32786,
  };
  static constexpr const char* kProfileSection = "Systemdata\\LcdSmdr Edit";

  explicit CLcdSmdrDataDlg(QWidget* parent = nullptr);
  CLcdSmdrDataDlg(uint8_t* image, int& defaultsSet, int& loaded, QWidget* parent = nullptr);
  ~CLcdSmdrDataDlg() override;

  // Texts, the first table, the window size.
  void OnInitDialog() override;

  // The file dialogs; tests put choosers of their own in their place.
  std::function<std::string()> m_chooseOpen;
  std::function<std::string(const std::string& initial)> m_chooseSave;

  CLcdSmdrData& Editor() { return m_editor; }
  CMaintGrid& Grid() { return m_grid; }
  QTabBar* Tabs() const { return m_tabs; }
  QMenuBar* MenuBar() const { return m_menuBar; }
  QAction* Action(int id) const;

  // CLcdSmdrData::IView
  void ShowDefinition(CGridDefinition& def) override;
  void CommitEdit() override;
  void SetTabs(int count, int table) override;
  void SetLanguages(int count, int language) override;
  void EnableSaving(bool on) override;
  void SetCaption(const std::string& text) override;
  void ShowTransfer(bool running) override;
  void SetProgress(int position) override;
  std::string ChooseOpenFile() override;
  std::string ChooseSaveFile(const std::string& initial) override;

  void accept() override {}
  void reject() override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  // Stores the window size.
  void OnEnd() override { OnDestroy(); }

private:
  void BuildMenu();
  void SetTexts();
  void OnSize();
  void OnDestroy();

  CMaintGrid m_grid;
  CLcdSmdrData m_editor;
  QMenuBar* m_menuBar = nullptr;
  QMenu* m_fileMenu = nullptr;
  QTabBar* m_tabs = nullptr;
  bool m_filling = false; // tabs or languages being refilled: no change events
  bool m_destroyed = false;
};
