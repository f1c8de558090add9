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

#include "forms/base/KeyTableGuard.h"
#include "forms/base/MultiGridForm.h"
#include "forms/extension/ExtensionFormDef.h"

#include <string>

class CViewExtJackFlexCoBtn : public CPagedForm {
  Q_OBJECT
public:
  explicit CViewExtJackFlexCoBtn(CPC470Doc* doc);

protected:
  void OnScreenCopied() override;
  int CheckScreen() override;
  void OnPageEntered(int k) override;
};

class CViewExtJackFlexPfBtn : public CMultiGridForm {
  Q_OBJECT
public:
  explicit CViewExtJackFlexPfBtn(CPC470Doc* doc);

  void OnInitialUpdate() override;
  void OnSelchangeTab() override;
  void GoToItem(const std::string& entryText, int item) override;

  // The pages that have a station grid.
  static constexpr int kStationPages = 4;
  // The station grid's section of page k (k below kStationPages).
  static std::string StationSection(int k);

  CSysDataGrid m_grid2; // the station grid, under caption grid m_hdrgrid2
  std::string m_section2;

protected:
  void OnScreenCopied() override;
  int CheckScreen() override;
  void SetupGrids() override;
  void LayoutControls(int cx, int cy) override;
  void RefreshGrid() override;
  std::vector<CSysDataGrid*> EditOrder() override;
  std::vector<GridSection> PageGrids(int k) const override;

private:
  // Writes the caption texts of page k into both caption grids, each over the whole width.
  void ShowCaptions(int k);
  // Shows the grids of the page shown and places them for the form's size.
  void ShowPageGrids();
  // The row height h and the half height s of the layout.
  void Heights(int cy, int& h, int& s);

  bool m_openingLayout = false;
  int m_captionPage = 0; // the page whose captions the caption grids show
};

class CViewDssConsole : public CMultiGridForm {
  Q_OBJECT
public:
  explicit CViewDssConsole(CPC470Doc* doc);

  void OnSelchangeTab() override;
  void GoToItem(const std::string& entryText, int item) override;

  // The sections of console k's grids.
  static std::string DssSection(int k);
  static std::string CoSection(int k);
  static std::string PfSection(int k);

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
