#pragma once

#include <sys/types.h>

#include <string>

// Debian's openbox managing the windows of an X server, so that a test's
// windows get real frames and are placed, mapped and moved the way a
// player's desktop does it. Ready once the constructor returns (openbox then
// manages a probe window); stopped by the destructor, and ended with the test
// program, should it die first. Owned by the thread that made it.
//   CXvfb xvfb; COpenbox openbox(xvfb.Name()); if (!openbox.Running()) TND_X11_UNAVAILABLE() << openbox.Failure();
class COpenbox {
 public:
  explicit COpenbox(const std::string& display);
  ~COpenbox();
  COpenbox(const COpenbox&) = delete;
  COpenbox& operator=(const COpenbox&) = delete;

  bool Running() const { return m_pid > 0 && m_failure.empty(); }
  // Why openbox is not running.
  const std::string& Failure() const { return m_failure; }

 private:
  bool WaitUntilManaging(const std::string& display);

  pid_t m_pid = 0;
  std::string m_failure;
};
