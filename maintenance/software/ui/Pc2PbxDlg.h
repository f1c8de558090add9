#pragma once
// The PC to PBX software download dialog (template 230, "down load"): File Load, Start, Cancel,
// the file name with the image's version, the status and the progress bar (CDownloadDlg). A
// control table that forwards to the download's state machine (CPc2PbxDownload). Created on the
// command handler's stack without a parent window and run with DoModal; the program-wide reader
// and image (theRomSoftReader, theRomImage) keep the last file read for the next dialog.
//
// While a run is under way the dialog cannot be closed: Enter, Escape and the close box do
// nothing, and Cancel is disabled.

#include "maintenance/software/Pc2PbxDownload.h"
#include "maintenance/software/ui/DownloadDlg.h"

class CRomImage;
class CRomSoftReader;

class CPc2PbxDlg : public CDownloadDlg {
  Q_OBJECT
public:
  enum { IDC_PROGRESS = 1043 };

  explicit CPc2PbxDlg(QWidget* parent = nullptr);
  CPc2PbxDlg(CRomSoftReader& reader, CRomImage& image, QWidget* parent = nullptr);

  // The filter text of the open-file dialog (section "FileSelect", key "RomSoft").
  static std::string FileFilter();

  CPc2PbxDownload& Download() { return m_download; }

private:
  CPc2PbxDownload m_download;
};
