#include "forms/extension/IsdnTrunkForms.h"

#include "fieldmap/ExtNumberWord.h"
#include "fieldmap/FieldMapper.h"
#include "screens/ChildFrame.h"
#include "screens/ColumnFuncGrid.h"
#include "sysdata/SysData.h"

namespace {

constexpr int kPhyStnItem = 3; // the extension number word of each physical extension
constexpr int kFlxNoItem = 8;  // the numbering entries (prefixes)
constexpr int kJackColumns = 12;

const ExtensionFormDef& RowOf(const char* viewClass) {
  return *FindExtensionFormDef(viewClass);
}

// The character of a 4-bit digit code under a jack caption.
char CaptionDigit(int code) {
  static const char kChars[] = " 1234567890*#F-S";
  return kChars[code & 0xF];
}

// The physical extension of jack column k (1 to 12): jacks 1-1 to 4-2 are extensions 0 to 7,
// jacks 5-1 to 8-1 the first of each pair from 8 on.
int JackExtension(int k) {
  return k <= 8 ? k - 1 : 2 * k - 10;
}

} // namespace

// ---- Call handling table ----

std::string JackCaptionNumber(const CSysData& work, int ext) {
  uint16_t w = 0xFFFF;
  work.ReadWord(kPhyStnItem, ext, 0, &w);
  // A station without a number has no prefix either: its word says nothing of one.
  if (StnLen(w) == kNoOwnDigits)
    return std::string();
  uint16_t d = 0;
  work.ReadWord(kFlxNoItem, StnPtr(w), 0, &d);
  std::string text;
  const int prefix = d >> 12;
  const int prefixDigits[] = {(d >> 8) & 0xF, (d >> 4) & 0xF, d & 0xF};
  for (int i = 0; i < prefix && i < 3; ++i)
    text += CaptionDigit(prefixDigits[i]);
  text += CaptionDigit(StnOwn1(w));
  if (StnLen(w) != 1)
    text += CaptionDigit(StnOwn2(w));
  return text;
}

CViewIsdnCoDDIMSN::CViewIsdnCoDDIMSN(CPC470Doc* doc)
    : CSettingForm(RowOf("CViewIsdnCoDDIMSN").form, doc) {}

void CViewIsdnCoDDIMSN::ShowJackNumbers() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr || m_grid.GetSafeWidget() == nullptr)
    return;
  const int cols = m_grid.GetCols();
  // The caption row shows the second line as the grid build shows a two-line caption.
  m_grid.SetWordWrap(true);
  const int twoLines = 2 * (m_grid.GetRowHeightPixels(1) - 2) + 2;
  if (m_grid.GetRowHeightPixels(0) < twoLines)
    m_grid.SetRowHeightPixels(0, twoLines);
  m_grid.SetRow(0);
  for (int k = 1; k <= kJackColumns && k < cols; ++k) {
    m_grid.SetCol(k);
    const std::string caption = m_grid.GetText();
    m_grid.SetText(caption + "\n" + JackCaptionNumber(doc->m_workData, JackExtension(k)));
  }
}

void CViewIsdnCoDDIMSN::OnInitialUpdate() {
  CSettingForm::OnInitialUpdate();
  if (m_grid.GetSafeWidget() == nullptr)
    return;
  ShowJackNumbers();
  m_grid.SetRow(1);
  m_grid.SetCol(1);
}

void CViewIsdnCoDDIMSN::RefreshGrid() {
  m_grid.SetRedraw(false);
  m_hdrgrid.SetRedraw(false);
  m_grid.Reload(Def().title, 0, 0, 0, 0);
  ShowJackNumbers();
  m_grid.SetRow(1);
  m_grid.SetCol(1);
  if (!m_grid.m_copyKey.empty())
    m_grid.ShowCopyMark();
  m_hdrgrid.SetRedraw(true);
  m_grid.SetRedraw(true);
}

void CViewIsdnCoDDIMSN::GoToItem(const std::string& entryText, int item) {
  CSettingForm::GoToItem(entryText, item);
  if (m_grid.m_colFunc == nullptr)
    return;
  ShowJackNumbers();
  // The control's current cell is the jump's target cell: the cursor's data row under the
  // caption row, in the column the reload settled on.
  m_grid.SetRow(m_grid.m_colFunc->m_currow + 1);
  m_grid.SetCol(m_grid.m_colFunc->m_curcol);
}

// The refusals are shown as field errors (20000 plus the code):
// messages: 20099 20130 20161 20162 20163
int CViewIsdnCoDDIMSN::CheckScreen() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return 0;
  CFieldMapper& mapper = *doc->m_mapper;
  if (const int code = mapper.CheckDdiMsnPorts(); code != 0)
    return code;
  if (const int code = mapper.CheckDdiMsnNumbers(); code != 0)
    return code;
  return mapper.CheckDdiMsnEntries();
}

// ---- ISDN CO trunk group ----

const SettingFormDef& IsdnCoTrgDef() {
  static const SettingFormDef def = {
      "CViewIsdnCoTrg", "ISDN CO TRG",    3, 0, 152, 160, 30, 1109, 0, 0,
      ItemJump::Column, CopyButtons::None};
  return def;
}

CViewIsdnCoTrg::CViewIsdnCoTrg(CPC470Doc* doc) : CSettingForm(IsdnCoTrgDef(), doc) {
  // The grid is set up without the description line.
  m_desc = nullptr;
}

int CViewIsdnCoTrg::ReadScreenFromPbx(int) {
  return 0; // the screen has no items to read
}

void CViewIsdnCoTrg::OnUpdate(IDocView*, int) {
  if (m_init == 1)
    RefreshGrid();
}

void CViewIsdnCoTrg::CommitEmptyScreen() {
  if (CPC470Doc* doc = GetDocument())
    doc->m_workData.CopyScreenTo(doc->m_sysData, m_scrno); // screen 3 copies nothing
  if (CChildFrame* frame = GetParentFrame())
    frame->m_bModified = 0;
}

void CViewIsdnCoTrg::OnButtonOk() {
  if (!EndCellEdit())
    return;
  m_closemode = CLOSE_OK;
  CommitEmptyScreen();
  DestroyFrame(false);
}

void CViewIsdnCoTrg::OnButtonApply() {
  if (!EndCellEdit())
    return;
  CommitEmptyScreen();
}

void CViewIsdnCoTrg::OnButtonCancel() {
  m_closemode = CLOSE_CANCEL;
  DestroyFrame(true);
}

QWidget* CreateIsdnTrunkForm(const std::string& viewClass, CPC470Doc* doc) {
  if (viewClass == "CViewIsdnCoDDIMSN")
    return new CViewIsdnCoDDIMSN(doc);
  if (viewClass == "CViewIsdnCoTrg")
    return new CViewIsdnCoTrg(doc);
  return nullptr;
}
