#include "maintenance/software/ui/SoftwareCopyDlg.h"

#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QProgressBar>

namespace {

using D = CSoftwareCopyDlg;

const std::vector<zb::DlgControl> kControls = systems_panel::WithSystemsPanel({
    {zb::DlgClass::Static, D::IDC_PERCENT, 7, 58, 232, 8, "", zb::dlg::NoPrefix},
    {zb::DlgClass::Progress, D::IDC_PROGRESS, 7, 69, 232, 10, nullptr, zb::dlg::Border},
    {zb::DlgClass::DefButton, D::IDC_OK, 121, 86, 56, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_CANCEL, 183, 86, 56, 14, "Cancel", zb::dlg::TabStop},
});
// Template 3021.
const zb::DlgTemplate kTemplate{"Software Copy", 246, 107, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CSoftwareCopyDlg", kTemplate};

} // namespace

CSoftwareCopyDlg::CSoftwareCopyDlg(QWidget* parent)
    : QDialog(parent), m_copy(this),
      m_wake(
          this, [this] { return m_copy.NextDueMs(); }, [this] { m_copy.RunDueTimers(); }) {
  m_controls.build(this, kTemplate);
  if (auto* b = m_controls.button(IDC_OK))
    connect(b, &QAbstractButton::clicked, this, [this] { m_copy.OnOK(); });
  if (auto* b = m_controls.button(IDC_CANCEL))
    connect(b, &QAbstractButton::clicked, this, [this] { m_copy.OnCancel(); });
  if (auto* bar = m_controls.progress(IDC_PROGRESS)) {
    bar->setRange(0, 100);
    bar->setValue(0);
  }
}

CSoftwareCopyDlg::~CSoftwareCopyDlg() {
  m_wake.Stop();
}

int CSoftwareCopyDlg::DoModal() {
  OnInitDialog();
  exec();
  return m_result;
}

void CSoftwareCopyDlg::OnInitDialog() {
  std::string active = "Active", standby = "Standby";
  if (const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("SoftwareCopy"),
                                               {{IDC_OK, "Ok"}, {IDC_CANCEL, "Cancel"}})) {
    systems_panel::SetPanelTexts(m_controls, *s);
    active = s->GetValue("Active", "");
    standby = s->GetValue("Standby", "");
  }
  m_copy.OnInitDialog(active, standby);
}

void CSoftwareCopyDlg::EnableButtons(bool ok, bool cancel) {
  if (auto* b = m_controls.button(IDC_OK))
    b->setEnabled(ok);
  if (auto* b = m_controls.button(IDC_CANCEL))
    b->setEnabled(cancel);
}

void CSoftwareCopyDlg::ShowSystems(const std::string& state0, const std::string& state1,
                                   const std::string& version0, const std::string& version1) {
  systems_panel::ShowSystems(m_controls, state0, state1, version0, version1);
}

void CSoftwareCopyDlg::SetPercentText(const std::string& text) {
  m_controls.setControlText(IDC_PERCENT, zb::toQString(text));
}

void CSoftwareCopyDlg::SetProgress(int percent) {
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setValue(percent);
}

void CSoftwareCopyDlg::TimersChanged() {
  m_wake.Update();
}

void CSoftwareCopyDlg::EndDialog(int result) {
  m_wake.Stop();
  m_result = result;
  done(result == ID_OK ? QDialog::Accepted : QDialog::Rejected);
}

void CSoftwareCopyDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
  m_copy.OnCancel();
}
