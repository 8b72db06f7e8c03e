#include "tools/launcher/child_launcher.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

extern char** environ;

namespace {

// Everything the child needs, made before the fork: between fork and exec
// the child of a threaded process may not allocate. The child rewrites the
// descriptors of its own copy.
struct SPrepared {
  std::string path;
  std::vector<std::string> texts;
  std::vector<char*> argv;
  std::vector<char*> envp;
  std::vector<std::pair<int, int>> descriptors;
  int deathSignal = SIGKILL;
};

// One call of Start waiting for the launcher thread; it lives on the caller's
// stack.
struct SRequest {
  SPrepared* prepared = nullptr;
  SRequest* next = nullptr;
  pid_t pid = -1;
  int error = 0;
  bool done = false;
};

// The launcher thread's queue. Never destroyed: the thread runs until the
// process exits.
struct SLauncher {
  std::mutex lock;
  std::condition_variable requested;
  std::condition_variable served;
  SRequest* first = nullptr;
  SRequest* last = nullptr;
  // The process whose launcher thread serves the queue, 0 before it starts.
  pid_t owner = 0;
};

SLauncher* g_launcher = nullptr;
std::once_flag g_made;

// A fork by any thread copies the queue in a known state: the child of a
// fork has no launcher thread and starts its own when it needs one. No
// allocation here: the allocator may still be locked in the child.
void LockForFork() { g_launcher->lock.lock(); }
void UnlockAfterFork() { g_launcher->lock.unlock(); }
// Made afresh over the copy without destroying it: a condition variable
// waits for its waiters on destruction, and the child has none of them.
void ResetInChild() { new (g_launcher) SLauncher; }

SLauncher& Launcher() {
  std::call_once(g_made, [] {
    g_launcher = new SLauncher;
    pthread_atfork(LockForFork, UnlockAfterFork, ResetInChild);
  });
  return *g_launcher;
}

bool IsExecutable(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program's file; empty when PATH has none of that name.
std::string ProgramPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* variable = std::getenv("PATH");
  const std::string folders = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
  for (size_t begin = 0; begin <= folders.size();) {
    const size_t end = std::min(folders.find(':', begin), folders.size());
    const std::string folder = end > begin ? folders.substr(begin, end - begin) : ".";
    if (IsExecutable(folder + "/" + name)) return folder + "/" + name;
    begin = end + 1;
  }
  return "";
}

SPrepared Prepare(const SChildProgram& program) {
  SPrepared prepared;
  prepared.path = ProgramPath(program.arguments.front());
  prepared.texts = program.arguments;
  if (program.environment) {
    prepared.texts.insert(prepared.texts.end(), program.environment->begin(), program.environment->end());
  } else {
    for (char** entry = environ; *entry != nullptr; ++entry) prepared.texts.emplace_back(*entry);
  }
  for (size_t index = 0; index < prepared.texts.size(); ++index) {
    (index < program.arguments.size() ? prepared.argv : prepared.envp).push_back(prepared.texts[index].data());
  }
  prepared.argv.push_back(nullptr);
  prepared.envp.push_back(nullptr);
  prepared.descriptors = program.descriptors;
  prepared.deathSignal = program.deathSignal;
  return prepared;
}

bool IsTarget(const SPrepared& prepared, int descriptor) {
  for (const auto& [from, to] : prepared.descriptors) {
    if (to == descriptor) return true;
  }
  return false;
}

// Gives the child its descriptors under their numbers and closes the rest.
// `report` stays open, close-on-exec, just above them; its new number.
int ArrangeDescriptors(SPrepared& prepared, int report) {
  int highest = STDERR_FILENO;
  for (const auto& [from, to] : prepared.descriptors) highest = std::max(highest, to);
  // Out of the way of every number the child is given, whatever the order.
  report = fcntl(report, F_DUPFD_CLOEXEC, highest + 1);
  for (auto& [from, to] : prepared.descriptors) from = fcntl(from, F_DUPFD_CLOEXEC, highest + 1);
  for (const auto& [from, to] : prepared.descriptors) dup2(from, to);
  for (int descriptor = STDERR_FILENO + 1; descriptor <= highest; ++descriptor) {
    if (!IsTarget(prepared, descriptor)) close(descriptor);
  }
  dup3(report, highest + 1, O_CLOEXEC);
  close_range(static_cast<unsigned>(highest) + 2, ~0U, 0);
  return highest + 1;
}

// The child between fork and exec: system calls only. Tells the launcher
// why the program did not start through `report`, which exec closes.
[[noreturn]] void RunChild(SPrepared& prepared, pid_t parent, int report) {
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, prepared.deathSignal);
  // The parent may have ended before the child asked for its signal.
  if (getppid() != parent) _exit(127);
  report = ArrangeDescriptors(prepared, report);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(prepared.path.c_str(), prepared.argv.data(), prepared.envp.data());
  const int error = errno;
  (void)!write(report, &error, sizeof(error));
  _exit(127);
}

// Forks the child and waits until it runs the program or failed to.
void Serve(SRequest& request) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    request.error = errno;
    return;
  }
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) RunChild(*request.prepared, parent, report[1]);
  close(report[1]);
  if (child < 0) {
    request.error = errno;
    close(report[0]);
    return;
  }
  int error = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &error, sizeof(error));
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got <= 0) {
    request.pid = child;
    return;
  }
  waitpid(child, nullptr, 0);
  request.error = error;
}

// The launcher thread. Forks with the lock released: the fork takes it.
void ServeForever(SLauncher& launcher) {
  std::unique_lock<std::mutex> hold(launcher.lock);
  for (;;) {
    launcher.requested.wait(hold, [&] { return launcher.first != nullptr; });
    SRequest& request = *launcher.first;
    launcher.first = request.next;
    if (launcher.first == nullptr) launcher.last = nullptr;
    hold.unlock();
    Serve(request);
    hold.lock();
    request.done = true;
    launcher.served.notify_all();
  }
}

// Under the launcher's lock. The thread starts with every signal blocked, so
// that none meant for the process lands on it, and its children with none.
void StartThreadIfNone(SLauncher& launcher) {
  if (launcher.owner == getpid()) return;
  sigset_t every;
  sigset_t previous;
  sigfillset(&every);
  pthread_sigmask(SIG_SETMASK, &every, &previous);
  std::thread(ServeForever, std::ref(launcher)).detach();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  launcher.owner = getpid();
}

}  // namespace

pid_t CChildLauncher::Start(const SChildProgram& program) {
  if (program.arguments.empty()) {
    errno = EINVAL;
    return -1;
  }
  SPrepared prepared = Prepare(program);
  if (prepared.path.empty()) {
    errno = ENOENT;
    return -1;
  }
  SLauncher& launcher = Launcher();
  SRequest request;
  request.prepared = &prepared;
  std::unique_lock<std::mutex> hold(launcher.lock);
  StartThreadIfNone(launcher);
  (launcher.last != nullptr ? launcher.last->next : launcher.first) = &request;
  launcher.last = &request;
  launcher.requested.notify_one();
  launcher.served.wait(hold, [&] { return request.done; });
  if (request.pid < 0) errno = request.error;
  return request.pid;
}

int CChildLauncher::Stop(pid_t child, int signal) {
  if (child <= 0) return -1;
  kill(-child, signal);
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  return waited == child ? status : -1;
}
