// sections: "LCD/SMDRData" "FileSelect"
#include "maintenance/messages/ui/LcdSmdrDataDlg.h"

#include "maintenance/messages/LcdSmdrImage.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "platform/qt/WindowSize.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTabBar>

namespace {

namespace dlg = zb::dlg;
using D = CLcdSmdrDataDlg;

// The tab bar is not in the template; the constructor creates it. OnSize later replaces the
// positions given here, and the progress bar stays hidden until ShowTransfer shows it.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::ComboBox, D::IDC_LANGUAGE, 0, 0, 320, 100, nullptr, dlg::TabStop},
    {zb::DlgClass::Progress, D::IDC_PROGRESS, 0, 0, 320, 12, nullptr, dlg::Border | dlg::Hidden},
    {zb::DlgClass::Custom, D::IDC_GRID, 0, 26, 320, 174, nullptr, dlg::TabStop,
     zb::kZevGridClassId},
};
// Template 214.
const zb::DlgTemplate kTemplate{"LCD/SMDR", 320, 200, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CLcdSmdrDataDlg", kTemplate};

// The template, with the grid's factory registered before the dialog builds it.
const zb::DlgTemplate& GridTemplate() {
  zb::RegisterHostedGridControl();
  return kTemplate;
}

// Menu 133.
struct MenuRow {
  int id; // 0: a separator
  const char* text;
  const char* key; // of section "LCD/SMDRData"
};
// These texts show until SetTexts replaces them, and remain when the language section is not
// found. The order here is the order of the menu.
const MenuRow kMenu[] = {
    {D::ID_FILE_OPEN, "Open (&O)", "Open"},
    {D::ID_FILE_SAVE, "Save (&S)", "Save"},
    {D::ID_FILE_SAVE_AS, "Save as (&A)...", "SaveAs"},
    {0, nullptr, nullptr},
    {D::ID_LOAD_FROM_PBX, "Load from PBX (&L)", "LoadFromPBX"},
    {D::ID_SAVE_TO_PBX, "Save to PBX (&T)", "SaveToPBX"},
    {0, nullptr, nullptr},
    {D::ID_EXIT, "Exit (&X)", "Exit"},
};

// The position in this list is the language number passed to OnSelchangeLanguage, so reordering
// the names would label the wrong texts.
const char* const kLanguages[kLcdSmdrLanguages] = {"Germany", "English", "French", "Norwegian",
                                                   "swedish", "finnish", "Dutch",  "Portuguese",
                                                   "Danish",  "Italian"};

// Height of the language list and of the tab bar; OnSize also places the progress bar in the first
// of these bands.
constexpr int kBandHeight = 20;

// Returns an empty string when the user cancels. Paths go through decodeName and encodeName, so
// the result is in the byte form the file system uses, not necessarily UTF-8.
std::string ChooseFile(QWidget* parent, bool save, const std::string& title,
                       const std::string& filter, const std::string& initial) {
  QFileDialog dlg(parent);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!title.empty())
    dlg.setWindowTitle(zb::toQString(title));
  dlg.setNameFilter(zb::toQString(filter));
  if (save) {
    // Added to a name typed without an extension: "texts" becomes "texts.LLN".
    dlg.setDefaultSuffix(QStringLiteral("LLN"));
    if (!initial.empty())
      dlg.selectFile(QFile::decodeName(QByteArray::fromStdString(initial)));
  }
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return std::string();
  return QFile::encodeName(dlg.selectedFiles().front()).toStdString();
}

} // namespace

// Edits the program-wide image with its two state flags; the other constructor takes them from the
// caller, so an editor can work on an image of its own.
CLcdSmdrDataDlg::CLcdSmdrDataDlg(QWidget* parent)
    : CLcdSmdrDataDlg(theLcdSmdrImage, theLcdSmdrDefaultsSet, theLcdSmdrLoaded, parent) {}

// GridTemplate() is evaluated as an argument of the base constructor, so the grid's factory is
// registered before any control is built. The image and both flags are passed on to the editor and
// must outlive the dialog.
CLcdSmdrDataDlg::CLcdSmdrDataDlg(uint8_t* image, int& defaultsSet, int& loaded, QWidget* parent)
    : CMachineDialog(parent, GridTemplate()), m_editor(this, image, defaultsSet, loaded) {
  PumpTimersOf(m_editor);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);
  if (QWidget* w = m_controls.control(IDC_GRID)) {
    m_grid.Attach(w);
    m_grid.RouteControlEvents();
  }
  m_tabs = new QTabBar(this);
  m_tabs->setObjectName(QStringLiteral("tab1149"));
  m_tabs->setUsesScrollButtons(true);
  m_tabs->setExpanding(false);
  m_tabs->setDrawBase(false);
  // m_filling separates the user's choice from the changes SetTabs makes itself; without it,
  // refilling the bar would call back into the editor that asked for it.
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    if (!m_filling)
      m_editor.OnSelchangeTab(index);
  });
  if (auto* combo = m_controls.comboBox(IDC_LANGUAGE))
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (!m_filling)
        m_editor.OnSelchangeLanguage(index);
    });
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setRange(0, CLcdSmdrData::kProgressEnd);
  BuildMenu();
}

