#pragma once
// System data of exchange software Q071, Q081 and Q301 below 1.0.

#include "sysdata/SysDataOlder.h"

class CSysDataQ071 : public CSysDataOlder {
public:
  CSysDataQ071() : CSysDataOlder(OlderLayout::Q071) {}
};
