#pragma once
// The PC to PBX software download dialog (template 230, "down load"): File Load, Start, Cancel,
// the file name with the image's version, the status and the progress bar. A control table that
// forwards to the download's state machine (CPc2PbxDownload) and fires its timers. Created on
// the command handler's stack without a parent window and run with DoModal; the program-wide
// reader and image (theRomSoftReader, theRomImage) keep the last file read for the next dialog.
//
// While a run is under way the dialog cannot be closed: Enter, Escape and the close box do
// nothing, and Cancel is disabled.

#include "maintenance/Pc2PbxDownload.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>
#include <functional>
#include <string>

class CRomImage;
class CRomSoftReader;

class CPc2PbxDlg : public QDialog, public CPc2PbxDownload::IView {
  Q_OBJECT
public:
  enum {
    IDC_FILE_LOAD = 1190,
    IDC_START = 1191,
    IDC_CANCEL = 1193,
    IDC_FILE_NAME = 1127,
    IDC_STATUS = 1192,
    IDC_PROGRESS = 1043,
  };

  explicit CPc2PbxDlg(QWidget* parent = nullptr);
  CPc2PbxDlg(CRomSoftReader& reader, CRomImage& image, QWidget* parent = nullptr);
  ~CPc2PbxDlg() override;

  int DoModal();
  // Texts, the file shown, Start, the pump. DoModal calls it; tests that drive the dialog
  // without a modal loop call it themselves.
  void OnInitDialog();

  void OnFileLoad();
  void OnStart();
  void OnCancel();

  // The open-file dialog; tests put a chooser of their own in its place.
  std::function<std::string()> m_chooseFile;
  // The filter text of the open-file dialog (section "FileSelect", key "RomSoft").
  static std::string FileFilter();

  const zb::DialogBuilder& Controls() const { return m_controls; }
  CPc2PbxDownload& Download() { return m_download; }
  int Result() const { return m_result; }

  // CPc2PbxDownload::IView
  void EnableButtons(bool fileLoad, bool start, bool cancel) override;
  void SetStatusText(const std::string& text) override;
  void SetFileText(const std::string& text) override;
  void SetProgress(int position) override;
  void ArmReadTimer() override;
  void TimersChanged() override;
  void EndDialog(int result) override;

  // Enter, Escape and the close box do nothing: only Cancel ends the dialog.
  void accept() override {}
  void reject() override {}

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  std::string ChooseFile();

  zb::DialogBuilder m_controls;
  CPc2PbxDownload m_download;
  CDueTimerPump m_wake;
  int m_result = 2; // ID_CANCEL
};
