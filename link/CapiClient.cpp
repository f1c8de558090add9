#include "link/CapiClient.h"

#include "link/IsdnChannel.h"
#include "platform/core/CapiBinding.h"
#include "platform/core/Clock.h"
#include "platform/core/Profile.h"
#include "platform/core/Trace.h"
#include "sysdata/ByteOrder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kAttemptSpacing{100};
constexpr int kRetries = 10;

// The process-wide state of the client.
struct CapiState {
  void* library = nullptr;
  zb::CapiEntryPoints api;
  uint16_t applId = 0;
  uint16_t controllers = 0;
  std::atomic<uint32_t> plci{0};
  std::atomic<uint32_t> ncci{0};
  std::atomic<bool> stopReceive{false};
  // Blocks awaiting confirmation, the send counter and the held-back rest of a received block
  // that did not fit the reader's buffer; changed by both threads, under the mutex.
  std::mutex mutex;
  uint32_t sendCounter = 0;
  std::map<uint16_t, std::vector<uint8_t>> pending;
  std::vector<uint8_t> rest;
};
CapiState g;

// The channel of the LINK_ISDN link and its reader.
class CapiChannel final : public IIsdnChannel {
public:
  int Receive(uint8_t* buf, int size, int retries) override {
    int received = 0;
    int r = CapiReceive(buf, &received, size, retries);
    if (r == 0)
      return received;
    return r == CAPI_CONNECTION_GONE ? CAPI_CONNECTION_GONE : 0;
  }
  int Send(const uint8_t* bytes, int count) override { return CapiSendData(bytes, count); }
  void StopReceive(bool stop) override { CapiStopReceive(stop); }
};
CapiChannel g_channel;

bool Loaded() {
  return g.library != nullptr;
}

// The connection is gone: a held-back rest of its data goes with it.
void DropRest() {
  std::lock_guard<std::mutex> lock(g.mutex);
  g.rest.clear();
}

// After the clearing, on the user-interface thread (the one that sends): the channel is taken
// away and blocks that will never be confirmed now are freed.
void ForgetConnection() {
  if (IsdnChannel() == &g_channel)
    SetIsdnChannel(nullptr);
  std::lock_guard<std::mutex> lock(g.mutex);
  g.rest.clear();
  g.pending.clear();
}

void ForgetBlock(uint16_t handle) {
  std::lock_guard<std::mutex> lock(g.mutex);
  g.pending.erase(handle);
}

// Waits for a message for up to one attempt's spacing; returns early when one arrives.
void WaitForMessage() {
  zb::Clock& clock = zb::clock();
  auto start = clock.now();
  auto real = clock.realDuration(kAttemptSpacing);
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(real.count() / 1000000);
  tv.tv_usec = static_cast<suseconds_t>(real.count() % 1000000);
  if (g.api.waitForMessage(g.applId, &tv) == 0)
    return;
  // A library that gives up early must not shorten the time limits.
  auto spent = std::chrono::duration_cast<milliseconds>(clock.now() - start);
  if (spent < kAttemptSpacing)
    clock.sleepFor(kAttemptSpacing - spent);
}

// Copies the message the library handed out: it is the library's until the next get, and so
// are the bytes of a DATA_B3_IND.
void KeepMessage(const unsigned char* raw, CapiMessage* out) {
  if (!DecodeCapiMessage(raw, zb::GetLe16(raw), out)) {
    *out = CapiMessage();
    out->length = CAPI_HEADER_LEN; // something came, of no kind the client knows
    return;
  }
  if (out->command == CAPI_DATA_B3_IND && out->dataLength > 0 && out->dataPointer != 0) {
    const auto* data = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(out->dataPointer));
    out->data.assign(data, data + out->dataLength);
  }
}

