#include "tests/app/e2e/second_instance.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

int32_t RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  std::vector<std::string> texts = arguments;
  std::vector<std::string> entries = environment;
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  if (texts.empty() || posix_spawnp(&child, texts[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
    return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int32_t StartSecondInstance(const std::string& runtimeFolder, const std::string& link) {
  std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtimeFolder, "TND_WINDOW_SYSTEM=headless"};
  if (const char* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
  return RunProgram({TND_CLIENT_PATH, link}, environment);
}
