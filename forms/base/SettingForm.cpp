#include "forms/base/SettingForm.h"

#include "fieldmap/FieldMapper.h"
#include "platform/component/ComponentHost.h"
#include "platform/component/ControlClassIds.h"
#include "platform/core/Profile.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "screens/ColumnFuncGrid.h"
#include "screens/FuncFormat.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QResizeEvent>
#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr const char* kCommonSection = "SystemdataCommon";

struct StoredTemplate {
  std::vector<zb::DlgControl> controls;
  zb::DlgTemplate dialog;
};

QWidget* FrameOf(const QWidget* view) {
  for (QWidget* w = view->parentWidget(); w != nullptr; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w) != nullptr)
      return w;
  return nullptr;
}

// The size of a new child window: three quarters of the MDI area it opens in (the template's
// size when the frame is in none yet).
QSize DefaultChildSize(const QWidget* frame) {
  const QWidget* area = frame->parentWidget();
  if (area == nullptr || area->width() <= 0 || area->height() <= 0)
    return QSize();
  return QSize(area->width() * 3 / 4, area->height() * 3 / 4);
}

} // namespace

std::vector<zb::DlgControl> SettingFormControls(const SettingFormDef& def) {
  using zb::DlgClass;
  namespace dlg = zb::dlg;
  const bool header = def.headerId != 0;
  std::vector<zb::DlgControl> c;
  c.push_back({DlgClass::Custom, def.gridId, 0, header ? 30 : 24, 6, 6, nullptr, dlg::TabStop,
               zb::kZevGridClassId});
  c.push_back({DlgClass::Button, IDC_FORM_OK, 0, 0, 40, 15, "OK", dlg::TabStop});
  c.push_back({DlgClass::Button, IDC_FORM_APPLY, 40, 0, 40, 15, "APPLY", dlg::TabStop});
  c.push_back({DlgClass::Button, IDC_FORM_CANCEL, 80, 0, 40, 15, "CANCEL", dlg::TabStop});
  c.push_back({DlgClass::Button, IDC_FORM_HELP, 120, 0, 40, 15, "HELP", dlg::TabStop});
  if (def.copy == CopyButtons::Shown) {
    c.push_back({DlgClass::Button, IDC_FORM_COPY, 160, 0, 40, 15, "COPY", dlg::TabStop});
    c.push_back({DlgClass::Button, IDC_FORM_PASTE, 200, 0, 40, 15, "PASTE", dlg::TabStop});
    c.push_back({DlgClass::Button, IDC_FORM_PASTEALL, 240, 0, 40, 15, "PASTEALL", dlg::TabStop});
  } else if (def.copy == CopyButtons::Hidden) {
    c.push_back({DlgClass::Button, IDC_FORM_COPY, 0, 0, 6, 6, "COPY", dlg::Hidden});
    c.push_back({DlgClass::Button, IDC_FORM_PASTE, 0, 0, 6, 6, "PASTE", dlg::Hidden});
    c.push_back({DlgClass::Button, IDC_FORM_PASTEALL, 0, 0, 6, 6, "PASTEALL", dlg::Hidden});
  }
  // The template captions of the further band buttons (the form captions them at run time).
  static const std::map<int, const char*> kBandCaptions = {
      {IDC_FORM_IMPORT, "Import"}, {IDC_FORM_EXPORT, "ExPort"}, {IDC_FORM_HANDLING, "Handling"}};
  int x = def.copy == CopyButtons::Shown ? 280 : 160;
  for (int id : def.bandButtons) {
    const auto caption = kBandCaptions.find(id);
    c.push_back({DlgClass::Button, id, x, 0, 40, 15,
                 caption != kBandCaptions.end() ? caption->second : "", dlg::TabStop});
    x += 40;
  }
  if (header)
    c.push_back({DlgClass::Custom, def.headerId, 0, 25, 6, 6, nullptr, 0, zb::kZevGridClassId});
  if (header && def.header2Id != 0)
    c.push_back({DlgClass::Custom, def.header2Id, 0, 28, 6, 6, nullptr, 0, zb::kZevGridClassId});
  for (int id : def.moreGrids)
    c.push_back({DlgClass::Custom, id, 0, 30, 6, 6, nullptr, dlg::TabStop, zb::kZevGridClassId});
  c.push_back({DlgClass::Static, IDC_FORM_DESC, 0, 15, 8, 8, "", dlg::NoPrefix});
  return c;
}

