// The dispatch interface _DZevGrid: the member table and Invoke.

#include "controls/grid/ZevGridCtrl.h"

#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"

using zb::MemberInfo;
using zb::MemberKind;
using zb::Variant;
using zb::VarType;

namespace {

// Short aliases keep each table row on one line. N, the Empty type, marks the methods and events,
// which yield no value.
constexpr MemberKind P = MemberKind::Property;
constexpr MemberKind X = MemberKind::IndexedProperty;
constexpr MemberKind M = MemberKind::Method;
constexpr MemberKind E = MemberKind::Event;
constexpr VarType L = VarType::I4;
constexpr VarType S = VarType::I2;
constexpr VarType B = VarType::Bool;
constexpr VarType C = VarType::Color;
constexpr VarType T = VarType::String;
constexpr VarType PIC = VarType::Picture;
constexpr VarType N = VarType::Empty;

// Each row gives the dispatch id, name, kind, value type, read-only flag, parameter count and
// parameter types. The count covers index or method arguments but not the new value of a put, for
// which Invoke adds one. A row also needs a case in Invoke2: without it the call passes the checks
// and then ends in the default branch as DISP_E_MEMBERNOTFOUND.
const MemberInfo kMembers[] = {
    {1, "Rows", P, L, false, 0, {}},
    {2, "Cols", P, L, false, 0, {}},
    {3, "FixedRows", P, L, false, 0, {}},
    {4, "FixedCols", P, L, false, 0, {}},
    {5, "TopRow", P, L, false, 0, {}},
    {6, "LeftCol", P, L, false, 0, {}},
    {7, "Row", P, L, false, 0, {}},
    {8, "Col", P, L, false, 0, {}},
    {9, "RowSel", P, L, false, 0, {}},
    {10, "ColSel", P, L, false, 0, {}},
    {11, "BackColorFixed", P, C, false, 0, {}},
    {12, "ForeColorFixed", P, C, false, 0, {}},
    {13, "BackColorSel", P, C, false, 0, {}},
    {14, "ForeColorSel", P, C, false, 0, {}},
    {15, "BackColorBkg", P, C, false, 0, {}},
    {16, "WordWrap", P, B, false, 0, {}},
    {17, "FormatString", P, T, false, 0, {}},
    {18, "CellFontName", P, T, false, 0, {}},
    {19, "Redraw", P, B, false, 0, {}},
    {20, "MouseRow", P, L, false, 0, {}},
    {21, "MouseCol", P, L, false, 0, {}},
    {22, "CellBackColor", P, C, false, 0, {}},
    {23, "CellForeColor", P, C, false, 0, {}},
    {24, "CellAlignment", P, S, false, 0, {}},
    {25, "CellPictureAlignment", P, S, false, 0, {}},
    {26, "MergeCells", P, L, false, 0, {}},
    {27, "AllowUserResizing", P, L, false, 0, {}},
    {28, "RefCellPicture", P, PIC, false, 0, {}},
    {29, "CellPicture", P, PIC, false, 0, {}},
    {30, "Sort", P, S, false, 0, {}},
    {31, "AllowBigSelection", P, B, false, 0, {}},
    {32, "FocusRect", P, L, false, 0, {}},
    {33, "ScrollBars", P, L, false, 0, {}},
    {34, "SelectionMode", P, L, false, 0, {}},
    {35, "AddItem", M, N, false, 2, {T, VarType::Any}},
    {36, "RemoveItem", M, N, false, 1, {L}},
    {37, "Clear", M, N, false, 0, {}},
    {38, "TextArray", X, T, false, 1, {L}},
    {39, "ColAlignment", X, S, false, 1, {L}},
    {40, "FixedAlignment", X, S, false, 1, {L}},
    {41, "ColWidth", X, L, false, 1, {L}},
    {42, "RowHeight", X, L, false, 1, {L}},
    {43, "TextMatrix", X, T, false, 2, {L, L}},
    {44, "RowIsVisible", X, B, false, 1, {L}},
    {45, "ColIsVisible", X, B, false, 1, {L}},
    {-525, "ReadyState", P, L, true, 0, {}},
    {-515, "hWnd", P, L, true, 0, {}},
    {-513, "ForeColor", P, C, false, 0, {}},
    {-501, "BackColor", P, C, false, 0, {}},
    {-517, "Text", P, T, false, 0, {}},
};

// In the order of the event interface.
const MemberInfo kEvents[] = {
    {ZG_EVENT_ROWCOLCHANGE, "RowColChange", E, N, false, 0, {}},
    {ZG_EVENT_LEAVECELL, "LeaveCell", E, N, false, 0, {}},
    {ZG_EVENT_SCROLL, "Scroll", E, N, false, 0, {}},
    {ZG_EVENT_ENTERCELL, "EnterCell", E, N, false, 0, {}},
};

// Reads an argument as the given kind; false when it cannot be.
bool argLong(const Variant& v, int32_t& out) {
  return v.getLong(out);
}
bool argShort(const Variant& v, int16_t& out) {
  return v.getShort(out);
}

} // namespace

