#pragma once

#include <sys/types.h>

#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What CChildLauncher starts.
struct SChildProgram {
  // The program (looked up on PATH when it names no folder) and its arguments.
  std::vector<std::string> arguments;
  // "NAME=value" entries; this process's environment when not given.
  std::optional<std::vector<std::string>> environment;
  // {descriptor of this process, its number in the child}. The child gets
  // these, this process's standard descriptors where not given, and no other.
  std::vector<std::pair<int, int>> descriptors;
  // What the child gets when this process ends without stopping it.
  int deathSignal = SIGKILL;
};

// Starts the X servers, window managers and test servers of the tools and
// the tests so that none of them outlives the process that started it, even
// when that process crashes or gets SIGKILL: each child runs in a process
// group of its own (the child is its leader), with every signal at its
// default action, and the kernel sends it its death signal when this process
// ends. The kernel sends that signal when the thread that forked the child
// ends, not the process, so one launcher thread that lives as long as the
// process forks every child. Any thread may call it.
//   const pid_t xvfb = CChildLauncher::Start({{"Xvfb", ":7"}, {}, {}, SIGTERM});
//   CChildLauncher::Stop(xvfb, SIGTERM);
class CChildLauncher {
 public:
  // The child's process id once it runs the program; -1, with errno set,
  // when it could not (no such program, no process).
  static pid_t Start(const SChildProgram& program);
  // Sends the signal to the child's process group, so that whatever the
  // child started itself gets it too, and waits for the child to end; its
  // wait status, -1 when it is not a child of this process.
  static int Stop(pid_t child, int signal);
};
