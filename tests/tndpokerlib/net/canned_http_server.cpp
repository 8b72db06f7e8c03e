#include "tests/tndpokerlib/net/canned_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <strings.h>

namespace tndpokerlib {

namespace {

bool ReadRequest(int connection, std::string& head, std::string& body) {
  std::string data;
  char buffer[4096];
  size_t headEnd = std::string::npos;
  size_t length = 0;
  for (;;) {
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        head = data.substr(0, headEnd);
        for (size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
          if (strncasecmp(head.c_str() + at + 2, "Content-Length:", 15) == 0) {
            length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
          }
        }
      }
    }
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) {
      body = data.substr(headEnd + 4, length);
      return true;
    }
    const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
    if (got <= 0) return false;
    data.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

CCannedHttpServer::CCannedHttpServer() {
  m_listener = socket(AF_INET, SOCK_STREAM, 0);
  if (m_listener < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_listener, 8) != 0 ||
      getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  m_port = ntohs(address.sin_port);
  m_thread = std::thread(&CCannedHttpServer::Serve, this);
}

CCannedHttpServer::~CCannedHttpServer() {
  m_stop.store(true);
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) close(m_listener);
}

std::string CCannedHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void CCannedHttpServer::SetReply(int status, const std::string& body) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_status = status;
  m_body = body;
}

std::vector<CCannedHttpServer::SRequest> CCannedHttpServer::Requests() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

void CCannedHttpServer::Serve() {
  while (!m_stop.load()) {
    pollfd ready{m_listener, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    const int connection = accept(m_listener, nullptr, nullptr);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
  }
}

void CCannedHttpServer::Answer(int connection) {
  std::string head;
  std::string body;
  if (!ReadRequest(connection, head, body)) return;
  SRequest request;
  const size_t methodEnd = head.find(' ');
  const size_t pathEnd = head.find(' ', methodEnd + 1);
  request.method = head.substr(0, methodEnd);
  request.path = head.substr(methodEnd + 1, pathEnd - methodEnd - 1);
  request.headers = head;
  request.body = body;
  std::string reply;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(request);
    reply = "HTTP/1.1 " + std::to_string(m_status) +
            " Canned\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(m_body.size()) +
            "\r\nConnection: close\r\n\r\n" + m_body;
  }
  for (size_t sent = 0; sent < reply.size();) {
    const ssize_t wrote = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) return;
    sent += static_cast<size_t>(wrote);
  }
}

}  // namespace tndpokerlib
