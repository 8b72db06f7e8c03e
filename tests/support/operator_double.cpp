#include "tests/support/operator_double.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "tools/launcher/child_launcher.h"

namespace {

std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
  return line;
}

// The number after "key": in the double's announcement line.
uint16_t NumberAfter(const std::string& line, const std::string& key) {
  const std::string marker = "\"" + key + "\": ";
  const size_t at = line.find(marker);
  if (at == std::string::npos) return 0;
  unsigned value = 0;
  const char* begin = line.data() + at + marker.size();
  const auto parsed = std::from_chars(begin, line.data() + line.size(), value);
  return parsed.ec == std::errc() && value <= 65535 ? static_cast<uint16_t>(value) : 0;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The JSON text of a string.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Encoded(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

}  // namespace

COperatorDouble::COperatorDouble(const std::vector<std::string>& arguments) { Start(arguments); }

COperatorDouble::~COperatorDouble() { Stop(); }

std::string COperatorDouble::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_httpPort) + path;
}

void COperatorDouble::Start(const std::vector<std::string>& extraArguments) {
  int input[2];
  int output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  SChildProgram program;
  program.arguments = {TND_OPERATORD_PYTHON3, TND_OPERATORD_SCRIPT};
  program.arguments.insert(program.arguments.end(), extraArguments.begin(), extraArguments.end());
  program.descriptors = {{input[0], STDIN_FILENO}, {output[1], STDOUT_FILENO}};
  m_pid = CChildLauncher::Start(program);
  close(input[0]);
  close(output[1]);
  m_stdinFd = input[1];
  m_stdoutFd = output[0];
  if (m_pid < 0) {
    std::fprintf(stderr, "operatord: cannot start %s\n", TND_OPERATORD_PYTHON3);
    return;
  }
  // The double announces itself once prosody and its component are up.
  const std::string line = ReadLine(m_stdoutFd);
  m_httpPort = NumberAfter(line, "http");
  m_xmppPort = NumberAfter(line, "xmpp");
  if (m_httpPort == 0 || m_xmppPort == 0) {
    m_httpPort = 0;
    std::fprintf(stderr, "operatord: no ports announced (got \"%s\")\n", line.c_str());
  }
}

void COperatorDouble::Stop() {
  // Closing its standard input ends the double, which stops its prosody.
  if (m_stdinFd >= 0) close(m_stdinFd);
  if (m_pid > 0) {
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  if (m_stdoutFd >= 0) close(m_stdoutFd);
}

std::string COperatorDouble::Control(const std::string& method, const std::string& pathAndQuery,
                                     const std::string& body) const {
  if (m_httpPort == 0) return "";
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "";
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(m_httpPort);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    // HTTP/1.0: the double closes the connection after its answer.
    const std::string request = method + " /control/" + pathAndQuery + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" +
                                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    if (SendAll(fd, request)) {
      char buffer[16384];
      ssize_t n = 0;
      while ((n = recv(fd, buffer, sizeof(buffer), 0)) > 0) reply.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  const size_t bodyAt = reply.find("\r\n\r\n");
  return bodyAt == std::string::npos ? "" : reply.substr(bodyAt + 4);
}

bool COperatorDouble::SetConfiguration(const std::string& changesJson) {
  return !Control("POST", "config", changesJson).empty();
}

bool COperatorDouble::FailNext(const std::string& path, int status, int count, const std::string& body) {
  const std::string request = "{\"path\": " + Quoted(path) + ", \"status\": " + std::to_string(status) +
                              ", \"count\": " + std::to_string(count) + ", \"body\": " + Quoted(body) + "}";
  return !Control("POST", "fail", request).empty();
}

bool COperatorDouble::PutFile(const std::string& path, const std::string& bytes, const std::string& contentType) {
  return !Control("POST", "file?path=" + Encoded(path) + "&type=" + Encoded(contentType), bytes).empty();
}

bool COperatorDouble::SetReplyPayload(const std::string& action, const std::string& payloadJson) {
  return !Control("POST", "payload", "{\"action\": " + Quoted(action) + ", \"payLoad\": " + payloadJson + "}").empty();
}

bool COperatorDouble::SendToClient(const std::string& fromJid, const std::string& bodyJson) {
  return !Control("POST", "send", "{\"from\": " + Quoted(fromJid) + ", \"body\": " + bodyJson + "}").empty();
}

bool COperatorDouble::PlayScript(const std::string& file) {
  return !Control("POST", "script", "{\"file\": " + Quoted(file) + "}").empty();
}

std::string COperatorDouble::ScriptStatus(int timeoutMs) {
  return Control("GET", "script?timeout_ms=" + std::to_string(timeoutMs), "");
}

std::string COperatorDouble::Received(const std::string& filter, int count, int timeoutMs) const {
  std::string query = "received?count=" + std::to_string(count) + "&timeout_ms=" + std::to_string(timeoutMs);
  if (!filter.empty()) query += "&" + filter;
  return Control("GET", query, "");
}

std::string COperatorDouble::Tokens() const { return Control("GET", "tokens", ""); }
