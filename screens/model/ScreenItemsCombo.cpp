// Combo and mixed items: choice lists, masked values, extension lists, and the choice of a
// mixed cell's sub-item by the text of its selector cell.

#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "screens/model/ColumnFunc.h"
#include "screens/model/ItemRoutes.h"
#include "screens/model/ScreenDefs.h"
#include "screens/model/ScreenDocument.h"
#include "screens/model/ScreenItem.h"
#include "screens/model/ScreenText.h"

namespace {

void TrimTrailing(std::string& text) {
  // Only the size of the returned view is used, so resizing the string it points into is no
  // problem.
  text.resize(StripTrailingSpace(text).size());
}

// The label of the value in list, walking from the last choice to the first: the last choice
// with that value, else the first choice; empty for an empty list.
std::string ListText(CScreenItem& item, IColumnFunc* cf, const CComboChoiceList& list, int value) {
  // With the choices A=1, B=2, C=2, value 2 gives C. Value 9 matches nothing, so the walk ends
  // with the label of the front choice, A.
  std::string text;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    text = ChoiceLabel(item, cf, it->m_text);
    if (it->m_value == value)
      return text;
  }
  return text;
}

// The value of the last choice whose label is text; found tells whether there was one.
int ListValue(CScreenItem& item, IColumnFunc* cf, const CComboChoiceList& list,
              const std::string& text, bool& found) {
  found = false;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (ChoiceLabel(item, cf, it->m_text) == text) {
      found = true;
      return it->m_value;
    }
  }
  // 0 can also be the value of a real choice; only found tells the two cases apart.
  return 0;
}

} // namespace

// --- Combo item ---

void CComboItem::FillFromExtensionList() {
  AppendExtensionList(*this, m_list);
}

// A failed read still produces a text, since error comes from ReadItemNumber and is not tested
// here. Callers have to check error before they use the text.
std::string CComboItem::GetText(IColumnFunc* cf, int row, int, int& error) {
  const int value = ReadItemNumber(*this, row, error);
  // The named extension list is read afresh for each cell text, so changes to it show up. The
  // clear is needed because the fill appends and would otherwise double the choices.
  if (!m_format.empty()) {
    m_list.clear();
    FillFromExtensionList();
  }
  std::string text = ListText(*this, cf, m_list, value);
  // A value found in m_list2 overrides the text taken from m_list. This also covers ListText's
  // fallback to the first choice, which would otherwise show a wrong label for a masked value.
  for (auto it = m_list2.rbegin(); it != m_list2.rend(); ++it) {
    if (it->m_value != value)
      continue;
    IScreenDocument* doc = GetDocument();
    // Without a document the cell stays masked.
    text = doc && doc->UnmaskCells() ? ChoiceLabel(*this, cf, it->m_text) : kMaskedText;
    break;
  }
  return text;
}

// Searches m_list as it stands. When m_format names an extension list, an earlier GetText or
// CreateEditor must have filled it, because it is not rebuilt here.
int CComboItem::SetText(IColumnFunc* cf, int row, int, std::string text) {
  bool found = false;
  const int value = ListValue(*this, cf, m_list, text, found);
  // A masked cell (pasted or left as it was) stands for a value it does not show: writing it
  // would replace the hidden value, so the field stays as it is.
  if (!found && text == kMaskedText)
    return 0;
  return WriteItemNumber(*this, row, value, std::to_string(value));
}