const zb::DlgTemplate& SettingFormTemplate(const SettingFormDef& def) {
  static std::map<int, std::unique_ptr<StoredTemplate>> templates;
  std::unique_ptr<StoredTemplate>& t = templates[def.templateId];
  if (!t) {
    zb::RegisterHostedGridControl();
    t = std::make_unique<StoredTemplate>();
    t->controls = SettingFormControls(def);
    t->dialog = zb::DlgTemplate{nullptr, def.templateCx, def.templateCy, "Arial", 8, t->controls};
  }
  return t->dialog;
}

CSettingForm::CSettingForm(const SettingFormDef& def, CPC470Doc* doc)
    : CSettingForm(def, SettingFormTemplate(def), doc) {}

CSettingForm::CSettingForm(const SettingFormDef& def, const zb::DlgTemplate& formTemplate,
                           CPC470Doc* doc)
    : CMyFormView(formTemplate, doc), m_scrno(def.screen), m_def(def) {
  BindControls();
  if (doc != nullptr)
    doc->AddView(this);
}

CSettingForm::~CSettingForm() {
  OnDestroy();
}

void CSettingForm::BindControls() {
  zb::DialogBuilder& c = Controls();
  m_btnpasteall = c.button(IDC_FORM_PASTEALL);
  m_btnpaste = c.button(IDC_FORM_PASTE);
  m_btncopy = c.button(IDC_FORM_COPY);
  m_btnhelp = c.button(IDC_FORM_HELP);
  m_desc = c.label(IDC_FORM_DESC);
  m_btnok = c.button(IDC_FORM_OK);
  m_btncancel = c.button(IDC_FORM_CANCEL);
  m_btnapply = c.button(IDC_FORM_APPLY);
  if (QWidget* w = c.control(m_def.gridId))
    m_grid.Attach(w);
  if (m_def.headerId != 0)
    if (QWidget* w = c.control(m_def.headerId))
      m_hdrgrid.Attach(w);
  if (m_def.headerId != 0 && m_def.header2Id != 0)
    if (QWidget* w = c.control(m_def.header2Id))
      m_hdrgrid2.Attach(w);

  auto on = [this](QAbstractButton* b, void (CSettingForm::*handler)()) {
    if (b != nullptr)
      connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  on(m_btncancel, &CSettingForm::OnButtonCancel);
  on(m_btnok, &CSettingForm::OnButtonOk);
  on(m_btnapply, &CSettingForm::OnButtonApply);
  on(m_btnhelp, &CSettingForm::OnButtonHelp);
  if (m_def.copy != CopyButtons::None) {
    on(m_btncopy, &CSettingForm::OnButtonCopy);
    on(m_btnpaste, &CSettingForm::OnButtonPaste);
    on(m_btnpasteall, &CSettingForm::OnButtonPasteAll);
  }
}

std::string CSettingForm::ButtonCaption(const char* profileKey) const {
  const std::string key = zb::profile().getString("Systemdata", profileKey);
  CPC470Doc* doc = GetDocument();
  return doc != nullptr ? doc->GetLabel(key, kCommonSection) : key;
}

void CSettingForm::SetButtonCaption(QAbstractButton* button, const char* profileKey) {
  if (button != nullptr)
    button->setText(zb::toQString(ButtonCaption(profileKey)));
}

void CSettingForm::OnInitialUpdate() {
  m_init = 1;
  m_section = std::string("Systemdata\\") + m_def.title;
  SetButtonCaption(m_btnok, "ButtonOk");
  SetButtonCaption(m_btncancel, "ButtonCancel");
  SetButtonCaption(m_btnapply, "ButtonApply");
  SetButtonCaption(m_btnhelp, "ButtonHelp");
  if (m_def.copy != CopyButtons::None) {
    SetButtonCaption(m_btncopy, "ButtonCopy");
    SetButtonCaption(m_btnpaste, "ButtonPaste");
    if (m_btnpaste)
      m_btnpaste->setEnabled(false);
    SetButtonCaption(m_btnpasteall, "ButtonPasteAll");
    if (m_btnpasteall)
      m_btnpasteall->setEnabled(false);
  }
  CPC470Doc* doc = GetDocument();
  // A read that fails is reported by the base; the form opens on the committed values.
  ReadScreenFromPbx(m_def.screenId);
  if (doc != nullptr)
    doc->m_workData.CopyScreenFrom(doc->m_sysData, m_scrno);
  OnScreenCopied();
  const int bands = HeaderGridCount();
  SetupGrids();
  // A header grid one row high has no room for a scroll bar: it shows its captions only, and
  // follows the data grid's columns by the widths of its blocks, never scrolling itself.
  if (m_def.headerHeight == HeaderBandHeight::Row)
    for (CMyGrid* header : {&m_hdrgrid, &m_hdrgrid2})
      if (header->GetSafeWidget() != nullptr)
        header->SetScrollBars(0);
  // The size the form has now: the MDI area may have maximized the frame meanwhile.
  LayoutControls(width(), height());
  EnableCopyForPage();
  // The upper band, the lower band, then the data grid on top: each covers what it overlaps.
  if (bands > 0) {
    for (int band = 0; band < bands; ++band)
      if (QWidget* w = HeaderWidget(band))
        w->raise();
    m_grid.GetSafeWidget()->raise();
  }
  SaveLoadWindowSize(0);
}

void CSettingForm::SetupGrids() {
  const int bands = HeaderGridCount();
  m_grid.Setup(CurrentTitle(), GetDocument(), new CFuncFormat, bands > 0 ? &m_hdrgrid : nullptr,
               bands > 1 ? &m_hdrgrid2 : nullptr, m_desc);
  if (CChildFrame* frame = GetParentFrame()) {
    // Closing the frame ends the open cell edit first and stays while its value is refused.
    if (!frame->m_hasCellEditor)
      frame->m_hasCellEditor = [this] { return m_grid.m_edit != nullptr; };
    if (!frame->m_endCellEdit)
      frame->m_endCellEdit = [this](int commit) { return m_grid.EndEdit(commit, 0); };
  }
}

int CSettingForm::HeaderGridCount() const {
  if (m_def.headerId == 0)
    return 0;
  return m_def.header2Id != 0 ? 2 : 1;
}

QWidget* CSettingForm::HeaderWidget(int band) {
  if (band < 0 || band >= HeaderGridCount())
    return nullptr;
  return band == 0 ? m_hdrgrid.GetSafeWidget() : m_hdrgrid2.GetSafeWidget();
}

void CSettingForm::LayoutControls(int cx, int cy) {
  PlaceGrids(cx, cy, GridTop(), m_grid.GetRowHeightPixels(1));
}

void CSettingForm::PlaceGrids(int cx, int cy, int top, int h) {
  QWidget* grid = m_grid.GetSafeWidget();
  if (grid == nullptr)
    return;
  const int shown = std::min(HeaderBands(), HeaderGridCount());
  int y = top;
  for (int band = 0; band < HeaderGridCount(); ++band) {
    QWidget* header = HeaderWidget(band);
    if (header == nullptr)
      continue;
    if (band >= shown) {
      header->hide();
      continue;
    }
    header->setGeometry(0, y, cx, m_def.headerHeight == HeaderBandHeight::Row ? h : y + h);
    y += h + 1;
  }
  grid->setGeometry(0, y, cx, cy - y);
}

void CSettingForm::PlaceDescription(int cx) {
  if (!m_desc)
    return;
  // The form's width and the rest of the button band (a paged form's tab lies below it): room
  // for two lines, so that a long text wraps to the second line. The whole text is also the
  // line's tool tip.
  m_desc->setWordWrap(true);
  m_desc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const int x = m_desc->x(), y = m_desc->y();
  const int h = std::max(m_desc->height(), kFormBandHeight - 1 - y);
  m_desc->setGeometry(x, y, std::max(0, cx - x), h);
}

void CSettingForm::ShowPageHeaders() {
  const int shown = std::min(HeaderBands(), HeaderGridCount());
  for (int band = 0; band < shown; ++band)
    if (QWidget* header = HeaderWidget(band))
      header->show();
}

void CSettingForm::EnableCopyForPage() {
  if (m_def.copy == CopyButtons::Shown && m_btncopy)
    m_btncopy->setEnabled(CopyOnPage());
}

void CSettingForm::resizeEvent(QResizeEvent* e) {
  CMyFormView::resizeEvent(e);
  // Every size change places the grids, also one that comes before the opening has finished
  // (a frame that the MDI area makes maximized at once).
  LayoutControls(e->size().width(), e->size().height());
  PlaceDescription(e->size().width());
  if (m_init != 1)
    return;
  QWidget* frame = FrameOf(this);
  if (frame != nullptr && !frame->isMaximized())
    zb::profile().writeInt("Systemdata", "Maximized", 0);
}

void CSettingForm::SaveLoadWindowSize(int save) {
  QWidget* frame = FrameOf(this);
  if (frame == nullptr)
    return;
  zb::Profile& p = zb::profile();
  if (save == 1) {
    SaveViewFrameSize(this, m_section);
    return;
  }
  int w = p.getInt(m_section, "BeforeWindowWidth", 0);
  int h = p.getInt(m_section, "BeforeWindowHeight", 0);
  if (w == 0)
    w = p.getInt(m_section, "WindowWidth", 0);
  if (h == 0)
    h = p.getInt(m_section, "WindowHeight", 0);
  // Without a stored size or the installation's fall-back, a new form takes the size a new
  // child window gets in the MDI area, so that its grid shows rows from the start.
  QSize size = this->size();
  if (w <= 0 || h <= 0)
    size = DefaultChildSize(frame).expandedTo(size);
  if (w > 0)
    size.setWidth(w);
  if (h > 0)
    size.setHeight(h);
  // The opening size fits into the MDI area, so that the frame's close box stays in reach.
  const QSize opening = size.expandedTo(frame->minimumSize());
  auto place = [frame, opening] { FitFrameIntoArea(frame, opening); };
  const QSize before = frame->size();
  if (frame->isMaximized()) {
    // A frame the MDI area made maximized (the active form is) keeps the area's size; a restore
    // returns it to the opening size within the area, not to the size it was made with.
    const int maximized = p.getInt("Systemdata", "Maximized", 0);
    frame->showNormal();
    place();
    frame->showMaximized();
    p.writeInt("Systemdata", "Maximized", maximized);
  } else {
    place();
  }
  // The resize to a stored size reaches the form's size handling, which clears "Maximized" for
  // a frame that is not maximized; a frame that is not shown yet gets its resize later, so say
  // it here. The default size of a new child window is no stored size.
  if (frame->size() != before && !frame->isMaximized() && m_init == 1 && (w > 0 || h > 0))
    p.writeInt("Systemdata", "Maximized", 0);
  PlaceDescription(width());
  if (QWidget* grid = m_grid.GetSafeWidget())
    grid->setFocus(Qt::OtherFocusReason);
  if (p.getInt("Systemdata", "Maximized", 0) != 0)
    frame->showMaximized();
}

bool CSettingForm::EndCellEdit(CSysDataGrid& grid) {
  if (grid.m_edit == nullptr)
    return true;
  const QString typed = grid.m_edit->text();
  if (grid.EndEdit(1, 0) != 0)
    return true;
  // The grid has shown why and put the stored value back; the typed text returns to the same
  // cell's editor so that the user can mend it.
  if (grid.m_edit == nullptr)
    grid.OnKeyDown(0);
  if (grid.m_edit != nullptr) {
    grid.m_edit->setText(typed);
    grid.m_edit->selectAll();
    grid.m_edit->setFocus(Qt::OtherFocusReason);
  }
  return false;
}

IDocView* CSettingForm::ActiveView() {
  if (CChildFrame* f = ActiveChildFrame())
    if (auto* v = dynamic_cast<IDocView*>(f->widget()))
      return v;
  return this;
}

bool CSettingForm::Commit() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return false;
  if (const int code = CheckScreen(); code != 0) {
    ShowDataError(code);
    return false;
  }
  BeforeCommit();
  // A screen whose key numbers do not fit the committed image's digit table is not copied at
  // all; the edits stay in the working image.
  if (doc->m_workData.CopyScreenTo(doc->m_sysData, m_scrno) == 0) {
    ShowDataError(kCodeDigitTableFull);
    return false;
  }
  CChildFrame* frame = GetParentFrame();
  if (frame == nullptr || frame->m_bModified == 0)
    return true;
  frame->m_bModified = 0;
  // A failed write has been reported; the screen stays marked for the next OK or Apply.
  const int written = WriteCommitToPbx();
  if (written != 0)
    frame->m_bModified = 1;
  doc->UpdateAllViews(ActiveView(), m_def.screenId);
  return written == 0;
}