// Describes the control to the component host and is also the table Invoke searches. The structure
// is built on the first call and shared afterwards. Both counts come from the arrays themselves,
// so a new row needs no change here.
const zb::ClassInfo& CZevGridCtrl::ClassInformation() {
  static const zb::ClassInfo info = {
      zb::kZevGridClassId,
      "ZEVGRID.ZevGridCtrl.1",
      "ZevGrid Control",
      zb::kZevGridPageClassId,
      kMembers,
      static_cast<int>(sizeof kMembers / sizeof kMembers[0]),
      kEvents,
      static_cast<int>(sizeof kEvents / sizeof kEvents[0]),
  };
  return info;
}

// Checks the member, the kind of access and the number of arguments, then leaves conversion and
// the work itself to Invoke2. For a put, the arguments are the indexes in order followed by the
// new value.
int32_t CZevGridCtrl::Invoke(int32_t dispid, zb::InvokeKind kind, const std::vector<Variant>& args,
                             Variant* result) {
  const MemberInfo* m = zb::FindMemberById(ClassInformation(), dispid, MemberKind::Property);
  if (!m)
    return zb::DISP_E_MEMBERNOTFOUND;
  // A caller may pass no result. The local stand-by lets Invoke2 write without testing the
  // pointer, and clearing the result here means a failed call leaves it empty.
  Variant dummy;
  if (!result)
    result = &dummy;
  *result = Variant();
  if (m->kind == MemberKind::Method) {
    if (!(kind & zb::DISPATCH_METHOD))
      return zb::DISP_E_MEMBERNOTFOUND;
    // The count must match exactly, so there are no optional arguments: AddItem with the text
    // alone is refused, as its row asks for two.
    if (args.size() != m->paramCount)
      return zb::DISP_E_BADPARAMCOUNT;
    return Invoke2(*m, dispid, false, args, result);
  }
  // If the flags hold both get and put, put wins.
  const bool put = (kind & zb::DISPATCH_PROPERTYPUT) != 0;
  if (!put && !(kind & zb::DISPATCH_PROPERTYGET))
    return zb::DISP_E_MEMBERNOTFOUND;
  // ReadyState and hWnd are the read-only rows. Stopping a put here lets their cases in Invoke2
  // write the result without looking at the put flag.
  if (put && m->readOnly)
    return zb::DISP_E_MEMBERNOTFOUND;
  // TextMatrix has two indexes, so a get needs 2 arguments and a put 3; Rows needs 0 and 1.
  const size_t want = m->paramCount + (put ? 1u : 0u);
  if (args.size() != want)
    return zb::DISP_E_BADPARAMCOUNT;
  return Invoke2(*m, dispid, put, args, result);
}

