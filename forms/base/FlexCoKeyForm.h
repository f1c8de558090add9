#pragma once
// The flexible CO buttons of the extension ports, as both levels show them: one page per port,
// one grid of its 24 keys. The form guards the CO key tables (KeyTableGuard.h): the marks are
// taken when it opens, the check runs before OK, Apply and every page change; every page shows
// the first page's description lines.

#include "forms/base/PagedForm.h"

class CFlexCoKeyForm : public CPagedForm {
  Q_OBJECT
public:
  CFlexCoKeyForm(const SettingFormDef& def, CPC470Doc* doc);

protected:
  void OnScreenCopied() override;
  int CheckScreen() override;
  void OnPageEntered(int k) override;
};
