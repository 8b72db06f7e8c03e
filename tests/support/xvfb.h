#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/xvfb/xvfb_server.h"

// Ends an X11 test whose X server (or window manager) could not start: as
// skipped, or as failed where the run requires them (TND_TEST_REQUIRE_X11
// set, as CI sets it), so that such a run cannot pass without its X11 tests.
//   if (!xvfb.Running()) TND_X11_UNAVAILABLE() << xvfb.Failure();
#define TND_X11_UNAVAILABLE() return GTEST_MESSAGE_("No X11 desktop for the test", CXvfb::UnavailableResult())

// The tests' X server: a CXvfbServer that children of the test process
// (death tests that re-run the program) share with the parent through
// TND_TEST_XVFB_DISPLAY instead of starting their own.
//   CXvfb xvfb; if (!xvfb.Running()) TND_X11_UNAVAILABLE() << xvfb.Failure();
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
  // How a test without its X server ends: a skip, or a failure where the
  // run requires the server.
  static ::testing::TestPartResult::Type UnavailableResult();

 private:
  void Keep(std::unique_ptr<CXvfbServer> server);

  // Null when a parent's server is shared.
  std::unique_ptr<CXvfbServer> m_server;
  std::string m_name;
  std::string m_failure;
  bool m_shared = false;
};
