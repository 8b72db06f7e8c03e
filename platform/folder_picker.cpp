#include "platform/folder_picker.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11_window_system.h"

extern char** environ;

namespace platform::dialogs {

namespace {

constexpr int kZenityCancelled = 1;

struct SOverride {
  std::mutex mutex;
  FolderPicker picker;
};

SOverride& Override() {
  static SOverride instance;
  return instance;
}

FolderPicker TestPicker() {
  SOverride& seam = Override();
  std::lock_guard lock(seam.mutex);
  return seam.picker;
}

// The arguments of the dialog: a folder chooser opened inside the start
// folder (zenity opens the folder of a name that ends with "/"), modal to
// the owner's X window when it has one.
std::vector<std::string> ZenityArguments(WindowId owner, const std::string& startFolder) {
  std::vector<std::string> arguments = {"zenity", "--file-selection", "--directory"};
  if (!startFolder.empty()) {
    arguments.push_back("--filename=" + (startFolder.back() == '/' ? startFolder : startFolder + "/"));
  }
  auto* x11 = dynamic_cast<CX11WindowSystem*>(&Windows());
  const unsigned long xid = x11 != nullptr ? x11->NativeWindow(owner) : 0;
  if (xid != 0) {
    arguments.push_back("--modal");
    arguments.push_back("--attach=" + std::to_string(xid));
  }
  return arguments;
}

// Starts zenity with its answer going to `output`; its process id, or 0 when
// it cannot start (no zenity on the machine).
pid_t SpawnZenity(const std::vector<std::string>& arguments, int output) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_init(&attributes);
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaultSignals;
  sigemptyset(&defaultSignals);
  sigaddset(&defaultSignals, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int result = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result == 0 ? child : 0;
}

std::string ReadAll(int input) {
  std::string text;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t got = read(input, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer.data(), static_cast<size_t>(got));
  }
}

// Waits for the child to end without reaping it, so that its id cannot be
// given to another process while Cancel may still signal it.
void AwaitExit(pid_t child) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
}

int Reap(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SFolderPickResult ResultOf(int exitCode, std::string answer) {
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  if (exitCode == 0 && !answer.empty()) return {EFolderPickOutcome::kChosen, answer};
  if (exitCode == 0 || exitCode == kZenityCancelled || exitCode < 0) return {EFolderPickOutcome::kCancelled, {}};
  // zenity itself failed (no display it can open, for example).
  return {EFolderPickOutcome::kUnavailable, {}};
}

void RunZenity(WindowId owner, const std::string& startFolder, const std::shared_ptr<CFolderPick>& pick) {
  if (Windows().Name() != "x11") {
    pick->Complete({});
    return;
  }
  std::array<int, 2> pipeEnds{};
  if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0) {
    pick->Complete({});
    return;
  }
  const pid_t child = SpawnZenity(ZenityArguments(owner, startFolder), pipeEnds[1]);
  close(pipeEnds[1]);
  if (child == 0) {
    close(pipeEnds[0]);
    pick->Complete({});
    return;
  }
  pick->SetProcess(child);
  const int answer = pipeEnds[0];
  std::thread([pick, child, answer] {
    std::string text = ReadAll(answer);
    close(answer);
    AwaitExit(child);
    pick->SetProcess(0);
    const int exitCode = Reap(child);
    pick->Complete(ResultOf(exitCode, std::move(text)));
  }).detach();
}

}  // namespace

void CFolderPick::Cancel() {
  std::lock_guard lock(m_mutex);
  m_done = true;
  m_completion = nullptr;
  if (m_processId > 0) kill(m_processId, SIGTERM);
}

void CFolderPick::Complete(const SFolderPickResult& result) {
  // Held while the completion runs, so that Cancel returns only after it.
  std::lock_guard lock(m_mutex);
  if (m_done) return;
  m_done = true;
  FolderPickCompletion completion = std::move(m_completion);
  m_completion = nullptr;
  if (completion) completion(result);
}

void CFolderPick::SetProcess(int processId) {
  std::lock_guard lock(m_mutex);
  m_processId = processId;
}

std::shared_ptr<CFolderPick> PickFolderAsync(WindowId owner, const std::string& startFolderUtf8,
                                             FolderPickCompletion completion) {
  auto pick = std::make_shared<CFolderPick>(std::move(completion));
  if (const FolderPicker picker = TestPicker()) {
    picker(owner, startFolderUtf8, pick);
    return pick;
  }
  RunZenity(owner, startFolderUtf8, pick);
  return pick;
}

void UseFolderPickerForTests(FolderPicker picker) {
  SOverride& seam = Override();
  std::lock_guard lock(seam.mutex);
  seam.picker = std::move(picker);
}

}  // namespace platform::dialogs
