/*
 * Shows two systems with their states and versions and passes OK and Cancel to the copy machine.
 * The machine's timers are fired by the dialog, and its results come back through the view
 * functions for buttons, systems, percentage and bar. The section texts are applied before the
 * machine starts, because it takes the words for active and standby from them.
 */
#include "maintenance/software/ui/SoftwareCopyDlg.h"

#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QProgressBar>

namespace {

using D = CSoftwareCopyDlg;

// The panel's shared rows are joined with these at run time, hence a vector and not a plain array.
// It must stay above kTemplate, which refers to it: objects in one source file are initialised in
// the order of their definition.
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
    : CMachineDialog(parent, kTemplate, Closing::Reject), m_copy(this) {
  PumpTimersOf(m_copy);
  OnClicked(this, m_controls, IDC_OK, [this] { m_copy.OnOK(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { m_copy.OnCancel(); });
  if (auto* bar = m_controls.progress(IDC_PROGRESS)) {
    bar->setRange(0, 100);
    bar->setValue(0);
  }
}

void CSoftwareCopyDlg::OnInitDialog() {
  std::string active = "Active", standby = "Standby";
  if (const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("SoftwareCopy"),
                                               {{IDC_OK, "Ok"}, {IDC_CANCEL, "Cancel"}})) {
    // The panel's labels are not in the list above and need this extra call; without the section
    // they keep the template's texts.
    systems_panel::SetPanelTexts(m_controls, *s);
    active = s->GetValue("Active", "");
    standby = s->GetValue("Standby", "");
  }
  m_copy.OnInitDialog(active, standby);
}

void CSoftwareCopyDlg::EnableButtons(bool ok, bool cancel) {
  ::EnableButtons(m_controls, {{IDC_OK, ok}, {IDC_CANCEL, cancel}});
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
