#pragma once
// The flexible PF buttons, as both levels show them: eight pages of a button grid under its
// caption grid, and on the first four pages a station grid (the one-touch numbers of the jack's
// second port) under a caption grid of its own; the captions are the profile's "Page%dHeader"
// texts of the page. The form guards the PF key tables (KeyTableGuard.h): the marks are taken
// when it opens, the check runs before OK, Apply and every page change. The row's further grids
// are the station caption grid and the station grid, in this order. A level names the station
// sections.

#include "forms/base/MultiGridForm.h"

#include <string>

class CFlexPfKeyForm : public CMultiGridForm {
  Q_OBJECT
public:
  CFlexPfKeyForm(const SettingFormDef& def, CPC470Doc* doc);

  void OnInitialUpdate() override;
  void OnSelchangeTab() override;
  void GoToItem(const std::string& entryText, int item) override;

  // The pages that have a station grid.
  static constexpr int kStationPages = 4;
  // The title of the station grids (the first page's section, the profile section of its
  // captions and the language section of their texts) and the station section of page k (k
  // below kStationPages).
  virtual std::string StationTitle() const = 0;
  virtual std::string StationSection(int k) const = 0;
  // The heights of the caption grids above the button grid and the station grid, for the row
  // height h, the half height s and whether the form is still opening. Here each reaches into
  // the data grid below it, which covers the rest, and the opening has a number of its own (the
  // full level's); a level may make them one row high.
  virtual int ButtonCaptionHeight(int h, bool opening) const;
  virtual int StationCaptionHeight(int h, int s) const;
  // Whether a jump shows the captions of the page it selects; the full level keeps those of the
  // page shown before.
  virtual bool JumpShowsPageCaptions() const { return false; }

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
