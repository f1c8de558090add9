// The base screen item: the static item's operations, the attribute getters and the row tests.

#include "screens/model/ScreenItem.h"

#include "screens/model/ScreenDocument.h"

#include <algorithm>

namespace {

// Not owned: SetScreenDocument replaces the pointer and deletes nothing, so the caller keeps the
// document alive.
IScreenDocument* g_document = nullptr;

// Linear search, so duplicate rows in a list do no harm; an empty list yields 0.
int InList(const CRowList& list, int row) {
  return std::find(list.begin(), list.end(), row) != list.end() ? 1 : 0;
}

} // namespace

IScreenDocument* ScreenDocument() {
  return g_document;
}

// An item that has already fetched a document keeps it in m_pDoc and does not notice a later
// change here. Set the document before the items are used, and keep it alive as long as they use
// it.
void SetScreenDocument(IScreenDocument* doc) {
  g_document = doc;
}

CScreenItem::~CScreenItem() = default;

IScreenDocument* CScreenItem::GetDocument() {
  // A null result is not kept for good: an item asked before the document was set asks again on
  // its next call.
  if (m_pDoc == nullptr)
    m_pDoc = ScreenDocument();
  return m_pDoc;
}

void CScreenItem::CreateEditor(IColumnFunc*) {}
void CScreenItem::CreateSubEditor(IColumnFunc*, int) {}

std::string CScreenItem::GetText(IColumnFunc*, int, int, int& error) {
  error = 0;
  return m_fixString;
}

std::string CScreenItem::GetEditText(IColumnFunc*, int, int, int& error) {
  error = 0;
  return std::string();
}

std::string CScreenItem::GetComboText(IColumnFunc*, int, int, int& error) {
  error = 0;
  return std::string();
}

// A static item accepts any text and drops it; the 0 tells the grid that nothing failed.
int CScreenItem::SetText(IColumnFunc*, int, int, std::string) {
  return 0;
}
int CScreenItem::SetEditText(IColumnFunc*, int, int, std::string) {
  return 0;
}
int CScreenItem::SetComboText(IColumnFunc*, int, int, std::string) {
  return 0;
}

std::string CScreenItem::GetKey(IColumnFunc*, int) {
  return std::string();
}
int CScreenItem::GetSubKind(IColumnFunc*, int) {
  return 0;
}
std::string CScreenItem::GetClickStr() {
  return std::string();
}
std::string CScreenItem::GetType() {
  return m_type;
}
int CScreenItem::IsMixedItem() {
  return 0;
}
int CScreenItem::GetMaxLimit() {
  // The upper 16 bits hold the maximum, and the signed cast keeps its sign: 0x00640005 gives 100,
  // 0xFFFF0000 gives -1.
  return static_cast<int32_t>(m_maxLimit) >> 16;
}
int CScreenItem::GetMinLimit() {
  // The lower 16 bits hold the minimum, read unsigned as 0 to 65535: 0x00640005 gives 5.
  return static_cast<int>(m_maxLimit & 0xFFFF);
}
int CScreenItem::GetOptions() {
  return static_cast<int>(m_options);
}
int CScreenItem::GetMinMax() {
  return static_cast<int>(m_minMax);
}
int CScreenItem::IsRowDisabled(int row) {
  return InList(m_disableRows, row);
}
int CScreenItem::IsRowNotDeleteDis(int row) {
  return InList(m_notDeleteDisRows, row);
}
int CScreenItem::IsRowNoStr(int row) {
  return InList(m_noStrRows, row);
}
int CScreenItem::IsRowGray(int row) {
  return InList(m_grayRows, row);
}
int CScreenItem::IsRowInput(int row) {
  return InList(m_inputRows, row);
}
int CScreenItem::GetReloadItemCount() {
  return static_cast<int>(m_reloadItemRows.size());
}
int CScreenItem::GetReloadItem(int index) {
  // The negative test must come before the cast to size_t. An index outside the list yields -1.
  if (index < 0 || static_cast<size_t>(index) >= m_reloadItemRows.size())
    return -1;
  return m_reloadItemRows[static_cast<size_t>(index)];
}
int CScreenItem::IsCheckItem() {
  return 0;
}
int CScreenItem::IsButtonItem() {
  return 0;
}
char CScreenItem::GetCharLimitChar() {
  return m_charLimitChar;
}
int CScreenItem::GetCharLimit() {
  return m_charLimit;
}
int CScreenItem::GetCheckedRow() {
  return m_checkedRow;
}
char CScreenItem::GetAddChar() {
  return m_addChar;
}
std::string CScreenItem::GetBaseString() {
  return m_baseString;
}
int CScreenItem::IsNoStrAfterDisable() {
  return m_noStrAfterDisable;
}
std::string CScreenItem::GetValue() {
  return std::string();
}
int CScreenItem::GetReloadAll(int& row, std::vector<std::string>& keys) {
  row = m_reloadAllRows;
  keys.insert(keys.end(), m_reloadKeys.begin(), m_reloadKeys.end());
  return static_cast<int>(m_reloadKeys.size());
}
int CScreenItem::IsReloadLoadRow(int row) {
  // An empty list here means every row, unlike the other row lists, where it means none. With rows
  // 2 and 5 listed, row 2 gives 1 and row 3 gives 0.
  return m_reloadLoadRows.empty() ? 1 : InList(m_reloadLoadRows, row);
}
int CScreenItem::HasOnStrDisableRows() {
  return m_onStrDisableRows.empty() ? 0 : 1;
}
int CScreenItem::IsRowOnStrDisable(int row) {
  return InList(m_onStrDisableRows, row);
}
int CScreenItem::IsComboItem() {
  return 0;
}
int CScreenItem::IsRowNoPaste(int row) {
  return InList(m_noPasteRows, row);
}
std::string CScreenItem::GetDndCheckType() {
  return m_dndCheckType;
}