bool CSettingForm::DestroyFrame(bool question) {
  CChildFrame* frame = GetParentFrame();
  if (frame == nullptr)
    return false;
  if (!question)
    return frame->CloseWithoutQuestion();
  // The form has ended its cell edit already: the frame only asks and goes.
  auto endEdit = std::move(frame->m_hasCellEditor);
  frame->m_hasCellEditor = nullptr;
  const bool closed = frame->close();
  if (!closed)
    frame->m_hasCellEditor = std::move(endEdit);
  return closed;
}

void CSettingForm::OnButtonOk() {
  if (!EndCellEdits())
    return; // the refused value stays in its cell for the user to mend
  // A form that guards its screen refuses before anything else of OK: no window size saved.
  if (const int code = CheckScreen(); code != 0) {
    ShowDataError(code);
    return;
  }
  SaveLoadWindowSize(1);
  m_closemode = CLOSE_OK;
  if (!Commit()) {
    m_closemode = CLOSE_FRAME;
    return;
  }
  DestroyFrame(false);
}

void CSettingForm::OnButtonApply() {
  if (!EndCellEdits())
    return;
  Commit();
}

void CSettingForm::OnButtonCancel() {
  EndCellEdit(); // a refused value is dropped with the other edits
  m_closemode = CLOSE_CANCEL;
  OnCancelling();
  // The frame is deleted later, so the form is still here after a close that went through.
  if (DestroyFrame(true))
    OnDiscarded();
}

