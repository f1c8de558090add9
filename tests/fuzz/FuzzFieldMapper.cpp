// The field mapper on arbitrary image bytes: the shipped default data with patches of the input
// (or a whole image of random bytes), keys from the key table and from the shipped screen
// description, random rows and texts, screen copies between the two images and the per-screen
// checks.

#include "FuzzSupport.h"
#include "fieldmap/FieldMapper.h"
#include "fieldmap/KeyTable.h"
#include "screens/model/ScreenDefs.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Built once before the first input and kept for the whole run. The mapper is initialised with
// these two image objects a single time, so each input replaces the bytes inside them and leaves
// the objects themselves in place.
struct State {
  std::vector<std::string> keys;
  std::vector<uint8_t> shipped; // the data area of the shipped default data
  std::unique_ptr<CSysData> committed = std::make_unique<CSysData>();
  std::unique_ptr<CSysData> working = std::make_unique<CSysData>();
  CFieldMapper mapper;
};

State* g_state = nullptr;

// The set drops keys that occur both on a screen and in the key table and puts the rest in sorted
// order, so the same input bytes pick the same key as long as the sources stay the same.
void CollectKeys(State& s) {
  std::set<std::string> keys;
  CScreenDefs defs;
  defs.LoadFile(zbfuzz::ScratchFile("M/L/test.dat"));
  for (const auto& [name, section] : defs.m_sections) {
    for (const auto& item : section->m_items)
      keys.insert(item->m_key);
    for (const auto& item : section->m_subItems)
      keys.insert(item->m_key);
  }
  for (const KeyTest& k : KeyTable())
    keys.insert(k.literal);
  // Items without a key would leave one empty entry here. PickKey can still produce an empty key
  // through its free text.
  keys.erase(std::string());
  s.keys.assign(keys.begin(), keys.end());
}

std::string PickKey(FuzzedDataProvider& in, const State& s) {
  // The list must not be empty, since size() - 1 would wrap around.
  std::string key = s.keys[in.ConsumeIntegralInRange<size_t>(0, s.keys.size() - 1)];
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
  case 1: // a number after a prefix
    // The range runs below zero on purpose of the test: a key K can become K-2 as well as K130.
    key += std::to_string(in.ConsumeIntegralInRange<int>(-2, 130));
    break;
  case 2: // free text around a literal
    key = in.ConsumeRandomLengthString(8) + key + in.ConsumeRandomLengthString(8);
    break;
  case 3:
    key = in.ConsumeRandomLengthString(24);
    break;
  default:
    break;
  }
  return key;
}

// Both branches overwrite the whole data area, so nothing an earlier input wrote survives into
// this one.
void FillImage(FuzzedDataProvider& in, CSysData& image, const std::vector<uint8_t>& shipped) {
  if (in.ConsumeBool()) {
    // Four input bytes seed the generator and it fills the image, so a short input still gives a
    // reproducible image of full size.
    std::mt19937 rng(in.ConsumeIntegral<uint32_t>());
    for (uint8_t& b : image.m_dataArea)
      b = static_cast<uint8_t>(rng());
  } else {
    image.m_dataArea = shipped;
  }
  const int patches = in.ConsumeIntegralInRange<int>(0, 16);
  for (int p = 0; p < patches; ++p) {
    size_t at = in.ConsumeIntegralInRange<size_t>(0, image.m_dataArea.size() - 1);
    // A patch that starts near the end is clipped: at two bytes before the end, only the first two
    // bytes of a longer patch are written.
    for (uint8_t b : in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(1, 64)))
      if (at < image.m_dataArea.size())
        image.m_dataArea[at++] = b;
  }
}

void RunCheck(FuzzedDataProvider& in, CFieldMapper& m) {
  switch (in.ConsumeIntegralInRange<int>(0, 12)) {
  case 0:
    // The check runs only on plans whose unpacking returned 0.
    if (m.UnpackArsPlans() == 0)
      m.CheckArsPlans();
    break;
  case 1:
    m.CheckDdiMsnEntries();
    break;
  case 2:
    m.CheckResources();
    break;
  case 3:
    m.CheckDssPairs();
    break;
  case 4:
    // The marking goes first, on the same image, as in the three cases after this one.
    m.MarkCoKeys();
    m.CheckCoKeys();
    break;
  case 5:
    m.MarkPfKeys();
    m.CheckPfKeys();
    break;
  case 6:
    m.MarkDssKeys();
    m.CheckDssKeys();
    break;
  case 7:
    m.MarkDssPfKeys();
    m.CheckDssPfKeys();
    break;
  case 8:
    m.CheckDdiMsnPorts();
    break;
  case 9:
    m.CheckDdiMsnNumbers();
    break;
  case 10:
    m.CheckExtFeatures();
    break;
  case 11:
    m.CheckPtSettings();
    break;
  default:
    m.PackVmPorts();
    break;
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zbfuzz::UseModelFolder({"Message.txt", "test.dat", "default.dma"});
  g_state = new State;
  CollectKeys(*g_state);
  CSysDataFile file(g_state->working.get());
  if (file.Load(zbfuzz::ScratchFile("M/L/default.dma")) != 1)
    std::abort();
  // Copied before any input has changed the image.
  g_state->shipped = g_state->working->m_dataArea;
  g_state->mapper.Init(g_state->committed.get(), g_state->working.get());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  State& s = *g_state;
  FuzzedDataProvider in(data, size);
  FillImage(in, *s.working, s.shipped);
  // Both images start equal, so they differ only by what the operations below do.
  s.committed->m_dataArea = s.working->m_dataArea;
  // An exhausted provider returns the lower bound of each range, so without the second condition
  // the remaining rounds would just repeat operation 0.
  for (int op = 0; op < 32 && in.remaining_bytes() > 0; ++op) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: {
      std::string text;
      s.mapper.GetText(PickKey(in, s), in.ConsumeIntegralInRange<int>(-2, 1000), text);
      break;
    }
    case 1: {
      const std::string key = PickKey(in, s);
      const int row = in.ConsumeIntegralInRange<int>(-2, 1000);
      s.mapper.SetText(key, row, in.ConsumeRandomLengthString(40));
      break;
    }
    case 2:
      s.working->CopyScreenTo(*s.committed, in.ConsumeIntegralInRange<int>(-2, 63));
      break;
    case 3:
      s.working->CopyScreenFrom(*s.committed, in.ConsumeIntegralInRange<int>(-2, 63));
      break;
    case 4:
      RunCheck(in, s.mapper);
      break;
    default:
      s.working->CopyItemTo(*s.committed, in.ConsumeIntegralInRange<int>(-2, 9000));
      break;
    }
  }
  return 0;
}
