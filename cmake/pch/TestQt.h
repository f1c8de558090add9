// What every test program of the Qt side includes, precompiled once for all of them (ZB_PCH).
// Not QtTest's headers: they take the folder of each test program from its definitions, so a
// header precompiled with them would fit none but its own.
#include "Qt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
