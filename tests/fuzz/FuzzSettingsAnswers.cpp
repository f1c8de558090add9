// The exchange's answers to the setting dialogs: the clock (command 3), the model and country
// (command 32) and the ISDN configuration records (command 23). The first input byte picks the
// answer and its shape (the input's bytes as a frame, or a well-formed frame of that command with
// the input's status and data, maybe cut short or damaged), the rest are the bytes; for the
// country answer a further byte picks the PC's type (a row of the table, or a text of the input).
// Promises: no reader moves the frame's cursor past the frame's own data and checksum; a clock
// is taken only from exactly 8 data bytes of status 0 in a sound frame; command 33 would only
// ever carry the PC type's country code and one of its row's language codes; ExpandCountry keeps
// the type's head.

#include "FuzzSupport.h"
#include "link/PbxFrame.h"
#include "maintenance/settings/IsdnConfig.h"
#include "maintenance/settings/LangSel.h"
#include "maintenance/settings/SystemClock.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ShapedFrame(uint8_t command, uint8_t status, const Bytes& data) {
  Bytes f;
  const size_t length = data.size() + 4;
  f.push_back(static_cast<uint8_t>(length >> 8));
  f.push_back(static_cast<uint8_t>(length));
  f.push_back(0x01);
  f.push_back(command);
  f.push_back(status);
  f.insert(f.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (size_t i = 2; i < f.size(); ++i)
    sum += f[i];
  f.push_back(static_cast<uint8_t>(sum));
  return f;
}

class ListView : public CLangSel::IView {
public:
  void SetPbxType(const std::string&) override {}
  void SetPcType(const std::string&) override {}
  void SetErrorText(const std::string&) override {}
  void AddLanguage(const std::string&, uint8_t code) override { codes.push_back(code); }
  void SelectFirstLanguage() override { selected = codes.empty() ? -1 : 0; }
  int SelectedLanguageCode() const override {
    return selected < 0 ? -1 : codes[static_cast<size_t>(selected)];
  }
  void EnableOk(bool) override {}
  void EndDialog(int) override {}
  std::vector<int> codes;
  int selected = -1;
};

// The end of the frame's own data and checksum, within its bytes.
size_t FrameEnd(const CPbxFrame& f, size_t start) {
  return std::min<size_t>(start + size_t{f.m_dataLength} + 1, f.Size());
}

void CheckCountry(const CLangSel& sel, const ListView& view, const std::string& pcType) {
  const auto codes = sel.WriteCodes();
  if (!codes)
    return;
  const LangSelRow* row = FindLangSelRow(pcType);
  ZB_FUZZ_CHECK(row != nullptr);
  ZB_FUZZ_CHECK(codes->first == row->country);
  ZB_FUZZ_CHECK(IsLangSelCountry(codes->first));
  ZB_FUZZ_CHECK(std::any_of(row->languages.begin(), row->languages.end(),
                            [&](const LangSelLanguage& l) { return l.code == codes->second; }));
  ZB_FUZZ_CHECK(static_cast<int>(codes->second) == view.SelectedLanguageCode());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    zbfuzz::UseModelFolder({"English.LNG", "Message.txt"});
    return true;
  }();
  (void)ready;
  FuzzedDataProvider in(data, size);
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  const uint8_t command = pick % 3 == 0 ? 3 : pick % 3 == 1 ? 32 : 23;
  const int shape = (pick / 3) % 4; // 0 raw, 1 shaped, 2 shaped and cut short, 3 damaged
  const uint8_t status = (pick & 0x80) ? in.ConsumeIntegral<uint8_t>() : 0;
  std::string pcType;
  if (command == 32) {
    const auto rows = LangSelRows();
    const uint8_t which = in.ConsumeIntegral<uint8_t>();
    pcType =
        which < rows.size() ? std::string(rows[which].pcType) : in.ConsumeRandomLengthString(24);
  }
  const Bytes rest = in.ConsumeRemainingBytes<uint8_t>();

  Bytes bytes = shape == 0 ? rest : ShapedFrame(command, status, rest);
  if (shape == 2 && !bytes.empty())
    bytes.resize(bytes.size() - 1 - rest.size() % bytes.size() % 4);
  if (shape == 3 && !bytes.empty())
    bytes.back() ^= 0x5A;
  // A second frame behind: a reader that overruns its own frame would eat into it.
  const Bytes next = ShapedFrame(command, 0, {1, 2, 3});
  bytes.insert(bytes.end(), next.begin(), next.end());

  CPbxFrame frame;
  frame.Append(bytes.size(), bytes.data());
  frame.ParseHeader();
  const size_t start = frame.m_cursor;
  const size_t end = FrameEnd(frame, start);

  if (command == 3) {
    PbxClock clock;
    const bool taken = ReadClockAnswer(frame, clock);
    ZB_FUZZ_CHECK(frame.m_cursor <= end);
    if (taken) {
      ZB_FUZZ_CHECK(frame.m_dataLength == 8);
      ZB_FUZZ_CHECK(frame.m_status == 0);
      ZB_FUZZ_CHECK(!frame.IsDamaged());
      ZB_FUZZ_CHECK(clock.pm == bytes[start + 7]);
    }
    const int hour = ClockHour24(clock.hour, clock.pm);
    ZB_FUZZ_CHECK(hour >= 0 && hour <= 255 + 12);
  } else if (command == 32) {
    ListView view;
    CLangSel sel(&view);
    sel.Begin(pcType);
    sel.OnFrame(frame);
    ZB_FUZZ_CHECK(frame.m_cursor <= end);
    for (int i = -1; i < static_cast<int>(view.codes.size()); ++i) {
      view.selected = i;
      CheckCountry(sel, view, pcType);
    }
    const std::string expanded = CLangSel::ExpandCountry(pcType);
    const size_t open = pcType.find('(');
    const std::string head = open == std::string::npos ? std::string() : pcType.substr(0, open);
    ZB_FUZZ_CHECK(expanded.compare(0, head.size(), head) == 0);
    ZB_FUZZ_CHECK(!expanded.empty() && expanded.back() == ')');
  } else {
    const std::vector<IsdnConfigRecord> records = ReadIsdnConfigRecords(frame);
    ZB_FUZZ_CHECK(frame.m_cursor <= end);
    ZB_FUZZ_CHECK(records.size() * 7 <= frame.m_dataLength);
    for (const IsdnConfigRecord& r : records)
      ZB_FUZZ_CHECK(!IsdnResultText(r, IsdnConfigTexts::BuiltIn()).empty());
  }
  return 0;
}
