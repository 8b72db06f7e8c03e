#include "tndpokerlib/net/loopback_host.h"

#include <gtest/gtest.h>

namespace tndpokerlib {
namespace {

TEST(LoopbackHostTest, OnlyAddressesThatParseAsThisMachineAreLoopback) {
  const struct {
    const char* host;
    bool loopback;
  } cases[] = {
      {"localhost", true},
      {"LocalHost", true},
      {"127.0.0.1", true},
      {"127.255.3.9", true},
      {"::1", true},
      {"[::1]", true},
      {"0:0:0:0:0:0:0:1", true},
      // Names that merely start like a loopback address.
      {"127.0.0.1.example.com", false},
      {"127.evil.test", false},
      {"127.", false},
      {"1270.0.0.1", false},
      {"localhost.example.com", false},
      {"128.0.0.1", false},
      {"::2", false},
      {"[::1", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TndIsLoopbackHost(c.host), c.loopback) << c.host;
}

}  // namespace
}  // namespace tndpokerlib
