/*
 * Runs a tabbed screen of two stacked data grids, each over a caption grid, where the lower pair
 * appears only on the first kStationPages pages. A tab change or a jump hides the grids, reloads
 * those of the chosen page, rewrites the captions and then shows and places the grids again. Two
 * page numbers steer this: m_page decides which grids are visible and how they are laid out,
 * m_captionPage which captions they carry, and after a jump the two may differ. m_page must
 * therefore be current before the grids are shown.
 */
#include "forms/base/FlexPfKeyForm.h"

#include "forms/base/KeyTableGuard.h"
#include "platform/core/Profile.h"

#include <algorithm>
#include <cstdio>

CFlexPfKeyForm::CFlexPfKeyForm(const SettingFormDef& def, CPC470Doc* doc)
    : CMultiGridForm(def, doc) {
  // The row lists the caption grid before the station grid, hence the crossed indexes. With fewer
  // than two further grids neither is attached.
  if (def.moreGrids.size() >= 2) {
    AttachGrid(m_grid2, def.moreGrids[1]);
    AttachGrid(m_hdrgrid2, def.moreGrids[0]);
  }
}

void CFlexPfKeyForm::OnInitialUpdate() {
  // ShowCaptions reads this section, so it is filled before the base class opens the screen. The
  // constructor could not do it, as StationTitle is pure virtual there.
  m_section2 = "Systemdata\\" + StationTitle();
  CMultiGridForm::OnInitialUpdate();
  // The station grid lies over the lower part of its caption grid.
  if (QWidget* w = m_hdrgrid2.GetSafeWidget())
    w->raise();
  if (QWidget* w = m_grid2.GetSafeWidget())
    w->raise();
}

void CFlexPfKeyForm::OnScreenCopied() {
  MarkKeyTables(GetDocument(), KeyTables::PfKeys);
}

int CFlexPfKeyForm::CheckScreen() {
  return CheckKeyTables(GetDocument(), KeyTables::PfKeys);
}

std::vector<CSysDataGrid*> CFlexPfKeyForm::EditOrder() {
  return {&m_grid, &m_grid2};
}

// The station grid comes before the button grid; OnSelchangeTab turns the order round for its
// reload. A page number out of range, such as -1 for no tab, gives an empty list.
std::vector<CMultiGridForm::GridSection> CFlexPfKeyForm::PageGrids(int k) const {
  if (k < 0 || k >= static_cast<int>(Pages().size()))
    return {};
  auto* self = const_cast<CFlexPfKeyForm*>(this);
  if (k < kStationPages)
    return {{&self->m_grid2, StationSection(k)}, {&self->m_grid, Pages()[k]}};
  return {{&self->m_grid, Pages()[k]}};
}

void CFlexPfKeyForm::SetupGrids() {
  SetupGrid(m_grid2, StationSection(0), &m_hdrgrid2);
  SetupGrid(m_grid, Pages().front(), &m_hdrgrid);
  BindFrameToGrids();
  // Holds for one layout only: LayoutControls clears it once it has placed the grids.
  m_openingLayout = true;
  m_captionPage = 0;
  ShowCaptions(0);
}

void CFlexPfKeyForm::ShowCaptions(int k) {
  CPC470Doc* doc = GetDocument();
  char key[24];
  // Page 0 looks up "Page1Header". The key is also the default, so a missing profile entry shows
  // its own name as the caption.
  std::snprintf(key, sizeof key, "Page%dHeader", k + 1);
  struct Caption {
    CMyGrid& grid;
    const std::string& profileSection;
    std::string labels;
  };
  const Caption captions[] = {{m_hdrgrid, m_section, Def().title},
                              {m_hdrgrid2, m_section2, StationTitle()}};
  for (const Caption& c : captions) {
    if (c.grid.GetSafeWidget() == nullptr)
      continue;
    std::string text = zb::profile().getString(c.profileSection, key, key);
    if (doc != nullptr)
      text = doc->GetLabel(text, c.labels);
    c.grid.SetFixedAlignment(0, 1);
    c.grid.SetRow(0);
    c.grid.SetCol(0);
    c.grid.SetText(text);
    QSize total;
    c.grid.GetTotalSizePixels(total);
    // The single caption column is stretched to the full width of the grid.
    c.grid.SetColWidthPixels(0, total.width());
  }
}

void CFlexPfKeyForm::Heights(int cy, int& h, int& s) {
  h = m_grid.GetRowHeightPixels(1);
  // The data grids share what is left after two caption rows and 82 pixels of fixed space: cy 600
  // and h 20 give s = (600 - 122) / 2 = 239. A low form makes s negative, so the layout clamps
  // each height at 0.
  s = (cy - (2 * h + 82)) / 2;
}

int CFlexPfKeyForm::ButtonCaptionHeight(int h, bool opening) const {
  return h + (opening ? 85 : 80);
}

int CFlexPfKeyForm::StationCaptionHeight(int h, int s) const {
  return s + 2 * h + 82;
}

