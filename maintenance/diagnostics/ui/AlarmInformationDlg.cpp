// sections: "AlarmInformation"
#include "maintenance/diagnostics/ui/AlarmInformationDlg.h"

#include "maintenance/diagnostics/ui/SaveFileDialog.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include <array>
#include <cstdio>

namespace {

namespace dlg = zb::dlg;
using Ai = CAlarmInformation;
using D = CAlarmInformationDlg;

// Lays out the alarm dialog and carries out the display steps that the state machine m_alarm asks
// for. The constructor attaches the five grids to their controls and connects buttons, tabs and
// timers; OnInitDialog then fills in the texts, lays out the grids and starts the machine. Button
// clicks and moves in the major grid go to m_alarm, which answers through the view methods at the
// end, addressing grids by control id. The minor grid covers the same area as the major page's
// controls, so ShowPage shows one or the other.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, D::IDC_STATUS_LABEL, 7, 27, 52, 10, "Reset Status :"},
    {zb::DlgClass::Static, D::IDC_STATUS, 62, 25, 40, 12, nullptr, dlg::Center | dlg::Sunken},
    {zb::DlgClass::Static, D::IDC_STATUS_TEXT, 106, 25, 387, 12, nullptr,
     dlg::Center | dlg::Sunken},
    {zb::DlgClass::Custom, Ai::GRID_MAJOR, 7, 42, 486, 78, nullptr, dlg::TabStop,
     zb::kZevGridClassId},
    {zb::DlgClass::GroupBox, D::IDC_LOG_DATA, 7, 124, 486, 200, "Major Log Data"},
    {zb::DlgClass::Static, D::IDC_MAIL_LABEL, 14, 135, 40, 8, "Mail :"},
    {zb::DlgClass::Custom, Ai::GRID_MAIL, 14, 145, 250, 84, nullptr, dlg::TabStop,
     zb::kZevGridClassId},
    {zb::DlgClass::Static, D::IDC_REGISTERS_LABEL, 272, 135, 60, 8, "Registers :"},
    {zb::DlgClass::Custom, Ai::GRID_REGISTERS, 272, 145, 214, 84, nullptr, dlg::TabStop,
     zb::kZevGridClassId},
    {zb::DlgClass::Static, D::IDC_STACK_LABEL, 14, 233, 40, 8, "Stack :"},
    {zb::DlgClass::Custom, Ai::GRID_STACK, 14, 243, 472, 74, nullptr, dlg::TabStop,
     zb::kZevGridClassId},
    {zb::DlgClass::Custom, Ai::GRID_MINOR, 7, 25, 486, 299, nullptr, dlg::TabStop | dlg::Hidden,
     zb::kZevGridClassId},
    {zb::DlgClass::Button, D::IDC_READ, 331, 330, 50, 14, "Read", dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_SAVE, 387, 330, 50, 14, "SAVE", dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_CANCEL, 443, 330, 50, 14, "Cancel", dlg::TabStop},
};
// Template 278 (no caption: the language file gives it).
const zb::DlgTemplate kTemplate{"", 500, 350, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CAlarmInformationDlg", kTemplate};

// The controls of the major page; the minor page shows the minor log alone.
const int kMajorPage[] = {D::IDC_STATUS_LABEL, D::IDC_STATUS,     D::IDC_STATUS_TEXT,
                          D::IDC_LOG_DATA,     D::IDC_MAIL_LABEL, D::IDC_REGISTERS_LABEL,
                          D::IDC_STACK_LABEL,  Ai::GRID_MAJOR,    Ai::GRID_MAIL,
                          Ai::GRID_STACK,      Ai::GRID_REGISTERS};

// Shape of one grid. cols and rows include the caption column and any header row. A null format is
// replaced in LayOutGrids by a generated one, and columns beyond the end of widths get 600 twips.
struct GridLayout {
  int id;
  int cols, rows;
  int fixedRows;
  const char* format;
  std::vector<int> widths; // twips
};

// Gives one column for first and one for each repeat when first is a single mark: Repeat("^",
// "|^", 8) describes 9 columns.
std::string Repeat(const char* first, const char* piece, int times) {
  std::string s = first;
  for (int i = 0; i < times; ++i)
    s += piece;
  return s;
}

// A header text of the major log: the grid draws a line as it stands, after a blank of margin,
// so a text wider than its column takes the second line of the header row (twice the height of
// a row), broken at the last blank after which the first line fits.
std::string MajorHeader(const std::string& text, int columnPixels, const QFont& font) {
  const QFontMetrics fm(font);
  // Measured as drawn, with the leading blank, and with two pixels kept free.
  auto fits = [&](const std::string& line) {
    return fm.horizontalAdvance(zb::toQString(" " + line)) <= columnPixels - 2;
  };
  // A text that already has a line break is left as it stands.
  if (fits(text) || text.find('\n') != std::string::npos)
    return text;
  // Searches backwards, so the first line takes as many words as fit: "Status Register" in a
  // narrow column becomes "Status" over "Register". The test blank > 0 also guards blank - 1,
  // which would otherwise wrap to npos and start the search again from the end.
  for (size_t blank = text.rfind(' '); blank != std::string::npos && blank > 0;
       blank = text.rfind(' ', blank - 1))
    if (fits(text.substr(0, blank)))
      return text.substr(0, blank) + "\n" + text.substr(blank + 1);
  // No blank gives a first line that fits, so the text stays on one line. The second line of a
  // broken text is not measured.
  return text;
}

// The numbered captions "1" to "n" of column 0 from control row first.
void NumberRows(CMyGrid& g, int first, int n) {
  for (int r = 0; r < n; ++r)
    g.SetTextMatrix(first + r, 0, std::to_string(r + 1));
}

} // namespace

