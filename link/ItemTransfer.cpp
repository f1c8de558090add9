// sections: "MainFrame"
#include "link/ItemTransfer.h"

#include "link/BlockRun.h"
#include "link/CommLink.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "shell/LinkHost.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/ProgressStep.h"
#include "sysdata/SysItemInfo.h"

#include <algorithm>
#include <vector>

namespace {

// How long the line must be quiet after a refused reply before the next request goes.
constexpr int kDrainQuietMs = CBlockRun::kQuietMs;
// What the block rule takes as a reply's time-out: the reply's whole wait (WaitReply).
constexpr int kReplyWaitMs = 30000;

// The header of the reply that ended the last item transfer with an error answer (user-interface
// thread only).
CPbxFrame g_lastErrorAnswer;

void KeepErrorAnswer(const CPbxFrame& reply) {
  g_lastErrorAnswer.Clear();
  g_lastErrorAnswer.m_kind = reply.m_kind;
  g_lastErrorAnswer.m_command = reply.m_command;
  g_lastErrorAnswer.m_status = reply.m_status;
}

// Keeps the mailbox locked for the whole item and unlocks it on every way out.
class MailboxLock {
public:
  explicit MailboxLock(CCommLink* link) : m_link(link) {
    if (m_link)
      m_link->LockMailbox();
  }
  ~MailboxLock() {
    if (m_link)
      m_link->UnlockMailbox();
  }
  MailboxLock(const MailboxLock&) = delete;
  MailboxLock& operator=(const MailboxLock&) = delete;

private:
  CCommLink* m_link;
};

void PutHeader(CPbxPacket& p, int id, int first, int words) {
  p.PutWord(static_cast<uint16_t>(id));
  p.PutWord(static_cast<uint16_t>(first));
  p.PutWord(static_cast<uint16_t>(words));
  p.PutWord(0);
}

} // namespace

int ItemBlockElements(int id, const CSysItemInfo& item, int blockWords, bool write) {
  if (item.m_size < 2 || item.m_count <= 0)
    return 0;
  const int e = write && (id == 1 || id == 2) ? 2 : std::max(blockWords / (item.m_size / 2), 1);
  return std::min(e, item.m_count);
}

int ItemBlockCount(int id, const CSysItemInfo& item, int blockWords, bool write) {
  const int e = ItemBlockElements(id, item, blockWords, write);
  return e > 0 ? (item.m_count + e - 1) / e : 0;
}

int ReadItemBlocks(int id, CSysItemInfo* item, int address, int blockWords, CProgressStep* step) {
  if (!item || item->m_size < 2 || item->m_count <= 0)
    return 0;
  // Only the link of an existing connection: a transfer never opens a port by itself.
  CCommLink* link = CurrentCommLink();
  if (!link)
    return LINK_LOST;
  MailboxLock lock(link);
  int w = item->m_size / 2;
  int e = ItemBlockElements(id, *item, blockWords, false);
  int blockWordsNow = e * w;
  int remaining = w * item->m_count;
  int first = 0;
  CBlockRun run;
  run.Begin(CMD_READ_ITEM);
  while (remaining > 0) {
    if (remaining < blockWordsNow) {
      blockWordsNow = remaining;
      e = remaining / w;
    }
    CPbxPacket packet(CMD_READ_ITEM, static_cast<uint8_t>(address));
    PutHeader(packet, id, first, blockWordsNow);
    packet.Finish();
    link->SendPacket(packet);
    run.Sent(kReplyWaitMs);
    CPbxFrame reply;
    int result = reply.WaitReply();
    if (result == LINK_ERROR_ANSWER)
      KeepErrorAnswer(reply);
    if (result != LINK_OK)
      return result;
    // A reply carries no item or block number: it is matched to its request by its command
    // byte alone. A copy of a reply that came in the same read is owed to no request: the
    // replies are out of step. A copy that came later is taken for the next request's: it is
    // caught here when the two blocks differ in length (the line is drained so that requests
    // and replies are in step again), else by the end check of the whole load (EndItemReads).
    if (reply.m_command == CMD_READ_ITEM)
      run.OnAnswer();
    for (uint8_t command : reply.m_passedOver)
      if (command == CMD_READ_ITEM && run.OnAnswer() == CBlockRun::TWICE) {
        link->MarkStale();
        return LINK_ANSWERED_TWICE;
      }
    if (reply.IsDamaged() || reply.m_command != CMD_READ_ITEM ||
        reply.m_dataLength != 2 * blockWordsNow || reply.Remaining() < 2u * blockWordsNow) {
      link->Drain(kDrainQuietMs);
      return 1;
    }
    ElementsFromWire(id, *item, first, e, reply.Data() + reply.m_cursor);
    run.BlockDone(); // one request, one reply: the next goes at once
    first += e;
    remaining -= blockWordsNow;
    if (step)
      step->StepIt();
  }
  return 0;
}

int EndItemReads() {
  CCommLink* link = CurrentCommLink();
  if (!link)
    return LINK_LOST;
  MailboxLock lock(link);
  CBlockRun run;
  run.Begin(CMD_READ_ITEM);
  run.RunDone();
  return link->WaitQuiet(run);
}

int WriteItemBlocks(int id, const CSysItemInfo* item, int address, int blockWords, int first,
                    int count, CProgressStep* step) {
  if (!item || item->m_size < 2 || item->m_count <= 0 || first < 0 || first >= item->m_count)
    return 0;
  CCommLink* link = CurrentCommLink();
  if (!link)
    return LINK_LOST;
  MailboxLock lock(link);
  count = std::min(count, item->m_count - first);
  if (count <= 0)
    return 0;
  int w = item->m_size / 2;
  int e = ItemBlockElements(id, *item, blockWords, true);
  int blockWordsNow = e * w;
  int remaining = w * count;
  std::vector<uint8_t> wire;
  while (remaining > 0) {
    if (remaining < blockWordsNow) {
      blockWordsNow = remaining;
      e = remaining / w;
    }
    wire.resize(static_cast<size_t>(blockWordsNow) * 2);
    ElementsToWire(id, *item, first, e, wire.data());
    CPbxPacket packet(CMD_WRITE_ITEM, static_cast<uint8_t>(address));
    PutHeader(packet, id, first, blockWordsNow);
    for (uint8_t b : wire)
      packet.PutByte(b);
    packet.Finish();
    link->SendPacket(packet);
    CPbxFrame reply;
    int result = reply.WaitReply();
    if (result == LINK_ERROR_ANSWER)
      KeepErrorAnswer(reply);
    if (result != LINK_OK)
      return result;
    // The acknowledgement carries no data: a reply that failed its checksum still tells that
    // the exchange took the block, so it is not looked at.
    first += e;
    remaining -= blockWordsNow;
    if (step)
      step->StepIt();
  }
  return 0;
}

std::string ItemTransferErrorText(int result) {
  if (result == LINK_NO_REPLY || result == LINK_LOST)
    return CPbxFrame().GetErrorText(result);
  if (result == LINK_ERROR_ANSWER)
    return g_lastErrorAnswer.GetErrorText(0);
  if (result == LINK_ANSWERED_TWICE)
    return GetMessageText(10096);
  return GetMessageText(31009);
}

std::string UnsupportedVersionText(const std::string& version) {
  std::string text = "Not Supported";
  if (const CLngSection* s = FindLngSection("MainFrame"))
    text = s->GetValue("NotSupported", text);
  return version + " " + text;
}
