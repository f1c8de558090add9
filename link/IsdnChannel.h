#pragma once
// The data path of an ISDN call, as the link and its reader use it. The ISDN client installs
// its channel when a call is connected.

#include <cstdint>

class IIsdnChannel {
public:
  virtual ~IIsdnChannel() = default;
  // Received bytes: the count (0 when none came); -9999 when the connection is gone.
  virtual int Receive(uint8_t* buf, int size, int retries) = 0;
  // Sends the bytes; 0 on success.
  virtual int Send(const uint8_t* bytes, int count) = 0;
  // The reader is asked to stop (true) or starts (false): a receive under way ends soon.
  virtual void StopReceive(bool) {}
};

IIsdnChannel* IsdnChannel();
void SetIsdnChannel(IIsdnChannel* c);
