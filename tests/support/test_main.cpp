#include <gtest/gtest.h>

#include "platform/system.h"
#include "tests/support/fake_home.h"
#ifdef TND_ENGINE_PARTS
#include "libvint/parts/engine_parts.h"
#endif

// gloox's GnuTLS client never frees its certificate credentials (and the
// system trust store loaded into them) when a TLS session ends; that leak of
// the library is not the tests'. Every program that logs in over XMPP needs it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgnutls.so\n"; }

// Every test program runs with the known folders in a fresh tree of its own,
// removed at exit, so that no test reaches the real home. Programs that bring
// the engine up register its own parts first, as the client's start-up does.
// A peer that drops its connection fails the write, as in the client, instead
// of ending the run.
int main(int argc, char** argv) {
  platform::system::IgnoreBrokenPipes();
  testing::InitGoogleTest(&argc, argv);
#ifdef TND_ENGINE_PARTS
  libvint::RegisterEngineParts();
#endif
  const CFakeHome home;
  return RUN_ALL_TESTS();
}
