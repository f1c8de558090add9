/*
 * Keeps one constant table that pairs a feature name with its registration function, and walks it
 * from top to bottom to register them. Features hands out the same table for inspection without
 * calling anything. RegisterFeatures keeps no record of having run, so a second call would run
 * every registration again.
 */
#include "features/Features.h"

#include "editors/ui/TextEditors.h"
#include "forms/extension/ExtensionForms.h"
#include "forms/limited/LimitedForms.h"
#include "forms/routing/RoutingForms.h"
#include "forms/system/SystemForms.h"
#include "help/ui/HelpViews.h"
#include "link/ui/LinkCommands.h"
#include "maintenance/diagnostics/ui/DiagnosticsDialogs.h"
#include "maintenance/messages/ui/MessageDialogs.h"
#include "maintenance/settings/ui/SettingsDialogs.h"
#include "maintenance/software/ui/SoftwareDialogs.h"
#include "proglist/ui/ProgramListViews.h"
#include "smdrmonitor/ui/SmdrMonitorCommands.h"

namespace {

const CFeature kFeatures[] = {
    {"system forms", RegisterSystemForms},
    {"extension forms", RegisterExtensionForms},
    {"routing and hunting forms", RegisterRoutingForms},
    {"limited forms", RegisterLimitedForms},
    {"connect commands", RegisterLinkCommands},
    {"software dialogs", RegisterSoftwareDialogs},
    {"diagnostics dialogs", RegisterDiagnosticsDialogs},
    {"message dialogs", RegisterMessageDialogs},
    {"settings dialogs", RegisterSettingsDialogs},
    {"call-record monitor", RegisterSmdrMonitor},
    {"help texts", RegisterHelpViews},
    {"program list", RegisterProgramList},
    {"text editors", RegisterTextEditors},
};

} // namespace

// The table has no end marker, so a caller that walks it needs the count; null is accepted when
// only the pointer is wanted.
const CFeature* Features(int* count) {
  if (count != nullptr)
    *count = static_cast<int>(sizeof kFeatures / sizeof kFeatures[0]);
  return kFeatures;
}

void RegisterFeatures() {
  for (const CFeature& feature : kFeatures)
    feature.registerAll();
}
