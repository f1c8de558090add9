#pragma once
// The memory dialog (template 243, resizable): the address and size fields, Read, Write, Save
// and Cancel in a band above a hexadecimal grid of sixteen bytes a row. A control table that
// forwards to the state machine (CMemoryReadWrite). Created on the command handler's stack (or
// by the About box) without a parent window and run with DoModal. The window size is kept in the
// profile section "Systemdata\Memory Edit".

#include "maintenance/diagnostics/MemoryReadWrite.h"
#include "maintenance/ui/MaintGrid.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>
#include <QRect>
#include <functional>
#include <string>

class CMemoryReadWriteDlg : public QDialog, public CMemoryReadWrite::IView {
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

  int DoModal();
  // Texts, the grid, the buttons and the window size. DoModal calls it; tests that drive the
  // dialog without a modal loop call it themselves.
  void OnInitDialog();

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
  // Stores the window size (the destructor runs it).
  void OnDestroy();

  // The save-file dialog; tests put a chooser of their own in its place.
  std::function<std::string()> m_chooseFile;

  const zb::DialogBuilder& Controls() const { return m_controls; }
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
  bool HasWindow() const override { return !m_ended; }
  void TimersChanged() override {
    if (!m_ended)
      m_wake.Update();
  }

  void done(int result) override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void FilterField(int id);
  void PlaceButtons();

  zb::DialogBuilder m_controls;
  CMemoryReadWrite m_memory;
  CDueTimerPump m_wake;
  CMaintGrid m_grid;
  QRect m_cancelRect; // size, and the top within the client area
  bool m_initialised = false;
  bool m_filtering = false;
  bool m_ended = false;
  bool m_destroyed = false;
};
