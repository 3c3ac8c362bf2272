#pragma once

// A per-user settings store in memory, for tests and benchmarks that must not touch the user's.
#include "framework/sigregistry.h"

namespace krn::testing {

using TMemoryStore = TSigMemoryStore;

} // namespace krn::testing