// The retry rule of a get; a stop request of the reader ends it before the next attempt.
int GetMessage(CapiMessage* out, int retries, bool answer, bool stoppable) {
  *out = CapiMessage();
  if (!Loaded())
    return static_cast<int>(CAPI_ILLEGAL_APPL_ID);
  int attempts = retries * 10 + 1;
  unsigned result = CAPI_RECEIVE_QUEUE_EMPTY;
  for (int a = 0; a < attempts; ++a) {
    if (stoppable && a > 0 && g.stopReceive.load())
      break;
    unsigned char* raw = nullptr;
    result = g.api.getMessage(g.applId, &raw);
    if (result == 0 && raw) {
      KeepMessage(raw, out);
      // A confirmation frees its block wherever it is met.
      if (out->command == CAPI_DATA_B3_CONF)
        ForgetBlock(out->dataHandle);
      return answer ? CapiAnswerDisconnect(*out) : 0;
    }
    if (result == 0)
      result = CAPI_RECEIVE_QUEUE_EMPTY;
    if (a + 1 < attempts)
      WaitForMessage();
  }
  return static_cast<int>(result);
}

std::string CleanNumber(const std::string& number) {
  std::string clean;
  for (char c : number)
    if (c != ' ' && c != '-' && c != ',')
      clean.push_back(c);
  return clean;
}

// A step of the connect sequence failed: whatever exists of the connection is cleared.
int Abandon(int code) {
  CapiDisconnect();
  return code;
}

// Gets (answering) the message a step of the connect sequence needs.
bool GetExpected(uint16_t command, CapiMessage* m) {
  return CapiGetMessage(m, kRetries, true) == 0 && m->command == command;
}

// Clears one part of the connection (the B-channel connection or the call) when its id is
// set; false when a disconnect indication was answered on the way, which ends the clearing.
bool ClearPart(std::atomic<uint32_t>& id, uint16_t request, uint16_t indication,
               uint16_t response) {
  uint32_t value = id.load();
  if (!value)
    return true;
  CapiPutMessage(MakeEmptyStructReq(g.applId, request, value), kRetries);
  CapiMessage m;
  if (CapiGetMessage(&m, kRetries, true) == CAPI_CONNECTION_GONE)
    return false;
  CapiGetMessage(&m, kRetries, false);
  if (m.command == indication)
    CapiPutMessage(MakePlainResp(g.applId, response, m.number, value), kRetries);
  id = 0;
  return true;
}

// The clearing procedure.
void ClearCall() {
  CapiDrainMessages();
  if (ClearPart(g.ncci, CAPI_DISCONNECT_B3_REQ, CAPI_DISCONNECT_B3_IND, CAPI_DISCONNECT_B3_RESP))
    ClearPart(g.plci, CAPI_DISCONNECT_REQ, CAPI_DISCONNECT_IND, CAPI_DISCONNECT_RESP);
}

} // namespace

int CapiLoad() {
  if (Loaded())
    return 0;
  std::string name = zb::profile().getString("Main", "CapiLibrary");
  if (name.empty())
    name = "libcapi20.so.3";
  zb::CapiEntryPoints api;
  void* library = nullptr;
  int bound = zb::BindCapiLibrary(name, &api, &library);
  if (bound == zb::CAPI_BIND_NO_LIBRARY)
    return CAPI_LOAD_NO_LIBRARY;
  if (bound != zb::CAPI_BIND_OK)
    return CAPI_LOAD_NOT_INSTALLED;
  if (api.isInstalled() != 0) {
    ZB_TRACE("CAPI is not installed");
    zb::CloseCapiLibrary(library);
    return CAPI_LOAD_NOT_INSTALLED;
  }
  unsigned char profile[64] = {};
  api.getProfile(0, profile);
  unsigned char version[64] = {};
  api.getVersion(0, version);
  unsigned applId = 0;
  if (api.registerApp(1, 4, 2048, &applId) != 0) {
    ZB_TRACE("CAPI registration failed");
    zb::CloseCapiLibrary(library);
    return CAPI_LOAD_NOT_REGISTERED;
  }
  g.library = library;
  g.api = api;
  g.controllers = zb::GetLe16(profile);
  g.applId = static_cast<uint16_t>(applId);
  g.plci = 0;
  g.ncci = 0;
  return 0;
}

