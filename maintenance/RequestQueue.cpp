/*
 * Sends requests one at a time and holds each until an answer, a time-out or a purge settles it. A
 * request moves between two lists: Pump takes it from the send list, Send gives it a timer and
 * puts it in the awaiting list, and an answer takes it out for good, while Retry, OnTimeOut and
 * RequeueAll can put it back. The owner must arm the pump timer first, since Pump only renews it.
 */
#include "maintenance/RequestQueue.h"

#include "link/CommLink.h"
#include "link/LinkTypes.h"
#include "platform/core/Trace.h"
#include "sysdata/ByteOrder.h"

#include <algorithm>

CCommLink* CRequestQueue::IOwner::Link() {
  return GetCommLink(LINK_SERIAL, 0);
}

// The address is big-endian: parameter bytes 2 to 5 of 00 02 10 00 give 0x00021000. On false,
// address is left untouched, so a caller must test the result before reading it.
bool WriteRequestAddress(const CPbxPacket& packet, uint32_t& address) {
  if (packet.m_command != CMD_WRITE_FLASH || packet.m_params.size() < 6)
    return false;
  address = zb::GetBe32(packet.m_params.data() + 2);
  return true;
}

CRequestQueue::CRequestQueue(IOwner* owner, int pumpTimerId, int sendIntervalMs)
    : m_owner(owner), m_pumpTimer(pumpTimerId), m_sendInterval(sendIntervalMs) {}

CRequestQueue::~CRequestQueue() = default;

void CRequestQueue::Add(std::unique_ptr<CQueuedRequest> request) {
  m_send.push_back(std::move(request));
}

void CRequestQueue::AddFirst(std::unique_ptr<CQueuedRequest> request) {
  m_send.push_front(std::move(request));
}

int CRequestQueue::Send(std::unique_ptr<CQueuedRequest> request) {
  CCommLink* link = m_owner->Link();
  if (!link) {
    ZB_TRACE("request queue: no link to send on");
    // The request is already out of the send list, so Purge would not reach it.
    request.reset();
    Purge();
    return PUMP_NO_LINK;
  }
  // The counter wraps to 1, not 0, because a timer id of 0 marks a request that was never sent.
  // The highest id is 0x07FFFFFF × 16 = 0x7FFFFFF0.
  m_timerCounter = m_timerCounter >= kMaxCounter ? 1 : m_timerCounter + 1;
  request->m_timerId = m_timerCounter * 16;
  m_owner->SetTimer(static_cast<int>(request->m_timerId), static_cast<int>(request->m_timeout));
  // The move below empties request; the object itself stays where it is, so this pointer remains
  // good.
  CQueuedRequest* sent = request.get();
  m_awaiting.push_back(std::move(request));
  link->SendPacket(*sent->m_packet);
  return PUMP_SENT;
}

int CRequestQueue::Pump() {
  if (m_send.empty()) {
    m_owner->SetTimer(m_pumpTimer, kIdlePumpMs);
    return PUMP_IDLE;
  }
  std::unique_ptr<CQueuedRequest> request = std::move(m_send.front());
  m_send.pop_front();
  int result = Send(std::move(request));
  if (result == PUMP_SENT)
    m_owner->SetTimer(m_pumpTimer, m_sendInterval);
  return result;
}

int CRequestQueue::SendNow(std::unique_ptr<CQueuedRequest> request) {
  return Send(std::move(request));
}

std::unique_ptr<CQueuedRequest> CRequestQueue::TakeOldest(uint8_t command) {
  // Send appends at the back, so the first match is the one sent longest ago.
  auto it = std::find_if(m_awaiting.begin(), m_awaiting.end(),
                         [command](const auto& r) { return r->m_packet->m_command == command; });
  if (it == m_awaiting.end())
    return nullptr;
  std::unique_ptr<CQueuedRequest> request = std::move(*it);
  m_awaiting.erase(it);
  m_owner->KillTimer(static_cast<int>(request->m_timerId));
  return request;
}

std::unique_ptr<CQueuedRequest> CRequestQueue::TakeByAddress(uint32_t address) {
  auto matches = [address](const std::unique_ptr<CQueuedRequest>& r) {
    uint32_t a;
    return WriteRequestAddress(*r->m_packet, a) && a == address;
  };
  auto it = std::find_if(m_awaiting.begin(), m_awaiting.end(), matches);
  if (it != m_awaiting.end()) {
    std::unique_ptr<CQueuedRequest> request = std::move(*it);
    m_awaiting.erase(it);
    m_owner->KillTimer(static_cast<int>(request->m_timerId));
    return request;
  }
  // A late answer to a write that the flush moved back: it is answered; it need not go again.
  it = std::find_if(m_send.begin(), m_send.end(), matches);
  // A timer id other than 0 shows that the request was sent before; a write still waiting for its
  // first send cannot have been answered.
  if (it != m_send.end() && (*it)->m_timerId != 0) {
    std::unique_ptr<CQueuedRequest> request = std::move(*it);
    m_send.erase(it);
    return request;
  }
  return nullptr;
}

bool CRequestQueue::Retry(std::unique_ptr<CQueuedRequest> request) {
  // Starting from 3, the first and second failures leave 2 and 1 and repeat the request; the third
  // leaves 0. Unlike OnTimeOut, this changes neither the failed flag nor the outstanding count.
  if (--request->m_retriesLeft > 0) {
    AddFirst(std::move(request));
    return true;
  }
  return false;
}

int CRequestQueue::OnTimeOut(uint32_t timerId) {
  auto it = std::find_if(m_awaiting.begin(), m_awaiting.end(),
                         [timerId](const auto& r) { return r->m_timerId == timerId; });
  if (it == m_awaiting.end())
    return TIMEOUT_IGNORED;
  std::unique_ptr<CQueuedRequest> request = std::move(*it);
  m_awaiting.erase(it);
  if (--request->m_retriesLeft > 0) {
    AddFirst(std::move(request));
    return TIMEOUT_REQUEUED;
  }
  ZB_TRACE("request queue: command %d failed after its last time-out",
           request->m_packet->m_command);
  --m_outstanding;
  m_failed = true;
  return TIMEOUT_FAILED;
}

void CRequestQueue::RequeueAll() {
  while (!m_awaiting.empty()) {
    // The retries left are not lowered. The next Send gives a new timer id, so the old timer no
    // longer matches any awaiting request.
    m_send.push_back(std::move(m_awaiting.front()));
    m_awaiting.pop_front();
  }
}

void CRequestQueue::Purge() {
  m_owner->KillTimer(m_pumpTimer);
  for (auto& r : m_awaiting)
    m_owner->KillTimer(static_cast<int>(r->m_timerId));
  m_awaiting.clear();
  m_send.clear();
}
