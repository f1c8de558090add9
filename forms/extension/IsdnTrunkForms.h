#pragma once
// The trunk side of the ISDN interfaces. The ISDN port form and the CO port settings are the
// common copy form of their rows (the CO port settings' row keeps each port's name, grid column
// 1, out of every paste); the call handling table writes the extension number of its twelve
// jack columns under their captions and runs its three consistency checks before every commit;
// the trunk-group form shows the CO ports without owning any item of its own and talks to no
// exchange.

#include "forms/base/SettingForm.h"
#include "forms/extension/ExtensionFormDef.h"

#include <string>

class CSysData;

// The number of the extension on physical extension ext as the call handling table writes it
// under a jack caption: the digits of its numbering entry's prefix (at most three), then its own
// digit or digits. Digit code 0 shows as a blank, 1 to 9 as "1" to "9", 10 as "0" and 11 to 15
// as the dial characters "*", "#", "F", "-" and "S". A station without a number gives "".
std::string JackCaptionNumber(const CSysData& work, int ext);

// The CO ISDN call handling table.
class CViewIsdnCoDDIMSN : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewIsdnCoDDIMSN(CPC470Doc* doc);

  void OnInitialUpdate() override;
  void GoToItem(const std::string& entryText, int item) override;
  // Appends, under the caption of each of the twelve jack columns, the number of its extension
  // in the working image, through the grid control's own current cell (which it leaves on the
  // caption row), and makes the caption row two lines tall. Right after a build of the grid
  // only: the captions then hold the screen description's text.
  void ShowJackNumbers();

protected:
  // The port check, the number check and the intercept check, in this order: the first code
  // that refuses.
  int CheckScreen() override;
  // The reload after another form's commit also writes the jack numbers.
  void RefreshGrid() override;
};

// The ISDN CO trunk-group form (screen 3). It owns no items and nothing opens it but its class
// name: it reads nothing from the exchange, reloads on every hint, and its OK and Apply only end
// the edit and commit the empty screen, without exchange write or hint.
class CViewIsdnCoTrg : public CSettingForm {
  Q_OBJECT
public:
  explicit CViewIsdnCoTrg(CPC470Doc* doc);

  int ReadScreenFromPbx(int scrid) override;
  void OnUpdate(IDocView* sender, int hint) override;
  void OnButtonOk() override;
  void OnButtonApply() override;
  void OnButtonCancel() override;

  // Its section, which is not its title.
  static constexpr const char* kSection = "Isdn Co Trg";

protected:
  std::string CurrentTitle() const override { return kSection; }

private:
  void CommitEmptyScreen();
};

// The view-class factories of the ISDN trunk forms with a class of their own.
QWidget* CreateIsdnTrunkForm(const std::string& viewClass, CPC470Doc* doc);
// The trunk-group form's constants (it has no command and no row of the form table).
const SettingFormDef& IsdnCoTrgDef();
