#pragma once
// The key forms of the extension jacks and the DSS consoles. Each guards its key tables with the
// field mapper's marks, taken when it opens, and checks, run before OK, Apply and every page
// change (forms/base/KeyTableGuard.h): a key made incomplete refuses, one that had no function
// when the form opened does not.
// - Flexible CO buttons: eight pages of one grid, the 24 keys of an extension port each; every
//   page shows the first page's description lines; a jump selects the page of its section and
//   the item's column.
// - Flexible PF buttons: eight pages of a button grid under its caption grid, and on the first
//   four pages a station grid (the one-touch numbers of the jack's second port) under a caption
//   grid of its own; the captions are the profile's "Page%dHeader" texts of the page.
// - DSS consoles: a page per console, each of three grids stacked (DSS, CO and PF keys).

#include "forms/base/DssConsoleForm.h"
#include "forms/base/FlexCoKeyForm.h"
#include "forms/base/FlexPfKeyForm.h"
#include "forms/base/KeyTableGuard.h"
#include "forms/base/MultiGridForm.h"
#include "forms/extension/ExtensionFormDef.h"

#include <string>

class CViewExtJackFlexCoBtn : public CFlexCoKeyForm {
  Q_OBJECT
public:
  explicit CViewExtJackFlexCoBtn(CPC470Doc* doc);
};

class CViewExtJackFlexPfBtn : public CFlexPfKeyForm {
  Q_OBJECT
public:
  explicit CViewExtJackFlexPfBtn(CPC470Doc* doc);

  std::string StationTitle() const override;
  std::string StationSection(int k) const override;
};

class CViewDssConsole : public CDssConsoleForm {
  Q_OBJECT
public:
  explicit CViewDssConsole(CPC470Doc* doc);

  std::string DssSection(int k) const override;
  std::string CoSection(int k) const override;
  std::string PfSection(int k) const override;
};
