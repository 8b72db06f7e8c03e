#include <gmock/gmock.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/application.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/native_window.h"
#include "platform/headless_window_system.h"
#include "platform/instance_gate.h"
#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"
#include "tools/launcher/child_launcher.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using libvint::CBoss;
using libvint::CEventListener;
using libvint::IEvent;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// The gate the client claims, as its process entry names it.
constexpr const char* kClientGateName = "f8d0feb2-4799-49a9-8950-bca75486ab57";

// A home of its own for the client program: its documents, its runtime
// folder for the instance gate, and no display.
class CClientHome {
 public:
  CClientHome() : m_home(m_root.Path() + "home"), m_runtime(m_root.Path() + "run") {
    mkdir(m_home.c_str(), 0700);
    mkdir(m_runtime.c_str(), 0700);
  }

  const std::string& Runtime() const { return m_runtime; }
  std::string ErrorsPath() const { return m_root.Path() + "stderr.txt"; }
  std::string LogPath() const { return m_home + "/Documents/Morvik Poker/Poker_log.txt"; }
  std::string LocalSettingsPath() const { return m_home + "/.local/share/Morvik Poker/local.dat"; }

  // Runs the client with the arguments and extra variables; its exit code,
  // or -1000 when it did not exit normally.
  int Run(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& extra,
          const std::string& stderrPath = "") const {
    const pid_t child = Start(arguments, extra, stderrPath);
    return child == 0 ? -1000 : Wait(child);
  }

  // Starts the client as Run does, with every signal at its default action
  // (the test program's own ignored ones are not passed on) and its error
  // output in `stderrPath` when given; its process id, 0 when it cannot start.
  pid_t Start(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& extra,
              const std::string& stderrPath = "") const {
    std::map<std::string, std::string> variables = {{"HOME", m_home}, {"XDG_RUNTIME_DIR", m_runtime}};
    for (const char* inherited : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(inherited)) variables[inherited] = value;
    }
    for (const auto& [name, value] : extra) variables[name] = value;
    SChildProgram program;
    program.arguments = {TND_CLIENT_PATH};
    program.arguments.insert(program.arguments.end(), arguments.begin(), arguments.end());
    program.environment.emplace();
    for (const auto& [name, value] : variables) program.environment->push_back(name + "=" + value);
    const int errors =
        stderrPath.empty() ? -1 : open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (errors >= 0) program.descriptors = {{errors, STDERR_FILENO}};
    const pid_t child = CChildLauncher::Start(program);
    if (errors >= 0) close(errors);
    return child > 0 ? child : 0;
  }

  // The exit code of a started client, -1000 when it did not exit normally.
  static int Wait(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1000;
    return WEXITSTATUS(status);
  }

 private:
  CTempDir m_root;
  std::string m_home;
  std::string m_runtime;
};

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST(ClientProgramTest, ARunLogsItsStartThenTerminatesAndShutsEveryServiceDownInThatOrder) {
  CClientHome home;
  ASSERT_EQ(home.Run({"ticket=SECRET-T1&brand=zorvel"}, {{"TND_EXIT_AFTER_FRAMES", "3"}}), 0);
  const std::vector<std::string> lines = ReadLines(home.LogPath());
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "*** Logging started");
  EXPECT_THAT(lines[1], EndsWith("] [CTalmirApp::Initialize] Morvik Poker 3.59.2 (11042) started"));
  // The launch ticket logs a player in: its value never reaches the log.
  EXPECT_THAT(lines, testing::Contains(EndsWith("Command line: " TND_CLIENT_PATH " ticket=***&brand=zorvel")));
  for (const std::string& line : lines) EXPECT_THAT(line, testing::Not(HasSubstr("SECRET-T1")));

  // "Application terminating", then one line per service the container held
  // and nothing after them. Without a configuration the start-up stops before
  // the container starts (the end-to-end test runs it against the operator
  // test double, where the pool and the login manager are held).
  const auto terminating = std::find_if(
      lines.begin(), lines.end(), [](const std::string& line) { return line.ends_with("] Application terminating"); });
  ASSERT_NE(terminating, lines.end());
  std::vector<std::string> after(terminating + 1, lines.end());
  for (const std::string& line : after) EXPECT_THAT(line, HasSubstr("[CTalmirPokerManager::Shutdown] Shutting down "));
}

// The signals the process ignores, from its status in /proc; none once it
// has ended (a zombie included).
std::optional<uint64_t> IgnoredSignals(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("State:") && line.find('Z') != std::string::npos) return std::nullopt;
    if (line.starts_with("SigIgn:")) return std::stoull(line.substr(7), nullptr, 16);
  }
  return std::nullopt;
}