CAlarmInformationDlg::CAlarmInformationDlg(QWidget* parent)
    : CMachineDialog(parent, zb::WithHostedGrid(kTemplate)), m_alarm(this) {
  // Has its counterpart in the destructor, which stops the pump before m_alarm goes.
  PumpTimersOf(m_alarm);
  // The tab bar is not in the control table; it is made here and placed through mapRect, in the
  // same units as the table.
  m_tabs = new QTabBar(this);
  m_tabs->setObjectName(QStringLiteral("tab%1").arg(IDC_TAB));
  m_tabs->setGeometry(m_controls.mapRect(7, 7, 486, 14));
  m_tabs->setDrawBase(true);
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) { OnSelchangeTab(i); });
  const std::pair<int, CMyGrid*> grids[] = {{Ai::GRID_MAJOR, &m_major},
                                            {Ai::GRID_MAIL, &m_mail},
                                            {Ai::GRID_STACK, &m_stack},
                                            {Ai::GRID_REGISTERS, &m_registers},
                                            {Ai::GRID_MINOR, &m_minor}};
  // A grid whose control is absent stays unattached. The view methods therefore test GetSafeWidget
  // before they touch a grid.
  for (auto [id, grid] : grids)
    if (QWidget* w = m_controls.control(id))
      grid->Attach(w);
  // m_minor is a plain CMyGrid, not a CMaintGrid, and is left out.
  for (CMaintGrid* g : std::array<CMaintGrid*, 4>{&m_major, &m_mail, &m_stack, &m_registers})
    g->RouteControlEvents();
  // A move in the major log reaches the machine, which can then bring the mail, stack and register
  // grids to the selected entry.
  m_major.onChanged = [this] { m_alarm.OnLogCellChanged(); };
  // Without this Qt could make one of these buttons the dialog's default, pressed by Enter even
  // while a grid has the focus.
  for (int id : {IDC_READ, IDC_SAVE, IDC_CANCEL})
    if (auto* b = qobject_cast<QPushButton*>(m_controls.button(id)))
      b->setAutoDefault(false);
  OnClicked(this, m_controls, IDC_READ, [this] { OnRead(); });
  OnClicked(this, m_controls, IDC_SAVE, [this] { OnSave(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { reject(); });
}

// Timers and the grid callback are cut off first. The grids are destroyed before m_alarm, and
// neither path should reach the machine while the dialog is being taken apart.
CAlarmInformationDlg::~CAlarmInformationDlg() {
  StopPump();
  m_major.onChanged = nullptr;
}

// An unknown id gives null, which the view methods treat as nothing to do. LayOutGrids
// dereferences the result directly, so its table may hold only ids listed here.
CMyGrid* CAlarmInformationDlg::Grid(int id) {
  switch (id) {
  case Ai::GRID_MAJOR:
    return &m_major;
  case Ai::GRID_MAIL:
    return &m_mail;
  case Ai::GRID_STACK:
    return &m_stack;
  case Ai::GRID_REGISTERS:
    return &m_registers;
  case Ai::GRID_MINOR:
    return &m_minor;
  default:
    return nullptr;
  }
}

// 0 is the major log and 1 the minor one, in the order OnInitDialog adds the tabs. Before that the
// bar is empty and Qt reports -1.
int CAlarmInformationDlg::CurrentTab() const {
  return m_tabs ? m_tabs->currentIndex() : 0;
}

void CAlarmInformationDlg::OnInitDialog() {
  const CLngSection* s = FindLngSection("AlarmInformation");
  auto text = [s](const char* key, const char* defaultText) {
    return s ? s->GetValue(key, defaultText) : std::string(defaultText);
  };
  {
    // Adding the first tab makes it current and would emit currentChanged, switching pages before
    // the grids are laid out. The page is set explicitly at the end instead.
    const QSignalBlocker block(m_tabs);
    m_tabs->addTab(zb::toQString(text("Major", "")));
    m_tabs->addTab(zb::toQString(text("Minor", "")));
  }
  ApplySectionTexts(this, m_controls, s,
                    {{IDC_READ, "Read"},
                     {IDC_SAVE, "Save"},
                     {IDC_CANCEL, "Cancel"},
                     {IDC_STATUS_LABEL, "Status"},
                     {IDC_LOG_DATA, "LogData"},
                     {IDC_MAIL_LABEL, "Mail"},
                     {IDC_REGISTERS_LABEL, "Registers"},
                     {IDC_STACK_LABEL, "Stack"}});
  // Must come before the header texts: MajorHeader needs the final column widths and the cell font
  // to decide where to break.
  LayOutGrids();
  // The header texts of both logs.
  const std::string cause = text("Cause", "Cause");
  const std::string details = text("Details", "Details");
  const std::string date = text("DateTime", "Date/Time");
  const char* const majorKeys[][2] = {{"TaskName", "Task Name"},
                                      {"StatusRegister", "Status Register"},
                                      {"ProgramCounter", "Program Counter"}};
  const std::string majorTexts[] = {cause,
                                    details,
                                    text(majorKeys[0][0], majorKeys[0][1]),
                                    text(majorKeys[1][0], majorKeys[1][1]),
                                    text(majorKeys[2][0], majorKeys[2][1]),
                                    date};
  const QFont font = m_major.DrawnCellFont();
  // Column 0 holds the row numbers, so column 1 takes majorTexts[0] and column 6 takes
  // majorTexts[5].
  for (int col = 1; col <= 6; ++col)
    m_major.SetTextMatrix(0, col,
                          MajorHeader(majorTexts[col - 1], m_major.GetColWidthPixels(col), font));
  m_minor.SetTextMatrix(0, 1, cause);
  m_minor.SetTextMatrix(0, 2, details);
  m_minor.SetTextMatrix(0, 3, date);
  // The machine starts once the grids have their size and captions, since it may write cells
  // through the view from here on.
  m_alarm.OnInitDialog();
  ShowPage(0);
}

void CAlarmInformationDlg::SetGridFont(CMyGrid& grid) {
  grid.ApplyCellFont();
  if (QWidget* w = grid.GetSafeWidget())
    w->setFont(CreateCellFont());
}

// Gives each attached grid its size, alignment and widths, then writes the captions that do not
// depend on the language. Redrawing is off from the first change until the last caption is in
// place.
void CAlarmInformationDlg::LayOutGrids() {
  const GridLayout layouts[] = {
      {Ai::GRID_MAJOR, 7, 5, 1, nullptr, {320, 2500, 2500, 1200, 1300, 1300, 2000}},
      {Ai::GRID_MAIL, 9, 9, 1, nullptr, {320, 600, 600, 600, 600, 600, 600, 600, 600}},
      {Ai::GRID_STACK, 17, 6, 1, nullptr, {320}},
      {Ai::GRID_REGISTERS, 2, 15, 0, "^|^", {320, 1000}},
      {Ai::GRID_MINOR, 4, 33, 1, "^|<|<|^", {320, 2500, 2500, 2000}},
  };
  // In these format strings "^" centres a column and "<" aligns it left. The major log thus has a
  // centred number, two left-aligned texts and four centred columns, 7 in all.
  const std::string majorFormat = Repeat("^|<|<", "|^", 4);
  const std::string mailFormat = Repeat("^", "|^", 8);
  const std::string stackFormat = Repeat("^", "|^", 16);
  for (const GridLayout& l : layouts) {
    CMyGrid& g = *Grid(l.id);
    if (g.GetSafeWidget() == nullptr)
      continue;
    SetGridFont(g);
    g.SetRedraw(false);
    g.SetCols(l.cols);
    g.SetRows(l.rows);
    g.SetFixedCols(1);
    g.SetFixedRows(l.fixedRows);
    g.SetTopRow(l.fixedRows);
    g.SetScrollBars(3);
    const std::string format = l.format                 ? l.format
                               : l.id == Ai::GRID_MAJOR ? majorFormat
                               : l.id == Ai::GRID_MAIL  ? mailFormat
                                                        : stackFormat;
    g.SetFormatString(format);
    // The stack grid lists a width for column 0 alone, so its 16 byte columns all take the default
    // of 600.
    for (int c = 0; c < l.cols; ++c)
      g.SetColWidth(c,
                    c < static_cast<int>(l.widths.size()) ? l.widths[static_cast<size_t>(c)] : 600);
    // The register grid has no header row, so its first cell is in row 0; the others start below
    // their header.
    g.SetRow(l.fixedRows == 0 ? 0 : 1);
    g.SetCol(1);
  }
  // Fixed texts.
  NumberRows(m_major, 1, 4);
  m_major.SetWordWrap(true);
  // Twice the height of a data row, to make room for the second line MajorHeader may produce.
  m_major.SetRowHeight(0, 2 * m_major.GetRowHeight(1));
  char text[8];
  for (int k = 0; k < 8; ++k) {
    std::snprintf(text, sizeof text, "+%X", k);
    m_mail.SetTextMatrix(0, k + 1, text);
  }
  NumberRows(m_mail, 1, 8);
  for (int k = 0; k < 16; ++k) {
    std::snprintf(text, sizeof text, "+%X", k);
    m_stack.SetTextMatrix(0, k + 1, text);
  }
  // Row captions are the offsets of 16-byte rows in hexadecimal: 00, 10, 20, 30 and, for r = 4, 64
  // shown as 40. Five rows cover 80 bytes.
  for (int r = 0; r < 5; ++r) {
    std::snprintf(text, sizeof text, "%02X", r * 16);
    m_stack.SetTextMatrix(r + 1, 0, text);
  }
  // The order fixes which row belongs to which register. A7 follows A5 directly and stands in row
  // 14, so code that fills this grid by row must use the same sequence.
  static const char* const kRegisters[] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7",
                                           "A0", "A1", "A2", "A3", "A4", "A5", "A7"};
  for (int r = 0; r < 15; ++r)
    m_registers.SetTextMatrix(r, 0, kRegisters[r]);
  NumberRows(m_minor, 1, 32);
  for (int id : {Ai::GRID_MAJOR, Ai::GRID_MAIL, Ai::GRID_STACK, Ai::GRID_REGISTERS, Ai::GRID_MINOR})
    if (Grid(id)->GetSafeWidget())
      Grid(id)->SetRedraw(true);
}