void CFlexPfKeyForm::LayoutControls(int cx, int cy) {
  PlaceTabs(cx);
  QWidget* buttons = m_grid.GetSafeWidget();
  QWidget* caption = m_hdrgrid.GetSafeWidget();
  QWidget* stations = m_grid2.GetSafeWidget();
  QWidget* caption2 = m_hdrgrid2.GetSafeWidget();
  // Leaving here keeps m_openingLayout set, so the opening numbers still apply to the first layout
  // that finds all four grids.
  if (buttons == nullptr || caption == nullptr || stations == nullptr || caption2 == nullptr)
    return;
  int h = 0, s = 0;
  Heights(cy, h, s);
  // The opening places the grids with numbers of its own; every later size change with these.
  const bool opening = m_openingLayout;
  m_openingLayout = false;
  caption->setGeometry(0, 80, cx, std::max(0, ButtonCaptionHeight(h, opening)));
  if (m_page < kStationPages) {
    // With h 20 and s 239 the buttons start at 101, the station caption at 341 and the station
    // grid at 362. While opening, the button grid is 30 pixels shorter.
    buttons->setGeometry(0, h + 81, cx, std::max(0, opening ? s - 30 : s));
    caption2->setGeometry(0, h + s + 82, cx, std::max(0, StationCaptionHeight(h, s)));
    stations->setGeometry(0, s + 2 * h + 83, cx, std::max(0, s));
  } else {
    // Without a station grid the buttons take the rest of the form, 499 pixels for cy 600 and h
    // 20.
    buttons->setGeometry(0, h + 81, cx, std::max(0, cy - h - 81));
  }
}

void CFlexPfKeyForm::ShowPageGrids() {
  const bool station = m_page < kStationPages;
  for (CMyGrid* g : {static_cast<CMyGrid*>(&m_hdrgrid2), static_cast<CMyGrid*>(&m_grid2)})
    if (QWidget* w = g->GetSafeWidget())
      w->setVisible(station);
  for (CMyGrid* g : {static_cast<CMyGrid*>(&m_hdrgrid), static_cast<CMyGrid*>(&m_grid)})
    if (QWidget* w = g->GetSafeWidget())
      w->show();
  // The grids for the size the form has now: a resize on a page without station grid left it
  // where it was.
  LayoutControls(width(), height());
}

void CFlexPfKeyForm::RefreshGrid() {
  // The captions return by m_captionPage, not m_page, since a jump may have left those of an
  // earlier page in place.
  CMultiGridForm::RefreshGrid();
  // The reloads laid the caption grids out afresh: the captions stay what they were.
  ShowCaptions(m_captionPage);
}

void CFlexPfKeyForm::OnSelchangeTab() {
  const int k = m_tab ? m_tab->GetCurSel() : -1;
  if (k < 0 || k >= static_cast<int>(Pages().size()))
    return;
  for (CMyGrid* g : {static_cast<CMyGrid*>(&m_grid), static_cast<CMyGrid*>(&m_grid2),
                     static_cast<CMyGrid*>(&m_hdrgrid), static_cast<CMyGrid*>(&m_hdrgrid2)})
    if (QWidget* w = g->GetSafeWidget())
      w->hide();
  std::vector<GridSection> grids = PageGrids(k);
  std::reverse(grids.begin(), grids.end()); // the button grid first
  LoadPage(grids);
  // Whatever page was loaded, the column descriptions come from the first page's sections, so this
  // has to follow LoadPage.
  ShowDescriptionsOf(m_grid2, StationSection(0));
  ShowDescriptionsOf(m_grid, Pages().front());
  m_captionPage = k;
  ShowCaptions(k);
  // Set before ShowPageGrids, which reads it for the visibility and, through LayoutControls, for
  // the placing.
  m_page = k;
  ShowPageGrids();
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setFocus(Qt::OtherFocusReason);
}

void CFlexPfKeyForm::GoToItem(const std::string& entryText, int item) {
  // The sections in the order they are compared: button and station of the first four pages,
  // then the buttons of the others.
  int page = -1;
  bool station = false;
  for (int k = 0; k < static_cast<int>(Pages().size()) && page < 0; ++k) {
    // The text must equal a section name exactly. Without a match page stays -1: nothing is
    // reloaded, and the grids of the current tab are shown again.
    if (entryText == Pages()[k])
      page = k;
    else if (k < kStationPages && entryText == StationSection(k)) {
      page = k;
      station = true;
    }
  }
  for (CMyGrid* g : {static_cast<CMyGrid*>(&m_grid), static_cast<CMyGrid*>(&m_grid2),
                     static_cast<CMyGrid*>(&m_hdrgrid), static_cast<CMyGrid*>(&m_hdrgrid2)})
    if (QWidget* w = g->GetSafeWidget())
      w->hide();
  if (page >= 0) {
    if (m_tab)
      m_tab->SetCurSel(page); // selects without the page-change handlers
    std::vector<JumpReload> reloads;
    // The grid holding the item is reloaded last and is the only one flagged true; the other grid
    // of the page is reloaded along with it so that both show the same page.
    if (station)
      reloads = {{&m_grid, Pages()[page], false}, {&m_grid2, entryText, true}};
    else if (page < kStationPages)
      reloads = {{&m_grid2, StationSection(page), false}, {&m_grid, entryText, true}};
    else
      reloads = {{&m_grid, entryText, true}};
    JumpGrids(reloads, station ? m_grid2 : m_grid, item);
  }
  if (m_tab)
    m_page = m_tab->GetCurSel();
  if (JumpShowsPageCaptions())
    m_captionPage = m_page;
  // The reloads laid the caption grids out afresh.
  ShowCaptions(m_captionPage);
  ShowPageGrids();
  // A hidden grid takes no focus: the target takes it once shown.
  if (page >= 0)
    if (QWidget* w = (station ? m_grid2 : m_grid).GetSafeWidget())
      w->setFocus(Qt::OtherFocusReason);
}
