#pragma once
// The emergency download dialog (template 237, "Emergency DownLoad"): File Load, Start, Cancel,
// the file name with the image's version, the status and the progress bar. A control table that
// forwards to the emergency download's state machine (CEmergencyDownload) and fires its timers.
// RunEmergencyDownload (link/CommParam.h) runs it, registered as kEmergencyDownloadClass, over
// the program-wide reader and image, with the serial link at 9600 bit/s and its mailbox locked.
//
// Escape and the close box do nothing; Cancel ends the dialog only while no file is read and no
// download runs.

#include "maintenance/EmergencyDownload.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>
#include <functional>
#include <string>

class CRomImage;
class CRomSoftReader;

class CEmergencyDownloadDlg : public QDialog, public CEmergencyDownload::IView {
  Q_OBJECT
public:
  enum {
    IDC_FILE_LOAD = 1190,
    IDC_START = 1191,
    IDC_CANCEL = 1193,
    IDC_FILE_NAME = 1127,
    IDC_STATUS = 1192,
    IDC_PROGRESS = 1284,
  };

  explicit CEmergencyDownloadDlg(QWidget* parent = nullptr);
  CEmergencyDownloadDlg(CRomSoftReader& reader, CRomImage& image, QWidget* parent = nullptr);
  ~CEmergencyDownloadDlg() override;

  int DoModal();
  // Texts, the file shown, Start, the poll and the pump. DoModal calls it; tests that drive the
  // dialog without a modal loop call it themselves.
  void OnInitDialog();

  void OnFileLoad();
  void OnStart();
  void OnCancel();

  // The open-file dialog; tests put a chooser of their own in its place.
  std::function<std::string()> m_chooseFile;

  const zb::DialogBuilder& Controls() const { return m_controls; }
  CEmergencyDownload& Download() { return m_download; }
  int Result() const { return m_result; }

  // CEmergencyDownload::IView
  void EnableButtons(bool fileLoad, bool start, bool cancel) override;
  void SetStatusText(const std::string& text) override;
  void SetFileText(const std::string& text) override;
  void SetProgress(int position) override;
  void ArmReadTimer() override;
  void TimersChanged() override;
  void EndDialog(int result) override;

  void accept() override {}
  void reject() override {}

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  zb::DialogBuilder m_controls;
  CEmergencyDownload m_download;
  CDueTimerPump m_wake;
  int m_result = 2; // ID_CANCEL
};