void CAlarmInformationDlg::ShowPage(int page) {
  for (int id : kMajorPage)
    if (QWidget* w = m_controls.control(id))
      w->setVisible(page == 0);
  if (QWidget* w = m_controls.control(Ai::GRID_MINOR))
    w->setVisible(page != 0);
}

// The leading :: selects the free function; without it the name would find this member.
void CAlarmInformationDlg::EnableButtons(bool read, bool save, bool cancel) {
  ::EnableButtons(m_controls, {{IDC_READ, read}, {IDC_SAVE, save}, {IDC_CANCEL, cancel}});
}

// Text for an unknown or unattached grid is dropped without notice.
void CAlarmInformationDlg::SetCell(int grid, int row, int col, const std::string& text) {
  if (CMyGrid* g = Grid(grid); g && g->GetSafeWidget())
    g->SetTextMatrix(row, col, text);
}

void CAlarmInformationDlg::SetRedraw(int grid, bool on) {
  if (CMyGrid* g = Grid(grid); g && g->GetSafeWidget())
    g->SetRedraw(on);
}

// The selection end is set to the same cell, so that just this one cell is selected and no range
// from an earlier position remains.
void CAlarmInformationDlg::SetCurrentCell(int grid, int row, int col) {
  if (CMyGrid* g = Grid(grid); g && g->GetSafeWidget()) {
    g->SetRow(row);
    g->SetCol(col);
    g->SetRowSel(row);
    g->SetColSel(col);
  }
}

