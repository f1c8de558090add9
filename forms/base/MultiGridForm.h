#pragma once
// A paged setting form with several data grids on a page, some of them under a caption grid of
// their own (the DSS consoles, the flexible PF buttons). What it adds to the paged form:
// - every open cell edit ends, grid by grid in the form's order, before OK, Apply and a page
//   change; the first refused value keeps the form where it is, and the check does not run;
// - Cancel ends only the open edit of the data grid m_grid (the others go with the discarded
//   edits), and closing the frame ends that of whichever grid has one open;
// - an update reloads each grid of the page shown, in the form's order, with painting suspended;
// - a jump reloads the grids of the page, each on its own current cell, moves the target grid's
//   cursor to the item's column and gives it the focus and its description line.
// The grids besides m_grid and its header bands are further grid controls of the form's row
// (SettingFormDef::moreGrids), bound by AttachGrid; the form builds, places and shows them.

#include "forms/base/PagedForm.h"

#include <string>
#include <vector>

class CMultiGridForm : public CPagedForm {
  Q_OBJECT
public:
  CMultiGridForm(const SettingFormDef& def, CPC470Doc* doc);

protected:
  // A data grid and the section it shows.
  struct GridSection {
    CSysDataGrid* grid;
    std::string section;
  };

  // The data grids whose open edits end, in this order, before OK, Apply and a page change.
  virtual std::vector<CSysDataGrid*> EditOrder() = 0;
  // The data grids of page k with their sections, in the order an update reloads them.
  virtual std::vector<GridSection> PageGrids(int k) const = 0;

  bool EndCellEdits() override;
  void RefreshGrid() override;

  // Binds a further grid control of the form's template; false when the template has none.
  bool AttachGrid(CMyGrid& grid, int controlId);
  // Builds a data grid on opening from a section, under the caption grid header when given.
  void SetupGrid(CSysDataGrid& grid, const std::string& section, CMyGrid* header = nullptr);
  // After every grid was built: closing the frame ends the open edit of whichever data grid of
  // EditOrder has one, and stays while its value is refused.
  void BindFrameToGrids();
  // The page-change reload: each grid rebuilt from its section, its cursor on the first cell.
  static void LoadPage(const std::vector<GridSection>& grids);
  // Loads a grid's description lines from a section's block and shows its current one.
  static void ShowDescriptionsOf(CSysDataGrid& grid, const std::string& section);
  // A grid of a jump: reloaded on its own current cell (goTo) or as an update.
  struct JumpReload {
    CSysDataGrid* grid;
    std::string section;
    bool goTo = true;
  };
  // The jump: the target's cursor goes to column (its row stays), each grid is reloaded in the
  // order given, and the target takes the focus and shows its description line.
  void JumpGrids(const std::vector<JumpReload>& reloads, CSysDataGrid& target, int column);
  // Sets painting on or off on the grids given.
  static void SetRedraw(const std::vector<GridSection>& grids, bool on);
};
