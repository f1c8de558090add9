#include "features/Features.h"

#include "forms/extension/ExtensionForms.h"
#include "forms/system/SystemForms.h"
#include "link/ui/LinkCommands.h"
#include "maintenance/ui/MaintenanceDialogs.h"

namespace {

const CFeature kFeatures[] = {
    {"system forms", RegisterSystemForms},
    {"extension forms", RegisterExtensionForms},
    {"connect commands", RegisterLinkCommands},
    {"maintenance dialogs", RegisterMaintenanceDialogs},
};

} // namespace

const CFeature* Features(int* count) {
  if (count != nullptr)
    *count = static_cast<int>(sizeof kFeatures / sizeof kFeatures[0]);
  return kFeatures;
}

void RegisterFeatures() {
  for (const CFeature& feature : kFeatures)
    feature.registerAll();
}
