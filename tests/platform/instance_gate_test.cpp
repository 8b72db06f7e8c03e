#include "platform/instance_gate.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/folders.h"
#include "tests/support/temp_dir.h"
#include "tools/launcher/child_launcher.h"

extern char** environ;

namespace {

using platform::CInstanceGate;

constexpr char kFolderVariable[] = "TND_INSTANCE_GATE_TEST_FOLDER";
constexpr char kNameVariable[] = "TND_INSTANCE_GATE_TEST_NAME";
constexpr int kHandedOver = 0;
constexpr int kClaimedAlthoughHeld = 3;
constexpr int kHandOverFailed = 4;

// The test program started with these variables is a second instance: it
// must find the gate taken, hands its own command line over and exits before
// the tests run.
const bool g_isSecondInstance = [] {
  const char* folder = std::getenv(kFolderVariable);
  const char* name = std::getenv(kNameVariable);
  if (folder == nullptr || name == nullptr) return false;
  CInstanceGate::UseRuntimeFolderForTests(folder);
  if (CInstanceGate::TryClaim(name)) _exit(kClaimedAlthoughHeld);
  _exit(CInstanceGate::HandTo(name, platform::ProcessCommandLine()) ? kHandedOver : kHandOverFailed);
}();

std::string ThisProgram() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

class CInstanceGateTest : public testing::Test {
 protected:
  static constexpr char kName[] = "Global\\f8d0feb2-4799-49a9-8950-bca75486ab57";

  void SetUp() override { CInstanceGate::UseRuntimeFolderForTests(m_runtime.Path()); }
  void TearDown() override {
    CInstanceGate::UseRuntimeFolderForTests("");
    platform::clock::UseSystemSource();
  }

  std::string GateFolder() const { return m_runtime.Path() + "Global_f8d0feb2-4799-49a9-8950-bca75486ab57"; }

