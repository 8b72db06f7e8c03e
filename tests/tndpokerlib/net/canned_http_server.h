#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tndpokerlib {

// A loopback HTTP/1.1 server that answers every request with the status and
// body it was given and keeps what it was asked, for replies the shared test
// server has no endpoint for (a login server's JSON answers).
//   CCannedHttpServer server;
//   server.SetReply(200, R"({"status":"ok"})");
//   client.Post(server.Url("/poker/gettoken"), body);
class CCannedHttpServer {
 public:
  struct SRequest {
    std::string method;
    std::string path;
    std::string headers;
    std::string body;
  };

  CCannedHttpServer();
  ~CCannedHttpServer();
  CCannedHttpServer(const CCannedHttpServer&) = delete;
  CCannedHttpServer& operator=(const CCannedHttpServer&) = delete;

  bool IsRunning() const { return m_port != 0; }
  std::string Url(const std::string& path) const;
  void SetReply(int status, const std::string& body);
  std::vector<SRequest> Requests();

 private:
  void Serve();
  void Answer(int connection);

  int m_listener = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  std::mutex m_mutex;
  int m_status = 200;
  std::string m_body;
  std::vector<SRequest> m_requests;
};

}  // namespace tndpokerlib
