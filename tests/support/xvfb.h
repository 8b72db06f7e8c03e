#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

// A virtual X server for tests: Xvfb on a display number it finds free,
// ready once the constructor returns (Xvfb reports its number when it
// accepts connections, so nothing waits a fixed time). Children of the test
// process (death tests that re-run the program) share the parent's server
// through TND_TEST_XVFB_DISPLAY instead of starting their own. The screen is
// 1280 x 1024 x 24 at 96 DPI.
//   CXvfb xvfb; if (!xvfb.Running()) GTEST_SKIP() << xvfb.Failure();
class CXvfb {
 public:
  CXvfb();
  // A server of its own, never shared, started with these arguments added
  // (CXvfb({"-extension", "MIT-SHM"}) for one without shared memory).
  explicit CXvfb(std::vector<std::string> extraArguments);
  ~CXvfb();
  CXvfb(const CXvfb&) = delete;
  CXvfb& operator=(const CXvfb&) = delete;

  bool Running() const { return !m_name.empty(); }
  // ":N", empty when the server could not start.
  const std::string& Name() const { return m_name; }
  // Why the server is not running.
  const std::string& Failure() const { return m_failure; }

 private:
  void Start(const std::vector<std::string>& extraArguments);

  std::string m_name;
  std::string m_failure;
  pid_t m_pid = 0;
  bool m_shared = false;
};