  // Starts this test program as a second instance with `arguments` after the
  // program path and waits for it to end; its exit code.
  int RunSecondInstance(const std::vector<std::string>& arguments) const {
    std::vector<std::string> strings = {ThisProgram()};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = {std::string(kFolderVariable) + "=" + m_runtime.Path(),
                                            std::string(kNameVariable) + "=" + kName};
    for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
    SChildProgram program;
    program.arguments = std::move(strings);
    program.environment = std::move(environment);
    const pid_t child = CChildLauncher::Start(program);
    if (child < 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // The command line the second instance started with `arguments` sends.
  static std::string CommandLineOf(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {ThisProgram()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return platform::JoinCommandLine(all);
  }

  // A client that talks to the gate's socket without CInstanceGate::HandTo.
  int ConnectRaw() const {
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = GateFolder() + "/socket";
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    return descriptor;
  }

  CTempDir m_runtime;
};

TEST_F(CInstanceGateTest, OnlyOneClaimAtATimeUntilReleased) {
  std::unique_ptr<CInstanceGate> first = CInstanceGate::TryClaim(kName);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CInstanceGate::TryClaim(kName), nullptr);
  EXPECT_NE(CInstanceGate::TryClaim("another"), nullptr);
  first.reset();
  EXPECT_NE(CInstanceGate::TryClaim(kName), nullptr);
}

TEST_F(CInstanceGateTest, GateFolderIsPrivateToTheUser) {
  const auto gate = CInstanceGate::TryClaim(kName);
  ASSERT_NE(gate, nullptr);
  struct stat facts {};
  ASSERT_EQ(lstat(GateFolder().c_str(), &facts), 0);
  EXPECT_TRUE(S_ISDIR(facts.st_mode));
  EXPECT_EQ(facts.st_mode & 0777, 0700u);
  EXPECT_EQ(facts.st_uid, geteuid());
}

// Without the test folder: the user's runtime folder, else a folder named
// with the user id in the scratch folder (the test program's own).
TEST_F(CInstanceGateTest, FolderLiesInTheRuntimeFolderElseTheScratchFolder) {
  CInstanceGate::UseRuntimeFolderForTests("");
  const char* previous = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = previous ? previous : "";
  CTempDir runtime;
  ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  bool inRuntime = CInstanceGate::TryClaim("gate-test") != nullptr;
  inRuntime = inRuntime && std::filesystem::exists(runtime.Path() + "gate-test/lock");

  unsetenv("XDG_RUNTIME_DIR");
  const std::string scratch = platform::folders::ScratchRoot() + "/gate-test-" + std::to_string(geteuid());
  bool inScratch = CInstanceGate::TryClaim("gate-test") != nullptr;
  inScratch = inScratch && std::filesystem::exists(scratch + "/lock");
  std::filesystem::remove_all(scratch);
  if (previous) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  EXPECT_TRUE(inRuntime);
  EXPECT_TRUE(inScratch);
}

TEST_F(CInstanceGateTest, RefusesAFolderOthersCanEnter) {
  ASSERT_EQ(mkdir(GateFolder().c_str(), 0700), 0);
  ASSERT_EQ(chmod(GateFolder().c_str(), 0777), 0);
  EXPECT_EQ(CInstanceGate::TryClaim(kName), nullptr);
  EXPECT_FALSE(CInstanceGate::HandTo(kName, "x"));
}

TEST_F(CInstanceGateTest, RefusesAFolderThatIsALink) {
  CTempDir elsewhere;
  ASSERT_EQ(chmod(elsewhere.Path().c_str(), 0700), 0);
  std::filesystem::create_directory_symlink(elsewhere.Path(), GateFolder());
  EXPECT_EQ(CInstanceGate::TryClaim(kName), nullptr);
}

TEST_F(CInstanceGateTest, HandToFailsWithoutAHolder) {
  EXPECT_FALSE(CInstanceGate::HandTo(kName, "never made"));
  CInstanceGate::TryClaim(kName).reset();  // leaves the folder and lock file behind
  EXPECT_FALSE(CInstanceGate::HandTo(kName, "holder gone"));
}

TEST_F(CInstanceGateTest, StaleSocketOfAPreviousHolderIsReplaced) {
  ASSERT_EQ(mkdir(GateFolder().c_str(), 0700), 0);
  m_runtime.WriteFile("Global_f8d0feb2-4799-49a9-8950-bca75486ab57/socket", "left by a crash");
  const auto gate = CInstanceGate::TryClaim(kName);
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(CInstanceGate::HandTo(kName, "after a crash"));
  EXPECT_EQ(gate->NextHandover(), "after a crash");
}

TEST_F(CInstanceGateTest, NothingWaitingGivesNothing) {
  const auto gate = CInstanceGate::TryClaim(kName);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->NextHandover(), std::nullopt);
}

TEST_F(CInstanceGateTest, SecondProcessHandsItsCommandLineOver) {
  const auto gate = CInstanceGate::TryClaim(kName);
  ASSERT_NE(gate, nullptr);
  const std::vector<std::string> arguments = {"zuzoredeve://lobby?ticket=a&b=c", "two words", "", "say \"hi\"",
                                              "C:\\dir\\"};
  ASSERT_EQ(RunSecondInstance(arguments), kHandedOver);
  EXPECT_EQ(gate->NextHandover(), CommandLineOf(arguments));
  EXPECT_EQ(gate->NextHandover(), std::nullopt);
}

TEST_F(CInstanceGateTest, QuickHandoversArriveOnceEachInOrder) {
  const auto gate = CInstanceGate::TryClaim(kName);
  ASSERT_NE(gate, nullptr);
  for (const char* link : {"zuzoredeve://first", "zuzoredeve://second", "zuzoredeve://third"}) {
    ASSERT_EQ(RunSecondInstance({link}), kHandedOver);
  }
  EXPECT_EQ(gate->NextHandover(), CommandLineOf({"zuzoredeve://first"}));
  EXPECT_EQ(gate->NextHandover(), CommandLineOf({"zuzoredeve://second"}));
  EXPECT_EQ(gate->NextHandover(), CommandLineOf({"zuzoredeve://third"}));
  EXPECT_EQ(gate->NextHandover(), std::nullopt);
}

TEST_F(CInstanceGateTest, LongCommandLineIsCutTo1024Bytes) {
  const auto gate = CInstanceGate::TryClaim(kName);
  ASSERT_NE(gate, nullptr);
  const std::vector<std::string> arguments = {std::string(3000, 'x')};
  ASSERT_EQ(RunSecondInstance(arguments), kHandedOver);
  const std::optional<std::string> received = gate->NextHandover();
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(*received, CommandLineOf(arguments).substr(0, 1024));
}

struct SHandoverCase {
  std::string sent;
  std::string received;
};

TEST_F(CInstanceGateTest, HandoverTextIsCutAtNulAndSize) {
  const auto gate = CInstanceGate::TryClaim(kName);
  ASSERT_NE(gate, nullptr);
  const std::string accent = "\xC3\xA9";
  const SHandoverCase cases[] = {
      {"", ""},
      {std::string("abc\0def", 7), "abc"},
      {std::string(1024, 'a'), std::string(1024, 'a')},
      {std::string(5000, 'b'), std::string(1024, 'b')},
      // A two-byte character across the limit is left out whole.
      {std::string(1023, 'c') + accent, std::string(1023, 'c')},
      {std::string(1022, 'c') + accent + "d", std::string(1022, 'c') + accent},
  };
  for (const SHandoverCase& c : cases) ASSERT_TRUE(CInstanceGate::HandTo(kName, c.sent));
  for (const SHandoverCase& c : cases) EXPECT_EQ(gate->NextHandover(), c.received) << c.sent.size();
}

TEST_F(CInstanceGateTest, ReceiverCapsWhatARawClientSends) {
  const auto gate = CInstanceGate::TryClaim(kName);
  ASSERT_NE(gate, nullptr);
  const int raw = ConnectRaw();
  const std::string flood(4096, 'z');
  ASSERT_EQ(send(raw, flood.data(), flood.size(), MSG_NOSIGNAL), static_cast<ssize_t>(flood.size()));
  close(raw);
  EXPECT_EQ(gate->NextHandover(), std::string(1024, 'z'));
  EXPECT_EQ(gate->NextHandover(), std::nullopt);
}

TEST_F(CInstanceGateTest, LaterHandoversWaitForAnEarlierOneStillArriving) {
  const auto gate = CInstanceGate::TryClaim(kName);
  ASSERT_NE(gate, nullptr);
  const int slow = ConnectRaw();
  ASSERT_TRUE(CInstanceGate::HandTo(kName, "second"));
  EXPECT_EQ(gate->NextHandover(), std::nullopt);
  ASSERT_EQ(send(slow, "first", 5, MSG_NOSIGNAL), 5);
  EXPECT_EQ(gate->NextHandover(), std::nullopt);  // not complete before its end
  close(slow);
  EXPECT_EQ(gate->NextHandover(), "first");
  EXPECT_EQ(gate->NextHandover(), "second");
}

TEST_F(CInstanceGateTest, StalledHandoverIsDroppedAfterItsPatience) {
  std::atomic<int64_t> nowNs{1'000'000'000};
  platform::clock::UseSourceForTests([&] { return nowNs.load(); });
  const auto gate = CInstanceGate::TryClaim(kName);
  ASSERT_NE(gate, nullptr);
  const int stalled = ConnectRaw();
  ASSERT_TRUE(CInstanceGate::HandTo(kName, "after the stall"));
  EXPECT_EQ(gate->NextHandover(), std::nullopt);
  nowNs += CInstanceGate::kHandoverPatienceNs - 1;
  EXPECT_EQ(gate->NextHandover(), std::nullopt);
  nowNs += 1;
  EXPECT_EQ(gate->NextHandover(), "after the stall");
  close(stalled);
  EXPECT_EQ(gate->NextHandover(), std::nullopt);
}

struct SJoinCase {
  std::vector<std::string> arguments;
  const char* line;
};

TEST(CommandLineTest, JoinsArgumentsWithWindowsQuoting) {
  const SJoinCase cases[] = {
      {{}, ""},
      {{"/opt/poker/client"}, "/opt/poker/client"},
      {{"/opt/my poker/client", "-x"}, "\"/opt/my poker/client\" -x"},
      {{"prog", ""}, "prog \"\""},
      {{"prog", "a\tb", "c\nd"}, "prog \"a\tb\" \"c\nd\""},
      {{"prog", "say \"hi\""}, "prog \"say \\\"hi\\\"\""},
      {{"prog", "a\"b"}, "prog \"a\\\"b\""},
      {{"prog", "C:\\dir\\"}, "prog C:\\dir\\"},
      {{"prog", "C:\\my dir\\"}, "prog \"C:\\my dir\\\\\""},
      {{"prog", "a\\\\\"b"}, "prog \"a\\\\\\\\\\\"b\""},
      {{"prog", "a\\\\b c"}, "prog \"a\\\\b c\""},
      {{"prog", "zuzoredeve://x?a=1&b=2"}, "prog zuzoredeve://x?a=1&b=2"},
  };
  for (const SJoinCase& c : cases) EXPECT_EQ(platform::JoinCommandLine(c.arguments), c.line) << c.line;
}

}  // namespace
