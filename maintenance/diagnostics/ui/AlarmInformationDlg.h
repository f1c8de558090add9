#pragma once
// The alarm information dialog (template 278): a tab bar for the major and the minor log, Read,
// Save and Cancel, the reset status, the major log with the mail, register and stack grids of
// its selected row, and the minor log. A control table that forwards to the state machine
// (CAlarmInformation) and fires its timers. Created on the command handler's stack without a
// parent window and run with DoModal.

#include "maintenance/diagnostics/AlarmInformation.h"
#include "maintenance/ui/MaintGrid.h"
#include "platform/qt/MachineDialog.h"

#include <functional>
#include <string>

class QTabBar;

// The major log grid: tells the dialog when its current cell has moved (event 70).
class CAlarmLogGrid : public CMaintGrid {
public:
  void OnCellChanged() override {
    CMaintGrid::OnCellChanged();
    if (onChanged)
      onChanged();
  }
  std::function<void()> onChanged;
};

class CAlarmInformationDlg : public CMachineDialog, public CAlarmInformation::IView {
  Q_OBJECT
public:
  enum {
    IDC_READ = 1065,
    IDC_SAVE = 1066,
    IDC_CANCEL = 1067,
    IDC_TAB = 1149,
    IDC_STATUS_LABEL = 1072,
    IDC_STATUS = 1073,
    IDC_STATUS_TEXT = 1074,
    IDC_LOG_DATA = 1286,
    IDC_MAIL_LABEL = 1083,
    IDC_REGISTERS_LABEL = 1081,
    IDC_STACK_LABEL = 1080,
  };

  explicit CAlarmInformationDlg(QWidget* parent = nullptr);
  ~CAlarmInformationDlg() override;

  // Texts, tabs, grid layouts, the first page.
  void OnInitDialog() override;

  void OnRead() { m_alarm.OnRead(CurrentTab()); }
  void OnSave() { m_alarm.OnSave(CurrentTab()); }
  void OnSelchangeTab(int index) { ShowPage(index); }
  // The machine's steps, under the dialog's names.
  void OnFrame(CPbxFrame& frame) { m_alarm.OnFrame(frame); }
  void OnTimer(int id) { m_alarm.OnTimer(id); }
  void OnLogCellChanged() { m_alarm.OnLogCellChanged(); }
  void FillMajorLog() { m_alarm.FillMajorLog(); }
  void FillMinorLog() { m_alarm.FillMinorLog(); }
  void ShowEntryDetails(int row) { m_alarm.ShowEntryDetails(row); }
  void SaveMajorLog() { m_alarm.SaveMajorLog(); }
  void SaveMinorLog() { m_alarm.SaveMinorLog(); }
  static std::string LookupCodeText(const std::string& prefix, uint16_t code, int mode,
                                    const std::string& format) {
    return CAlarmInformation::LookupCodeText(prefix, code, mode, format);
  }
  static std::string FormatAlarmTime(const CAlarmTimeStamp& time) {
    return CAlarmInformation::FormatAlarmTime(time);
  }
  void ShowPage(int page);
  void SetGridFont(CMyGrid& grid);
  int CurrentTab() const;

  // The save-file dialog; tests put a chooser of their own in its place.
  std::function<std::string()> m_chooseFile;

  CAlarmInformation& Alarm() { return m_alarm; }
  QTabBar* Tabs() const { return m_tabs; }
  // The grid of a control id (1050, 1049, 1082, 1051, 1052).
  CMyGrid* Grid(int id);

  // CAlarmInformation::IView
  void EnableButtons(bool read, bool save, bool cancel) override;
  void SetCell(int grid, int row, int col, const std::string& text) override;
  void SetRedraw(int grid, bool on) override;
  void SetCurrentCell(int grid, int row, int col) override;
  int CurrentRow(int grid) const override;
  void SetRowColour(int grid, int row, uint32_t colour) override;
  void SetResetStatus(const std::string& hex, const std::string& text) override;
  std::string ChooseTextFile() override;

private:
  void LayOutGrids();

  QTabBar* m_tabs = nullptr;
  CAlarmInformation m_alarm;
  CAlarmLogGrid m_major;
  CMaintGrid m_mail, m_stack, m_registers;
  CMyGrid m_minor;
};