// A server dropping its connection must not end the client: from the start
// of its main the client ignores SIGPIPE (writes fail with EPIPE instead).
TEST(ClientProgramTest, TheClientIgnoresBrokenPipesWhileItRuns) {
  CClientHome home;
  const pid_t child = home.Start({}, {{"TND_EXIT_AFTER_FRAMES", "100"}});
  ASSERT_NE(child, 0);
  const uint64_t brokenPipe = uint64_t{1} << (SIGPIPE - 1);
  bool ignored = false;
  // Watched until it is seen or the client has ended.
  for (std::optional<uint64_t> signals = IgnoredSignals(child); signals && !ignored; signals = IgnoredSignals(child)) {
    ignored = (*signals & brokenPipe) != 0;
    if (!ignored) sched_yield();
  }
  EXPECT_TRUE(ignored);
  EXPECT_EQ(CClientHome::Wait(child), 0);
}

// A window system that cannot start ends the client at once with one line
// saying why, on standard error and in the log; it never runs on an
// invisible window instead.
TEST(ClientProgramTest, AWindowSystemThatCannotStartEndsTheClientWithOneLine) {
  struct SCase {
    const char* what;
    std::map<std::string, std::string> variables;
    const char* line;
  };
  const SCase cases[] = {
      {"display that does not answer",
       {{"DISPLAY", ":99999"}},
       "[CTalmirApp::StartWindowSystem] Morvik Poker cannot start: the X display \":99999\" does not answer"},
      {"x11 forced without a display",
       {{"TND_WINDOW_SYSTEM", "x11"}},
       "[CTalmirApp::StartWindowSystem] Morvik Poker cannot start: the x11 window system needs a display, "
       "and DISPLAY is not set"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CClientHome home;
    std::map<std::string, std::string> variables = c.variables;
    // Were the in-memory window chosen, the run would still end.
    variables["TND_EXIT_AFTER_FRAMES"] = "3";
    EXPECT_EQ(home.Run({}, variables, home.ErrorsPath()), 1);
    EXPECT_THAT(ReadLines(home.ErrorsPath()), ElementsAre(c.line));
    const std::vector<std::string> log = ReadLines(home.LogPath());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "*** Logging started");
    EXPECT_THAT(log[1], EndsWith(std::string("] ") + c.line));
  }
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Waits for a line of the log holding `text`, woken by each write to the
// log's folder; false once the client ended without it or the time ran out.
bool WaitForLogLine(const std::string& logPath, const std::string& text, int exitedFd,
                    std::chrono::milliseconds limit) {
  const std::filesystem::path folder = std::filesystem::path(logPath).parent_path();
  std::filesystem::create_directories(folder);
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CLOSE_WRITE | IN_MODIFY) < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool found = AnyLineHas(ReadLines(logPath), text);
  while (!found) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waits[] = {{watch, POLLIN, 0}, {exitedFd, POLLIN, 0}};
    if (left.count() <= 0 || poll(waits, 2, static_cast<int>(left.count())) <= 0) break;
    alignas(inotify_event) char events[4096];
    if ((waits[0].revents & POLLIN) != 0 && read(watch, events, sizeof(events)) < 0) break;
    found = AnyLineHas(ReadLines(logPath), text);
    if ((waits[1].revents & POLLIN) != 0) break;
  }
  close(watch);
  return found;
}

// The exit code of a started client that ends within the time; -1000 when it
// did not exit normally, -1001 when it was still running (it is killed then).
int WaitForExitWithin(pid_t child, int exitedFd, std::chrono::milliseconds limit) {
  pollfd exited{exitedFd, POLLIN, 0};
  if (poll(&exited, 1, static_cast<int>(limit.count())) <= 0) {
    kill(child, SIGKILL);
    CClientHome::Wait(child);
    return -1001;
  }
  return CClientHome::Wait(child);
}

// Destroys, from a connection of its own, every top-level window of the
// client's program on the display; false when it found none.
bool DestroyClientWindows(const std::string& displayName) {
  Display* peer = XOpenDisplay(displayName.c_str());
  if (peer == nullptr) return false;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  int destroyed = 0;
  XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; ++i) {
    XClassHint hint{};
    if (XGetClassHint(peer, children[i], &hint) == 0) continue;
    if (std::string(hint.res_class) == "MorvikPoker") {
      XDestroyWindow(peer, children[i]);
      ++destroyed;
    }
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  if (children != nullptr) XFree(children);
  XCloseDisplay(peer);
  return destroyed > 0;
}

