#pragma once
// System data of exchange software Q091 below 1.0.

#include "sysdata/SysDataOlder.h"

class CSysDataQ091 : public CSysDataOlder {
public:
  CSysDataQ091() : CSysDataOlder(OlderLayout::Q091) {}
};
