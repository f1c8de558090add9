// Item transfer of the current layout with the exchange. The link comes with the exchange link;
// until then a transfer of an existing item reports the line as lost (19) and sends nothing.

#include "sysdata/SysData.h"

namespace {
constexpr int kNoLink = 19;
}

int CSysData::ReadItem(CSysData*, int, int id, CProgressStep*) {
  return GetItem(id) == nullptr ? 0 : kNoLink;
}

int CSysData::WriteRange(CSysData*, int, int id, int, int, CProgressStep*) {
  return GetItem(id) == nullptr ? 0 : kNoLink;
}

int CSysData::WriteItem(CSysData*, int, int id, CProgressStep*) {
  return GetItem(id) == nullptr ? 0 : kNoLink;
}