void CSettingForm::OnButtonHelp() {
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return;
  doc->m_helpTopic = m_def.title;
  std::string caption = ButtonCaption("ButtonHelp") + " - ";
  if (CChildFrame* frame = GetParentFrame())
    caption += zb::fromQString(frame->windowTitle());
  doc->OpenView("CChildFrame", "CViewEasyHelp", caption);
}

void CSettingForm::OnButtonCopy() {
  auto enablePaste = [this](bool on) {
    if (m_btnpaste)
      m_btnpaste->setEnabled(on);
    if (m_btnpasteall)
      m_btnpasteall->setEnabled(on);
  };
  if (!EndCellEdits()) {
    enablePaste(false);
    return;
  }
  enablePaste(m_grid.CopyRow() != 0);
}

void CSettingForm::OnButtonPaste() {
  thePasteSkipColumn = m_def.pasteSkipColumn;
  m_grid.PasteRow();
  thePasteSkipColumn = 0;
}

void CSettingForm::OnButtonPasteAll() {
  thePasteSkipColumn = m_def.pasteSkipColumn;
  m_grid.PasteAllRows();
  thePasteSkipColumn = 0;
  if (m_btnpaste)
    m_btnpaste->setEnabled(false);
  if (m_btnpasteall)
    m_btnpasteall->setEnabled(false);
  if (QWidget* grid = m_grid.GetSafeWidget())
    grid->setFocus(Qt::OtherFocusReason);
}

