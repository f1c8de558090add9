#pragma once
// The voice-message form of the ISDN extension ports (screen 7). Screen 7 owns no items, so the
// form only shows fields of other screens: it reads nothing from the exchange, reloads on no hint
// and commits nothing. No command opens it; it exists as a view class. The port settings and the
// features of the ISDN extension ports are rows of the extension form table (their second header
// band, paste skip column and page-change layout are the table's).

#include "forms/base/SettingForm.h"

class CViewIsdnExtVoiceMsg : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewIsdnExtVoiceMsg(CPC470Doc* doc);

  // OK and Apply: nothing to copy (the screen owns no items); a frame marked modified is told
  // the others as any form does. Cancel closes without ending the open cell edit: a value
  // still being typed is dropped.
  void OnButtonOk();
  void OnButtonApply();
  void OnButtonCancel();
};
