/*
 * Ties a form to its document's committed image and to the exchange. A read stores the screen id
 * and remembers whether it failed; both kinds of write go through WriteCommitted, which checks
 * that flag before it calls the transfer function and reports the result. WriteModifiedScreen sits
 * on top and uses the modified mark of the CChildFrame around the view.
 */
#include "screens/MyFormView.h"

#include "screens/ChildFrame.h"
#include "shell/FrameState.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "screens/model/PC470Doc.h"

CMyFormView::CMyFormView(CPC470Doc* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc) {}

CMyFormView::CMyFormView(const zb::DlgTemplate& formTemplate, CPC470Doc* doc, QWidget* parent)
    : QWidget(parent), m_pDoc(doc) {
  m_controls.build(this, formTemplate);
  const QRect r = m_controls.mapRect(0, 0, formTemplate.cx, formTemplate.cy);
  setProperty("templateSize", r.size());
  resize(r.size());
}

CMyFormView::~CMyFormView() = default;

CChildFrame* CMyFormView::GetParentFrame() const {
  // Walks all ancestors, because the form need not be a direct child of the frame.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* frame = qobject_cast<CChildFrame*>(w))
      return frame;
  return nullptr;
}

CSysData* CMyFormView::Committed() const {
  return m_pDoc ? &m_pDoc->m_sysData : nullptr;
}

void CMyFormView::SaveWindowSize() {
  SaveViewFrameSize(this, m_section);
}

void CMyFormView::GoToItem(const std::string&, int) {}

int CMyFormView::ReadScreenFromPbx(int scrid) {
  m_scrid = scrid;
  CSysData* committed = Committed();
  // The id is already stored here, so it is known outside Interactive mode too; m_bScreenUnread
  // then keeps its former value.
  if (committed == nullptr || !FrameState().m_bInteractive)
    return 0;
  const int r = ReadScreenItems(*committed, m_scrid);
  // Set on each read, so a later successful read allows writing again.
  m_bScreenUnread = r != 0;
  ReportScreenTransferError(r);
  return r;
}

bool CMyFormView::RefuseUnreadScreen() {
  if (!m_bScreenUnread || !FrameState().m_bInteractive)
    return false;
  // messages: 10121
  UiBridge().MessageBox(GetMessageText(10121), MsgIcon::Exclamation, MB_OK_ONLY);
  return true;
}

int CMyFormView::WriteCommitted(const std::function<int(CSysData&)>& write) {
  CSysData* committed = Committed();
  if (committed == nullptr)
    return 0;
  // The refusal's nonzero result makes WriteModifiedScreen leave the frame's mark set.
  if (RefuseUnreadScreen())
    return kScreenNotRead;
  const int r = write(*committed);
  ReportScreenTransferError(r);
  return r;
}

int CMyFormView::WriteScreenToPbx() {
  return WriteCommitted([this](CSysData& d) { return WriteScreenItems(d, m_scrid); });
}

int CMyFormView::WriteChangedRangesToPbx() {
  return WriteCommitted([this](CSysData& d) { return WriteScreenRanges(d, m_scrid, m_changes); });
}

void CMyFormView::AddChange(int first, int count) {
  auto change = std::make_unique<CChangeRecord>();
  change->m_first = first;
  change->m_count = count;
  m_changes.push_back(std::move(change));
}

int CMyFormView::WriteModifiedScreen(int ranges) {
  CChildFrame* frame = GetParentFrame();
  if (frame == nullptr || !frame->m_bModified)
    return 0;
  const int r = ranges ? WriteChangedRangesToPbx() : WriteScreenToPbx();
  if (r == 0)
    frame->m_bModified = 0;
  return r;
}
