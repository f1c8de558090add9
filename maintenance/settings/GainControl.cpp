/*
 * Converts between the packed gain words of a system data image and the list positions a dialog
 * shows, and moves those words to and from the exchange. After CGainTransfer::Read has filled an
 * image, GainWordsOf takes the words out and UnpackGainWords turns them into indices. Saving runs
 * the other way through PackGainWords, SetGainWords and Write. The packing needs the words that
 * were read as well as the indices, so a caller has to keep them in between. The table kGainLists
 * drives the list texts and both conversions, so they agree on each field's place and offset.
 */
#include "maintenance/settings/GainControl.h"

#include "link/ConnectState.h"
#include "link/ItemTransfer.h"
#include "link/LinkTypes.h"
#include "platform/core/Trace.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"
#include "sysdata/SysDataOlder.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
using S = GainScale;
} // namespace

// clang-format off
const CGainList kGainLists[kGainListCount] = {
    // combo label  template text               key            word bit offset scale   top count
    {1202, 1090, "RING Level High",            "Parameter1",  0, 12, 3, S::Decibel,  0, 13},
    {1203, 1092, "RING Level Middle",          "Parameter2",  0,  8, 3, S::Decibel,  0, 13},
    {1204, 1094, "RING Level Low",             "Parameter3",  0,  4, 3, S::Decibel,  0, 13},
    {1205, 1095, "Complev Gain(SPF/HFU)",      "Parameter4",  0,  0, 0, S::Complev,  0, 13},
    {1206, 1096, "Gain Control Data(HS,SP)",   "Parameter5",  1, 12, 0, S::HsSp,     0,  9},
    {1207, 1098, "HS RX LOW GAIN",             "Parameter6",  1,  8, 1, S::Decibel,  4, 15},
    {1208, 1104, "HS TX GAIN",                 "Parameter7",  1,  4, 0, S::Decibel,  6, 16},
    {1209, 1106, "HS Side Tone Gain",          "Parameter8",  1,  0, 3, S::Decibel,  0, 13},
    {1210, 1091, "TRTH Level",                 "Parameter9",  2, 12, 0, S::Decibel, -15, 16},
    {1211, 1093, "SP RX Gain Max",             "Parameter10", 2,  8, 0, S::Decibel,  0, 16},
    {1212, 1110, "SP TX Gain",                 "Parameter11", 2,  4, 0, S::Decibel,  6, 16},
    {1213, 1112, "SP DTMF Gain",               "Parameter12", 2,  0, 3, S::Decibel,  0, 13},
    {1214, 1114, "HS DTMF Gain",               "Parameter13", 3, 12, 3, S::Decibel,  0, 13},
    {1215, 1116, "TXD DTMF Gain",              "Parameter14", 3,  8, 3, S::Decibel,  0, 13},
    {1216, 1118, "WHISPER OHCA HS TX Gain",    "Parameter15", 3,  4, 0, S::Decibel,  0, 16},
    {1217, 1120, "WHISPER OHCA SP TX Gain",    "Parameter16", 3,  0, 0, S::Decibel,  0, 16},
};
// clang-format on

std::string GainDecibelText(int db) {
  // Zero has no sign but is padded to three characters like the one-digit values, which keeps the
  // list entries aligned: 0 gives "  0", -4 gives "- 4", 12 gives "+12".
  if (db == 0)
    return "  0";
  char text[16];
  const int magnitude = std::abs(db);
  std::snprintf(text, sizeof text, magnitude < 10 ? "%c %d" : "%c%d", db < 0 ? '-' : '+',
                magnitude);
  return text;
}

std::vector<std::string> GainListEntries(const CGainList& list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list.count; ++i) {
    switch (list.scale) {
    case GainScale::Decibel:
      // For "HS RX LOW GAIN" (top 4, 15 entries) this runs from "+ 4" at i = 0 to "-24" at i = 14.
      entries.push_back(GainDecibelText(list.top - 2 * i));
      break;
    case GainScale::Complev: {
      char text[32];
      // The two numbers move in opposite directions: i = 0 gives "-31.3/-34.3", and i = 12, the
      // last entry, gives "-55.3/-10.3".
      std::snprintf(text, sizeof text, "-%d.3/-%d.3", 31 + 2 * i, 34 - 2 * i);
      entries.push_back(text);
      break;
    }
    case GainScale::HsSp: {
      const int code = kHsSpCodes[i];
      // Entry 5 has code 6, binary 01 10: handset step 1 and speaker step 2, so the text is
      // "+12,+24".
      entries.push_back(GainDecibelText(12 * (code >> 2)) + "," + GainDecibelText(12 * (code & 3)));
      break;
    }
    }
  }
  return entries;
}

