#pragma once
// The ISDN client: one outgoing ISDN data call through COMMON-ISDN-API 2.0, carrying the
// exchange protocol over its B channel. Free functions over process-wide state: one
// application registration for the program's life and at most one connection. While a call is
// up the client is the ISDN channel (link/IsdnChannel.h) of the LINK_ISDN link and its reader.
//
// The connect and the clear run on the user-interface thread, CapiReceive on the ISDN reader,
// CapiSendData on the user-interface thread; only the reader gets messages while a connection
// is up (the hang-up stops the reader before CapiDisconnect).

#include "link/CapiMessage.h"

#include <cstdint>
#include <string>
#include <vector>

// Results (besides 0 and CAPI's own codes, which are passed on as CAPI returned them).
enum {
  CAPI_STEP_FAILED = -1000,    // a connection exists already, or a step of the connect failed
  CAPI_BAD_NUMBER = -1001,     // empty or longer than 64 characters; also a put with 0 retries
  CAPI_HALF_OPEN = -1002,      // send or receive with only one of PLCI and NCCI set
  CAPI_CONNECTION_GONE = -9999 // no connection, or a disconnect indication was answered
};
// Results of CapiLoad.
enum { CAPI_LOAD_NO_LIBRARY = -1, CAPI_LOAD_NOT_INSTALLED = -2, CAPI_LOAD_NOT_REGISTERED = -3 };

// The longest number dialled, after cleaning.
constexpr size_t kCapiMaxNumber = 64;

// Loads the library that profile "Main"/"CapiLibrary" names (default "libcapi20.so.3"), binds
// its entry points and registers: 0; -1 the library cannot be loaded; -2 an entry point is
// missing or CAPI is not installed; -3 the registration failed. The library stays loaded once
// this succeeded; a further call returns 0 at once.
int CapiLoad();
// Releases the application's registration.
void CapiRelease();
// Releases the registration, closes the library and forgets all state, so that a test can load
// another library. The program itself never unloads.
void CapiUnload();

// Puts one message: 0, or the CAPI error of the last of (retries x 10 + 1) attempts 100 ms
// apart; -1001 when retries is 0.
int CapiPutMessage(std::vector<uint8_t> message, int retries);
// Gets the next message into *out (length 0 when none came): 0 or the CAPI error of the last
// attempt; each attempt waits up to 100 ms for a message and goes on as soon as one is there.
// With answer set, a message got goes to CapiAnswerDisconnect and its result is returned.
int CapiGetMessage(CapiMessage* out, int retries, bool answer);
// Gets and answers messages without waiting until the queue reports an error or a disconnect
// indication was answered; returns that non-zero value.
int CapiDrainMessages();
// Places the call to the number (blanks, '-' and ',' are dropped): 0 or a failure code.
int CapiConnect(const std::string& number);
// The connect sequence on one controller with the cleaned number.
int CapiConnectController(const std::string& number, uint32_t controller);
// Sends one data block: 0, -9999, -1002 or a CAPI error.
int CapiSendData(const uint8_t* bytes, int length);
// Waits for the next data block into buf: 0 (with *received possibly 0), -9999, -1002 or a
// CAPI error. A block longer than size is delivered in pieces: the rest comes from the next
// calls, before another message is got.
int CapiReceive(uint8_t* buf, int* received, int size, int retries);
// Clears the B-channel connection and the call, whatever of them exists.
void CapiDisconnect();
// Answers a disconnect indication: -9999 when one was answered, 0 for any other message.
int CapiAnswerDisconnect(const CapiMessage& message);
// A stop request of the ISDN reader: while set, a receive ends within one attempt of its get.
void CapiStopReceive(bool stop);

// State, for the telephony manager and the tests.
uint32_t CapiPlci();
uint32_t CapiNcci();
uint16_t CapiApplId();
uint16_t CapiControllerCount();
// Blocks sent and not yet confirmed.
size_t CapiPendingBlocks();
