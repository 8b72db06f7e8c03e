#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A virtual X server for the tools and the tests, never for the client: Xvfb
// on a display number it finds free, ready once the constructor returns (it
// reports its number on -displayfd when it accepts connections, so nothing
// waits a fixed time), stopped by the destructor, and ended with the
// process, should it die first (CChildLauncher). The screen is
// 1280 x 1024 x 24 at 96 DPI. Owned by the thread that made it.
//   CXvfbServer server; if (!server.Running()) return Fail(server.Failure());
//   XOpenDisplay(server.Name().c_str());
class CXvfbServer {
 public:
  // `extraArguments` are added to Xvfb's ({"-extension", "MIT-SHM"} for a
  // server without shared memory).
  explicit CXvfbServer(std::vector<std::string> extraArguments = {});
  ~CXvfbServer();
  CXvfbServer(const CXvfbServer&) = delete;
  CXvfbServer& operator=(const CXvfbServer&) = delete;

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
};
