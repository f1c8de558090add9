// Interactive mode: the forms edit the connected exchange live. Switching it on reads every item
// that the screens show from the exchange into the committed image, copies them into the working
// image and opens the System Program Menu; no data set counts as loaded while it is on.

#include "app/MainFrame.h"

#include "link/ConnectState.h"
#include "link/ItemTransfer.h"
#include "link/LinkTypes.h"
#include "platform/core/Trace.h"
#include "shell/MessageText.h"

#include <QApplication>
#include <QCursor>

// messages: 10021
// sections: "MainFrame"

namespace {

constexpr int kMaxLinkedItems = 256;

// The wait cursor for the life of the object.
class WaitCursor {
public:
  WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void CMainFrame::OnInteractive() {
  WaitCursor wait;
  CPC470Doc* doc = GetSysDataDoc();
  if (doc == nullptr)
    return;

  if (m_bInteractive) {
    if (AreFormsOpen()) {
      UiBridge().MessageBox(GetMessageText(10021), MsgIcon::None, MB_OK_ONLY);
      return;
    }
    ResetDataLoaded();
    ShowSystemProgramMenu(false);
    SetShortTitle();
    RecalcLayout();
    m_bInteractive = 0;
    return;
  }

  if (!DiscardLoadedData())
    return;
  m_strDataFile.clear();
  m_bInteractive = 1;
  std::string name = "Interactive";
  if (const CLngSection* s = FindLngSection("MainFrame"))
    name = s->GetValue("Interactive", "");
  SetLongTitle(name);
  RecalcLayout();

  // Every item the screens show, read into the committed image one after another. The first
  // item the exchange does not deliver ends the mode: the forms must never edit data that only
  // looks live.
  int ids[kMaxLinkedItems];
  const int count = CPC470Doc::GetLinkedItems(kMaxLinkedItems, ids);
  const int addr = RequestAddress();
  for (int i = 0; i < count; ++i) {
    const int result = doc->m_sysData.ReadItem(&doc->m_sysData, addr, ids[i], nullptr);
    if (result == LINK_NO_REPLY || result == LINK_LOST || result == LINK_ERROR_ANSWER) {
      ZB_TRACE("interactive read of item %d ended with %d", ids[i], result);
      m_bInteractive = 0;
      ResetDataLoaded();
      SetShortTitle();
      RecalcLayout();
      UiBridge().MessageBox(ItemTransferErrorText(result), MsgIcon::Exclamation, MB_OK_ONLY);
      return;
    }
  }
  doc->m_workData.CopyScreenFrom(doc->m_sysData, -1);
  ShowSystemProgramMenu(true);
}
