#include "platform/browser/renderer_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

extern char** environ;

namespace platform::browser {

namespace {

constexpr int kRendererFd = 3;
constexpr int kPollMs = 50;

// Deadlines of real processes run on the real clock, never on a test clock.
int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Waits for the child to end for at most limitMs; false when it has not.
bool WaitForExit(pid_t pid, int limitMs) {
  const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidFd >= 0) {
    pollfd waiting{pidFd, POLLIN, 0};
    int ready = 0;
    do {
      ready = ::poll(&waiting, 1, limitMs);
    } while (ready < 0 && errno == EINTR);
    ::close(pidFd);
    return ready > 0;
  }
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == pid || errno == ECHILD;
}

}  // namespace

CRendererConnection::~CRendererConnection() {
  if (m_reader.joinable()) {
    AskToEnd(EFrameKind::kQuit, 0);
    Join();
  }
}

bool CRendererConnection::Start(const std::string& programPath, const std::vector<std::string>& switches,
                                TFrameCallback onFrame, TEndCallback onEnd) {
  if (::access(programPath.c_str(), X_OK) != 0) {
    return false;
  }
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    return false;
  }
  std::vector<std::string> arguments{programPath, "--type=renderer", "--tnd-ipc-fd=3"};
  for (const std::string& name : switches) {
    arguments.push_back("--" + name);
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kRendererFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, kRendererFd + 1);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, programPath.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    return false;
  }
  m_pid = pid;
  m_channel = std::make_unique<CWireChannel>(fds[0]);
  m_onFrame = std::move(onFrame);
  m_onEnd = std::move(onEnd);
  m_reader = std::thread([this] { ReadLoop(); });
  return true;
}

bool CRendererConnection::Send(const CWireFrame& frame) { return m_channel && m_channel->Send(frame); }

void CRendererConnection::AskToEnd(EFrameKind kind, int64_t limitMs) {
  if (!m_channel) {
    return;
  }
  m_asked.store(true);
  int64_t expected = 0;
  m_endDeadlineNs.compare_exchange_strong(expected, NowNs() + limitMs * 1000000);
  if (!m_channel->Send(CWireFrame(kind))) {
    m_channel->Shutdown();
  }
}

void CRendererConnection::Kill() {
  if (m_pid > 0 && !m_ended.load()) {
    ::kill(m_pid, SIGKILL);
  }
}

void CRendererConnection::Join() {
  if (m_reader.joinable()) {
    m_reader.join();
  }
}

void CRendererConnection::ReadLoop() {
  for (;;) {
    CWireFrame frame;
    const CWireChannel::EReceive got = m_channel->Receive(frame, kPollMs);
    if (got == CWireChannel::EReceive::kClosed) {
      break;
    }
    if (got == CWireChannel::EReceive::kTimeout) {
      const int64_t deadline = m_endDeadlineNs.load();
      if (deadline != 0 && NowNs() >= deadline) {
        break;
      }
      continue;
    }
    if (!CWireFrame::IsRendererToBrowser(frame.GetKind())) {
      std::fprintf(stderr, "[CRendererConnection::ReadLoop] renderer %d sent a frame it may not send\n",
                   static_cast<int>(m_pid));
      break;
    }
    if (!m_asked.load()) {
      m_onFrame(std::move(frame));
    }
  }
  m_channel->Shutdown();
  Reap();
  m_ended.store(true);
  m_onEnd(m_asked.load());
}

void CRendererConnection::Reap() {
  const int64_t deadline = m_endDeadlineNs.load();
  const int64_t leftMs = deadline == 0 ? 1000 : (deadline - NowNs()) / 1000000;
  if (!WaitForExit(m_pid, leftMs > 0 ? static_cast<int>(leftMs) : 0)) {
    ::kill(m_pid, SIGKILL);
  }
  int status = 0;
  while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace platform::browser
