#include <gtest/gtest.h>

#include "tests/support/fake_home.h"

// gloox's GnuTLS client never frees its certificate credentials (and the
// system trust store loaded into them) when a TLS session ends; that leak of
// the library is not the tests'. Every program that logs in over XMPP needs it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgnutls.so\n"; }

// Every test program runs with the known folders in a fresh tree of its own,
// removed at exit, so that no test reaches the real home.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const CFakeHome home;
  return RUN_ALL_TESTS();
}
