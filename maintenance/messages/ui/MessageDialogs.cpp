/*
 * Makes the three dialogs creatable by class name and ties two of them to commands; a command
 * finds its dialog through the name string, so both strings must stay the same.
 */
#include "maintenance/messages/ui/MessageDialogs.h"

#include "maintenance/messages/ui/LcdSmdrDataDlg.h"
#include "maintenance/messages/ui/OgmAllClearDlg.h"
#include "maintenance/messages/ui/VoiceMsgInfoDlg.h"
#include "maintenance/ui/RegisterModal.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"

void RegisterMessageDialogs() {
  RegisterModal<COGMAllClearDlg>("COGMAllClearDlg");
  RegisterModal<CLcdSmdrDataDlg>("CLcdSmdrDataDlg");
  // For the About box's hidden entry.
  RegisterModal<CVoiceMsgInfoDlg>("CVoiceMsgInfoDlg");
  RegisterDialogCommand(ID_MAINT_OGM_ALL_CLEAR, "COGMAllClearDlg");
  RegisterDialogCommand(ID_SOFT_LCD_SMDR_MESSAGES, "CLcdSmdrDataDlg");
}
