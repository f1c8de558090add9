#pragma once
// The items of a screen section: one column of a setting form's grid (one row of a vertical
// section) bound to one configuration field. CScreenItem used directly is the static item; the
// kinds below add the reads and writes of their field and their in-place editor. The screen
// description loader fills the fields; afterwards only the grid changes the row lists it owns
// (disable and grey rows) and the choice lists that are rebuilt from extension lists.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class IColumnFunc;
class IScreenDocument;

// A list of 0-based data rows, in the description's order, duplicates kept.
using CRowList = std::vector<int32_t>;

// One choice of a value list: a language key (or an extension-list entry) and its value.
struct CComboChoice {
  std::string m_text;
  int m_value = 0;
};
using CComboChoiceList = std::vector<CComboChoice>;

// The text of a masked combo cell.
inline constexpr const char* kMaskedText = "*******";
// The text of a mixed cell whose selector names no sub-item.
inline constexpr const char* kNoValueText = "-------";

// Bits of CScreenItem::m_options.
enum ScreenItemOption : uint32_t {
  OPT_EDITABLE_DROPDOWN = 0x1, // combo: the drop-down has an edit field
  OPT_NUM1 = 0x100,
  OPT_NUM2 = 0x200,
  OPT_NUM3 = 0x400,
  OPT_NUM4 = 0x800,
  OPT_FLEXNO = 0x8000,
  OPT_MARK01 = 0x10000, // mark01 to mark12: OPT_MARK01 << (n - 1)
};

// Result of a write that no route accepted.
inline constexpr int kItemWriteRefused = 20099;

class CScreenItem {
public:
  CScreenItem() = default;
  CScreenItem(const CScreenItem&) = delete;
  CScreenItem& operator=(const CScreenItem&) = delete;
  virtual ~CScreenItem();

  // Virtual operations, in the order of the design's slots. cf is the grid's column function;
  // row and col follow the section's index rule (the vertical kinds exchange them).
  virtual void CreateEditor(IColumnFunc* cf);
  virtual void CreateSubEditor(IColumnFunc* cf, int subKind);
  // The cell text; error is set to 0 first, then to the failure's code. The text counts only
  // when error is 0.
  virtual std::string GetText(IColumnFunc* cf, int row, int col, int& error);
  virtual std::string GetEditText(IColumnFunc* cf, int row, int col, int& error);
  virtual std::string GetComboText(IColumnFunc* cf, int row, int col, int& error);
  // Stores text into the working image: 0, or the code of the failure.
  virtual int SetText(IColumnFunc* cf, int row, int col, std::string text);
  virtual int SetEditText(IColumnFunc* cf, int row, int col, std::string text);
  virtual int SetComboText(IColumnFunc* cf, int row, int col, std::string text);
  virtual std::string GetKey(IColumnFunc* reserved, int index);
  virtual int GetSubKind(IColumnFunc* reserved, int index);
  virtual std::string GetClickStr();
  virtual std::string GetType();
  virtual int IsMixedItem();
  virtual int GetMaxLimit();
  virtual int GetMinLimit();
  virtual int GetOptions();
  virtual int GetMinMax();
  virtual int IsRowDisabled(int row);
  virtual int IsRowNotDeleteDis(int row);
  virtual int IsRowNoStr(int row);
  virtual int IsRowGray(int row);
  virtual int IsRowInput(int row);
  virtual int GetReloadItemCount();
  virtual int GetReloadItem(int index);
  virtual int IsCheckItem();
  virtual int IsButtonItem();
  virtual char GetCharLimitChar();
  virtual int GetCharLimit();
  virtual int GetCheckedRow();
  virtual char GetAddChar();
  virtual std::string GetBaseString();
  virtual int IsNoStrAfterDisable();
  virtual std::string GetValue();
  // Stores m_reloadAllRows into row, appends m_reloadKeys to keys (not cleared first) and
  // returns how many keys it appended.
  virtual int GetReloadAll(int& row, std::vector<std::string>& keys);
  virtual int IsReloadLoadRow(int row);
  virtual int HasOnStrDisableRows();
  virtual int IsRowOnStrDisable(int row);
  virtual int IsComboItem();
  virtual int IsRowNoPaste(int row);
  virtual std::string GetDndCheckType();

  // The document whose working image and mapper the item uses; fetched once, on first use.
  IScreenDocument* GetDocument();

  IScreenDocument* m_pDoc = nullptr;
  std::string m_caption;
  std::string m_dbName;
  std::string m_type;
  std::string m_key;
  std::string m_fixString;
  std::string m_buttonStr;
  std::string m_clickStr;
  std::string m_format;
  int m_subKind = 0;
  uint32_t m_options = 0;
  uint32_t m_minMax = 0;
  uint32_t m_maxLimit = 0;
  char m_addChar = 0;
  int m_mixedItemNo = 0;
  int m_selComboRows = 0;
  std::string m_baseString;
  std::string m_dndCheckType;
  int m_charLimit = 0;
  char m_charLimitChar = 0;
  int m_checkedRow = 0;
  int m_noStrAfterDisable = 0;
  CRowList m_disableRows;
  CRowList m_notDeleteDisRows;
  CRowList m_mixedIndex;
  CRowList m_noStrRows;
  CRowList m_grayRows;
  CRowList m_inputRows;
  CRowList m_reloadItemRows;
  CRowList m_onStrDisableRows;
  CRowList m_noPasteRows;
  std::string m_value;
  std::vector<std::string> m_reloadKeys;
  int m_reloadAllRows = -1;
  CRowList m_reloadLoadRows;
};