// Creates the drop-down, fills it from m_list, adds the masked choices by label or as one masked
// row, and then picks the entry that fits the cell.
void CComboItem::CreateEditor(IColumnFunc* cf) {
  m_pColumnFunc = cf;
  if (cf == nullptr)
    return;
  const bool editable = (m_options & OPT_EDITABLE_DROPDOWN) != 0;
  const std::string current = editable ? cf->GetCellText(cf->Row(), cf->Col()) : std::string();
  // A combo that is already open is left as it is, so its entries are not added twice.
  if (cf->HasCombo())
    return;
  // The height query counts rows one higher than Row() does. A row 25 pixels high gives a combo
  // height of 20.
  cf->CreateCombo(cf->DropRect(), editable, cf->GetRowHeightPixels(cf->Row() + 1) - 5);
  if (!m_format.empty()) {
    m_list.clear();
    FillFromExtensionList();
  }
  bool matched = false;
  for (CComboChoice& choice : m_list) {
    // This trims the stored choice itself, so later reads and writes of the item compare and show
    // the trimmed text as well.
    TrimTrailing(choice.m_text);
    const std::string label = ChoiceLabel(*this, cf, choice.m_text);
    cf->ComboAddEntry(label, choice.m_value);
    if (label == current || label == cf->CellText())
      matched = true;
  }
  IScreenDocument* doc = GetDocument();
  if (doc && doc->UnmaskCells()) {
    for (CComboChoice& choice : m_list2) {
      TrimTrailing(choice.m_text);
      const std::string label = ChoiceLabel(*this, cf, choice.m_text);
      cf->ComboAddEntry(label, choice.m_value);
      if (label == current)
        matched = true;
      if (cf->CellText() == kMaskedText) {
        cf->SetCellText(cf->Row(), cf->Col(), label);
        cf->SetCellTextValue(label);
      }
    }
  } else if (!matched && !m_list2.empty()) {
    // No visible choice fits the cell, so its value is taken as a hidden one. A single masked row
    // stands for all of m_list2 and gives away no label. If the user leaves it selected, SetText
    // recognises the mask and keeps the field unchanged.
    TrimTrailing(m_list2.front().m_text);
    cf->ComboAddEntry(kMaskedText, m_list2.front().m_value);
    if (cf->CellText() != kMaskedText) {
      cf->SetCellText(cf->Row(), cf->Col(), kMaskedText);
      cf->SetCellTextValue(kMaskedText);
    }
  }
  // In an editable drop-down, text that matches no choice gets a row of its own with value -1, so
  // opening the editor does not lose it. added remembers that row; an empty cell yields a blank
  // one.
  int added = -1;
  if (!matched && editable)
    added = cf->ComboAddEntry(current, -1);
  // An exact match with the cell wins, then the blank row just added for an empty cell, then the
  // first entry. A combo without entries keeps -1 and gets no selection.
  int select = cf->ComboFindExact(cf->CellText());
  if (select < 0) {
    if (added >= 0 && current.empty())
      select = added;
    else if (cf->ComboEntryCount() > 0)
      select = 0;
  }
  if (select >= 0)
    cf->ComboSetSelection(select);
  // This must follow the mask handling above, which may have rewritten the cell, so that the
  // remembered text is what the cell now shows.
  cf->SetTextBefore(cf->CellText());
}

// --- Mixed item ---

void CMixedItem::FillFromExtensionList() {
  AppendExtensionList(*this, m_list);
}

// The section is looked up by the grid's title on each call. The returned item stays owned by the
// section.
CScreenItem* CMixedItem::HeaderItem(IColumnFunc* cf, int index) {
  IScreenDocument* doc = GetDocument();
  if (doc == nullptr || cf == nullptr || index < 0)
    return nullptr;
  CScreenSection* section = doc->Screens().Lookup(cf->Title());
  if (section == nullptr || static_cast<size_t>(index) >= section->m_items.size())
    return nullptr;
  return section->m_items[static_cast<size_t>(index)].get();
}

// Compares the selector with the label of each sub-item's key; the match must be exact, and the
// first in file order wins. With sub-item counts 2 and 3, the second mixed item has the range [2,
// 5), so sub-items 2, 3 and 4 are tried.
CScreenItem* CMixedItem::ChooseSubItem(IColumnFunc* cf, CScreenItem* header,
                                       const std::string& selector) {
  IScreenDocument* doc = GetDocument();
  if (doc == nullptr || cf == nullptr || header == nullptr)
    return nullptr;
  CScreenSection* section = doc->Screens().Lookup(cf->Title());
  size_t first = 0;
  size_t last = 0;
  if (section == nullptr || !section->SubItemRange(header->m_mixedItemNo, first, last))
    return nullptr;
  for (size_t i = first; i < last; ++i) {
    CScreenItem* sub = section->m_subItems[i].get();
    if (doc->GetLabel(sub->m_key, cf->Title()) == selector)
      return sub;
  }
  return nullptr;
}

namespace {

// Without a document, a grid or a matching section the layout counts as horizontal.
bool IsVertical(IScreenDocument* doc, IColumnFunc* cf) {
  if (doc == nullptr || cf == nullptr)
    return false;
  const CScreenSection* section = doc->Screens().Lookup(cf->Title());
  return section != nullptr && section->m_direction == 1;
}

} // namespace

// With m_selComboRows at 3, a horizontal section reads column 3 of dataRow. A vertical one reads
// row 2 in gridCol, because header item 3 lies in grid row 2.
CScreenItem* CMixedItem::SubItemFor(IColumnFunc* cf, int headerIndex, int dataRow, int gridCol,
                                    bool trim) {
  CScreenItem* header = HeaderItem(cf, headerIndex);
  if (header == nullptr)
    return nullptr;
  // The selector cell: in the item's row at its selector column, or in a vertical section in
  // the cell's grid column at the selector's data row.
  std::string selector = IsVertical(GetDocument(), cf)
                             ? cf->GetCellText(header->m_selComboRows - 1, gridCol)
                             : cf->GetCellText(dataRow, header->m_selComboRows);
  if (trim)
    selector.resize(StripTrailingSpace(selector).size());
  return ChooseSubItem(cf, header, selector);
}

