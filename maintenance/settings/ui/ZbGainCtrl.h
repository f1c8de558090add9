#pragma once
// The gain control form: the exchange's sixteen audio gain settings (item 120) as drop-down
// lists of decibel values, over the system data document in a child frame. It reads item 120
// from the connected exchange once, when it opens; Save writes the choices and, when a system
// data set is loaded, copies the item into the committed image once the exchange took it.
// Save stays disabled until the read succeeded: a failed read (and a connection or software
// version it cannot talk to) is reported and nothing is written over the exchange's settings.
// Cancel closes the form; nothing is written when it closes.

#include "maintenance/settings/GainControl.h"
#include "screens/MyFormView.h"
#include "sysdata/SysData.h"

class QAbstractButton;

class CZbGainCtrl : public CMyFormView {
  Q_OBJECT
public:
  enum { IDC_SAVE = 1123, IDC_CANCEL = 1124 };

  explicit CZbGainCtrl(CPC470Doc* doc);

  Q_INVOKABLE void OnInitialUpdate();
  void OnSave();
  void OnCancel();
  void LoadWindowSize();

  // Whether the read succeeded (Save is enabled).
  bool ReadDone() const { return m_bRead; }

  GainIndices m_gain; // the selected entry of each list (kGainNoSelection: none)
  CSysData m_data;    // the form's own image; only item 120 is used

private:
  // The lists' selections into m_gain, and back.
  void GetSelections();
  void ShowSelections();
  void Report(const std::string& text);

  QAbstractButton* m_btnSave = nullptr;
  QAbstractButton* m_btnCancel = nullptr;
  GainWords m_read{}; // the words the lists were filled from
  bool m_bRead = false;
};

// The caption of the form: "GainControlData"/"Title" ("Gain Control Data" without it).
std::string GainControlCaption();
