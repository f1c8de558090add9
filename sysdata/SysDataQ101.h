#pragma once
// System data of exchange software Q101, Q151 and Q161 below 1.0.

#include "sysdata/SysDataOlder.h"

class CSysDataQ101 : public CSysDataOlder {
public:
  CSysDataQ101() : CSysDataOlder(OlderLayout::Q101) {}
};
