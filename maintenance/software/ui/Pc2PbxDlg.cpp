// sections: "PC2PBX" "FileSelect"
#include "maintenance/software/ui/Pc2PbxDlg.h"

#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/software/ui/RomSoftFile.h"

namespace {
// Template 230.
const zb::DlgTemplate kTemplate{"down load",     240, 81,
                                "MS Sans Serif", 8,   kDownloadControls<CPc2PbxDlg::IDC_PROGRESS>};
const zb::DlgTemplateRegistration kRegistration{"CPc2PbxDlg", kTemplate};
} // namespace

CPc2PbxDlg::CPc2PbxDlg(QWidget* parent) : CPc2PbxDlg(theRomSoftReader, theRomImage, parent) {}

// The base is constructed before m_download, so it may only keep the reference it is given here.
// Calling the machine from the base's constructor would use an object that does not exist yet.
CPc2PbxDlg::CPc2PbxDlg(CRomSoftReader& reader, CRomImage& image, QWidget* parent)
    : CDownloadDlg(parent, m_download, kTemplate, "PC2PBX", IDC_PROGRESS, false),
      m_download(this, reader, image) {}

std::string CPc2PbxDlg::FileFilter() {
  return RomSoftFileFilter();
}
