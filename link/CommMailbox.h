#pragma once
// The hand-over of received bytes from the reader thread to the user-interface thread: a lock
// count, a byte count and 2048 data bytes, under one mutex. The reader appends while there is
// room and otherwise waits for room (until it is stopped); nothing received is ever dropped.
// The user-interface side takes whole frames or raw bytes and waits, at most for a given time,
// for new bytes; every wait also wakes when the line is lost.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class CPbxFrame;

class CommMailbox {
public:
  static constexpr int kCapacity = 2048;

  // Reader side. Appends as many of the bytes as there is room for, waiting for room until
  // Stop(); returns the count deposited (0 when stopped). The caller deposits the rest with
  // further calls. *postDataArrived tells, decided under the same lock as the deposit, whether
  // "data arrived" is to be posted (the lock count was 0).
  int Put(const uint8_t* bytes, int count, bool* postDataArrived);
  // Wakes a reader waiting for room and makes Put refuse from now on (until Restart()).
  void Stop();
  void Restart();

  // The line state that the waits and the clear-to-send test see.
  void SetLineLost(bool lost);
  bool LineLost() const;
  // The bytes are a modem call's data: where a frame would begin, a carriage return begins the
  // modem's own words instead (it left data mode). Such a line never reaches the frames; its
  // "NO CARRIER" ends the call: the line is lost and nothing after it is taken.
  void SetModemCall(bool on);

  void Lock();
  void Unlock(); // never below 0
  int LockCount() const;

  // User-interface side. Moves the whole frames at the front into out; an incomplete frame
  // stays. Waits up to waitMs (clock time) for the first whole frame; returns as soon as one or
  // more were taken and no further whole frame is there, or when the line is lost. A lone line
  // feed is dropped. A front frame with an impossible length drops everything buffered and
  // marks out as malformed. Returns the bytes appended.
  int TakeFrames(CPbxFrame& out, int waitMs);
  // Moves every byte held into out without waiting; returns the count.
  int TakeRaw(CPbxFrame& out);
  // Drops every byte held.
  void Discard();
  int ByteCount() const;

  // Test access: the bytes held; the bytes deposited since the mailbox was made.
  std::vector<uint8_t> Peek() const;
  uint64_t BytesDeposited() const;

private:
  mutable std::mutex m_mutex;
  std::condition_variable m_dataCv; // new bytes, line lost
  std::condition_variable m_roomCv; // room made, stop
  int m_lockCount = 0;
  int m_byteCount = 0;
  uint8_t m_data[kCapacity] = {};
  uint64_t m_deposits = 0;
  uint64_t m_bytesDeposited = 0;
  bool m_lineLost = false;
  bool m_stopped = false;
  bool m_modemCall = false;

  void ConsumeFront(int n);
  // At the front, a modem's line (m_modemCall): false while it is not complete; otherwise it is
  // dropped, and a "NO CARRIER" marks the line lost with everything after it.
  bool TakeModemLine();
};
