#pragma once
// The constants that make one setting form: its title, screen, update hint, dialog template,
// controls, the way a program-list jump finds an item and its pages. Each group of forms keeps a
// table of them (forms/system/SettingFormTable.cpp, forms/extension/ExtensionFormTable.cpp);
// a row with pages opens as a paged form (forms/base/PagedForm.h).

#include "platform/qt/DialogTemplate.h"

#include <optional>
#include <string>
#include <vector>

// Fixed control ids of every setting form's template.
enum SettingFormControl {
  IDC_FORM_OK = 1029,
  IDC_FORM_APPLY = 301,
  IDC_FORM_CANCEL = 304,
  IDC_FORM_HELP = 305,
  IDC_FORM_COPY = 306,
  IDC_FORM_PASTE = 307,
  IDC_FORM_PASTEALL = 308,
  IDC_FORM_HANDLING = 309,
  IDC_FORM_IMPORT = 310,
  IDC_FORM_EXPORT = 311,
  IDC_FORM_DESC = 1056,
  IDC_FORM_TAB = 1149,
};

// The height of the button band above a form's grids, in pixels.
inline constexpr int kFormBandHeight = 50;

// How a program-list jump selects an item: the data row item - 1 (sections with one item per
// row) or the grid column item (one item per column).
enum class ItemJump { Row, Column };

// How high a header band is: as high as its own top plus the row height h, reaching under the
// data grid, which covers the rest and the band's scroll bar (the full level's forms), or the
// row height h alone, without scroll bars (the limited level's).
enum class HeaderBandHeight { TopPlusRow, Row };

// The row copy buttons of a form's template.
enum class CopyButtons {
  None,   // the template has none
  Hidden, // the template holds them hidden: captioned, never shown
  Shown,  // Copy, Paste and Paste All work
};

// The header bands a page shows: all the form has.
inline constexpr int kAllHeaderBands = -1;

// One page of a paged form: the section its grid shows, how many of the form's header bands
// (upper first) stand above its data grid (the others are hidden on it), whether Copy works on
// it and how a jump selects an item on it (the form's way when not given).
struct FormPage {
  FormPage(const char* s, int bands = kAllHeaderBands, bool copyOn = true,
           std::optional<ItemJump> how = std::nullopt)
      : section(s), headerBands(bands), copy(copyOn), jump(how) {}
  const char* section;
  int headerBands;
  bool copy;
  std::optional<ItemJump> jump;
};

struct SettingFormDef {
  const char* viewClass; // the run-time class name of the form
  const char* title;     // section, help topic, profile section "Systemdata\" + title
  int screen;            // unit of the copies between the images (1 to 61)
  int screenId;          // update hint and exchange-read key
  int templateId;        // dialog resource
  int templateCx;        // template size in dialog units
  int templateCy;
  int gridId;   // data grid control
  int headerId; // header grid control, 0 for none
  int command;  // the System menu command that opens it
  ItemJump jump;
  CopyButtons copy;
  int header2Id = 0;       // the lower band of a two-band header (under headerId), 0 for none
  int pasteSkipColumn = 0; // the grid column a row paste leaves unchanged, 0 for none
  // Further buttons of the band, left to right after the visible ones (ids of this list).
  std::vector<int> bandButtons = {};
  // The pages in tab order (section, header bands shown, Copy); empty for a form without pages.
  // A form whose title is not its first page's section shows its first page under another title.
  std::vector<FormPage> pages = {};
  // Further grid controls of a form with several grids (data or caption grids, in template
  // order after the header bands); the form binds and places them itself.
  std::vector<int> moreGrids = {};
  HeaderBandHeight headerHeight = HeaderBandHeight::TopPlusRow;
};

// The controls of a form's template in template order: the data grid, OK, Apply, Cancel,
// Help, the copy buttons (visible in the button row or hidden), the header grids (upper band
// first), the further grids, the description line.
std::vector<zb::DlgControl> SettingFormControls(const SettingFormDef& def);