class CEditItem : public CScreenItem {
public:
  void CreateEditor(IColumnFunc* cf) override;
  std::string GetText(IColumnFunc* cf, int row, int col, int& error) override;
  int SetText(IColumnFunc* cf, int row, int col, std::string text) override;
};

class CCheckItem : public CScreenItem {
public:
  void CreateEditor(IColumnFunc* cf) override;
  std::string GetText(IColumnFunc* cf, int row, int col, int& error) override;
  int SetText(IColumnFunc* cf, int row, int col, std::string text) override;
  int IsCheckItem() override { return 1; }
};

class CButtonItem : public CScreenItem {
public:
  void CreateEditor(IColumnFunc* cf) override;
  std::string GetText(IColumnFunc* cf, int row, int col, int& error) override;
  int SetText(IColumnFunc* cf, int row, int col, std::string text) override;
  std::string GetClickStr() override { return m_clickStr; }
  int IsButtonItem() override { return 1; }
  std::string GetValue() override { return m_value; }
};

class CComboItem : public CScreenItem {
public:
  void CreateEditor(IColumnFunc* cf) override;
  std::string GetText(IColumnFunc* cf, int row, int col, int& error) override;
  int SetText(IColumnFunc* cf, int row, int col, std::string text) override;
  int IsComboItem() override { return 1; }
  // Appends the entries of the extension list that m_format names to m_list.
  virtual void FillFromExtensionList();

  CComboChoiceList m_list;  // S and M lines, or the extension list
  CComboChoiceList m_list2; // D lines: values shown masked
  IColumnFunc* m_pColumnFunc = nullptr;
};

// The mixed item of a header (m_subKind 0) and each of its sub-items (1 edit-like, 2
// combo-like), which the section keeps in m_subItems.
class CMixedItem : public CScreenItem {
public:
  void CreateEditor(IColumnFunc* cf) override;
  void CreateSubEditor(IColumnFunc* cf, int subKind) override;
  std::string GetText(IColumnFunc* cf, int row, int col, int& error) override;
  std::string GetEditText(IColumnFunc* cf, int row, int col, int& error) override;
  std::string GetComboText(IColumnFunc* cf, int row, int col, int& error) override;
  int SetText(IColumnFunc* cf, int row, int col, std::string text) override;
  int SetEditText(IColumnFunc* cf, int row, int col, std::string text) override;
  int SetComboText(IColumnFunc* cf, int row, int col, std::string text) override;
  std::string GetKey(IColumnFunc*, int) override { return m_key; }
  int GetSubKind(IColumnFunc*, int) override { return m_subKind; }
  int IsMixedItem() override { return 1; }
  virtual void FillFromExtensionList();

  IColumnFunc* m_pColumnFunc = nullptr;
  CComboChoiceList m_list; // combo-like sub-item: S and M lines, or the extension list

private:
  // The sub-item chosen by the selector text for the mixed header item `header` of the grid's
  // section, or null.
  CScreenItem* ChooseSubItem(IColumnFunc* cf, CScreenItem* header, const std::string& selector);
  // The sub-item that serves a cell of the mixed header item at headerIndex of the grid's
  // section: chosen by the selector cell of data row dataRow (grid column gridCol in a vertical
  // section), its trailing white space removed when trim is set; null when none does.
  CScreenItem* SubItemFor(IColumnFunc* cf, int headerIndex, int dataRow, int gridCol, bool trim);
  // The header item at index in the grid's section, or null.
  CScreenItem* HeaderItem(IColumnFunc* cf, int index);
};

// The kinds of a vertical section: grid cell (row, col) is item row col - 1, item column
// row + 1; the caption column (col < 1) reads empty and writes nothing.
template <class Base> class CVertItem : public Base {
public:
  std::string GetText(IColumnFunc* cf, int row, int col, int& error) override {
    error = 0;
    if (col < 1)
      return std::string();
    return Base::GetText(cf, col - 1, row + 1, error);
  }
  int SetText(IColumnFunc* cf, int row, int col, std::string text) override {
    if (col < 1)
      return 0;
    return Base::SetText(cf, col - 1, row + 1, std::move(text));
  }
};

class CVertEditItem : public CVertItem<CEditItem> {};
class CVertComboItem : public CVertItem<CComboItem> {};
class CVertButtonItem : public CVertItem<CButtonItem> {};
class CVertCheckItem : public CVertItem<CCheckItem> {};
class CVertMixedItem : public CVertItem<CMixedItem> {};
