#include "tools/xvfb/xvfb_server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "tools/launcher/child_launcher.h"

namespace {

// Reads the display number Xvfb writes when it is ready; empty when it exits
// first.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  char c = 0;
  for (;;) {
    const ssize_t got = read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') break;
    number.push_back(c);
  }
  return number;
}

}  // namespace

CXvfbServer::CXvfbServer(std::vector<std::string> extraArguments) { Start(extraArguments); }

CXvfbServer::~CXvfbServer() {
  if (m_pid == 0) return;
  CChildLauncher::Stop(m_pid, SIGTERM);
}

void CXvfbServer::Start(const std::vector<std::string>& extraArguments) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    m_failure = "no pipe for Xvfb";
    return;
  }
  // None of the test run's descriptors: a server still ending after its
  // test would hold the runner's output pipe open, and the runner would wait
  // on it.
  const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  SChildProgram program;
  // Without -noreset the server starts over whenever its last client leaves,
  // refusing connections meanwhile; tests connect and leave all the time.
  program.arguments = {"Xvfb", "-displayfd", "3",         "-screen", "0",       "1280x1024x24",
                       "-dpi", "96",         "-nolisten", "tcp",     "-noreset"};
  program.arguments.insert(program.arguments.end(), extraArguments.begin(), extraArguments.end());
  program.descriptors = {{nothing, 0}, {nothing, 1}, {nothing, 2}, {fds[1], 3}};
  // Ended by SIGTERM, Xvfb removes its lock file and socket.
  program.deathSignal = SIGTERM;
  const pid_t pid = CChildLauncher::Start(program);
  if (nothing >= 0) close(nothing);
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    m_failure = "Xvfb cannot be started (is the xvfb package installed?)";
    return;
  }
  m_pid = pid;
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  struct stat socketInfo {};
  if (number.empty() || stat(("/tmp/.X11-unix/X" + number).c_str(), &socketInfo) != 0) {
    CChildLauncher::Stop(m_pid, SIGTERM);
    m_pid = 0;
    m_failure = "Xvfb exited before accepting connections";
    return;
  }
  m_name = ":" + number;
}