// What ends the logged-in client from outside: a desktop ending its session
// (SIGTERM), Ctrl+C in its terminal (SIGINT), another X client destroying
// its window. It exits at once with status 0 and asks nothing, since no one
// could answer, and it keeps what the run changed: the local setting its
// login writes, which would otherwise be saved only seconds later.
TEST(ClientProgramTest, EndedFromOutsideTheLoggedInClientExitsWithoutAQuestionAndKeepsItsSettings) {
  struct SCase {
    const char* what;
    std::function<bool(pid_t child, const CXvfb& xvfb)> end;
  };
  const SCase cases[] = {
      {"SIGTERM", [](pid_t child, const CXvfb&) { return kill(child, SIGTERM) == 0; }},
      {"SIGINT", [](pid_t child, const CXvfb&) { return kill(child, SIGINT) == 0; }},
      {"its window destroyed", [](pid_t, const CXvfb& xvfb) { return DestroyClientWindows(xvfb.Name()); }},
  };
  CXvfb xvfb;
  if (!xvfb.Running()) TND_X11_UNAVAILABLE() << xvfb.Failure();
  COperatorDouble operatorDouble;
  ASSERT_TRUE(operatorDouble.IsRunning());
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CClientHome home;
    const pid_t child =
        home.Start({"ticket=demo"}, {{"DISPLAY", xvfb.Name()}, {"TND_CLIENT_CONFIG_URL", operatorDouble.ConfigUrl()}});
    ASSERT_NE(child, 0);
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    ASSERT_GE(exited, 0);
    // The start-up ends once the logged-in lobby is whole, its setting written.
    const bool ready = WaitForLogLine(home.LogPath(), "The lobby is ready", exited, std::chrono::minutes(2));
    const bool ended = ready && c.end(child, xvfb);
    const int status = WaitForExitWithin(child, exited, ended ? std::chrono::seconds(30) : std::chrono::seconds(0));
    close(exited);
    ASSERT_TRUE(ready) << "the client never reached the logged-in lobby";
    ASSERT_TRUE(ended) << "nothing to end the client with";
    EXPECT_EQ(status, 0);

    const std::vector<std::string> log = ReadLines(home.LogPath());
    EXPECT_FALSE(AnyLineHas(log, "Do you want to quit"));
    // The exit Xlib's error handler made logged one service's shutdown
    // hundreds of times.
    std::map<std::string, int> endings;
    for (const std::string& line : log) {
      const size_t at = line.find("] Application terminating");
      const size_t service = line.find("[CTalmirPokerManager::Shutdown] Shutting down ");
      if (at != std::string::npos) ++endings[line.substr(at)];
      if (service != std::string::npos) ++endings[line.substr(service)];
    }
    EXPECT_EQ(endings["] Application terminating"], 1);
    for (const auto& [line, times] : endings) EXPECT_EQ(times, 1) << line;
    CTndVariant settings;
    settings.Deserialize(home.LocalSettingsPath());
    CTndVariant* firstBreak = nullptr;
    ASSERT_TRUE(settings.TryGet("firstmttbreakofthesessionopened", &firstBreak));
    EXPECT_FALSE(firstBreak->ToBool());
  }
}

// The test process stands for the client's first instance: it holds the
// gate and runs the main loop; the client program started meanwhile is the
// second instance.
class CHandoverTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::CInstanceGate::UseRuntimeFolderForTests(m_home.Runtime());
    platform::UseWindowSystemForTests(&m_system);
    CBoss::Shutdown();
    CBoss::SetPartFactories({});
    libvint::CWindow::ResetDriverBans();
  }
  void TearDown() override {
    CBoss::Shutdown();
    platform::UseWindowSystemForTests(nullptr);
    platform::CInstanceGate::UseRuntimeFolderForTests("");
  }

  CClientHome m_home;
  platform::CHeadlessWindowSystem m_system;
};

class CFirstInstanceApp : public libvint::CApp {
 public:
  bool Initialize() override { return true; }
};

TEST_F(CHandoverTest, EachLaterStartHandsItsCommandLineOverInOrderAndExits) {
  std::unique_ptr<platform::CInstanceGate> gate = platform::CInstanceGate::TryClaim(kClientGateName);
  ASSERT_NE(gate, nullptr);
  for (const char* link : {"ticket=T1", "ticket=T2", "ticket=T3"}) {
    EXPECT_EQ(m_home.Run({link}, {}), 255) << link;
  }
  CFirstInstanceApp app;
  app.SetInstanceGate(std::move(gate));
  std::vector<std::string> invoked;
  auto listener = CEventListener::Create(CBoss::kEventAppInvoke, [&](IEvent* event) {
    invoked.push_back(*static_cast<TTndString<char>*>(event->GetData()));
    if (invoked.size() == 4) m_system.RequestQuit(0);
  });
  CBoss::GetInstance()->AddEventListener(listener);
  ASSERT_EQ(app.Run(), 0);
  ASSERT_EQ(invoked.size(), 4u);
  EXPECT_THAT(invoked[1], EndsWith(" ticket=T1"));
  EXPECT_THAT(invoked[2], EndsWith(" ticket=T2"));
  EXPECT_THAT(invoked[3], EndsWith(" ticket=T3"));
  EXPECT_THAT(invoked[1], HasSubstr("MorvikPoker"));
}

}  // namespace