namespace {

int Field(const GainWords& words, const CGainList& list) {
  return (words[static_cast<size_t>(list.word)] >> list.shift) & 0xF;
}

int IndexOfField(const CGainList& list, int field) {
  if (list.scale == GainScale::HsSp) {
    for (int i = 0; i < list.count; ++i)
      if (kHsSpCodes[i] == field)
        return i;
    return 0;
  }
  // With offset 3 a stored 5 is index 2, while a stored 1 would be -2 and selects the first entry
  // instead.
  const int index = field - list.offset;
  return index < 0 ? 0 : index;
}

} // namespace

GainIndices UnpackGainWords(const GainWords& words) {
  GainIndices indices{};
  for (int n = 0; n < kGainListCount; ++n) {
    const CGainList& list = kGainLists[n];
    const int index = IndexOfField(list, Field(words, list));
    // In the present table only the Complev list can end up without a selection: it has 13 entries
    // and offset 0, so fields 13 to 15 lie beyond it.
    indices[static_cast<size_t>(n)] = index < list.count ? index : kGainNoSelection;
  }
  return indices;
}

GainWords PackGainWords(const GainIndices& indices, const GainWords& read) {
  GainWords words{};
  for (int n = 0; n < kGainListCount; ++n) {
    const CGainList& list = kGainLists[n];
    const int index = indices[static_cast<size_t>(n)];
    // The field as read is the fallback; a valid index replaces it.
    int field = Field(read, list);
    if (index >= 0 && index < list.count)
      field = list.scale == GainScale::HsSp ? kHsSpCodes[index] : index + list.offset;
    // The words start at zero and the sixteen rows cover each 4-bit field of the four words
    // exactly once, so OR is enough and no bit is left out. Index 2 of "RING Level High" becomes
    // field 5 and lands in word 0 as 0x5000. A new row must not share a field with another one.
    words[static_cast<size_t>(list.word)] |= static_cast<uint16_t>((field & 0xF) << list.shift);
  }
  return words;
}

GainWords GainWordsOf(const CSysData& data) {
  GainWords words{};
  // Word w sits at byte offset 2 * w of the item, so the four words take bytes 0 to 7;
  // SetGainWords uses the same offsets.
  for (size_t w = 0; w < words.size(); ++w)
    data.ReadWord(kGainItem, 0, static_cast<int>(2 * w), &words[w]);
  return words;
}

void SetGainWords(CSysData& data, const GainWords& words) {
  for (size_t w = 0; w < words.size(); ++w)
    data.WriteWord(kGainItem, 0, static_cast<int>(2 * w), words[w]);
}

// The connection, version and address are taken once, here. An object kept across a reconnect
// would go on with the old ones, so create one for each transfer. An empty m_problem is what marks
// the transfer as possible.
CGainTransfer::CGainTransfer() {
  const CFrameState& state = FrameState();
  if (state.m_connKind == CONN_NONE) {
    m_problem = ItemTransferErrorText(LINK_LOST);
    return;
  }
  m_version = state.m_connKind == CONN_LOCAL ? state.m_localVersion : state.m_remoteVersion;
  m_addr = RequestAddress();
  OlderLayout layout{};
  switch (ChooseTransferLayout(m_version, &layout)) {
  case TransferLayout::Current:
    return;
  case TransferLayout::Older:
    m_older = true;
    m_layout = static_cast<int>(layout);
    return;
  case TransferLayout::Unsupported:
    m_problem = UnsupportedVersionText(m_version);
    return;
  }
}

int CGainTransfer::Read(CSysData& data) {
  if (!Possible())
    return LINK_LOST;
  if (!m_older)
    return data.ReadItem(&data, m_addr, kGainItem, nullptr);
  // What the older layout lacks keeps the model's default values.
  CSysDataFile defaults(&data, CSysDataFile::kModelCode);
  // This has to come before the item is read, since loading the defaults afterwards would
  // overwrite the gains just received. A failed load is only traced, and the read goes on over
  // what data already held.
  if (defaults.Load(AppPaths().FolderFile("default.dma")) != 1)
    ZB_TRACE("gain control: default data not read (cause %d)", defaults.m_fileError);
  std::unique_ptr<CSysDataOlder> image = MakeOlderImage(static_cast<OlderLayout>(m_layout));
  image->m_strVersion = m_version;
  return image->ReadItem(&data, m_addr, kGainItem, nullptr);
}

// Unlike Read, this loads no defaults: the item goes out from data as the caller left it.
int CGainTransfer::Write(CSysData& data) {
  if (!Possible())
    return LINK_LOST;
  if (!m_older)
    return data.WriteItem(&data, m_addr, kGainItem, nullptr);
  std::unique_ptr<CSysDataOlder> image = MakeOlderImage(static_cast<OlderLayout>(m_layout));
  image->m_strVersion = m_version;
  return image->WriteItem(&data, m_addr, kGainItem, nullptr);
}

std::string CGainTransfer::ErrorText(int result) {
  return ItemTransferErrorText(result);
}
