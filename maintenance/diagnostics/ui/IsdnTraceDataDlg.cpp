// sections: "ISDNTraceData"
#include "maintenance/diagnostics/ui/IsdnTraceDataDlg.h"

#include "maintenance/diagnostics/ui/SaveFileDialog.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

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
    : CMachineDialog(parent, kTemplate, Closing::MachineOnly), m_trace(this) {
  // The pump drives the timers of the trace and is stopped again in the destructor.
  PumpTimersOf(m_trace);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  if (auto* bar = m_controls.progress(IDC_PROGRESS)) {
    // The bar has one step per block, so a position is simply the number of blocks done.
    bar->setRange(0, CIsdnTrace::kBlocks);
    bar->setValue(0);
  }
  OnClicked(this, m_controls, IDC_SAVE, [this] { OnSave(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { OnCancelButton(); });
}

CIsdnTraceDataDlg::~CIsdnTraceDataDlg() {
  // Timers stop before the trace is closed, so none can fire into it afterwards. OnEnd closes the
  // trace too, so OnClose has to tolerate a second call.
  StopPump();
  m_trace.OnClose();
}

void CIsdnTraceDataDlg::OnInitDialog() {
  ApplySectionTexts(this, m_controls, FindLngSection("ISDNTraceData"),
                    {{IDC_SAVE, "Save"}, {IDC_CANCEL, "Cancel"}});
}

void CIsdnTraceDataDlg::OnSave() {
  const std::string path =
      m_chooseFile ? m_chooseFile() : ChooseSaveFile(this, "Bin (*.bin)", "bin");
  // An empty path means that no file was chosen, and no transfer is started.
  if (!path.empty())
    m_trace.OnFileChosen(path);
}

void CIsdnTraceDataDlg::OnCancelButton() {
  // Goes through EndDialog and not reject(), because reject() is what Escape calls in a QDialog
  // and Escape must not close this one.
  EndDialog(ID_CANCEL);
}

void CIsdnTraceDataDlg::EnableButtons(bool save, bool cancel) {
  ::EnableButtons(m_controls, {{IDC_SAVE, save}, {IDC_CANCEL, cancel}});
}

void CIsdnTraceDataDlg::SetProgress(int position) {
  // QProgressBar ignores a value outside the range set in the constructor.
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setValue(position);
}
