#include "link/CommParam.h"

#include "link/CommLink.h"
#include "shell/DialogRegistry.h"
#include "shell/ServiceCode.h"

namespace {

const CommParamItem kPorts[] = {
    {"COM1", "COM1", 0}, {"COM2", "COM2", 1}, {"COM3", "COM3", 2}, {"COM4", "COM4", 3}};
const CommParamItem kSpeeds[] = {{"150", nullptr, 150},   {"300", nullptr, 300},
                                 {"600", nullptr, 600},   {"1200", nullptr, 1200},
                                 {"2400", nullptr, 2400}, {"4800", nullptr, 4800},
                                 {"9600", nullptr, 9600}};
const CommParamItem kDataBits[] = {{"7", nullptr, 7}, {"8", nullptr, 8}};
// The stop-bit codes of one and two stop bits.
const CommParamItem kStopBits[] = {{"1", nullptr, 0}, {"2", nullptr, 2}};
const CommParamItem kParities[] = {{"None", "Parity_None", 0},
                                   {"Odd", "Parity_Odd", 1},
                                   {"Even", "Parity_Even", 2},
                                   {"Mark", "Parity_Mark", 3},
                                   {"Space", "Parity_Space", 4}};
const CommParamItem kNewLines[] = {{"CR+LF", "NewLine_CRLF", 0}, {"CR", "NewLine_CR", 1}};

} // namespace

std::span<const CommParamItem> CommParamItems(int list) {
  switch (list) {
  case COMM_LIST_PORT:
    return kPorts;
  case COMM_LIST_SPEED:
    return kSpeeds;
  case COMM_LIST_DBITS:
    return kDataBits;
  case COMM_LIST_SBITS:
    return kStopBits;
  case COMM_LIST_PARITY:
    return kParities;
  case COMM_LIST_NEWLINE:
    return kNewLines;
  default:
    return {};
  }
}

int FindCommParamItem(int list, int value) {
  const auto items = CommParamItems(list);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].value == value)
      return static_cast<int>(i);
  return -1;
}

void RunEmergencyDownload(int port) {
  SaveCommParam(port, 9600, 8, 0, 0, 0);
  ResetCommLink();
  // The download dialog reads its replies from the mailbox itself: the frame must not take them.
  if (CCommLink* link = GetCommLink(LINK_SERIAL, -1))
    link->LockMailbox();
  // The registered runner makes the dialog over the program's S-record reader and software
  // image, without a parent window, and runs it modally; its result is not used.
  RunDialogClass(kEmergencyDownloadClass);
  if (CCommLink* link = GetCommLink(LINK_SERIAL, -1))
    link->UnlockMailbox();
}

CCommParamKeys::CCommParamKeys(std::function<void()> onRun)
    : m_onRun(std::move(onRun)), m_timers([this](int id) { OnTimer(id); }) {}

void CCommParamKeys::OnChar(char c) {
  m_timers.Set(TIMER_PAUSE, kPauseMs);
  m_typed += c;
  // The hash is compared once, when the text reaches the code's length; a longer run of keys
  // never matches until a pause clears it.
  if (m_typed.size() == kServiceCodeLength && IsDialogClassRegistered(kEmergencyDownloadClass) &&
      IsServiceCode(m_typed))
    m_timers.Set(TIMER_RUN, 0);
}

void CCommParamKeys::OnTimer(int id) {
  switch (id) {
  case TIMER_PAUSE:
    m_typed.clear();
    break;
  case TIMER_RUN:
    m_timers.Kill(TIMER_PAUSE);
    if (m_onRun)
      m_onRun();
    break;
  default:
    break;
  }
}
