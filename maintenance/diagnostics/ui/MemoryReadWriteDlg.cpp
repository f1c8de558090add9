// sections: "MemoryRead/Write"
#include "maintenance/diagnostics/ui/MemoryReadWriteDlg.h"

#include "maintenance/diagnostics/ui/SaveFileDialog.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "platform/qt/WindowSize.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {

namespace dlg = zb::dlg;
using D = CMemoryReadWriteDlg;

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, D::IDC_ADDRESS_LABEL, 7, 9, 40, 8, "Address"},
    {zb::DlgClass::Edit, D::IDC_ADDRESS, 50, 7, 44, 12, nullptr, dlg::TabStop | dlg::Border},
    {zb::DlgClass::Static, D::IDC_SIZE_LABEL, 104, 9, 40, 8, "Size(Hex)"},
    {zb::DlgClass::Edit, D::IDC_SIZE, 146, 7, 32, 12, nullptr, dlg::TabStop | dlg::Border},
    {zb::DlgClass::DefButton, D::IDC_READ, 190, 7, 44, 14, "Read", dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_WRITE, 236, 7, 44, 14, "Write", dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_SAVE, 282, 7, 44, 14, "Save", dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_CANCEL, 328, 7, 44, 14, "Cancel", dlg::TabStop},
    {zb::DlgClass::Custom, D::IDC_GRID, 0, 34, 380, 200, nullptr, dlg::TabStop,
     zb::kZevGridClassId},
};
// Template 243 (no caption: the language file or the default gives it).
const zb::DlgTemplate kTemplate{"", 380, 234, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CMemoryReadWriteDlg", kTemplate};

// One name serves both reading and storing the window size, so the two cannot drift apart.
const char* const kProfileSection = "Systemdata\\Memory Edit";
const char* const kDefaultTitle = "Memory read/write";

} // namespace

CMemoryReadWriteDlg::CMemoryReadWriteDlg(QWidget* parent)
    : CMachineDialog(parent, zb::WithHostedGrid(kTemplate)), m_memory(this) {
  PumpTimersOf(m_memory);
  setSizeGripEnabled(true);
  if (QWidget* w = m_controls.control(IDC_GRID)) {
    m_grid.Attach(w);
    m_grid.RouteControlEvents();
  }
  // The lengths count hex digits: six allow addresses up to FFFFFF, four allow sizes up to FFFF.
  const std::pair<int, int> fields[] = {{IDC_ADDRESS, 6}, {IDC_SIZE, 4}};
  for (auto [id, length] : fields)
    if (QLineEdit* e = m_controls.lineEdit(id)) {
      e->setMaxLength(length);
      // The id is copied with an initialiser because C++17 does not let a lambda capture a
      // structured binding directly.
      connect(e, &QLineEdit::textChanged, this, [this, id = id] { FilterField(id); });
    }
  // The fields are already connected, so these texts pass through FilterField, which leaves pure
  // hex digits alone. The size is hexadecimal: 0100 is 256.
  m_controls.setControlText(IDC_ADDRESS, QStringLiteral("000000"));
  m_controls.setControlText(IDC_SIZE, QStringLiteral("0100"));
  // With auto-default off, these buttons cannot become the default button by taking the focus, so
  // Enter stays with Read.
  for (int id : {IDC_WRITE, IDC_SAVE, IDC_CANCEL})
    if (auto* b = qobject_cast<QPushButton*>(m_controls.button(id)))
      b->setAutoDefault(false);
  OnClicked(this, m_controls, IDC_READ, [this] { OnRead(); });
  OnClicked(this, m_controls, IDC_WRITE, [this] { OnWrite(); });
  OnClicked(this, m_controls, IDC_SAVE, [this] { OnSave(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { reject(); });
}

CMemoryReadWriteDlg::~CMemoryReadWriteDlg() {
  // Timers stop before anything is taken down, and the size is stored while the window still
  // exists.
  StopPump();
  OnDestroy();
  m_grid.DestroyEditors();
}

void CMemoryReadWriteDlg::OnInitDialog() {
  const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("MemoryRead/Write"),
                                           {{IDC_ADDRESS_LABEL, "Address"},
                                            {IDC_SIZE_LABEL, "Size"},
                                            {IDC_READ, "Read"},
                                            {IDC_WRITE, "Write"},
                                            {IDC_SAVE, "Save"},
                                            {IDC_CANCEL, "Cancel"}});
  // The caption has a default of its own, with the section or without it.
  setWindowTitle(zb::toQString(s ? s->GetValue("Title", kDefaultTitle) : kDefaultTitle));
  if (QWidget* cancel = m_controls.control(IDC_CANCEL)) {
    // Only the top, width and height are kept, as PlaceButtons works out the horizontal position.
    // All four buttons take their size from Cancel.
    const QRect r = cancel->geometry();
    m_cancelRect = QRect(0, r.top(), r.width(), r.height());
  }
  m_memory.OnInitDialog(s ? s->GetValue("Address", "") : std::string("Address"));
  // OnSize returns early until this flag is set, so it must precede both the first layout and the
  // resize to the stored size.
  m_initialised = true;
  OnSize();
  resize(ProfileWindowSize(kProfileSection, size()));
}

void CMemoryReadWriteDlg::OnRead() {
  // Cell editing is ended before the command runs, here and in OnWrite and OnSave.
  m_grid.EndEdit(0);
  m_memory.OnRead();
}

void CMemoryReadWriteDlg::OnWrite() {
  m_grid.EndEdit(0);
  m_memory.OnWrite();
}

void CMemoryReadWriteDlg::OnSave() {
  m_grid.EndEdit(0);
  m_memory.OnSave();
}

// Reduces a field to hex digits after each change, pasted text included. Its own setText emits
// textChanged again, and m_filtering stops that second call.
void CMemoryReadWriteDlg::FilterField(int id) {
  QLineEdit* e = m_controls.lineEdit(id);
  if (e == nullptr || m_filtering)
    return;
  // A caret without a selection is treated as an empty range, so a caret at 3 becomes start 3 and
  // end 3 and one pair of numbers covers both cases.
  int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
  int end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
  std::string out;
  FilterHexDigits(zb::fromQString(e->text()), out, start, end);
  const QString filtered = zb::toQString(out);
  // Text that needs no filtering is not set again, because setText would move the caret to the end
  // and clear the undo history.
  if (filtered == e->text())
    return;
  m_filtering = true;
  e->setText(filtered);
  // setText has dropped the selection, so it is put back from start and end; an empty range is
  // restored as a caret position.
  e->setSelection(start, end - start);
  if (start == end)
    e->setCursorPosition(start);
  m_filtering = false;
}

void CMemoryReadWriteDlg::OnSize() {
  QWidget* grid = m_grid.GetSafeWidget();
  // Resize events can arrive before OnInitDialog has measured the buttons, and those are ignored.
  if (grid == nullptr || !m_initialised)
    return;
  // The grid gets all the height below the button band, and nothing when the window is lower than
  // the band.
  grid->setGeometry(0, kBandHeight, width(), std::max(0, height() - kBandHeight));
  PlaceButtons();
}

void CMemoryReadWriteDlg::PlaceButtons() {
  // Works from the right edge to the left, so the order on screen is Read, Write, Save, Cancel.
  // With buttons 80 wide in a client of 600 they start at 280, 360, 440 and 520. A missing button
  // leaves no gap.
  int right = width();
  for (int id : {IDC_CANCEL, IDC_SAVE, IDC_WRITE, IDC_READ})
    if (QWidget* b = m_controls.control(id)) {
      right -= m_cancelRect.width();
      b->setGeometry(right, m_cancelRect.top(), m_cancelRect.width(), m_cancelRect.height());
    }
  update();
}

void CMemoryReadWriteDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  OnSize();
}

