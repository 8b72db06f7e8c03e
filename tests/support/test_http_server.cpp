#include "tests/support/test_http_server.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>

#include "tools/launcher/child_launcher.h"

namespace {

// The first line the server writes: its port.
std::string ReadPortLine(int fd) {
  std::string line;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') {
    line.push_back(c);
  }
  return line;
}

}  // namespace

CTestHttpServer::CTestHttpServer() { Start("", ""); }

CTestHttpServer::CTestHttpServer(const std::string& certificateFile, const std::string& keyFile) {
  m_tls = true;
  Start(certificateFile, keyFile);
}

CTestHttpServer::~CTestHttpServer() { Stop(); }

std::string CTestHttpServer::Url(const std::string& path) const {
  return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

void CTestHttpServer::Start(const std::string& certificateFile, const std::string& keyFile) {
  int input[2];
  int output[2];
  if (pipe2(input, O_CLOEXEC) != 0) {
    return;
  }
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  SChildProgram program;
  program.arguments = {TND_PYTHON3, TND_TESTHTTPD_SCRIPT, "--exit-on-eof"};
  if (m_tls) {
    program.arguments.insert(program.arguments.end(), {"--tls-cert", certificateFile, "--tls-key", keyFile});
  }
  program.descriptors = {{input[0], STDIN_FILENO}, {output[1], STDOUT_FILENO}};
  m_pid = CChildLauncher::Start(program);
  close(input[0]);
  close(output[1]);
  m_stdinFd = input[1];
  m_stdoutFd = output[0];
  if (m_pid < 0) {
    std::fprintf(stderr, "testhttpd: cannot start %s\n", TND_PYTHON3);
    return;
  }
  const std::string line = ReadPortLine(m_stdoutFd);
  unsigned port = 0;
  const auto parsed = std::from_chars(line.data(), line.data() + line.size(), port);
  if (parsed.ec != std::errc() || port == 0 || port > 65535) {
    std::fprintf(stderr, "testhttpd: no port announced (got \"%s\")\n", line.c_str());
    return;
  }
  m_port = static_cast<uint16_t>(port);
}

void CTestHttpServer::Stop() {
  if (m_pid > 0) CChildLauncher::Stop(m_pid, SIGTERM);
  if (m_stdinFd >= 0) {
    close(m_stdinFd);
  }
  if (m_stdoutFd >= 0) {
    close(m_stdoutFd);
  }
}
