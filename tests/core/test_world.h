#pragma once

// The shared test stand-ins live in tests/support.
#include "support/test_world.h"
