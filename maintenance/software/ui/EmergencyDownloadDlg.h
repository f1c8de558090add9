#pragma once
// The emergency download dialog (template 237, "Emergency DownLoad"): File Load, Start, Cancel,
// the file name with the image's version, the status and the progress bar (CDownloadDlg). A
// control table that forwards to the emergency download's state machine (CEmergencyDownload).
// RunEmergencyDownload (link/CommParam.h) runs it, registered as kEmergencyDownloadClass, over
// the program-wide reader and image, with the serial link at 9600 bit/s and its mailbox locked.
//
// Enter, Escape and the close box do nothing; Cancel ends the dialog only while no file is read
// and no download runs.

#include "maintenance/software/EmergencyDownload.h"
#include "maintenance/software/ui/DownloadDlg.h"

class CRomImage;
class CRomSoftReader;

class CEmergencyDownloadDlg : public CDownloadDlg {
  Q_OBJECT
public:
  enum { IDC_PROGRESS = 1284 };

  explicit CEmergencyDownloadDlg(QWidget* parent = nullptr);
  CEmergencyDownloadDlg(CRomSoftReader& reader, CRomImage& image, QWidget* parent = nullptr);

  CEmergencyDownload& Download() { return m_download; }

private:
  CEmergencyDownload m_download;
};
