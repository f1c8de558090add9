#pragma once
// The plain parts of a Load or Save of the whole system data: which image layout a transfer with
// an exchange of a given software version goes through, how many progress steps the transfer
// makes, and the connected-time text of the status bar.

#include "sysdata/SysDataOlder.h"

#include <cstdint>
#include <string>

class CSysDataImage;

// How a transfer with the exchange of a 16-character software version runs.
enum class TransferLayout {
  Current,    // version 1.00 or later: the committed image itself
  Older,      // below 1.00 with a software code that has an older layout
  Unsupported // below 1.00 with any other software code: no transfer is possible
};

// The version number of a version text in hundredths: the last four characters read as a
// decimal number (0 when they are not one); -1 for a text shorter than four characters.
long VersionNumberHundredths(const std::string& version);
// The layout of a transfer with that exchange; *layout is set for TransferLayout::Older.
TransferLayout ChooseTransferLayout(const std::string& version, OlderLayout* layout);

// The blocks a transfer of image makes over the item ids 0 to 249, one progress step each: an
// item of n elements of e bytes counts ceiling(n / k) blocks, k = min(n, 500 / (e / 2)); a save
// writes items 1 and 2 two elements a block.
int TransferProgressTotal(const CSysDataImage& image, bool save);

// A connected time of seconds as "%H:%M:%S": hours of the current day, minutes and seconds, two
// digits each.
std::string FormatConnectedTime(int64_t seconds);
