/*
 * Turns typed C++ calls into calls by dispatch number on a grid component. Attach stores the
 * window and its component; InvokeHelper then makes the call, and the accessors pack their
 * arguments into Variants and convert the answer back. Nothing is thrown or returned here to
 * report a failure: InvokeHelper leaves the status in m_lastResult and traces it. The next call
 * overwrites that status, so it has to be read right after the call it belongs to.
 */
#include "screens/ZevGrid.h"

#include "platform/component/ComponentHost.h"
#include "platform/core/Trace.h"

using zb::Variant;

namespace {
// The outcome of getColor is not looked at. If it stores nothing the result is 0, which a caller
// cannot tell from a real 0 without m_lastResult.
uint32_t asColor(const Variant& v) {
  uint32_t c = 0;
  v.getColor(c);
  return c;
}
// Works like asColor for 16-bit values, with 0 when no number was stored.
int16_t asShort(const Variant& v) {
  int16_t s = 0;
  v.getShort(s);
  return s;
}
} // namespace

// Looks the component up from the widget. A null window counts as success, which lets a caller
// detach the wrapper. False means the widget has no component; the window is stored even so, and
// later calls end in E_POINTER.
bool CZevGrid::Attach(QWidget* window) {
  m_window = window;
  m_control = zb::ComponentOfWidget(window);
  return window == nullptr || m_control != nullptr;
}

// Takes the component from the caller without a lookup or a check. A null control is accepted here
// and shows up only at the first call, in InvokeHelper.
void CZevGrid::Attach(QWidget* window, zb::IComponent* control) {
  m_window = window;
  m_control = control;
}

// Without a component the call is not made: m_lastResult becomes E_POINTER and the caller gets a
// default Variant, which the getters convert like any answer.
Variant CZevGrid::InvokeHelper(int32_t dispid, zb::InvokeKind kind, std::vector<Variant> args) {
  Variant result;
  if (!m_control) {
    m_lastResult = zb::E_POINTER;
    ZB_TRACE("grid wrapper not attached (dispatch %d)", dispid);
    return result;
  }
  // The arguments are listed in reading order, indexes first and a new value last.
  // SetTextMatrix(2, 1, "x") passes 2, 1 and "x".
  m_lastResult = m_control->Invoke(dispid, kind, args, &result);
  // Any status other than S_OK is traced, but the flow goes on and returns whatever Invoke left in
  // result.
  if (m_lastResult != zb::S_OK)
    ZB_TRACE("grid dispatch %d kind %d: 0x%08X", dispid, kind, static_cast<unsigned>(m_lastResult));
  return result;
}

// Serves properties without an index, since the value is the sole argument. An indexed one needs
// its index in front and calls InvokeHelper directly.
void CZevGrid::SetProperty(int32_t dispid, Variant v) {
  InvokeHelper(dispid, zb::DISPATCH_PROPERTYPUT, {std::move(v)});
}

