// Edit, check and button items: their cell texts, their writes and their in-place editors.

#include "screens/model/ColumnFunc.h"
#include "screens/model/ItemRoutes.h"
#include "screens/model/ScreenItem.h"

// Uses the same EditRead as the mixed item's edit-like sub-items, so a change there affects both.
std::string CEditItem::GetText(IColumnFunc*, int row, int col, int& error) {
  return EditRead(*this, row, col, error);
}

int CEditItem::SetText(IColumnFunc*, int row, int col, std::string text) {
  return EditWrite(*this, row, col, text);
}

void CEditItem::CreateEditor(IColumnFunc* cf) {
  if (cf == nullptr)
    return;
  // Read once, so that the editor and the remembered text start out equal.
  const std::string text = cf->CellText();
  cf->CreateEdit(cf->EditRect(), text);
  cf->SetTextBefore(text);
}

std::string CCheckItem::GetText(IColumnFunc*, int row, int, int& error) {
  // The state is shown as its decimal number; after a failed read the text is meaningless and only
  // error counts.
  return std::to_string(ReadItemNumber(*this, row, error));
}

int CCheckItem::SetText(IColumnFunc*, int row, int, std::string text) {
  return WriteItemNumber(*this, row, TextToInt(text), text);
}

void CCheckItem::CreateEditor(IColumnFunc* cf) {
  if (cf == nullptr)
    return;
  // The cell's picture tells the state: the unchecked picture is "0", any other "1".
  const bool unchecked = cf->IsCellUnchecked(cf->Row() + 1, cf->Col());
  // The editor starts from the picture and not from the cell text, and the remembered text uses
  // the same "0" and "1".
  cf->CreateCheck(cf->CheckRect(), m_buttonStr, !unchecked);
  cf->SetTextBefore(unchecked ? "0" : "1");
}

std::string CButtonItem::GetText(IColumnFunc*, int, int, int& error) {
  error = 0;
  return std::string();
}

int CButtonItem::SetText(IColumnFunc*, int row, int, std::string text) {
  // Only fields routed through the mapper accept a button's text. The number passed on is a fixed
  // 0, so the text alone carries the content.
  if (RouteOf(*this) != ItemRoute::Mapper)
    return kItemWriteRefused;
  return WriteItemNumber(*this, row, 0, text);
}

void CButtonItem::CreateEditor(IColumnFunc* cf) {
  if (cf == nullptr)
    return;
  cf->CreateButton(cf->ButtonRect(), ChoiceLabel(*this, cf, m_buttonStr));
}
