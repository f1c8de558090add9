#include "maintenance/messages/ui/VoiceMsgInfoDlg.h"

#include "shell/UiBridge.h"

#include <QAbstractButton>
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
    : QDialog(parent), m_transfer(this),
      m_wake(
          this, [this] { return m_transfer.NextDueMs(); }, [this] { m_transfer.RunDueTimers(); }) {
  m_controls.build(this, kTemplate);
  if (auto* b = m_controls.button(IDC_LOAD))
    connect(b, &QAbstractButton::clicked, this, [this] { OnLoadFromPbx(); });
  if (auto* b = m_controls.button(IDC_SAVE))
    connect(b, &QAbstractButton::clicked, this, [this] { OnSaveToPbx(); });
}

CVoiceMsgInfoDlg::~CVoiceMsgInfoDlg() {
  m_ended = true;
  m_wake.Stop();
}

int CVoiceMsgInfoDlg::DoModal() {
  exec();
  m_ended = true;
  return m_result;
}

std::string CVoiceMsgInfoDlg::ChooseFile(bool save) {
  if (m_chooseFile)
    return m_chooseFile(save);
  QFileDialog dlg(this);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setDefaultSuffix(QStringLiteral("vmi"));
  dlg.setNameFilter(save ? QStringLiteral("VM Infomation file (*.vmi)")
                         : QStringLiteral("VM Infomation file file (*.vmi)"));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return std::string();
  return QFile::encodeName(dlg.selectedFiles().front()).toStdString();
}

void CVoiceMsgInfoDlg::OnLoadFromPbx() {
  if (m_transfer.IsRunning())
    return;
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

void CVoiceMsgInfoDlg::EndDialog(int result) {
  m_result = result;
  m_ended = true;
  m_wake.Stop();
  done(result == ID_OK ? QDialog::Accepted : QDialog::Rejected);
}

void CVoiceMsgInfoDlg::reject() {
  EndDialog(ID_CANCEL);
}
