/*
 * Puts two buttons in front of the transfer machine: each asks for a .vmi file and passes its path
 * on. A click is dropped while a transfer runs, and a cancelled file choice starts nothing.
 */
#include "maintenance/messages/ui/VoiceMsgInfoDlg.h"

#include "platform/qt/DialogTexts.h"

#include <QFile>
#include <QFileDialog>

namespace {

using D = CVoiceMsgInfoDlg;

const zb::DlgControl kControls[] = {
    {zb::DlgClass::DefButton, D::IDC_LOAD, 20, 14, 140, 16, "BV Inf. TBL Load (PBX->PC)",
     zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_SAVE, 20, 40, 140, 16, "BV Inf. TBL Save (PC->PBX)",
     zb::dlg::TabStop},
};
// Template 280.
const zb::DlgTemplate kTemplate{
    "Built in Voice Message Information", 180, 70, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CVoiceMsgInfoDlg", kTemplate};

} // namespace

CVoiceMsgInfoDlg::CVoiceMsgInfoDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate), m_transfer(this) {
  PumpTimersOf(m_transfer);
  OnClicked(this, m_controls, IDC_LOAD, [this] { OnLoadFromPbx(); });
  OnClicked(this, m_controls, IDC_SAVE, [this] { OnSaveToPbx(); });
}

std::string CVoiceMsgInfoDlg::ChooseFile(bool save) {
  if (m_chooseFile)
    return m_chooseFile(save);
  QFileDialog dlg(this);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Qt appends this to a name typed without an extension, so "site" becomes "site.vmi".
  dlg.setDefaultSuffix(QStringLiteral("vmi"));
  dlg.setNameFilter(save ? QStringLiteral("VM Infomation file (*.vmi)")
                         : QStringLiteral("VM Infomation file file (*.vmi)"));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return std::string();
  // Converts Qt's Unicode name to the byte encoding of the file system, as the machine takes a
  // plain std::string path.
  return QFile::encodeName(dlg.selectedFiles().front()).toStdString();
}

void CVoiceMsgInfoDlg::OnLoadFromPbx() {
  // Tested before the chooser opens, so nobody picks a file for a transfer that cannot start.
  if (m_transfer.IsRunning())
    return;
  // Loading from the exchange writes a file on the PC, hence the save-file dialog; OnSaveToPbx is
  // the mirror and needs an existing file.
  const std::string path = ChooseFile(true);
  if (!path.empty())
    m_transfer.OnLoadFromPbx(path);
}

void CVoiceMsgInfoDlg::OnSaveToPbx() {
  if (m_transfer.IsRunning())
    return;
  const std::string path = ChooseFile(false);
  if (!path.empty())
    m_transfer.OnSaveToPbx(path);
}
