#include "tests/support/xvfb.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr const char* kSharedVariable = "TND_TEST_XVFB_DISPLAY";
constexpr const char* kRequiredVariable = "TND_TEST_REQUIRE_X11";

}  // namespace

CXvfb::CXvfb() {
  if (const char* shared = std::getenv(kSharedVariable)) {
    m_name = shared;
    return;
  }
  Keep(std::make_unique<CXvfbServer>());
  m_shared = Running();
  if (m_shared) setenv(kSharedVariable, m_name.c_str(), 1);
}

CXvfb::CXvfb(std::vector<std::string> extraArguments) {
  Keep(std::make_unique<CXvfbServer>(std::move(extraArguments)));
}

CXvfb::~CXvfb() {
  if (m_shared) unsetenv(kSharedVariable);
}

void CXvfb::Keep(std::unique_ptr<CXvfbServer> server) {
  m_name = server->Name();
  m_failure = server->Failure();
  m_server = std::move(server);
}

::testing::TestPartResult::Type CXvfb::UnavailableResult() {
  const char* required = std::getenv(kRequiredVariable);
  const bool failing = required != nullptr && *required != '\0' && std::string(required) != "0";
  return failing ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}