void CSettingForm::RefreshGrid() {
  CMyGrid* headers[] = {&m_hdrgrid, &m_hdrgrid2};
  const int bands = HeaderGridCount();
  auto redraw = [&](bool on) {
    for (int band = 0; band < bands; ++band)
      if (headers[band]->GetSafeWidget() != nullptr)
        headers[band]->SetRedraw(on);
    m_grid.SetRedraw(on);
  };
  redraw(false);
  m_grid.Reload(CurrentTitle(), 0, 0, 0, 0);
  if (!m_grid.m_copyKey.empty())
    m_grid.ShowCopyMark();
  redraw(true);
}

void CSettingForm::OnUpdate(IDocView*, int hint) {
  if (m_init == 1 && CPC470Doc::ScreensShareData(m_def.screenId, hint) != 0)
    RefreshGrid();
}

void CSettingForm::SetCursor(int row, int col) {
  if (m_grid.m_colFunc == nullptr)
    return;
  m_grid.m_colFunc->m_currow = row;
  m_grid.m_colFunc->m_curcol = col;
}

void CSettingForm::GoToItem(const std::string&, int item) {
  JumpToItem(item, m_def.jump);
}

void CSettingForm::JumpToItem(int item, ItemJump how, const std::function<void()>& selectPage) {
  if (m_grid.m_colFunc == nullptr)
    return;
  // The open edit is committed at the cell where it was opened; the cursor then goes to the
  // item's row (the column stays) or column (the row stays).
  const int row = m_grid.m_colFunc->m_currow, col = m_grid.m_colFunc->m_curcol;
  if (how == ItemJump::Row)
    SetCursor(item - 1, col);
  else
    SetCursor(row, item);
  if (selectPage)
    selectPage();
  m_grid.Reload(CurrentTitle(), 0, 1, row, col);
  if (m_def.headerId != 0)
    m_grid.SyncHeaderWidths();
  m_grid.ShowDescription();
}

void CSettingForm::closeEvent(QCloseEvent* e) {
  CMyFormView::closeEvent(e);
  if (e->isAccepted())
    OnDestroy();
}

void CSettingForm::OnDestroy() {
  if (m_destroyed)
    return;
  m_destroyed = true;
  CPC470Doc* doc = GetDocument();
  if (doc == nullptr)
    return;
  if (m_init == 1 && m_closemode != CLOSE_OK)
    doc->m_workData.CopyScreenFrom(doc->m_sysData, m_scrno);
  doc->RemoveView(this);
}
