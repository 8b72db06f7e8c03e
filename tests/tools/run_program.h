#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tools/launcher/child_launcher.h"

// Runs a built program with `arguments`; its error output goes to
// `stderrPath`. The exit status, or -1 when it did not exit normally.
inline int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& stderrPath) {
  SChildProgram child;
  child.arguments = {program};
  child.arguments.insert(child.arguments.end(), arguments.begin(), arguments.end());
  const int errors = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (errors >= 0) child.descriptors = {{errors, STDERR_FILENO}};
  const pid_t pid = CChildLauncher::Start(child);
  if (errors >= 0) close(errors);
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