// Converts the arguments, then reads or writes the member chosen by dispid. It relies on Invoke
// having checked the argument count, since it indexes args and takes args.back() without a test.
// Conversions come before the change they feed, so a type mismatch leaves the grid as it was.
int32_t CZevGridCtrl::Invoke2(const MemberInfo& m, int32_t dispid, bool put,
                              const std::vector<Variant>& args, Variant* result) {
  using namespace zb;
  // Index arguments first.
  int32_t idx[2] = {0, 0};
  // Methods are left out because their arguments are not indexes: the first one of AddItem is a
  // string. The array has two slots, enough for TextMatrix; a property with three indexes would
  // need a larger one.
  for (int i = 0; i < m.paramCount && m.kind == MemberKind::IndexedProperty; ++i)
    if (!argLong(args[i], idx[i]))
      return DISP_E_TYPEMISMATCH;
  const Variant* value = put ? &args.back() : nullptr;

  int32_t l = 0;
  int16_t s = 0;
  bool b = false;
  uint32_t c = 0;
  std::string t;
  // The declared type of the member picks the conversion and with it the local that the case below
  // reads: l, s, b, c or t. A picture has no local here and is converted in its own case.
  if (put) {
    bool ok = true;
    switch (m.type) {
    case VarType::I4:
      ok = value->getLong(l);
      break;
    case VarType::I2:
      ok = value->getShort(s);
      break;
    case VarType::Bool:
      ok = value->getBool(b);
      break;
    case VarType::Color:
      ok = value->getColor(c);
      break;
    case VarType::String:
      ok = value->getString(t);
      break;
    default:
      break;
    }
    if (!ok)
      return DISP_E_TYPEMISMATCH;
  }

  // There may be no current cell. Reads then answer with the values of a freshly built cell, and
  // writes are dropped.
  CZevGridCell* cell = CurrentCell();
  const CZevGridCell initial;

  // Scalar properties: read, or write when changed and refresh.
  auto scalarL = [&](int32_t& f) {
    if (put)
      PutScalar(f, l);
    else
      *result = Variant::FromLong(f);
  };
  auto scalarB = [&](bool& f) {
    if (put)
      PutScalar(f, b);
    else
      *result = Variant::FromBool(f);
  };
  auto scalarC = [&](uint32_t& f) {
    if (put)
      PutScalar(f, c);
    else
      *result = Variant::FromColor(f);
  };

  switch (dispid) {
  case DISPID_ZG_ROWS:
    // Both arms of the conditional must have the same type, so the assignment is cast to void to
    // match the Put call. The cases below use the same form.
    put ? PutRows(l) : void(*result = Variant::FromLong(m_rows));
    break;
  case DISPID_ZG_COLS:
    put ? PutCols(l) : void(*result = Variant::FromLong(m_cols));
    break;
  case DISPID_ZG_FIXEDROWS:
    put ? PutFixedRows(l) : void(*result = Variant::FromLong(m_fixedRows));
    break;
  case DISPID_ZG_FIXEDCOLS:
    put ? PutFixedCols(l) : void(*result = Variant::FromLong(m_fixedCols));
    break;
  case DISPID_ZG_TOPROW:
    put ? PutTopRow(l) : void(*result = Variant::FromLong(m_topRow));
    break;
  case DISPID_ZG_LEFTCOL:
    put ? PutLeftCol(l) : void(*result = Variant::FromLong(m_leftCol));
    break;
  case DISPID_ZG_ROW:
    put ? PutRow(l) : void(*result = Variant::FromLong(m_row));
    break;
  case DISPID_ZG_COL:
    put ? PutCol(l) : void(*result = Variant::FromLong(m_col));
    break;
  case DISPID_ZG_ROWSEL:
    scalarL(m_rowSel);
    break;
  case DISPID_ZG_COLSEL:
    scalarL(m_colSel);
    break;
  case DISPID_ZG_BACKCOLORFIXED:
    scalarC(m_backColorFixed);
    break;
  case DISPID_ZG_FORECOLORFIXED:
    scalarC(m_foreColorFixed);
    break;
  case DISPID_ZG_BACKCOLORSEL:
    scalarC(m_backColorSel);
    break;
  case DISPID_ZG_FORECOLORSEL:
    scalarC(m_foreColorSel);
    break;
  case DISPID_ZG_BACKCOLORBKG:
    scalarC(m_backColorBkg);
    break;
  case DISPID_ZG_WORDWRAP:
    scalarB(m_wordWrap);
    break;
  case DISPID_ZG_FORMATSTRING:
    // The format string is not handed back: a read gives an empty string.
    put ? PutFormatString(t) : void(*result = Variant::FromString({}));
    break;
  case DISPID_ZG_CELLFONTNAME:
    if (!put)
      *result = Variant::FromString(cell ? cell->fontName : initial.fontName);
    else if (cell && cell->fontName != t) {
      cell->fontName = t;
      RefreshGrid();
    }
    break;
  case DISPID_ZG_REDRAW:
    scalarB(m_redraw);
    break;
  case DISPID_ZG_MOUSEROW:
    scalarL(s_mouseRow);
    break;
  case DISPID_ZG_MOUSECOL:
    scalarL(s_mouseCol);
    break;
  case DISPID_ZG_CELLBACKCOLOR:
    // Setting a colour also sets customColors, which makes OnDraw paint a cell in the fixed area
    // with its own colours instead of the fixed ones. A put equal to the present colour changes
    // nothing, the flag included.
    if (!put)
      *result = Variant::FromColor(cell ? cell->backColor : initial.backColor);
    else if (cell && cell->backColor != c) {
      cell->customColors = 1;
      // Zero is stored as white, so a put of 0 reads back as 0xFFFFFF.
      cell->backColor = c == 0 ? 0xFFFFFF : c;
      RefreshGrid();
    }
    break;
  case DISPID_ZG_CELLFORECOLOR:
    // Sets the same flag as the back colour, so changing one of the two makes a fixed cell show
    // both of its own colours. Zero is kept as it is here.
    if (!put)
      *result = Variant::FromColor(cell ? cell->foreColor : initial.foreColor);
    else if (cell && cell->foreColor != c) {
      cell->customColors = 1;
      cell->foreColor = c;
      RefreshGrid();
    }
    break;
  // The value 9 means that the cell has no alignment of its own; EffectiveAlignment then goes on
  // to the column.
  case DISPID_ZG_CELLALIGNMENT:
    if (!put)
      *result = Variant::FromShort(cell ? cell->alignment : initial.alignment);
    else if (cell)
      PutScalar(cell->alignment, s);
    break;
  case DISPID_ZG_CELLPICTUREALIGNMENT:
    if (!put)
      *result = Variant::FromShort(cell ? cell->pictureAlignment : initial.pictureAlignment);
    else if (cell)
      PutScalar(cell->pictureAlignment, s);
    break;
  case DISPID_ZG_MERGECELLS:
    scalarL(m_mergeCells);
    break;
  case DISPID_ZG_ALLOWUSERRESIZING:
    scalarL(m_allowUserResizing);
    break;
  case DISPID_ZG_REFCELLPICTURE:
    // The put value was not converted above, so a value that is no picture is found here, before
    // the cell is touched. A read gives an empty picture; the stored one is read through
    // CellPicture.
    if (put) {
      PictureRef pic;
      if (!value->getPicture(pic))
        return DISP_E_TYPEMISMATCH;
      if (cell)
        cell->picture = std::move(pic);
      RefreshGrid();
    } else {
      *result = Variant::FromPicture(nullptr);
    }
    break;
  case DISPID_ZG_CELLPICTURE:
    if (put)
      RefreshGrid();
    else
      *result = Variant::FromPicture(cell ? cell->picture : nullptr);
    break;
  case DISPID_ZG_SORT:
    put ? PutSort(s) : void(*result = Variant::FromShort(s_sort));
    break;
  case DISPID_ZG_ALLOWBIGSELECTION:
    scalarB(m_allowBigSelection);
    break;
  case DISPID_ZG_FOCUSRECT:
    scalarL(m_focusRect);
    break;
  case DISPID_ZG_SCROLLBARS:
    scalarL(m_scrollBars);
    break;
  case DISPID_ZG_SELECTIONMODE:
    scalarL(m_selectionMode);
    break;
  // The index is read as a 16-bit number although the table accepts any type for it. Both
  // arguments are converted before AddItem runs.
  case DISPID_ZG_ADDITEM: {
    int16_t index = 0;
    if (!args[0].getString(t) || !argShort(args[1], index))
      return DISP_E_TYPEMISMATCH;
    AddItem(t, index);
    break;
  }
  case DISPID_ZG_REMOVEITEM:
    if (!argLong(args[0], l))
      return DISP_E_TYPEMISMATCH;
    RemoveItem(l);
    break;
  case DISPID_ZG_CLEAR:
    Clear();
    break;
  case DISPID_ZG_TEXTARRAY:
  case DISPID_ZG_TEXTMATRIX: {
    int32_t r = idx[0], col = idx[1];
    // TextArray numbers the cells row by row: with 5 columns, index 12 is row 12 / 5 = 2, column
    // 12 % 5 = 2. Without columns both become -1, which also avoids a division by zero.
    if (dispid == DISPID_ZG_TEXTARRAY) {
      r = m_cols > 0 ? idx[0] / m_cols : -1;
      col = m_cols > 0 ? idx[0] % m_cols : -1;
    }
    // The sign is tested on the index itself because division truncates toward zero: with 5
    // columns, -1 would give row 0. For TextMatrix the same test turns away a negative row.
    CZevGridCell* x = idx[0] < 0 ? nullptr : Cell(r, col);
    if (!put)
      *result = Variant::FromString(x ? x->text : std::string());
    else if (x && x->text != t) {
      x->text = t;
      RefreshGrid();
    }
    break;
  }
  case DISPID_ZG_COLALIGNMENT:
  case DISPID_ZG_FIXEDALIGNMENT: {
    const bool inside = idx[0] >= 0 && idx[0] < NumCols();
    CZevGridColumn* col = inside ? &m_columns[idx[0]] : nullptr;
    // A pointer to member lets both properties share the code below. An index outside the columns
    // reads the default of a new column, and a write to it is dropped.
    int16_t CZevGridColumn::*field = dispid == DISPID_ZG_COLALIGNMENT
                                         ? &CZevGridColumn::alignment
                                         : &CZevGridColumn::fixedAlignment;
    if (!put)
      *result = Variant::FromShort(col ? col->*field : CZevGridColumn{}.*field);
    else if (col)
      PutScalar(col->*field, s);
    break;
  }
  // Sizes are kept in pixels but exchanged in twips, 1440 to the inch. At 96 dpi a row of 17
  // pixels reads as 17 * 1440 / 96 = 255. ResolutionX and ResolutionY return a positive number, so
  // the division holds.
  case DISPID_ZG_COLWIDTH:
  case DISPID_ZG_ROWHEIGHT: {
    const bool width = dispid == DISPID_ZG_COLWIDTH;
    const int res = width ? ResolutionX() : ResolutionY();
    int32_t* f = nullptr;
    if (width && idx[0] >= 0 && idx[0] < NumCols())
      f = &m_columns[idx[0]].width;
    if (!width && idx[0] >= 0 && idx[0] < NumRows())
      f = &m_heights[idx[0]];
    if (!put) {
      const int64_t px = f ? *f : (width ? CZevGridColumn{}.width : 17);
      *result = Variant::FromLong(static_cast<int32_t>(px * 1440 / res));
    } else if (f) {
      // The product is formed in 64 bits and the fraction is cut off: 1000 twips at 96 dpi become
      // 66 pixels, which read back as 990. Comparing pixels means that 1004 twips after 1000 cause
      // no refresh.
      const int32_t px = static_cast<int32_t>(int64_t(l) * res / 1440);
      if (px != *f) {
        *f = px;
        // The scroll ranges are worked out from these sizes, so a change needs the size message as
        // well as a repaint.
        SendSizeMessage();
        RefreshGrid();
      }
    }
    break;
  }
  case DISPID_ZG_ROWISVISIBLE:
    if (!put) {
      // The counts may date from an earlier layout, so they are taken afresh. With top row 5 and 3
      // rows shown, rows 5 to 7 are visible, a partly shown last row included. The sum is made in
      // 64 bits so that it cannot overflow.
      CountVisibleCells();
      *result = Variant::FromBool(idx[0] >= m_topRow && idx[0] < int64_t(m_topRow) + m_shownRows);
    }
    break;
  case DISPID_ZG_COLISVISIBLE:
    if (!put) {
      CountVisibleCells();
      *result = Variant::FromBool(idx[0] >= m_leftCol && idx[0] < int64_t(m_leftCol) + m_shownCols);
    }
    break;
  case DISPID_ZG_READYSTATE:
    *result = Variant::FromLong(m_readyState);
    break;
  case DISPID_ZG_HWND:
    // The window itself is reached through IComponent::Window(); no 32-bit handle exists.
    *result = Variant::FromLong(0);
    break;
  case DISPID_ZG_FORECOLOR:
    scalarC(m_foreColor);
    break;
  case DISPID_ZG_BACKCOLOR:
    scalarC(m_backColor);
    break;
  case DISPID_ZG_TEXT:
    if (!put)
      *result = Variant::FromString(cell ? cell->text : std::string());
    else if (cell && cell->text != t) {
      cell->text = t;
      RefreshGrid();
    }
    break;
  default:
    return DISP_E_MEMBERNOTFOUND;
  }
  // A write dropped for want of a cell or for an index out of range also ends here, so the caller
  // sees success.
  return S_OK;
}
