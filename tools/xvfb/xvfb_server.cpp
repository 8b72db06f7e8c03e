#include "tools/xvfb/xvfb_server.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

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
  kill(m_pid, SIGTERM);
  waitpid(m_pid, nullptr, 0);
}

void CXvfbServer::Start(const std::vector<std::string>& extraArguments) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    m_failure = "no pipe for Xvfb";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child gets the write end without close-on-exec, as descriptor 3.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  // None of the test run's descriptors either: a server its test left behind
  // (a crashed test ends without stopping it) would hold the runner's output
  // pipe open, and the runner would wait on it until its time-out.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Without -noreset the server starts over whenever its last client leaves,
  // refusing connections meanwhile; tests connect and leave all the time.
  std::vector<std::string> args = {"Xvfb", "-displayfd", "3",         "-screen", "0",       "1280x1024x24",
                                   "-dpi", "96",         "-nolisten", "tcp",     "-noreset"};
  args.insert(args.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    m_pid = 0;
    m_failure = "Xvfb cannot be started (is the xvfb package installed?)";
    return;
  }
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  struct stat socketInfo {};
  if (number.empty() || stat(("/tmp/.X11-unix/X" + number).c_str(), &socketInfo) != 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
    m_failure = "Xvfb exited before accepting connections";
    return;
  }
  m_name = ":" + number;
}
