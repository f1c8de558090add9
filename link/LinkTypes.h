#pragma once
// Constants of the exchange link: link kinds, connection kinds, request addresses, link results,
// reply kinds and the command numbers of the protocol.

#include "shell/ConnKinds.h"

#include <cstdint>

// Link kinds of CCommLink.
enum { LINK_UNUSABLE = 0, LINK_SERIAL = 1, LINK_MODEM = 2, LINK_ISDN = 3 };


// Address byte of a request.
enum : uint8_t { ADDR_LOCAL = 0, ADDR_REMOTE = 2, ADDR_DIRECT = 4 };

// Link results.
enum {
  LINK_OK = 0,
  LINK_ANSWERED_TWICE = 2, // an answer came that no request was owed: the run is out of step
  LINK_NO_REPLY = 17,     // no complete reply within the wait
  LINK_LOST = 19,         // clear-to-send dropped or the connection ended
  LINK_ERROR_ANSWER = 144 // the reply is an error answer; its code is in the status byte
};

// Status the program itself sets on a frame that failed its checksum or is malformed.
enum { STATUS_DAMAGED = 18 };

// Reply kinds.
enum : uint8_t { KIND_ERROR = 0x80, KIND_PROGRESS = 0x40 };
// Command byte of a KIND_ERROR frame.
enum : uint8_t { ERROR_ANSWER = 0, ERROR_NOTICE = 1 };

// Main-frame notices posted by the link.
enum { CMD_CALL_ENDED = 108, CMD_LINK_LOST = 109, CMD_DATA_ARRIVED = 110 };

// Command numbers.
enum : uint8_t {
  CMD_WRITE_ITEM = 0,
  CMD_READ_ITEM = 1,
  CMD_WRITE_CLOCK = 2,
  CMD_READ_CLOCK = 3,
  CMD_READ_VERSION = 4,
  CMD_WRITE_FLASH = 5,
  CMD_READ_MEMORY = 6,
  CMD_ERASE = 7,
  CMD_COPY_SOFTWARE = 8,
  CMD_CHANGE_SYSTEM = 10,
  CMD_READ_ACTIVE_SYSTEM = 13,
  CMD_DIAGNOSTIC_TEXT = 14,
  CMD_RELAYED_CONNECT = 15,
  CMD_RELEASE_RELAYED = 16,
  CMD_PASSWORD = 17,
  CMD_RESTART = 21,
  CMD_WRITE_MEMORY = 22,
  CMD_ISDN_AUTOCONFIG = 23,
  CMD_END_FLASH_WRITE = 24,
  CMD_MAINTENANCE_MODE = 25,
  CMD_CLEAR_OUTGOING_MESSAGES = 26,
  CMD_READ_MAJOR_ALARMS = 27,
  CMD_READ_MINOR_ALARMS = 28,
  CMD_READ_ISDN_TRACE = 29,
  CMD_RELAYED_STEP_RESET = 30,
  CMD_VOICE_MESSAGE_TABLE = 31,
  CMD_READ_MODEL_COUNTRY = 32,
  CMD_WRITE_COUNTRY_LANGUAGE = 33
};

// The largest frame the link accepts: a mailbox of 2048 bytes must be able to hold it whole.
constexpr int kMaxFrameBytes = 2048;
