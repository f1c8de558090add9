// messages: 10099
#include "maintenance/settings/IsdnConfig.h"

#include "link/CommLink.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>

namespace {

// Must equal the number of bytes the loop in ReadIsdnConfigRecords takes for one record.
constexpr size_t kRecordBytes = 7;

// The keys of the labels and their built-in texts, in the order of IsdnConfigTexts::Label.
const std::pair<const char*, const char*> kLabels[IsdnConfigTexts::LABEL_COUNT] = {
    {"OkMsg", "ISDN Configration"},
    {"ErrMsg", "Auto Config Error"},
    {"ConfigPointMulti", "Point-Multipoint"},
    {"ConfigPointPoint", "Point-Point"},
    {"L1Mode", "Layer 1 Mode"},
    {"L2Mode", "Layer 2 Mode"},
    {"TeiMode", "TEI Mode"},
    {"LayerModePermanent", "Permanent"},
    {"LayerModeCall", "Call"},
    {"TeiModeAuto", "Auto"},
    {"TeiModeFixed", "Fixed"},
    {"NgResponseOk", "OK"},
    {"NgResponseL1Stop", "L1 Stoped"},
    {"NgResponseDlSetting", "DL Setting NG"},
    {"NgResponseNetwork", "Network NG"},
};

std::string Line(const std::string& heading, const std::string& value) {
  return heading + " : " + value + "\n";
}

// True for an empty string too, which is why OnOkButton tests for an empty number separately.
bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

IsdnConfigTexts IsdnConfigTexts::BuiltIn() {
  IsdnConfigTexts t;
  for (size_t i = 0; i < t.labels.size(); ++i)
    t.labels[i] = kLabels[i].second;
  return t;
}

// A key missing from the section gives an empty text, not the built-in one; the two sources are
// not mixed.
IsdnConfigTexts IsdnConfigTexts::FromSection(const CLngSection& section) {
  IsdnConfigTexts t;
  for (size_t i = 0; i < t.labels.size(); ++i)
    t.labels[i] = section.GetValue(kLabels[i].first, "");
  t.noCheck = section.GetValue("NoCheck", "");
  t.noDial = section.GetValue("NoDial", "");
  t.illegalDial = section.GetValue("IllegalDial", "");
  t.executing = section.GetValue("Executing", "");
  return t;
}

std::string IsdnResultText(const IsdnConfigRecord& r, const IsdnConfigTexts& texts) {
  using T = IsdnConfigTexts;
  const auto& l = texts.labels;
  // A failed record shows one line only, and the modes are left out. Cause 2 gives "Auto Config
  // Error : DL Setting NG" with the built-in texts; a cause above 3 has no label and leaves the
  // value empty, which also keeps the index inside the array.
  if (r.result != 0)
    return Line(l[T::ERR_HEADING], r.cause <= 3 ? l[T::CAUSE_0 + r.cause] : std::string());
  return Line(l[T::OK_HEADING], l[r.config ? T::POINT_MULTI : T::POINT_POINT]) +
         Line(l[T::L1_HEADING], l[r.layer1 ? T::PERMANENT : T::CALL]) +
         Line(l[T::L2_HEADING], l[r.layer2 ? T::PERMANENT : T::CALL]) +
         Line(l[T::TEI_HEADING], l[r.tei ? T::TEI_AUTO : T::TEI_FIXED]);
}

std::vector<uint8_t> IsdnConfigParams(const std::array<bool, 3>& ticked,
                                      const std::array<std::string, 3>& numbers) {
  std::vector<uint8_t> params;
  for (size_t port = 0; port < ticked.size(); ++port) {
    if (!ticked[port])
      continue;
    // Cut before the length byte is made, so the length always matches the digits that follow.
    // Ports 0 and 2 with "12" and "5" give 00 02 31 32 02 01 35 in hex.
    const std::string digits = numbers[port].substr(0, CIsdnConfig::kMaxDigits);
    params.push_back(static_cast<uint8_t>(port));
    params.push_back(static_cast<uint8_t>(digits.size()));
    params.insert(params.end(), digits.begin(), digits.end());
  }
  return params;
}

std::vector<IsdnConfigRecord> ReadIsdnConfigRecords(CPbxFrame& frame) {
  std::vector<IsdnConfigRecord> records;
  const size_t start = std::min<size_t>(frame.m_cursor, frame.Size());
  // A data length larger than what the frame holds is cut to the frame's end, so the loop does not
  // take bytes that never arrived.
  const size_t dataEnd = std::min<size_t>(start + frame.m_dataLength, frame.Size());
  while (dataEnd - frame.m_cursor >= kRecordBytes) {
    IsdnConfigRecord r;
    // The order of this list is the byte order of the record on the line.
    for (uint8_t* b : {&r.result, &r.port, &r.config, &r.layer1, &r.layer2, &r.tei, &r.cause})
      frame.GetByte(*b);
    records.push_back(r);
  }
  // Skips a remainder too short for a record and then the checksum byte, without passing the
  // frame's end. With 16 data bytes, two records take 14, and the cursor ends 17 bytes after the
  // start.
  frame.m_cursor = static_cast<uint32_t>(std::min<size_t>(dataEnd + 1, frame.Size()));
  return records;
}

CIsdnConfig::CIsdnConfig(IView* view) : m_view(view), m_timers([this](int id) { OnTimer(id); }) {}

void CIsdnConfig::OnOkButton() {
  std::array<bool, kPorts> ticked{};
  std::array<std::string, kPorts> numbers;
  for (int p = 0; p < kPorts; ++p) {
    ticked[static_cast<size_t>(p)] = m_view->PortTicked(p);
    numbers[static_cast<size_t>(p)] = m_view->DialNumber(p);
  }
  if (std::none_of(ticked.begin(), ticked.end(), [](bool t) { return t; })) {
    UiBridge().MessageBox(m_texts.noCheck, MsgIcon::None, MB_OK_ONLY);
    return;
  }
  // Only ticked ports are checked, and the first bad number ends the attempt. Up to here nothing
  // has been sent or disabled, so the user can correct the input and press OK again.
  for (size_t p = 0; p < ticked.size(); ++p) {
    if (!ticked[p])
      continue;
    if (numbers[p].empty() || !AllDigits(numbers[p])) {
      UiBridge().MessageBox(numbers[p].empty() ? m_texts.noDial : m_texts.illegalDial,
                            MsgIcon::None, MB_OK_ONLY);
      return;
    }
  }
  // Cancel comes back with the answer, an error or the timeout; this class does not enable OK
  // again.
  m_view->EnableOk(false);
  m_view->EnableCancel(false);
  if (CCommLink* link = GetCommLink(LINK_SERIAL, 0)) {
    CPbxPacket packet(CMD_ISDN_AUTOCONFIG, ADDR_LOCAL);
    for (uint8_t b : IsdnConfigParams(ticked, numbers))
      packet.PutByte(b);
    packet.Finish();
    link->SendPacket(packet);
  }
  // Set even when there is no link to send on: the timer then ends the wait and gives Cancel back.
  m_awaiting = true;
  m_timers.Set(TIMER_CONFIG, kConfigMs);
  m_view->TimersChanged();
  for (int p = 0; p < kPorts; ++p)
    m_view->SetResultText(p, "");
  m_view->SetProgressText(m_texts.executing);
}

void CIsdnConfig::OnTimer(int id) {
  m_timers.Kill(id);
  if (id != TIMER_CONFIG)
    return;
  // From here on a late answer is ignored, so it can neither fill in results nor trigger the
  // restart.
  m_awaiting = false;
  m_view->SetProgressText("");
  UiBridge().MessageBox(GetMessageText(10099), MsgIcon::Exclamation, MB_OK_ONLY);
  m_view->EnableCancel(true);
}

void CIsdnConfig::RunDueTimers() {
  m_timers.RunDue();
  m_view->TimersChanged();
}

void CIsdnConfig::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  const bool errorAnswer = frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER;
  // Kind and command are not enough: without m_awaiting a repeated answer would restart the
  // exchange a second time.
  const bool ours =
      frame.m_kind != KIND_ERROR && frame.m_command == CMD_ISDN_AUTOCONFIG && m_awaiting;
  // This path leaves m_awaiting and the timer alone, so a good answer that still follows is taken.
  if (errorAnswer || (ours && (frame.IsDamaged() || frame.m_status != 0))) {
    // An error answer's reader has consumed it already; a refused answer is consumed here.
    if (ours)
      CPbxListener::OnFrame(frame);
    // Errors that arrive after the restart command are not shown, but they still enable Cancel.
    if (!m_restartSent)
      UiBridge().MessageBox(frame.GetErrorText(frame.m_status), MsgIcon::None, MB_OK_ONLY);
    m_view->EnableCancel(true);
    return;
  }
  if (!ours)
    return;
  m_awaiting = false;
  m_timers.Kill(TIMER_CONFIG);
  m_view->TimersChanged();
  m_view->SetProgressText("");
  // The port byte comes from the exchange; a record for a port the dialog does not have is
  // dropped.
  for (const IsdnConfigRecord& r : ReadIsdnConfigRecords(frame))
    if (r.port < kPorts)
      m_view->SetResultText(r.port, IsdnResultText(r, m_texts));
  // Set before the packet goes out, so an error answer to the restart already finds it.
  m_restartSent = true;
  if (CCommLink* link = GetCommLink(LINK_SERIAL, 0)) {
    CPbxPacket restart(CMD_RESTART, ADDR_LOCAL);
    restart.PutByte(1);
    restart.Finish();
    link->SendPacket(restart);
  }
  m_view->EnableCancel(true);
}
