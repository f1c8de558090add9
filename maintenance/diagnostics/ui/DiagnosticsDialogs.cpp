/*
 * Makes four maintenance dialogs available by class name and ties one menu or frame command to
 * each; a command finds its dialog through the name string alone, so the string must be spelled
 * the same in both registrations.
 */
#include "maintenance/diagnostics/ui/DiagnosticsDialogs.h"

#include "maintenance/diagnostics/ui/AlarmInformationDlg.h"
#include "maintenance/diagnostics/ui/DiagnosticDlg.h"
#include "maintenance/diagnostics/ui/IsdnTraceDataDlg.h"
#include "maintenance/diagnostics/ui/MemoryReadWriteDlg.h"
#include "maintenance/ui/RegisterModal.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"

void RegisterDiagnosticsDialogs() {
  RegisterModal<CDiagnosticDlg>("CDiagnosticDlg");
  RegisterDialogCommand(ID_MAINT_DIAGNOSTIC, "CDiagnosticDlg");
  // The memory dialog is on no menu; the About box opens it as well.
  RegisterModal<CMemoryReadWriteDlg>("CMemoryReadWriteDlg");
  RegisterModal<CIsdnTraceDataDlg>("CIsdnTraceDataDlg");
  RegisterModal<CAlarmInformationDlg>("CAlarmInformationDlg");
  RegisterDialogCommand(ID_MAINT_MEMORY_READ_WRITE, "CMemoryReadWriteDlg");
  RegisterDialogCommand(ID_MAINT_ISDN_TRACE, "CIsdnTraceDataDlg");
  RegisterDialogCommand(ID_MAINT_ALARM_INFORMATION, "CAlarmInformationDlg");
}
