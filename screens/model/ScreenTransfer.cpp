/*
 * Moves the items of one setting screen between the committed image and the exchange. Each
 * transfer builds a CScreenLink on the stack, which picks the address and the image that talks to
 * the exchange, and returns 0 at once when the link is not ready. Items then go in list order
 * until the first non-zero result, which is passed back unchanged and can be turned into a
 * message. Reading goes through a scratch image, while writing sends directly from the committed
 * one.
 */
#include "screens/model/ScreenTransfer.h"

#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "platform/core/Trace.h"
#include "screens/model/PC470Doc.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LinkHost.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"
#include "sysdata/SysDataOlder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A current-layout image holding the same bytes as image.
std::unique_ptr<CSysData> ScratchCopy(const CSysData& image) {
  auto copy = std::make_unique<CSysData>();
  std::copy(image.m_dataArea.begin(), image.m_dataArea.end(), copy->m_dataArea.begin());
  return copy;
}

} // namespace

// m_image stays null on the early returns, and that is what Ready() tests. Otherwise it points
// either at the caller's committed image, which must then outlive the link, or at the image
// m_older owns.
CScreenLink::CScreenLink(CSysData& committed) {
  const CFrameState& state = FrameState();
  if (!state.m_bInteractive)
    return;
  m_version = state.m_connKind == CONN_LOCAL ? state.m_localVersion : state.m_remoteVersion;
  m_addr = RequestAddress();
  OlderLayout layout{};
  switch (ChooseTransferLayout(m_version, &layout)) {
  case TransferLayout::Current:
    m_image = &committed;
    return;
  case TransferLayout::Unsupported:
    ZB_TRACE("screen transfer: no layout for software code %s", m_version.substr(0, 4).c_str());
    return;
  case TransferLayout::Older:
    break;
  }
  m_older = MakeOlderImage(layout);
  m_older->m_strVersion = m_version;
  m_image = m_older.get();
}

CScreenLink::~CScreenLink() = default;

std::vector<int> ScreenItemIds(int scrid) {
  int ids[64];
  const int n = CPC470Doc::GetScreenItems(scrid, ids);
  return n > 0 ? std::vector<int>(ids, ids + n) : std::vector<int>();
}

int ReadScreenItems(CSysData& committed, int scrid) {
  CScreenLink link(committed);
  if (!link.Ready())
    return 0;
  const std::vector<int> ids = ScreenItemIds(scrid);
  // Read into a copy: the committed image takes the screen only once every item has come.
  std::unique_ptr<CSysData> scratch = ScratchCopy(committed);
  if (link.Older()) {
    // Fields the older layout lacks start from the model's defaults, for this screen only.
    auto defaults = std::make_unique<CSysData>();
    CSysDataFile file(defaults.get());
    // With any other result from Load the scratch items keep the values copied from committed.
    if (file.Load(AppPaths().FolderFile("default.dma")) == 1)
      for (int id : ids)
        scratch->CopyItemFrom(*defaults, id);
  }
  // For the current layout the scratch is both the image that reads and the one that receives; for
  // an older layout the link's own image reads and the scratch receives.
  CSysDataImage& image = link.Older() ? link.Image() : *scratch;
  for (int id : ids) {
    const int r = image.ReadItem(scratch.get(), link.Address(), id, nullptr);
    if (r != 0) {
      ZB_TRACE("screen %d: reading item %d failed (%d)", scrid, id, r);
      return r;
    }
  }
  for (int id : ids)
    committed.CopyItemFrom(*scratch, id);
  return 0;
}

int WriteScreenItems(CSysData& committed, int scrid) {
  CScreenLink link(committed);
  if (!link.Ready())
    return 0;
  // A failure leaves the items before it already sent; nothing is taken back.
  for (int id : ScreenItemIds(scrid)) {
    const int r = link.Image().WriteItem(&committed, link.Address(), id, nullptr);
    if (r != 0) {
      ZB_TRACE("screen %d: writing item %d failed (%d)", scrid, id, r);
      return r;
    }
  }
  return 0;
}

int WriteScreenRanges(CSysData& committed, int scrid, CChangeList& changes) {
  CScreenLink link(committed);
  if (!link.Ready())
    return 0;
  const std::vector<int> ids = ScreenItemIds(scrid);
  // A record is popped only after its range was written for each item, so a call after a failure
  // sends the failed record again from its first item. change refers into the list and must not be
  // used after the pop.
  while (!changes.empty()) {
    const CChangeRecord& change = *changes.front();
    for (int id : ids) {
      const int r = link.Image().WriteRange(&committed, link.Address(), id, change.m_first,
                                            change.m_count, nullptr);
      if (r != 0) {
        ZB_TRACE("screen %d: writing item %d from %d failed (%d)", scrid, id, change.m_first, r);
        return r;
      }
    }
    changes.pop_front();
  }
  return 0;
}

std::string ScreenTransferErrorText(int result) {
  switch (result) {
  case LINK_OK:
    return std::string();
  case LINK_NO_REPLY:
  case LINK_LOST:
    return CPbxFrame().GetErrorText(result);
  case LINK_ERROR_ANSWER:
    // messages: 31016
    return GetMessageText(31016);
  // Takes result 1 and any code without a case above.
  default: {
    // A reply that failed its checks reads as a damaged answer.
    CPbxFrame damaged;
    damaged.m_status = STATUS_DAMAGED;
    return damaged.GetErrorText(0);
  }
  }
}

void ReportScreenTransferError(int result) {
  if (result == 0)
    return;
  UiBridge().MessageBox(ScreenTransferErrorText(result), MsgIcon::Exclamation, MB_OK_ONLY);
}
