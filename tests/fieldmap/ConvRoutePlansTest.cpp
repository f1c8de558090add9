#include "ConvGolden.h"
