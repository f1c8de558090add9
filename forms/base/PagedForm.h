#pragma once
// A setting form that shows its screen on several pages: a tab strip under the button band
// switches one data grid (and its header grid) between the pages' sections. Leaving a page ends
// the open cell edit and runs the form's check, either of which can keep the user on the page;
// entering one rebuilds the grid from its section. The screen is still committed and
// discarded whole.
//
// The form's title names the profile section, the help topic and the language section of the
// tab captions; it is mostly the first page's section, but need not be. Each page says how many
// of the form's header bands it shows and whether Copy works on it; a page change or a jump to
// another page places the grids and sets Copy for the page entered. A jump to another page
// forgets the marked copy source as a page change by its tab does: the mark is kept by its key
// text, which would name a row of the other page's section.
//
// A row of a form table with pages (SettingFormDef::pages) opens as a paged form
// (CreateSettingForm).

#include "forms/base/FormTabCtrl.h"
#include "forms/base/SettingForm.h"

#include "screens/ChildFrame.h"

#include <QPointer>
#include <map>
#include <string>
#include <vector>

// The top of the grids of a paged form, and the height of its tab strip.
inline constexpr int kPagedGridTop = 80;
inline constexpr int kPagedTabHeight = 55;

class CPagedForm : public CSettingForm {
  Q_OBJECT
public:
  // The grid opens on pages[0].
  CPagedForm(const SettingFormDef& def, std::vector<FormPage> pages, CPC470Doc* doc);
  // A paged form whose dialog template holds more than the shape's controls.
  CPagedForm(const SettingFormDef& def, const zb::DlgTemplate& formTemplate,
             std::vector<FormPage> pages, CPC470Doc* doc);

  void OnInitialUpdate() override;
  void GoToItem(const std::string& entryText, int item) override;

  // Leaving the page shown: 1 refuses the change, 0 allows it.
  virtual int OnSelchangingTab();
  // Entering the page the tab strip selected.
  virtual void OnSelchangeTab();

  const std::vector<std::string>& Pages() const { return m_pages; }

  QPointer<CFormTabCtrl> m_tab;
  int m_page = 0;

protected:
  std::string CurrentTitle() const override;
  void LayoutControls(int cx, int cy) override;
  int GridTop() const override { return kPagedGridTop; }
  int HeaderBands() const override;
  bool CopyOnPage() const override;
  // How a jump selects an item on page k: the page's way, else the form's.
  ItemJump PageJump(int k) const;
  // The row height a page change places the grids with, measured before the new page's grid is
  // built: that of the data grid's row 1.
  virtual int PageChangeRowHeight() { return m_grid.GetRowHeightPixels(1); }
  // Where a jump goes: the page (-1 keeps the page shown) and whether the item is a row or a
  // column there. The page whose title equals the entry text; the form's jump kind.
  virtual void JumpTarget(const std::string& entryText, int& page, ItemJump& how);
  // Further steps of entering page k, after the grid was rebuilt and its sort reset.
  virtual void OnPageEntered(int) {}
  // Forgets the copy source and disables Paste and Paste All.
  void ForgetCopySource();

private:
  // Places the tab control across the form, under the button band.
  void PlaceTabs(int cx);
  // Places the grids, shows the header bands and sets Copy for the page shown.
  void EnterPageShape(int h);

  std::vector<std::string> m_pages;
  std::vector<FormPage> m_shapes;
};

// The form of a table row: a paged form when the row has pages, else the setting form.
QWidget* CreateSettingForm(const SettingFormDef& def, CPC470Doc* doc);

// Registers the view class of every row of a form table: the factory of ownClasses under the
// row's class name where it has one, else the row's common form (CreateSettingForm). The rows
// must live as long as the program.
void RegisterFormTable(const std::vector<SettingFormDef>& rows,
                       const std::map<std::string, ViewFactory>& ownClasses);
