/*
 * Carries the common behaviour of the grid editors: the constructor looks up the controls by the
 * ids a derived class passes and routes clicks to that class's handlers, while edit commands go to
 * the grid's open cell edit. A derived class sets m_bInitialized in its initial update, and from
 * then on a resize refits the grid. Unsaved changes are recorded in the parent frame, not in the
 * form. The free functions supply texts with a fallback and turn write results into messages.
 */
#include "editors/ui/GridTextForm.h"

#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QResizeEvent>
#include <algorithm>

void ReportTextWrite(int result, const std::string& path) {
  switch (result) {
  case TEXT_WRITE_OK:
    return;
  case TEXT_WRITE_READ_ONLY:
    // messages: 10601
    UiBridge().MessageBox(path + "\n" + GetMessageText(10601), MsgIcon::Information, MB_OK_ONLY);
    return;
  case TEXT_WRITE_OPEN_ERROR:
    UiBridge().MessageBox("Open Error", MsgIcon::Information, MB_OK_ONLY);
    return;
  // A result without a text of its own falls back to the generic file error, so that the box is
  // not shown empty.
  default: {
    std::string text = FileErrorText(result, path);
    if (text.empty())
      text = FileErrorText(FILE_ERR_GENERIC, path);
    UiBridge().MessageBox(text, MsgIcon::Exclamation, MB_OK_ONLY);
    return;
  }
  }
}

std::string EditorText(const char* section, const char* key, const char* fallback) {
  const CLngSection* s = FindLngSection(section);
  // A missing section and a missing key both end as an empty string, so one test below covers
  // both.
  const std::string text = s != nullptr ? s->GetValue(key, std::string()) : std::string();
  return text.empty() ? std::string(fallback) : text;
}

CGridTextForm::CGridTextForm(const zb::DlgTemplate& formTemplate, CPC470Doc* doc, const Ids& ids)
    : CMyFormView(formTemplate, doc), m_ids(ids) {
  // The clicks reach the pure virtual handlers through lambdas that run after construction, when
  // the derived class is in place.
  m_btnOk = Controls().button(ids.ok);
  m_btnApply = Controls().button(ids.apply);
  m_btnCancel = Controls().button(ids.cancel);
  if (QWidget* w = Controls().control(ids.grid))
    m_grid.Attach(w);
  if (m_btnOk != nullptr)
    connect(m_btnOk, &QAbstractButton::clicked, this, [this] { OnButtonOk(); });
  if (m_btnApply != nullptr)
    connect(m_btnApply, &QAbstractButton::clicked, this, [this] { OnButtonApply(); });
  if (m_btnCancel != nullptr)
    connect(m_btnCancel, &QAbstractButton::clicked, this, [this] { OnButtonCancel(); });
}

void CGridTextForm::OnEditCopy() {
  WithCellEdit([](CCellEdit& edit) { edit.copy(); });
}

void CGridTextForm::OnEditCut() {
  WithCellEdit([](CCellEdit& edit) { edit.cut(); });
}

void CGridTextForm::OnEditPaste() {
  WithCellEdit([](CCellEdit& edit) { edit.paste(); });
}

void CGridTextForm::OnEditUndo() {
  WithCellEdit([](CCellEdit& edit) { edit.undo(); });
}

void CGridTextForm::OnInsertTab() {
  WithCellEdit([](CCellEdit& edit) { edit.insert(QStringLiteral("\t")); });
}

void CGridTextForm::WithCellEdit(const std::function<void(CCellEdit&)>& act) {
  if (CCellEdit* edit = m_grid.Edit())
    act(*edit);
}

void CGridTextForm::SetButtonTexts(const std::string& section) {
  const CLngSection* s = FindLngSection(section);
  if (s == nullptr)
    return;
  Controls().setControlText(m_ids.ok, zb::toQString(s->GetValue("Ok", std::string())));
  Controls().setControlText(m_ids.apply, zb::toQString(s->GetValue("Apply", std::string())));
  Controls().setControlText(m_ids.cancel, zb::toQString(s->GetValue("Cancel", std::string())));
}

void CGridTextForm::FitGrid() {
  // The height is held at 0 or more: a form 30 pixels high would otherwise give the grid -20.
  if (QWidget* w = m_grid.GetSafeWidget())
    w->setGeometry(0, kBandHeight, width(), std::max(height() - kBandHeight, 0));
}

void CGridTextForm::SetModified(bool modified) {
  if (CChildFrame* frame = GetParentFrame())
    frame->m_bModified = modified ? 1 : 0;
}

void CGridTextForm::resizeEvent(QResizeEvent* e) {
  CMyFormView::resizeEvent(e);
  // A resize can arrive before the initial update has set up the grid; FitGrid is called there
  // once it is ready.
  if (m_bInitialized)
    FitGrid();
}
