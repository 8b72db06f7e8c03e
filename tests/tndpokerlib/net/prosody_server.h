#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace tndpokerlib {

// A prosody of the test's own on free loopback ports, configured from
// tools/prosody/prosody.cfg.lua.in in a temporary folder, with an external
// component owning ComponentDomain(). Killed with the object (and with the
// test program, should it die). Tests may kill, pause and restart it.
//   CProsodyServer server;
//   ASSERT_TRUE(server.Start());
//   ASSERT_TRUE(server.AddAccount("u1", "secret"));
class CProsodyServer {
 public:
  static constexpr const char* kDomain = "localhost";
  static constexpr const char* kComponentDomain = "poker.localhost";
  static constexpr const char* kComponentSecret = "component-secret";

  CProsodyServer() = default;
  ~CProsodyServer();
  CProsodyServer(const CProsodyServer&) = delete;
  CProsodyServer& operator=(const CProsodyServer&) = delete;

  // Writes the configuration and starts the server; with `tls` it gets a
  // fresh certificate for "localhost" from a fresh authority
  // (AuthorityFile()) and requires encryption. False, with the reason on stderr, when it could not.
  bool Start(bool tls = false);
  bool AddAccount(const std::string& user, const std::string& password);
  // Sends the signal and, unless it is SIGSTOP or SIGCONT, waits for the end.
  void Signal(int signalNumber);
  // Starts it again on the same ports and data.
  bool Restart();

  uint16_t ClientPort() const { return m_clientPort; }
  uint16_t ComponentPort() const { return m_componentPort; }
  std::string AuthorityFile() const { return m_dir.Path() + "authority.pem"; }
  std::string LogText() const;

 private:
  bool MakeCertificates();
  bool WriteConfiguration(bool tls);
  bool Launch();
  bool WaitForPort();
  static int RunTool(const std::vector<std::string>& arguments, const std::string& outputFile);

  CTempDir m_dir;
  std::string m_configFile;
  pid_t m_pid = -1;
  uint16_t m_clientPort = 0;
  uint16_t m_componentPort = 0;
  // The claims on the two ports among the machine's test servers, held for the server's life.
  std::vector<int> m_portClaims;
};

}  // namespace tndpokerlib