// clang-format off
int32_t CZevGrid::GetRows() { return GetProperty(1).toLong(); }
// Getter and setter share one dispatch number and differ in the invoke kind. The numbers must
// match the component's own: a wrong one still compiles and addresses another member.
void CZevGrid::SetRows(int32_t v) { SetProperty(1, Variant::FromLong(v)); }
int32_t CZevGrid::GetCols() { return GetProperty(2).toLong(); }
void CZevGrid::SetCols(int32_t v) { SetProperty(2, Variant::FromLong(v)); }
// The fixed rows are part of the row count and come first. With 2 of them, rows 0 and 1 are fixed
// and row 2 is the first that scrolls.
int32_t CZevGrid::GetFixedRows() { return GetProperty(3).toLong(); }
void CZevGrid::SetFixedRows(int32_t v) { SetProperty(3, Variant::FromLong(v)); }
int32_t CZevGrid::GetFixedCols() { return GetProperty(4).toLong(); }
void CZevGrid::SetFixedCols(int32_t v) { SetProperty(4, Variant::FromLong(v)); }
// CalcEditRect, CellAt and OnScrolled of CTextEditGrid raise this value to at least the number of
// fixed rows before they take it as the first scrolled row.
int32_t CZevGrid::GetTopRow() { return GetProperty(5).toLong(); }
void CZevGrid::SetTopRow(int32_t v) { SetProperty(5, Variant::FromLong(v)); }
int32_t CZevGrid::GetLeftCol() { return GetProperty(6).toLong(); }
void CZevGrid::SetLeftCol(int32_t v) { SetProperty(6, Variant::FromLong(v)); }
// Counted from 0 with the fixed rows included, so the last row is GetRows() - 1, the test
// CTextEditGrid uses for Tab.
int32_t CZevGrid::GetRow() { return GetProperty(7).toLong(); }
void CZevGrid::SetRow(int32_t v) { SetProperty(7, Variant::FromLong(v)); }
int32_t CZevGrid::GetCol() { return GetProperty(8).toLong(); }
void CZevGrid::SetCol(int32_t v) { SetProperty(8, Variant::FromLong(v)); }
int32_t CZevGrid::GetRowSel() { return GetProperty(9).toLong(); }
void CZevGrid::SetRowSel(int32_t v) { SetProperty(9, Variant::FromLong(v)); }
int32_t CZevGrid::GetColSel() { return GetProperty(10).toLong(); }
void CZevGrid::SetColSel(int32_t v) { SetProperty(10, Variant::FromLong(v)); }
// Colours go through FromColor and asColor instead of the long conversions, so a value with its
// top bit set, such as 0x80000005, stays unsigned in this class.
uint32_t CZevGrid::GetBackColorFixed() { return asColor(GetProperty(11)); }
void CZevGrid::SetBackColorFixed(uint32_t v) { SetProperty(11, Variant::FromColor(v)); }
uint32_t CZevGrid::GetForeColorFixed() { return asColor(GetProperty(12)); }
void CZevGrid::SetForeColorFixed(uint32_t v) { SetProperty(12, Variant::FromColor(v)); }
uint32_t CZevGrid::GetBackColorSel() { return asColor(GetProperty(13)); }
void CZevGrid::SetBackColorSel(uint32_t v) { SetProperty(13, Variant::FromColor(v)); }
uint32_t CZevGrid::GetForeColorSel() { return asColor(GetProperty(14)); }
void CZevGrid::SetForeColorSel(uint32_t v) { SetProperty(14, Variant::FromColor(v)); }
uint32_t CZevGrid::GetBackColorBkg() { return asColor(GetProperty(15)); }
void CZevGrid::SetBackColorBkg(uint32_t v) { SetProperty(15, Variant::FromColor(v)); }
bool CZevGrid::GetWordWrap() { return GetProperty(16).toBool(); }
void CZevGrid::SetWordWrap(bool v) { SetProperty(16, Variant::FromBool(v)); }
std::string CZevGrid::GetFormatString() { return GetProperty(17).toString(); }
void CZevGrid::SetFormatString(const std::string& v) { SetProperty(17, Variant::FromString(v)); }
std::string CZevGrid::GetCellFontName() { return GetProperty(18).toString(); }
void CZevGrid::SetCellFontName(const std::string& v) { SetProperty(18, Variant::FromString(v)); }
bool CZevGrid::GetRedraw() { return GetProperty(19).toBool(); }
void CZevGrid::SetRedraw(bool v) { SetProperty(19, Variant::FromBool(v)); }
// The mouse position has a setter like the other properties. Should the component refuse the put,
// the trace and m_lastResult are the only signs.
int32_t CZevGrid::GetMouseRow() { return GetProperty(20).toLong(); }
void CZevGrid::SetMouseRow(int32_t v) { SetProperty(20, Variant::FromLong(v)); }
int32_t CZevGrid::GetMouseCol() { return GetProperty(21).toLong(); }
void CZevGrid::SetMouseCol(int32_t v) { SetProperty(21, Variant::FromLong(v)); }
uint32_t CZevGrid::GetCellBackColor() { return asColor(GetProperty(22)); }
void CZevGrid::SetCellBackColor(uint32_t v) { SetProperty(22, Variant::FromColor(v)); }
uint32_t CZevGrid::GetCellForeColor() { return asColor(GetProperty(23)); }
void CZevGrid::SetCellForeColor(uint32_t v) { SetProperty(23, Variant::FromColor(v)); }
// Alignments are 16-bit both ways, packed by FromShort and read by asShort, unlike the 32-bit
// settings around them.
int16_t CZevGrid::GetCellAlignment() { return asShort(GetProperty(24)); }
void CZevGrid::SetCellAlignment(int16_t v) { SetProperty(24, Variant::FromShort(v)); }
int16_t CZevGrid::GetCellPictureAlignment() { return asShort(GetProperty(25)); }
void CZevGrid::SetCellPictureAlignment(int16_t v) { SetProperty(25, Variant::FromShort(v)); }
// The number is passed on as it is; no range is checked here or in the other numeric settings.
int32_t CZevGrid::GetMergeCells() { return GetProperty(26).toLong(); }
void CZevGrid::SetMergeCells(int32_t v) { SetProperty(26, Variant::FromLong(v)); }
int32_t CZevGrid::GetAllowUserResizing() { return GetProperty(27).toLong(); }
void CZevGrid::SetAllowUserResizing(int32_t v) { SetProperty(27, Variant::FromLong(v)); }
// This picture and the next one have the same type and conversions, and only the numbers 28 and 29
// keep them apart.
zb::PictureRef CZevGrid::GetRefCellPicture() { return GetProperty(28).toPicture(); }
void CZevGrid::SetRefCellPicture(const zb::PictureRef& v) { SetProperty(28, Variant::FromPicture(v)); }
zb::PictureRef CZevGrid::GetCellPicture() { return GetProperty(29).toPicture(); }
void CZevGrid::SetCellPicture(const zb::PictureRef& v) { SetProperty(29, Variant::FromPicture(v)); }
int16_t CZevGrid::GetSort() { return asShort(GetProperty(30)); }
void CZevGrid::SetSort(int16_t v) { SetProperty(30, Variant::FromShort(v)); }
bool CZevGrid::GetAllowBigSelection() { return GetProperty(31).toBool(); }
void CZevGrid::SetAllowBigSelection(bool v) { SetProperty(31, Variant::FromBool(v)); }
int32_t CZevGrid::GetFocusRect() { return GetProperty(32).toLong(); }
void CZevGrid::SetFocusRect(int32_t v) { SetProperty(32, Variant::FromLong(v)); }
int32_t CZevGrid::GetScrollBars() { return GetProperty(33).toLong(); }
void CZevGrid::SetScrollBars(int32_t v) { SetProperty(33, Variant::FromLong(v)); }
int32_t CZevGrid::GetSelectionMode() { return GetProperty(34).toLong(); }
void CZevGrid::SetSelectionMode(int32_t v) { SetProperty(34, Variant::FromLong(v)); }
// A method call, not a property. The index is handed on as the caller built it, so two arguments
// go out even when the Variant is empty.
void CZevGrid::AddItem(const std::string& item, const Variant& index) { InvokeHelper(35, zb::DISPATCH_METHOD, {Variant::FromString(item), index}); }
void CZevGrid::RemoveItem(int32_t index) { InvokeHelper(36, zb::DISPATCH_METHOD, {Variant::FromLong(index)}); }
void CZevGrid::Clear() { InvokeHelper(37, zb::DISPATCH_METHOD, {}); }
// An indexed property: a read sends the index alone, a write sends the index and then the text,
// both under number 38.
std::string CZevGrid::GetTextArray(int32_t index) { return InvokeHelper(38, zb::DISPATCH_PROPERTYGET, {Variant::FromLong(index)}).toString(); }
void CZevGrid::SetTextArray(int32_t index, const std::string& v) { InvokeHelper(38, zb::DISPATCH_PROPERTYPUT, {Variant::FromLong(index), Variant::FromString(v)}); }
// The column goes as a 32-bit long, the alignment as a 16-bit short; the two types must not be
// swapped.
int16_t CZevGrid::GetColAlignment(int32_t col) { return asShort(InvokeHelper(39, zb::DISPATCH_PROPERTYGET, {Variant::FromLong(col)})); }
void CZevGrid::SetColAlignment(int32_t col, int16_t v) { InvokeHelper(39, zb::DISPATCH_PROPERTYPUT, {Variant::FromLong(col), Variant::FromShort(v)}); }
int16_t CZevGrid::GetFixedAlignment(int32_t col) { return asShort(InvokeHelper(40, zb::DISPATCH_PROPERTYGET, {Variant::FromLong(col)})); }
void CZevGrid::SetFixedAlignment(int32_t col, int16_t v) { InvokeHelper(40, zb::DISPATCH_PROPERTYPUT, {Variant::FromLong(col), Variant::FromShort(v)}); }
// Widths and heights pass through unconverted, in the component's own unit. The layout code in
// CTextEditGrid asks GetColWidthPixels and GetRowHeightPixels instead.
int32_t CZevGrid::GetColWidth(int32_t col) { return InvokeHelper(41, zb::DISPATCH_PROPERTYGET, {Variant::FromLong(col)}).toLong(); }
void CZevGrid::SetColWidth(int32_t col, int32_t v) { InvokeHelper(41, zb::DISPATCH_PROPERTYPUT, {Variant::FromLong(col), Variant::FromLong(v)}); }
int32_t CZevGrid::GetRowHeight(int32_t row) { return InvokeHelper(42, zb::DISPATCH_PROPERTYGET, {Variant::FromLong(row)}).toLong(); }
void CZevGrid::SetRowHeight(int32_t row, int32_t v) { InvokeHelper(42, zb::DISPATCH_PROPERTYPUT, {Variant::FromLong(row), Variant::FromLong(v)}); }
// The row comes first, while CalcEditRect and OpenEditor of CTextEditGrid take the column first.
// Both are plain integers, so swapped arguments compile. The row here is a control row: data row 4
// of that grid is row 5.
std::string CZevGrid::GetTextMatrix(int32_t row, int32_t col) { return InvokeHelper(43, zb::DISPATCH_PROPERTYGET, {Variant::FromLong(row), Variant::FromLong(col)}).toString(); }
void CZevGrid::SetTextMatrix(int32_t row, int32_t col, const std::string& v) { InvokeHelper(43, zb::DISPATCH_PROPERTYPUT, {Variant::FromLong(row), Variant::FromLong(col), Variant::FromString(v)}); }
// Visibility can only be read through this class; to bring a row into view, callers set the top
// row.
bool CZevGrid::GetRowIsVisible(int32_t row) { return InvokeHelper(44, zb::DISPATCH_PROPERTYGET, {Variant::FromLong(row)}).toBool(); }
bool CZevGrid::GetColIsVisible(int32_t col) { return InvokeHelper(45, zb::DISPATCH_PROPERTYGET, {Variant::FromLong(col)}).toBool(); }
// The negative numbers from here on are COM's standard dispatch ids, which controls of many kinds
// share, while the positive ones above belong to this component.
uint32_t CZevGrid::GetBackColor() { return asColor(GetProperty(-501)); }
void CZevGrid::SetBackColor(uint32_t v) { SetProperty(-501, Variant::FromColor(v)); }
uint32_t CZevGrid::GetForeColor() { return asColor(GetProperty(-513)); }
void CZevGrid::SetForeColor(uint32_t v) { SetProperty(-513, Variant::FromColor(v)); }
int32_t CZevGrid::GetHWnd() { return GetProperty(-515).toLong(); }
std::string CZevGrid::GetText() { return GetProperty(-517).toString(); }
void CZevGrid::SetText(const std::string& v) { SetProperty(-517, Variant::FromString(v)); }
// Read only, like the window handle above: neither has a setter in this class.
int32_t CZevGrid::GetReadyState() { return GetProperty(-525).toLong(); }
// clang-format on
