#pragma once
// The timed request queue of the download dialogs. Requests wait in a send list; the owner's
// pump timer sends them one per send interval onto the link, each then waits in the awaiting
// list under a window timer of its own (its time-out) until its answer takes it. A time-out or a
// negative answer repeats a request ahead of everything else, three sends in all; then the
// request fails: the failed flag is set and the outstanding count lowered.
//
// Timer ids of requests are the timer counter × 16 (16, 32, ...): never 0 and never one of the
// owner's own ids 1 to 5, also when the counter wraps. The owner's timer handler stops the
// timer it receives (all timers are one-shot) and hands every id that IsRequestTimer accepts to
// OnTimeOut.
//
// All of it runs on the user-interface thread.

#include "link/PbxPacket.h"

#include <cstdint>
#include <deque>
#include <memory>

class CCommLink;

// One request, owned by whichever list holds it.
struct CQueuedRequest {
  CQueuedRequest(std::unique_ptr<CPbxPacket> packet, uint32_t timeoutMs)
      : m_packet(std::move(packet)), m_timeout(timeoutMs) {}

  std::unique_ptr<CPbxPacket> m_packet;
  int m_retriesLeft = 3;
  uint32_t m_timerId = 0;
  uint32_t m_timeout;
};

class CRequestQueue {
public:
  // What the queue needs of its owner: window timers by id and the link to send on.
  class IOwner {
  public:
    virtual ~IOwner() = default;
    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
    // The link of the process (GetCommLink for the serial kind); null when none can be had.
    virtual CCommLink* Link();
  };

  enum PumpResult { PUMP_IDLE, PUMP_SENT, PUMP_NO_LINK };
  enum TimeOutResult { TIMEOUT_IGNORED, TIMEOUT_REQUEUED, TIMEOUT_FAILED };
  // The largest counter: its id (× 16) is still a positive int.
  static constexpr uint32_t kMaxCounter = 0x07FFFFFF;
  static constexpr int kIdlePumpMs = 2;
  // The timer ids of requests (multiples of 16 from 16 on); an owner's own ids are none of them.
  static constexpr bool IsRequestTimer(int id) { return id >= 16 && id % 16 == 0; }

  CRequestQueue(IOwner* owner, int pumpTimerId, int sendIntervalMs);
  ~CRequestQueue();
  CRequestQueue(const CRequestQueue&) = delete;
  CRequestQueue& operator=(const CRequestQueue&) = delete;

  void SetSendInterval(int ms) { m_sendInterval = ms; }
  int SendInterval() const { return m_sendInterval; }

  void Add(std::unique_ptr<CQueuedRequest> request);
  void AddFirst(std::unique_ptr<CQueuedRequest> request);
  // One tick of the pump timer: sends the first request of the send list and re-arms the pump
  // with the send interval, or re-arms it with 2 ms when nothing waits. Without a link the
  // queue is purged and PUMP_NO_LINK returned: the run ends as for a lost line.
  int Pump();
  // Sends at once, past the send list, without re-arming the pump: PUMP_SENT or PUMP_NO_LINK.
  int SendNow(std::unique_ptr<CQueuedRequest> request);
  // The oldest awaiting request of the command, its timer stopped; null when none awaits. An
  // answer carries no request number, only the command's echo: a late answer to a request that
  // was repeated, or of an earlier run, must take a request of its own command or none.
  std::unique_ptr<CQueuedRequest> TakeOldest(uint8_t command);
  // The write request (command 5) for the address: the first awaiting one (its timer stopped),
  // else one that the flush moved back to the send list; null when no request still issued has
  // it.
  std::unique_ptr<CQueuedRequest> TakeByAddress(uint32_t address);
  // Lowers the retries left; true when the request went back to the front of the send list,
  // false when none remain and it was deleted.
  bool Retry(std::unique_ptr<CQueuedRequest> request);
  int OnTimeOut(uint32_t timerId);
  // Moves every awaiting request, in order, to the end of the send list (their timers run on
  // and are ignored when they fire).
  void RequeueAll();
  // Stops the pump and every awaiting request's timer and deletes every request.
  void Purge();

  size_t SendCount() const { return m_send.size(); }
  size_t AwaitingCount() const { return m_awaiting.size(); }
  bool IsEmpty() const { return m_send.empty() && m_awaiting.empty(); }

  uint32_t m_timerCounter = 0;
  int m_outstanding = 0;
  bool m_failed = false;

private:
  int Send(std::unique_ptr<CQueuedRequest> request);

  IOwner* m_owner;
  int m_pumpTimer;
  int m_sendInterval;
  std::deque<std::unique_ptr<CQueuedRequest>> m_send;
  std::deque<std::unique_ptr<CQueuedRequest>> m_awaiting;
};

// The written address of a write request (parameter bytes 2 to 5), or false when the packet is
// no write request.
bool WriteRequestAddress(const CPbxPacket& packet, uint32_t& address);
