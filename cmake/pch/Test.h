// What every test program includes, precompiled once for all of them (ZB_PCH).
#include "Std.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
