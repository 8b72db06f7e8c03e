#include "tests/app/e2e/second_instance.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tools/launcher/child_launcher.h"

int32_t RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  SChildProgram program;
  program.arguments = arguments;
  program.environment = environment;
  const pid_t child = CChildLauncher::Start(program);
  if (child < 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int32_t StartSecondInstance(const std::string& runtimeFolder, const std::string& link) {
  std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtimeFolder, "TND_WINDOW_SYSTEM=headless"};
  if (const char* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
  return RunProgram({TND_CLIENT_PATH, link}, environment);
}
