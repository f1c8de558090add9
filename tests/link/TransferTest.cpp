#include "link/ItemTransfer.h"
#include "link/ItemWire.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

namespace {} // namespace
