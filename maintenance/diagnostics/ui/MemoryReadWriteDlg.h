#pragma once
// The memory dialog (template 243, resizable): the address and size fields, Read, Write, Save
// and Cancel in a band above a hexadecimal grid of sixteen bytes a row. A control table that
// forwards to the state machine (CMemoryReadWrite). Created on the command handler's stack (or
// by the About box) without a parent window and run with DoModal. The window size is kept in the
// profile section "Systemdata\Memory Edit".

#include "maintenance/diagnostics/MemoryReadWrite.h"
#include "maintenance/ui/MaintGrid.h"
#include "platform/qt/MachineDialog.h"

#include <QRect>
#include <functional>
#include <string>

class CMemoryReadWriteDlg : public CMachineDialog, public CMemoryReadWrite::IView {
  Q_OBJECT
public:
  enum {
    IDC_ADDRESS_LABEL = 1299,
    IDC_SIZE_LABEL = 1300,
    IDC_ADDRESS = 1016,
    IDC_SIZE = 1017,
    IDC_READ = 302,
    IDC_WRITE = 303,
    IDC_SAVE = 305,
    IDC_CANCEL = 1277,
    IDC_GRID = 1018,
  };
  // The band above the grid, in pixels.
  static constexpr int kBandHeight = 55;

  explicit CMemoryReadWriteDlg(QWidget* parent = nullptr);
  ~CMemoryReadWriteDlg() override;

  // Texts, the grid, the buttons and the window size.
  void OnInitDialog() override;

  void OnRead();
  void OnWrite();
  void OnSave();
  void SaveAsText() { OnSave(); }
  void OnFrame(CPbxFrame& frame) { m_memory.OnFrame(frame); }
  // Keep only the hexadecimal digits of a field, the caret where it was.
  void OnChangeAddress() { FilterField(IDC_ADDRESS); }
  void OnChangeSize() { FilterField(IDC_SIZE); }
  // Grid and buttons follow the client size.
  void OnSize();
  // Stores the window size (the dialog's end or the destructor runs it).
  void OnDestroy();

  // The save-file dialog; tests put a chooser of their own in its place.
  std::function<std::string()> m_chooseFile;

  CMemoryReadWrite& Memory() { return m_memory; }
  CMaintGrid& Grid() { return m_grid; }

  // CMemoryReadWrite::IView
  std::string AddressText() const override;
  std::string SizeText() const override;
  void SetFieldTexts(const std::string& address, const std::string& size) override;
  void EnableButtons(bool read, bool write, bool save, bool cancel) override;
  void FocusRead() override;
  void BuildGrid(CGridDefinition& def) override;
  std::string ChooseTextFile() override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void OnEnd() override { OnDestroy(); }

private:
  void FilterField(int id);
  void PlaceButtons();

  CMemoryReadWrite m_memory;
  CMaintGrid m_grid;
  QRect m_cancelRect; // size, and the top within the client area
  bool m_initialised = false;
  bool m_filtering = false;
  bool m_destroyed = false;
};
