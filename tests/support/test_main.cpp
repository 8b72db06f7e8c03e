#include <gtest/gtest.h>

#include "platform/system.h"
#include "tests/support/fake_home.h"
#ifdef TND_ENGINE_PARTS
#include "libvint/parts/engine_parts.h"
#endif

// Every test program runs with the known folders in a fresh tree of its own,
// removed at exit, so that no test reaches the real home. A peer that drops
// its connection fails the write, as in the client, instead of ending the run. Programs that bring
// the engine up register its own parts first, as the client's start-up does.
int main(int argc, char** argv) {
  platform::system::IgnoreBrokenPipes();
  testing::InitGoogleTest(&argc, argv);
#ifdef TND_ENGINE_PARTS
  libvint::RegisterEngineParts();
#endif
  const CFakeHome home;
  return RUN_ALL_TESTS();
}