// row and col are item coordinates, already exchanged for a vertical section, so col is the header
// index. Vertical grid cell (4, 2) arrives as row 1, col 5, and row + 1 gives back grid column 2.
std::string CMixedItem::GetText(IColumnFunc* cf, int row, int col, int& error) {
  error = 0;
  // In a vertical section the cell being read lies in grid column row + 1.
  CScreenItem* sub = SubItemFor(cf, col, row, row + 1, true);
  if (sub == nullptr) {
    // The code -1 marks a cell whose selector names no sub-item, as distinct from a field that
    // failed to read.
    error = -1;
    return std::string();
  }
  // The call goes to the sub-item, so its own key and format decide which field is read, not those
  // of the header item.
  switch (sub->m_subKind) {
  case 1:
    return sub->GetEditText(cf, row, col, error);
  case 2:
    return sub->GetComboText(cf, row, col, error);
  default:
    error = kItemWriteRefused;
    return std::string();
  }
}

int CMixedItem::SetText(IColumnFunc* cf, int row, int col, std::string text) {
  // The selector is taken from the grid's current cell, not from row and col, which a vertical
  // section has exchanged. The cell being written must therefore still be the current one.
  CScreenItem* sub = cf ? SubItemFor(cf, col, cf->Row(), cf->Col(), false) : nullptr;
  if (sub == nullptr)
    return 0;
  switch (sub->m_subKind) {
  case 1:
    return sub->SetEditText(cf, row, col, std::move(text));
  case 2:
    return sub->SetComboText(cf, row, col, std::move(text));
  default:
    return kItemWriteRefused;
  }
}

// SubItemFor's result is the object here, so *this is the sub-item and its field is read.
std::string CMixedItem::GetEditText(IColumnFunc*, int row, int col, int& error) {
  return EditRead(*this, row, col, error);
}

int CMixedItem::SetEditText(IColumnFunc*, int row, int col, std::string text) {
  return EditWrite(*this, row, col, text);
}

std::string CMixedItem::GetComboText(IColumnFunc* cf, int row, int, int& error) {
  const int value = ReadItemNumber(*this, row, error);
  if (!m_format.empty()) {
    m_list.clear();
    FillFromExtensionList();
  }
  return ListText(*this, cf, m_list, value);
}

// m_list is not rebuilt here. For an extension list it has to be filled already, by GetComboText
// or CreateSubEditor.
int CMixedItem::SetComboText(IColumnFunc* cf, int row, int, std::string text) {
  bool found = false;
  const int value = ListValue(*this, cf, m_list, text, found);
  return WriteItemNumber(*this, row, value, std::to_string(value));
}

void CMixedItem::CreateEditor(IColumnFunc* cf) {
  m_pColumnFunc = cf;
  if (cf == nullptr)
    return;
  const bool vertical = IsVertical(GetDocument(), cf);
  // The grid calls this with its own coordinates, so the header index is worked out here: in a
  // vertical section grid row 4 belongs to header item 5.
  CScreenItem* sub =
      SubItemFor(cf, vertical ? cf->Row() + 1 : cf->Col(), cf->Row(), cf->Col(), false);
  if (sub == nullptr) {
    // Without a sub-item no editor is created; the cell shows the placeholder and the status bar
    // tells the user.
    cf->SetCellText(cf->Row(), cf->Col(), kNoValueText);
    UiBridge().SetStatusText(GetMessageText(20301));
    return;
  }
  sub->CreateSubEditor(cf, sub->m_subKind);
}

// Runs on the chosen sub-item. A kind other than 1 or 2 creates no editor but still goes through
// the closing steps.
void CMixedItem::CreateSubEditor(IColumnFunc* cf, int subKind) {
  if (cf == nullptr)
    return;
  if (subKind == 1) {
    cf->CreateEdit(cf->EditRect(), cf->CellText());
  } else if (subKind == 2) {
    const int rowHeight = cf->GetRowHeightPixels(cf->Row() + 1);
    cf->CreateCombo(cf->DropRect(), false, rowHeight - 5);
    if (!m_format.empty()) {
      m_list.clear();
      FillFromExtensionList();
    }
    for (const CComboChoice& choice : m_list)
      cf->ComboAddEntry(ChoiceLabel(*this, cf, choice.m_text), choice.m_value);
    if (cf->ComboEntryCount() == 0) {
      // An empty list drops down no further than one row.
      CCellRect rect = cf->DropRect();
      rect.bottom = rect.top + rowHeight;
      // The drop-down's rectangle is passed only at creation, so the empty combo is destroyed and
      // made again with the shorter one.
      cf->DestroyCombo();
      cf->CreateCombo(rect, false, rowHeight - 5);
    }
    // A prefix match is enough here, while the plain combo item asks for an exact one. If nothing
    // matches, no entry is selected.
    const int select = cf->ComboFindPrefix(cf->CellText());
    if (select >= 0)
      cf->ComboSetSelection(select);
  }
  // The editor stays created and filled, but hidden; if both kinds exist, only the edit is hidden.
  if (cf->HasEdit())
    cf->HideEdit();
  else if (cf->HasCombo())
    cf->HideCombo();
  cf->SetTextBefore(cf->CellText());
}
