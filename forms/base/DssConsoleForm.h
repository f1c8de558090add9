#pragma once
// The DSS consoles, as both levels show them: a page per console, each of three grids stacked
// (DSS, CO and PF keys, the grids of the row's control m_grid and its two further grids). The
// form guards the console pairs and key tables (KeyTableGuard.h): the marks are taken when it
// opens, the checks run before OK, Apply and every page change. Every page shows the first
// console's description lines; a jump chooses the grid by the title's last word ("Co", "Pf",
// else DSS) and the console by its first digit 2, 3 or 4. A level names the sections.

#include "forms/base/MultiGridForm.h"

#include <string>

class CDssConsoleForm : public CMultiGridForm {
  Q_OBJECT
public:
  CDssConsoleForm(const SettingFormDef& def, CPC470Doc* doc);

  void OnSelchangeTab() override;
  void GoToItem(const std::string& entryText, int item) override;

  // The sections of console k's grids.
  virtual std::string DssSection(int k) const = 0;
  virtual std::string CoSection(int k) const = 0;
  virtual std::string PfSection(int k) const = 0;

  CSysDataGrid m_grid2; // CO keys
  CSysDataGrid m_grid3; // PF keys

protected:
  void OnScreenCopied() override;
  int CheckScreen() override;
  void SetupGrids() override;
  void LayoutControls(int cx, int cy) override;
  std::vector<CSysDataGrid*> EditOrder() override;
  std::vector<GridSection> PageGrids(int k) const override;
};