void CMemoryReadWriteDlg::OnDestroy() {
  // A dialog destroyed before OnInitDialog never took on the stored size, and saving then would
  // overwrite it with the template's size.
  if (m_destroyed || !m_initialised)
    return;
  m_destroyed = true;
  SaveWindowSize(this, kProfileSection);
}

std::string CMemoryReadWriteDlg::AddressText() const {
  return zb::fromQString(m_controls.controlText(IDC_ADDRESS));
}

std::string CMemoryReadWriteDlg::SizeText() const {
  return zb::fromQString(m_controls.controlText(IDC_SIZE));
}

// Setting a text emits textChanged when it differs, so these values go through the same hex filter
// as typed ones.
void CMemoryReadWriteDlg::SetFieldTexts(const std::string& address, const std::string& size) {
  m_controls.setControlText(IDC_ADDRESS, zb::toQString(address));
  m_controls.setControlText(IDC_SIZE, zb::toQString(size));
}

void CMemoryReadWriteDlg::EnableButtons(bool read, bool write, bool save, bool cancel) {
  ::EnableButtons(m_controls,
                  {{IDC_READ, read}, {IDC_WRITE, write}, {IDC_SAVE, save}, {IDC_CANCEL, cancel}});
}

void CMemoryReadWriteDlg::FocusRead() {
  if (auto* b = m_controls.button(IDC_READ))
    b->setFocus();
}

void CMemoryReadWriteDlg::BuildGrid(CGridDefinition& def) {
  if (m_grid.GetSafeWidget())
    m_grid.Build(&def);
}

std::string CMemoryReadWriteDlg::ChooseTextFile() {
  // Calling an empty std::function throws, so the chooser is tested first and the normal save
  // dialog is used when none is set.
  return m_chooseFile ? m_chooseFile() : ChooseSaveFile(this, TextFileFilter(), "txt");
}
