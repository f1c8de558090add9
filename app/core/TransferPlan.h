#pragma once
// The plain parts of a Load or Save of the whole system data: how many progress steps the
// transfer makes, and the connected-time text of the status bar. The image layout a transfer
// with an exchange of a given software version goes through is ChooseTransferLayout
// (sysdata/SysDataOlder.h).

#include "sysdata/SysDataOlder.h"

#include <cstdint>
#include <string>

class CSysDataImage;

// The blocks a transfer of image makes over the item ids 0 to 249, one progress step each: the
// blocks of each item (ItemBlockCount, link/ItemTransfer.h) at the images' block size.
int TransferProgressTotal(const CSysDataImage& image, bool save);

// A connected time of seconds as "%H:%M:%S": hours of the current day, minutes and seconds, two
// digits each.
std::string FormatConnectedTime(int64_t seconds);
