#include <gtest/gtest.h>

#include "tests/support/fake_home.h"
#ifdef TND_ENGINE_PARTS
#include "libvint/parts/engine_parts.h"
#endif

// Every test program runs with the known folders in a fresh tree of its own,
// removed at exit, so that no test reaches the real home. Programs that bring
// the engine up register its own parts first, as the client's start-up does.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef TND_ENGINE_PARTS
  libvint::RegisterEngineParts();
#endif
  const CFakeHome home;
  return RUN_ALL_TESTS();
}
