// sections: "ISDNTraceData"
#include "maintenance/diagnostics/ui/IsdnTraceDataDlg.h"

#include "maintenance/diagnostics/ui/SaveFileDialog.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QProgressBar>

namespace {

using D = CIsdnTraceDataDlg;

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Progress, D::IDC_PROGRESS, 7, 7, 186, 10, nullptr, zb::dlg::Border},
    {zb::DlgClass::Button, D::IDC_SAVE, 41, 25, 50, 14, "SAVE", zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_CANCEL, 109, 25, 50, 14, "Cancel", zb::dlg::TabStop},
};
// Template 244 (no caption: the language file gives it).
const zb::DlgTemplate kTemplate{"", 200, 46, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CIsdnTraceDataDlg", kTemplate};

} // namespace

CIsdnTraceDataDlg::CIsdnTraceDataDlg(QWidget* parent)
    : QDialog(parent), m_trace(this),
      m_wake(
          this, [this] { return m_trace.NextDueMs(); }, [this] { m_trace.RunDueTimers(); }) {
  m_controls.build(this, kTemplate);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  if (auto* bar = m_controls.progress(IDC_PROGRESS)) {
    bar->setRange(0, CIsdnTrace::kBlocks);
    bar->setValue(0);
  }
  if (auto* b = m_controls.button(IDC_SAVE))
    connect(b, &QAbstractButton::clicked, this, [this] { OnSave(); });
  if (auto* b = m_controls.button(IDC_CANCEL))
    connect(b, &QAbstractButton::clicked, this, [this] { OnCancelButton(); });
}

CIsdnTraceDataDlg::~CIsdnTraceDataDlg() {
  m_ended = true;
  m_wake.Stop();
  m_trace.OnClose();
}

int CIsdnTraceDataDlg::DoModal() {
  OnInitDialog();
  exec();
  return ID_CANCEL;
}

void CIsdnTraceDataDlg::OnInitDialog() {
  if (const CLngSection* s = FindLngSection("ISDNTraceData")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", "")));
    m_controls.setControlText(IDC_SAVE, zb::toQString(s->GetValue("Save", "")));
    m_controls.setControlText(IDC_CANCEL, zb::toQString(s->GetValue("Cancel", "")));
  }
}

void CIsdnTraceDataDlg::OnSave() {
  const std::string path =
      m_chooseFile ? m_chooseFile() : ChooseSaveFile(this, "Bin (*.bin)", "bin");
  if (!path.empty())
    m_trace.OnFileChosen(path);
}

void CIsdnTraceDataDlg::OnCancelButton() {
  m_ended = true;
  m_wake.Stop();
  m_trace.OnClose();
  QDialog::done(QDialog::Rejected);
}

void CIsdnTraceDataDlg::EnableButtons(bool save, bool cancel) {
  const std::pair<int, bool> states[] = {{IDC_SAVE, save}, {IDC_CANCEL, cancel}};
  for (auto [id, on] : states)
    if (auto* b = m_controls.button(id))
      b->setEnabled(on);
}

void CIsdnTraceDataDlg::SetProgress(int position) {
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setValue(position);
}

void CIsdnTraceDataDlg::TimersChanged() {
  if (!m_ended)
    m_wake.Update();
}
