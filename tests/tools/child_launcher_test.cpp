#include "tools/launcher/child_launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The child's output until it closes its end; the pipe's write end goes to
// the child as its standard output.
std::string OutputOf(SChildProgram program) {
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return "no pipe";
  program.descriptors.push_back({output[1], STDOUT_FILENO});
  const pid_t child = CChildLauncher::Start(program);
  close(output[1]);
  std::string text;
  char buffer[256];
  for (ssize_t got = 0; (got = read(output[0], buffer, sizeof(buffer))) > 0;) text.append(buffer, got);
  close(output[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return text;
}

SChildProgram Running(std::vector<std::string> arguments) {
  SChildProgram program;
  program.arguments = std::move(arguments);
  return program;
}

// The value of a line of /proc/PID/status ("SigIgn", "SigBlk").
std::string StatusLine(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name + ":", 0) == 0) return line.substr(name.size() + 2);
  }
  return "";
}

TEST(CChildLauncherTest, AProgramNotOnThePathDoesNotStart) {
  errno = 0;
  EXPECT_EQ(CChildLauncher::Start(Running({"no-such-program-anywhere"})), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(CChildLauncher::Start(Running({"/nonexistent/program"})), -1);
  EXPECT_EQ(errno, ENOENT);
}

// The descriptors land on their numbers whatever the order (one of them on
// the number another comes from), and nothing else of the test program's
// reaches the child, even a descriptor open without close-on-exec.
TEST(CChildLauncherTest, TheChildGetsItsDescriptorsAndNoOther) {
  int first[2];
  int second[2];
  ASSERT_EQ(pipe2(first, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(second, O_CLOEXEC), 0);
  ASSERT_NE(first[1], 9);
  const int inherited = fcntl(first[1], F_DUPFD, 10);
  ASSERT_GE(inherited, 0);
  SChildProgram program;
  // The shell's descriptors while it waits for ls, in their numbers' order.
  program.arguments = {"bash", "-c", "ls -v /proc/$$/fd; echo one >&9; echo two >&" + std::to_string(first[1])};
  program.descriptors = {{first[1], 9}, {second[1], first[1]}};
  const std::string shown = OutputOf(program);
  close(first[1]);
  close(second[1]);
  close(inherited);
  const std::string given = std::to_string(first[1]) + "\n";
  EXPECT_EQ(shown, "0\n1\n2\n" + (first[1] < 9 ? given + "9\n" : "9\n" + given));
  char text[16] = {};
  EXPECT_EQ(read(first[0], text, sizeof(text) - 1), 4);
  EXPECT_STREQ(text, "one\n");
  char more[16] = {};
  EXPECT_EQ(read(second[0], more, sizeof(more) - 1), 4);
  EXPECT_STREQ(more, "two\n");
  close(first[0]);
  close(second[0]);
}

// The test program ignores SIGPIPE and the launcher's thread blocks every
// signal; the child has neither, or SIGTERM could not stop it.
TEST(CChildLauncherTest, TheChildLeadsItsOwnGroupWithEverySignalAtItsDefault) {
  ASSERT_NE(signal(SIGPIPE, SIG_IGN), SIG_ERR);
  const pid_t child = CChildLauncher::Start(Running({"sleep", "30"}));
  ASSERT_GT(child, 0);
  EXPECT_EQ(getpgid(child), child);
  EXPECT_EQ(StatusLine(child, "SigIgn"), "0000000000000000");
  EXPECT_EQ(StatusLine(child, "SigBlk"), "0000000000000000");
  const int status = CChildLauncher::Stop(child, SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

// The child of a fork has no launcher thread of its parent's; it starts its
// own instead of waiting for one that is not there.
TEST(CChildLauncherTest, TheChildOfAForkStartsProgramsToo) {
  const pid_t before = CChildLauncher::Start(Running({"true"}));
  ASSERT_GT(before, 0);
  waitpid(before, nullptr, 0);
  const pid_t forked = fork();
  if (forked == 0) {
    const pid_t child = CChildLauncher::Start(Running({"true"}));
    int status = 0;
    _exit(child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) ? 0 : 1);
  }
  ASSERT_GT(forked, 0);
  const int exited = static_cast<int>(syscall(SYS_pidfd_open, forked, 0));
  ASSERT_GE(exited, 0);
  pollfd wait{exited, POLLIN, 0};
  const bool ended = poll(&wait, 1, 20000) == 1;
  close(exited);
  if (!ended) kill(forked, SIGKILL);
  int status = 0;
  waitpid(forked, &status, 0);
  EXPECT_TRUE(ended) << "the forked child waits for a launcher thread it has not";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