// OnDestroy may already have run through OnEnd; its flag makes the second call do nothing.
CLcdSmdrDataDlg::~CLcdSmdrDataDlg() {
  OnDestroy();
  m_grid.DestroyEditors();
}

void CLcdSmdrDataDlg::BuildMenu() {
  m_menuBar = new QMenuBar(this);
  // Keeps the menu bar a child widget inside the dialog on every platform, because OnSize places
  // it and moves the other controls down by its height.
  m_menuBar->setNativeMenuBar(false);
  m_fileMenu = m_menuBar->addMenu(QStringLiteral("File (&F)"));
  // Exit is missing from this table because it goes through reject(), the same way as Escape.
  const std::pair<int, void (CLcdSmdrData::*)()> handlers[] = {
      {ID_FILE_OPEN, &CLcdSmdrData::OnFileOpen},
      {ID_FILE_SAVE, &CLcdSmdrData::OnFileSave},
      {ID_FILE_SAVE_AS, &CLcdSmdrData::OnFileSaveAs},
      {ID_LOAD_FROM_PBX, &CLcdSmdrData::OnLoadFromPbx},
      {ID_SAVE_TO_PBX, &CLcdSmdrData::OnSaveToPbx},
  };
  for (const MenuRow& row : kMenu) {
    if (row.id == 0) {
      m_fileMenu->addSeparator();
      continue;
    }
    QAction* action = m_fileMenu->addAction(QString::fromUtf8(row.text));
    // The id stored here is what Action() searches for.
    action->setData(row.id);
    if (row.id == ID_EXIT) {
      connect(action, &QAction::triggered, this, [this] { reject(); });
      continue;
    }
    // The handler is copied into the lambda, since the loop variable and the local table are gone
    // by the time the action is triggered. The running test is made at each trigger, in addition
    // to ShowTransfer disabling the menu bar.
    for (const auto& [id, handler] : handlers)
      if (id == row.id)
        connect(action, &QAction::triggered, this, [this, h = handler] {
          if (!m_editor.IsRunning())
            (m_editor.*h)();
        });
  }
}

// Separators carry no data and read as 0, which is no command's id. An unknown id gives nullptr,
// so callers test the result.
QAction* CLcdSmdrDataDlg::Action(int id) const {
  for (QAction* a : m_fileMenu->actions())
    if (a->data().toInt() == id)
      return a;
  return nullptr;
}

// Without the section the method returns early and the built-in menu texts stay.
void CLcdSmdrDataDlg::SetTexts() {
  const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("LCD/SMDRData"), {});
  if (!s)
    return;
  m_fileMenu->setTitle(zb::toQString(s->GetValue("File", "")));
  for (const MenuRow& row : kMenu)
    if (row.id != 0)
      if (QAction* a = Action(row.id))
        a->setText(zb::toQString(s->GetValue(row.key, "")));
}

// The texts and a first layout come before the editor fills the tabs, languages and grid; the
// stored window size is applied last. OnSize is then called directly, because Qt sends no resize
// event for an unchanged size and puts it off while the window is hidden.
void CLcdSmdrDataDlg::OnInitDialog() {
  SetTexts();
  OnSize();
  m_editor.OnInitDialog();
  resize(ProfileWindowSize(kProfileSection, size()));
  OnSize();
}

// Stacks the menu bar, the language list, the tab bar and the grid over the full width. With a
// dialog 300 high and a menu bar of 24, the list starts at 24, the tabs at 44 and the grid at 64
// with a height of 236.
void CLcdSmdrDataDlg::OnSize() {
  const int top = m_menuBar ? m_menuBar->sizeHint().height() : 0;
  const int cx = width();
  const int cy = height() - top;
  if (m_menuBar)
    m_menuBar->setGeometry(0, 0, cx, top);
  if (QWidget* combo = m_controls.control(IDC_LANGUAGE))
    combo->setGeometry(0, top, cx, kBandHeight);
  if (QWidget* bar = m_controls.control(IDC_PROGRESS))
    bar->setGeometry(0, top, cx, kBandHeight);
  if (m_tabs)
    m_tabs->setGeometry(0, top + kBandHeight, cx, kBandHeight);
  // The maximum keeps the grid's height from going negative in a very low window.
  if (QWidget* grid = m_grid.GetSafeWidget())
    grid->setGeometry(0, top + 2 * kBandHeight, cx, std::max(0, cy - 2 * kBandHeight));
}

void CLcdSmdrDataDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  OnSize();
}

// Reached from OnEnd and from the destructor; the flag lets only the first call store the size.
void CLcdSmdrDataDlg::OnDestroy() {
  if (m_destroyed)
    return;
  m_destroyed = true;
  SaveWindowSize(this, kProfileSection);
}

// The wait cursor is an application-wide override, so each set must be matched by one restore.
void CLcdSmdrDataDlg::ShowDefinition(CGridDefinition& def) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_grid.Build(&def);
  QApplication::restoreOverrideCursor();
}

void CLcdSmdrDataDlg::CommitEdit() {
  m_grid.EndEdit(0);
}

// Only the difference is added or removed at the end of the bar, so the remaining tabs keep their
// table numbers. Going from 33 tables to 21 removes the last 12. The count may not exceed the
// table catalogue.
void CLcdSmdrDataDlg::SetTabs(int count, int table) {
  m_filling = true;
  while (m_tabs->count() > count)
    m_tabs->removeTab(m_tabs->count() - 1);
  for (int t = m_tabs->count(); t < count; ++t)
    m_tabs->addTab(QString::fromUtf8(theLcdSmdrTableDefs[t].caption));
  m_tabs->setCurrentIndex(table);
  m_filling = false;
}

void CLcdSmdrDataDlg::SetLanguages(int count, int language) {
  auto* combo = m_controls.comboBox(IDC_LANGUAGE);
  if (!combo)
    return;
  // Clearing the list, adding its first entry and setting the index each change the current index,
  // so the guard covers the whole refill.
  m_filling = true;
  combo->clear();
  for (int l = 0; l < count; ++l)
    combo->addItem(QString::fromUtf8(kLanguages[l]));
  combo->setCurrentIndex(language);
  m_filling = false;
}

// Open and Load from PBX are left alone: they bring in data and do not depend on there being any
// to save.
void CLcdSmdrDataDlg::EnableSaving(bool on) {
  for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_SAVE_TO_PBX})
    if (QAction* a = Action(id))
      a->setEnabled(on);
}

void CLcdSmdrDataDlg::SetCaption(const std::string& text) {
  setWindowTitle(zb::toQString(text));
}

void CLcdSmdrDataDlg::ShowTransfer(bool running) {
  if (QWidget* bar = m_controls.control(IDC_PROGRESS)) {
    bar->setVisible(running);
    // The bar lies in the same place as the language list, so it has to be on top to be seen.
    bar->raise();
  }
  // The window takes no input while a transfer runs.
  for (QWidget* w : {static_cast<QWidget*>(m_menuBar), static_cast<QWidget*>(m_tabs),
                     m_controls.control(IDC_LANGUAGE), m_grid.GetSafeWidget()})
    if (w)
      w->setEnabled(!running);
}

void CLcdSmdrDataDlg::SetProgress(int position) {
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setValue(position);
}

std::string CLcdSmdrDataDlg::ChooseOpenFile() {
  if (m_chooseOpen)
    return m_chooseOpen();
  return ChooseFile(this, false, "LCD/SMDR Data File Open", "LCD/SMDR File(.LLN) (*.LLN *.lln)",
                    "");
}

// The file type's name comes from the language section if that is found, otherwise the English one
// is used. The empty title leaves the file dialog with its own.
std::string CLcdSmdrDataDlg::ChooseSaveFile(const std::string& initial) {
  if (m_chooseSave)
    return m_chooseSave(initial);
  std::string type = "LCD/SMDR File";
  if (const CLngSection* s = FindLngSection("FileSelect"))
    type = s->GetValue("LCD/SMDR", "");
  return ChooseFile(this, true, "", type + " (*.LLN)", initial);
}

// The editor's OnExit runs before the base class closes the dialog, while the grid and its
// contents are still there. During a transfer the call returns without closing.
void CLcdSmdrDataDlg::reject() {
  if (m_editor.IsRunning())
    return;
  m_editor.OnExit();
  CMachineDialog::reject();
}