void CapiRelease() {
  if (Loaded())
    g.api.release(g.applId);
}

void CapiUnload() {
  if (!Loaded())
    return;
  CapiRelease();
  ForgetConnection();
  zb::CloseCapiLibrary(g.library);
  g.library = nullptr;
  g.api = zb::CapiEntryPoints();
  g.applId = 0;
  g.controllers = 0;
  g.plci = 0;
  g.ncci = 0;
  g.stopReceive = false;
}

int CapiPutMessage(std::vector<uint8_t> message, int retries) {
  if (retries == 0)
    return CAPI_BAD_NUMBER;
  if (!Loaded())
    return static_cast<int>(CAPI_ILLEGAL_APPL_ID);
  int attempts = retries * 10 + 1;
  unsigned result = 0;
  for (int a = 0; a < attempts; ++a) {
    result = g.api.putMessage(g.applId, message.data());
    if (result == 0)
      return 0;
    if (a + 1 < attempts)
      zb::clock().sleepFor(kAttemptSpacing);
  }
  return static_cast<int>(result);
}

int CapiGetMessage(CapiMessage* out, int retries, bool answer) {
  return GetMessage(out, retries, answer, false);
}

int CapiDrainMessages() {
  for (;;) {
    CapiMessage m;
    int r = CapiGetMessage(&m, 0, true);
    if (r != 0)
      return r;
  }
}

int CapiConnect(const std::string& number) {
  if (g.plci.load() || g.ncci.load())
    return CAPI_STEP_FAILED;
  std::string clean = CleanNumber(number);
  if (clean.empty() || clean.size() > kCapiMaxNumber)
    return CAPI_BAD_NUMBER;
  // No controller: the call cannot be placed.
  int result = CAPI_STEP_FAILED;
  for (uint32_t c = 1; c <= g.controllers; ++c) {
    result = CapiConnectController(clean, c);
    if (result == 0) {
      DropRest();
      SetIsdnChannel(&g_channel);
      return 0;
    }
  }
  return result;
}

int CapiConnectController(const std::string& number, uint32_t controller) {
  CapiDrainMessages();
  if (number.empty() || number.size() > kCapiMaxNumber)
    return Abandon(CAPI_BAD_NUMBER);
  if (CapiPutMessage(MakeConnectReq(g.applId, controller, number), kRetries) != 0)
    return Abandon(CAPI_STEP_FAILED);
  CapiMessage m;
  if (!GetExpected(CAPI_CONNECT_CONF, &m) || m.info != 0)
    return Abandon(CAPI_STEP_FAILED);
  g.plci = m.address;
  if (!GetExpected(CAPI_CONNECT_ACTIVE_IND, &m))
    return Abandon(CAPI_STEP_FAILED);
  uint32_t plci = g.plci.load();
  if (CapiPutMessage(MakePlainResp(g.applId, CAPI_CONNECT_ACTIVE_RESP, m.number, plci), kRetries) !=
      0)
    return Abandon(CAPI_STEP_FAILED);
  if (CapiPutMessage(MakeEmptyStructReq(g.applId, CAPI_CONNECT_B3_REQ, plci), kRetries) != 0)
    return Abandon(CAPI_STEP_FAILED);
  if (!GetExpected(CAPI_CONNECT_B3_CONF, &m) || m.info != 0)
    return Abandon(CAPI_STEP_FAILED);
  g.ncci = m.address;
  if (!GetExpected(CAPI_CONNECT_B3_ACTIVE_IND, &m))
    return Abandon(CAPI_STEP_FAILED);
  if (CapiPutMessage(MakePlainResp(g.applId, CAPI_CONNECT_B3_ACTIVE_RESP, m.number, g.ncci.load()),
                     kRetries) != 0)
    return Abandon(CAPI_STEP_FAILED);
  return 0;
}

