#pragma once
// The exchange's sixteen audio gain settings (ringing levels, handset, speaker and DTMF gains,
// the whisper gains of the off-hook call announcement, the trunk level). They live in system
// data item 120: four 16-bit words w0 to w3 of packed 4-bit fields. Each field is shown as the
// selected entry of a list of decibel values; a field stores its list index plus the list's
// offset, except the handset/speaker list, which stores a code of its code table.
//
// The lists are data (kGainLists): a row a list, with its combo box and label controls, the
// template's label text, the word and lowest bit of its field, the offset and the scale its
// entries are made from. Unpacking turns a field that lies outside its list into "no selection"
// (-1), and packing writes such a field back as it was read, so a value the lists cannot show
// survives a Save unchanged.
//
// The transfer (CGainTransfer) reads and writes item 120 with the connected exchange in the
// layout of its software version: the current image itself from 1.0 on, else an older-layout
// image over the model's default data. It reads and writes nothing without a connection or for
// a software code without a layout, and then says why.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSysData;

inline constexpr int kGainItem = 120;
inline constexpr int kGainListCount = 16;
inline constexpr int kGainNoSelection = -1;

using GainWords = std::array<uint16_t, 4>;
using GainIndices = std::array<int, kGainListCount>;

// How a list's entries are made.
enum class GainScale {
  Decibel, // from `top` down in steps of 2 dB: "+ 6", "+ 4", "  0", "- 2", "-10", ...
  Complev, // "-31.3/-34.3" and on: the first number 2 lower, the second 2 higher each entry
  HsSp,    // the nine handset/speaker pairs "  0,  0" ... "+24,+24" (code table kHsSpCodes)
};

struct CGainList {
  int combo;        // combo box id (1202 to 1217)
  int label;        // label control id
  const char* text; // the template's label text
  const char* key;  // its key in section "GainControlData"
  int word;         // 0 to 3
  int shift;        // lowest bit of the 4-bit field
  int offset;       // stored value = index + offset (not for HsSp)
  GainScale scale;
  int top;   // Decibel: the first entry's value in dB
  int count; // entries
};

extern const CGainList kGainLists[kGainListCount];
// The codes list 1206 stores for its entries 0 to 8: bits 3-2 the handset step, bits 1-0 the
// speaker step, 12 dB a step.
inline constexpr int kHsSpCodes[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};

// The entries of a list, first to last.
std::vector<std::string> GainListEntries(const CGainList& list);
// A decibel value as the lists write it: "  0", "+ 4", "- 2", "-24".
std::string GainDecibelText(int db);

// The list indices of the four words: a field's value less the offset (for list 1206 the
// position of its code, 0 for a code not in the table; a negative index becomes 0); an index
// beyond the list's last entry becomes kGainNoSelection.
GainIndices UnpackGainWords(const GainWords& words);
// The four words of the list indices. A list without a selection (an index outside the list)
// keeps the field of `read`, the words the lists were unpacked from.
GainWords PackGainWords(const GainIndices& indices, const GainWords& read);

// The words of item 120 in an image, and their store.
GainWords GainWordsOf(const CSysData& data);
void SetGainWords(CSysData& data, const GainWords& words);

// Item 120 with the connected exchange, through the image of its software version.
class CGainTransfer {
public:
  // Chooses from the frame state: the connection kind, the exchange's version and address.
  CGainTransfer();

  // Whether a transfer can run; otherwise Problem() says why (the lost-line text without a
  // connection, the version and the unsupported-version text for a code without a layout).
  bool Possible() const { return m_problem.empty(); }
  const std::string& Problem() const { return m_problem; }

  // Reads item 120 into data (below 1.0 over the model's default data, loaded into data
  // first). 0, or the link result of the failed transfer (17, 19, 144, 1).
  int Read(CSysData& data);
  // Writes item 120 of data. 0, or the link result.
  int Write(CSysData& data);

  // The text of a failed transfer's result.
  static std::string ErrorText(int result);

private:
  bool m_older = false;
  int m_layout = 0; // OlderLayout, when m_older
  int m_addr = 0;
  std::string m_version;
  std::string m_problem;
};
