// sections: "EmergencyDownload" "FileSelect"
#include "maintenance/software/ui/EmergencyDownloadDlg.h"

#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"

namespace {
// Template 237.
const zb::DlgTemplate kTemplate{
    "Emergency DownLoad", 240, 81,
    "MS Sans Serif",      8,   kDownloadControls<CEmergencyDownloadDlg::IDC_PROGRESS>};
// Has to stay below kTemplate, as objects of one file are initialised from top to bottom.
const zb::DlgTemplateRegistration kRegistration{"CEmergencyDownloadDlg", kTemplate};
} // namespace

CEmergencyDownloadDlg::CEmergencyDownloadDlg(QWidget* parent)
    : CEmergencyDownloadDlg(theRomSoftReader, theRomImage, parent) {}

// The base is built before m_download and gets only a reference to it, so its constructor must not
// call the machine. m_download in turn takes this dialog as its view.
CEmergencyDownloadDlg::CEmergencyDownloadDlg(CRomSoftReader& reader, CRomImage& image,
                                             QWidget* parent)
    : CDownloadDlg(parent, m_download, kTemplate, "EmergencyDownload", IDC_PROGRESS, true),
      m_download(this, reader, image) {}