int CapiSendData(const uint8_t* bytes, int length) {
  uint32_t plci = g.plci.load(), ncci = g.ncci.load();
  if (!plci && !ncci)
    return CAPI_CONNECTION_GONE;
  if (!plci || !ncci)
    return CAPI_HALF_OPEN;
  uint16_t len = static_cast<uint16_t>(length);
  uint16_t handle;
  const uint8_t* copy;
  {
    std::lock_guard<std::mutex> lock(g.mutex);
    handle = static_cast<uint16_t>(++g.sendCounter);
    std::vector<uint8_t>& block = g.pending[handle];
    block.assign(bytes, bytes + len);
    copy = block.data();
  }
  int r = CapiPutMessage(MakeDataB3Req(g.applId, 1, ncci, copy, len, handle), kRetries);
  // A block that was never put is never confirmed: its copy goes now.
  if (r != 0)
    ForgetBlock(handle);
  return r;
}

int CapiReceive(uint8_t* buf, int* received, int size, int retries) {
  *received = 0;
  uint32_t plci = g.plci.load(), ncci = g.ncci.load();
  if (!plci && !ncci)
    return CAPI_CONNECTION_GONE;
  if (!plci || !ncci)
    return CAPI_HALF_OPEN;
  size_t room = static_cast<size_t>(std::max(size, 0));
  {
    std::lock_guard<std::mutex> lock(g.mutex);
    if (!g.rest.empty()) {
      size_t n = std::min(room, g.rest.size());
      std::copy(g.rest.begin(), g.rest.begin() + static_cast<long>(n), buf);
      g.rest.erase(g.rest.begin(), g.rest.begin() + static_cast<long>(n));
      *received = static_cast<int>(n);
      return 0;
    }
  }
  for (;;) {
    CapiMessage m;
    int r = GetMessage(&m, retries, true, true);
    if (r != 0)
      return r;
    if (m.command != CAPI_DATA_B3_IND)
      continue; // confirmations freed their blocks on the way; anything else is passed over
    size_t n = std::min(room, m.data.size());
    std::copy(m.data.begin(), m.data.begin() + static_cast<long>(n), buf);
    if (n < m.data.size()) {
      std::lock_guard<std::mutex> lock(g.mutex);
      g.rest.assign(m.data.begin() + static_cast<long>(n), m.data.end());
    }
    *received = static_cast<int>(n);
    if (CapiPutMessage(MakeDataB3Resp(g.applId, m.number, g.ncci.load(), m.dataHandle), kRetries) !=
        0)
      ZB_TRACE("DATA_B3_RESP could not be put; the data is delivered");
    return 0;
  }
}

void CapiDisconnect() {
  ClearCall();
  if (!g.plci.load() && !g.ncci.load())
    ForgetConnection();
}

int CapiAnswerDisconnect(const CapiMessage& message) {
  switch (message.command) {
  case CAPI_DISCONNECT_B3_IND: {
    CapiPutMessage(
        MakePlainResp(g.applId, CAPI_DISCONNECT_B3_RESP, message.number, message.address),
        kRetries);
    g.ncci = 0;
    CapiMessage next;
    if (CapiGetMessage(&next, kRetries, true) != 0)
      ClearCall();
    g.plci = 0;
    DropRest();
    return CAPI_CONNECTION_GONE;
  }
  case CAPI_DISCONNECT_IND:
    CapiPutMessage(MakePlainResp(g.applId, CAPI_DISCONNECT_RESP, message.number, message.address),
                   kRetries);
    g.plci = 0;
    g.ncci = 0;
    DropRest();
    return CAPI_CONNECTION_GONE;
  default:
    return 0;
  }
}

void CapiStopReceive(bool stop) {
  g.stopReceive = stop;
}

uint32_t CapiPlci() {
  return g.plci.load();
}
uint32_t CapiNcci() {
  return g.ncci.load();
}
uint16_t CapiApplId() {
  return g.applId;
}
uint16_t CapiControllerCount() {
  return g.controllers;
}
size_t CapiPendingBlocks() {
  std::lock_guard<std::mutex> lock(g.mutex);
  return g.pending.size();
}
