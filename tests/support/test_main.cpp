#include <gtest/gtest.h>

#include "tests/support/fake_home.h"

// Every test program runs with the known folders in a fresh tree of its own,
// removed at exit, so that no test reaches the real home.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const CFakeHome home;
  return RUN_ALL_TESTS();
}