// Grid has no const form, hence the cast; nothing is changed. Without a grid the answer is 1, the
// first row below a header.
int CAlarmInformationDlg::CurrentRow(int grid) const {
  CMyGrid* g = const_cast<CAlarmInformationDlg*>(this)->Grid(grid);
  return g && g->GetSafeWidget() ? g->GetRow() : 1;
}

// The colour applies to the current cell, so the current cell is walked along the row and then put
// back where it was. Column 0 keeps its caption colour: in the minor grid columns 1 to 3 are
// painted.
void CAlarmInformationDlg::SetRowColour(int grid, int row, uint32_t colour) {
  CMyGrid* g = Grid(grid);
  if (g == nullptr || g->GetSafeWidget() == nullptr)
    return;
  const int keepRow = g->GetRow();
  const int keepCol = g->GetCol();
  const int cols = g->GetCols();
  g->SetRow(row);
  for (int c = 1; c < cols; ++c) {
    g->SetCol(c);
    g->SetCellBackColor(colour);
  }
  g->SetRow(keepRow);
  g->SetCol(keepCol);
}

void CAlarmInformationDlg::SetResetStatus(const std::string& hex, const std::string& text) {
  m_controls.setControlText(IDC_STATUS, zb::toQString(hex));
  m_controls.setControlText(IDC_STATUS_TEXT, zb::toQString(text));
}

// With no chooser set in m_chooseFile, the real save dialog opens with the text filter and the
// extension txt.
std::string CAlarmInformationDlg::ChooseTextFile() {
  return m_chooseFile ? m_chooseFile() : ChooseSaveFile(this, TextFileFilter(), "txt");
}
