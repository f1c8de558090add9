#include "link/ItemTransfer.h"

#include "link/CommLink.h"
#include "link/ItemWire.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"

#include <algorithm>
#include <vector>

namespace {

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

int ReadItemBlocks(const TransferItem* item, uint8_t address, int blockWords,
                   const TransferStep& step) {
  CCommLink* link = GetCommLink(LINK_SERIAL, -1);
  if (!link)
    return LINK_LOST;
  MailboxLock lock(link);
  if (!item || item->size < 2 || item->count <= 0)
    return 0;
  int w = item->size / 2;
  int e = std::min(std::max(blockWords / w, 1), item->count);
  int blockWordsNow = e * w;
  int remaining = w * item->count;
  int first = 0;
  while (remaining > 0) {
    if (remaining < blockWordsNow) {
      blockWordsNow = remaining;
      e = remaining / w;
    }
    CPbxPacket packet(CMD_READ_ITEM, address);
    PutHeader(packet, item->id, first, blockWordsNow);
    packet.Finish();
    link->SendPacket(packet);
    CPbxFrame reply;
    int result = reply.WaitReply();
    if (result != LINK_OK)
      return result;
    if (reply.IsDamaged() || reply.m_command != CMD_READ_ITEM ||
        reply.m_dataLength != 2 * blockWordsNow || reply.Remaining() < 2u * blockWordsNow)
      return 1;
    TurnElements(reply.Data() + reply.m_cursor,
                 item->data + static_cast<size_t>(first) * static_cast<size_t>(item->size),
                 item->size, e, item->kind, item->id);
    first += e;
    remaining -= blockWordsNow;
    if (step)
      step();
  }
  return 0;
}

int WriteItemBlocks(const TransferItem* item, uint8_t address, int blockWords, int first, int count,
                    const TransferStep& step) {
  CCommLink* link = GetCommLink(LINK_SERIAL, -1);
  if (!link)
    return LINK_LOST;
  MailboxLock lock(link);
  if (!item || item->size < 2 || item->count <= 0 || first < 0 || first >= item->count)
    return 0;
  count = std::min(count, item->count - first);
  if (count <= 0)
    return 0;
  int w = item->size / 2;
  int e = (item->id == 1 || item->id == 2) ? 2 : std::max(blockWords / w, 1);
  e = std::min(e, item->count);
  int blockWordsNow = e * w;
  int remaining = w * count;
  std::vector<uint8_t> wire;
  while (remaining > 0) {
    if (remaining < blockWordsNow) {
      blockWordsNow = remaining;
      e = remaining / w;
    }
    wire.resize(static_cast<size_t>(blockWordsNow) * 2);
    TurnElements(item->data + static_cast<size_t>(first) * static_cast<size_t>(item->size),
                 wire.data(), item->size, e, item->kind, item->id);
    CPbxPacket packet(CMD_WRITE_ITEM, address);
    PutHeader(packet, item->id, first, blockWordsNow);
    for (uint8_t b : wire)
      packet.PutByte(b);
    packet.Finish();
    link->SendPacket(packet);
    CPbxFrame reply;
    int result = reply.WaitReply();
    if (result != LINK_OK)
      return result;
    if (reply.IsDamaged())
      return 1; // a reply that failed its checksum is no acknowledgement
    first += e;
    remaining -= blockWordsNow;
    if (step)
      step();
  }
  return 0;
}
