#include "smdrmonitor/ui/SmdrMonitorCommands.h"

#include "link/ConnectState.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameState.h"
#include "smdrmonitor/ui/SmdrMonitorDlg.h"

void RegisterSmdrMonitor() {
  // The monitor uses the serial link without a connection.
  RegisterHandlerCommand(ID_SMDR_MONITOR, RunSmdrMonitor,
                         [] { return FrameState().m_connKind == CONN_NONE; });
}
