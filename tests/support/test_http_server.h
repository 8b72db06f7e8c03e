#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// The loopback test server of tools/testhttpd, started on a free port of
// 127.0.0.1 for as long as the object lives (see its README for the
// endpoints). Given a certificate and its key it serves HTTPS. The server
// also ends by itself when the test program dies.
//   CTestHttpServer server;
//   ASSERT_TRUE(server.IsRunning());
//   client.Get(server.Url("/status/200"));
class CTestHttpServer {
 public:
  CTestHttpServer();
  CTestHttpServer(const std::string& certificateFile, const std::string& keyFile);
  ~CTestHttpServer();
  CTestHttpServer(const CTestHttpServer&) = delete;
  CTestHttpServer& operator=(const CTestHttpServer&) = delete;

  // False when the server could not be started (the reason is on stderr).
  bool IsRunning() const { return m_port != 0; }
  uint16_t Port() const { return m_port; }
  // "http://127.0.0.1:<port>" (or "https://") followed by the path.
  std::string Url(const std::string& path) const;

 private:
  void Start(const std::string& certificateFile, const std::string& keyFile);
  void Stop();

  pid_t m_pid = -1;
  int m_stdinFd = -1;
  int m_stdoutFd = -1;
  uint16_t m_port = 0;
  bool m_tls = false;
};
