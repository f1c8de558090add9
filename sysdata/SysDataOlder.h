#pragma once
// The system data in the layouts of exchange software below 1.0. An older image never stands in
// the document: it is the go-between of one transfer (or of one version "0100" file). Reading,
// it receives an item in its own layout and converts it at once into a current-layout CSysData;
// writing, it converts the item from a CSysData into its own layout and sends that. So the rest
// of the program only ever sees the current layout.

#include "sysdata/SysDataImage.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The three older layouts.
enum class OlderLayout { Q101, Q091, Q071 };

// The item table of an older layout in ascending id: the current table with that layout's
// differences (trunk items of 6 ports, fewer log words, missing items, item 201 as two words).
std::vector<SysItemDef> OlderItemTable(OlderLayout layout);
// The data bytes of an older layout (sum of element size x count over its items).
size_t OlderDataBytes(OlderLayout layout);
// The older layout of a version "0100" file with this many data bytes; false for none.
bool OlderLayoutOfDataBytes(uint32_t dataBytes, OlderLayout* layout);
// The older layout of an exchange's software code (the first four characters of its version
// text); false for a code without one.
bool OlderLayoutOfSoftware(std::string_view version, OlderLayout* layout);
// The version number of a version text in hundredths: the last four characters read as a
// decimal number (0 when they are not one); -1 for a text shorter than four characters.
long VersionNumberHundredths(std::string_view version);

// How a transfer with the exchange of a 16-character software version runs: the whole system
// data (Load, Save), a screen of the forms, and whatever else exchanges items with it.
enum class TransferLayout {
  Current,    // version 1.00 or later: the committed image itself
  Older,      // below 1.00 with a software code that has an older layout
  Unsupported // below 1.00 with any other software code: no transfer is possible
};
// The layout of a transfer with that exchange; *layout is set for TransferLayout::Older.
TransferLayout ChooseTransferLayout(std::string_view version, OlderLayout* layout);

// The older layout a transfer with an exchange of this 16-character version text goes through:
// its software code has an older layout and its version number (the last four characters, a
// digit, a point and two digits) is below 1.0. False when the current layout serves.
bool OlderLayoutOfVersion(std::string_view version, OlderLayout* layout);
// True when version is Q301 software below 0.28, whose language values 1 and 2 are exchanged.
bool HoldsQ301LanguageRule(std::string_view version);

class CSysDataOlder : public CSysDataImage {
public:
  ~CSysDataOlder() override;

  // Reads item id of this layout from the exchange into this image, then converts it into
  // target. An id the layout lacks returns 0 and sends nothing; a failed block returns its code
  // and leaves target untouched.
  int ReadItem(CSysData* target, int addr, int id, CProgressStep* step) override;
  // Converts the whole item from source, then sends elements first .. first + count - 1 of the
  // older item (a range reaching beyond the older item is cut at its end).
  int WriteRange(CSysData* source, int addr, int id, int first, int count,
                 CProgressStep* step) override;
  int WriteItem(CSysData* source, int addr, int id, CProgressStep* step) override;
  // Item id of this layout into the current-layout target, by the id's rule.
  void ConvertItemTo(CSysData* target, int id, CSysItemInfo* item) override;
  // Item id of this layout from the current-layout source, by the id's rule; source unchanged.
  void ConvertItemFrom(CSysData* source, int id, CSysItemInfo* item) override;

  OlderLayout Layout() const { return m_layout; }

  int32_t m_blockWords;           // largest transfer block in 16-bit words (CSysData's)
  std::vector<uint8_t> m_storage; // the items of this layout, zero-filled at construction

protected:
  explicit CSysDataOlder(OlderLayout layout);

private:
  OlderLayout m_layout;
};

// Creates the older image of a layout.
std::unique_ptr<CSysDataOlder> MakeOlderImage(OlderLayout layout);
