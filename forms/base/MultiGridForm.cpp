/*
 * Extends the edit, reload and jump steps of a paged form to several grids, which the derived form
 * names through EditOrder and PageGrids. Grids are bound with AttachGrid before SetupGrid builds
 * them. BindFrameToGrids then replaces the frame's edit hooks, which the base form points at
 * m_grid alone.
 */
#include "forms/base/MultiGridForm.h"

#include "screens/ChildFrame.h"
#include "screens/ColumnFuncGrid.h"
#include "screens/FuncFormat.h"

#include <QPointer>

CMultiGridForm::CMultiGridForm(const SettingFormDef& def, CPC470Doc* doc)
    : CPagedForm(def, def.pages, doc) {}

bool CMultiGridForm::EndCellEdits() {
  // A refusal reopens the cell with the typed text and gives it the focus, so the loop stops there
  // and leaves later grids' edits open.
  for (CSysDataGrid* grid : EditOrder())
    if (!EndCellEdit(*grid))
      return false;
  return true;
}

void CMultiGridForm::SetRedraw(const std::vector<GridSection>& grids, bool on) {
  for (const GridSection& g : grids)
    if (g.grid->GetSafeWidget() != nullptr)
      g.grid->SetRedraw(on);
}

void CMultiGridForm::RefreshGrid() {
  const std::vector<GridSection> grids = PageGrids(m_page);
  // Painting goes off on all the grids before the first reload and comes back after the last one.
  SetRedraw(grids, false);
  for (const GridSection& g : grids)
    g.grid->Reload(g.section, 0, 0, 0, 0);
  SetRedraw(grids, true);
}

bool CMultiGridForm::AttachGrid(CMyGrid& grid, int controlId) {
  QWidget* w = Controls().control(controlId);
  return w != nullptr && grid.Attach(w);
}

void CMultiGridForm::SetupGrid(CSysDataGrid& grid, const std::string& section, CMyGrid* header) {
  // Each grid set up here writes to the same label, m_desc, so the flag is set before Setup
  // receives it.
  grid.m_sharedDescription = true;
  grid.Setup(section, GetDocument(), new CFuncFormat, header, nullptr, m_desc);
}

void CMultiGridForm::BindFrameToGrids() {
  CChildFrame* frame = GetParentFrame();
  if (frame == nullptr)
    return;
  // The hooks live in the frame and may be called once the form is gone; the guarded pointer then
  // makes them report no open editor.
  QPointer<CMultiGridForm> self(this);
  auto open = [self]() -> CSysDataGrid* {
    if (!self)
      return nullptr;
    for (CSysDataGrid* grid : self->EditOrder())
      if (grid->m_edit != nullptr)
        return grid;
    return nullptr;
  };
  frame->m_hasCellEditor = [open] { return open() != nullptr; };
  frame->m_endCellEdit = [open](int commit) {
    CSysDataGrid* grid = open();
    // Nonzero means the edit has ended, so 1 is the answer when no grid has one open.
    return grid != nullptr ? grid->EndEdit(commit, 0) : 1;
  };
}

void CMultiGridForm::LoadPage(const std::vector<GridSection>& grids) {
  for (const GridSection& g : grids)
    g.grid->Reload(g.section, 1, 0, 0, 0);
}

void CMultiGridForm::ShowDescriptionsOf(CSysDataGrid& grid, const std::string& section) {
  grid.LoadDescriptions(section);
  grid.ShowDescription();
}

void CMultiGridForm::JumpGrids(const std::vector<JumpReload>& reloads, CSysDataGrid& target,
                               int column) {
  // Each grid's cell before the jump: an open edit is committed where it was opened.
  struct Cell {
    int row = 0, col = 0;
  };
  // All cells are read before the target's cursor moves. If the target is at row 4, column 2 and
  // the jump goes to column 7, its Reload still gets 4 and 2 for the open edit.
  std::vector<Cell> cells;
  for (const JumpReload& r : reloads) {
    Cell c;
    if (r.grid->m_colFunc != nullptr) {
      c.row = r.grid->m_colFunc->m_currow;
      c.col = r.grid->m_colFunc->m_curcol;
    }
    cells.push_back(c);
  }
  if (target.m_colFunc != nullptr)
    target.m_colFunc->m_curcol = column;
  for (size_t i = 0; i < reloads.size(); ++i) {
    const JumpReload& r = reloads[i];
    if (r.goTo)
      r.grid->Reload(r.section, 0, 1, cells[i].row, cells[i].col);
    else
      r.grid->Reload(r.section, 0, 0, 0, 0);
  }
  if (QWidget* w = target.GetSafeWidget())
    w->setFocus(Qt::OtherFocusReason);
  // The grids share one description line, so the target's text is shown after all the reloads.
  target.ShowDescription();
}
