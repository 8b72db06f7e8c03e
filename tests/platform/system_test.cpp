#include "platform/system.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace sys = platform::system;

// Each test sees a machine tree and an environment of its own; the real
// machine comes back after.
class CSystemTest : public testing::Test {
 protected:
  void SetUp() override { Use({}); }
  void TearDown() override {
    sys::UseRealSystem();
    sys::UseUrlOpenerForTests({});
  }

  void Use(std::map<std::string, std::string> environment) {
    sys::UseTestSystem({m_root.Path(), std::move(environment)});
  }

  // Lays an adapter out as sysfs does: the real folder under devices/ and a
  // link to it in class/net.
  void AddAdapter(const std::string& name, const std::string& operstate, const std::string& carrier, bool hasDevice,
                  bool isVirtual) {
    const std::string device =
        std::string(isVirtual ? "sys/devices/virtual/net/" : "sys/devices/pci0000:00/net/") + name;
    m_root.WriteFile(device + "/operstate", operstate + "\n");
    m_root.WriteFile(device + "/carrier", carrier + "\n");
    if (hasDevice) std::filesystem::create_directories(m_root.Path() + device + "/device");
    std::filesystem::create_directories(m_root.Path() + "sys/class/net");
    std::filesystem::create_directory_symlink("../../" + device.substr(4), m_root.Path() + "sys/class/net/" + name);
  }

  CTempDir m_root;
};

struct SLanguageCase {
  std::map<std::string, std::string> environment;
  const char* language;
};

TEST_F(CSystemTest, InterfaceLanguageFollowsTheLocaleVariables) {
  const SLanguageCase cases[] = {
      {{}, "en_US"},
      {{{"LANG", "fr_FR.UTF-8"}}, "fr_FR"},
      {{{"LANG", "de_DE@euro"}}, "de_DE"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es_ES"},
      {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "es_ES"}, {"LC_ALL", "pt_BR.UTF-8"}}, "pt_BR"},
      {{{"LANG", "it_IT.UTF-8"}, {"LC_ALL", ""}}, "it_IT"},
      {{{"LANG", "C"}}, "en_US"},
      {{{"LANG", "C.UTF-8"}}, "en_US"},
      {{{"LANG", "fr_FR"}, {"LC_ALL", "POSIX"}}, "en_US"},
      {{{"LANG", "fil_PH.UTF-8"}}, "fil-PH"},
      {{{"LANG", "es_419.UTF-8"}}, "es_419"},
      {{{"LANG", "de"}}, "de"},
      {{{"LANG", "../../etc/passwd"}}, "en_US"},
      {{{"LANG", "english_US"}}, "en_US"},
      {{{"LANG", "fr_FRA"}}, "en_US"},
  };
  for (const SLanguageCase& c : cases) {
    Use(c.environment);
    const std::string first = c.environment.empty() ? "(none)" : c.environment.begin()->second;
    EXPECT_EQ(sys::InterfaceLanguage(), c.language) << first;
  }
}

// True when `text` is 8-4-4-4-12 digits of `digits`.
bool HasUuidForm(const std::string& text, const std::string& digits) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : digits.find(text[i]) == std::string::npos) return false;
  }
  return true;
}

TEST_F(CSystemTest, RandomUuidsAreVersion4InLowerCaseAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string uuid = sys::RandomUuid();
    ASSERT_TRUE(HasUuidForm(uuid, "0123456789abcdef")) << uuid;
    ASSERT_EQ(uuid[14], '4') << uuid;
    ASSERT_NE(std::string("89ab").find(uuid[19]), std::string::npos) << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST_F(CSystemTest, MachineIdentityIsAnHmacOfTheMachineIdPerApplication) {
  const std::string rawId = "0123456789abcdef0123456789abcdef";
  m_root.WriteFile("etc/machine-id", rawId + "\n");

  const std::optional<std::string> identity = sys::MachineIdentity("com.example.poker");
  ASSERT_TRUE(identity.has_value());
  // HMAC-SHA256(key "com.example.poker", message the id text), first 16 bytes.
  EXPECT_EQ(*identity, "7ACB031C-22D0-265F-1443-931143083127");
  EXPECT_TRUE(HasUuidForm(*identity, "0123456789ABCDEF"));
  EXPECT_EQ(sys::MachineIdentity("com.example.poker"), identity);
  EXPECT_NE(sys::MachineIdentity("com.example.other"), identity);

  std::string compact;
  for (char c : *identity) {
    if (c != '-') compact.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  EXPECT_EQ(rawId.find(compact.substr(0, 8)), std::string::npos);
  EXPECT_NE(compact, rawId);

  m_root.WriteFile("etc/machine-id", "fedcba9876543210fedcba9876543210\n");
  EXPECT_NE(sys::MachineIdentity("com.example.poker"), identity);
}

TEST_F(CSystemTest, MachineIdentityNeedsAWellFormedMachineId) {
  EXPECT_EQ(sys::MachineIdentity("com.example.poker"), std::nullopt);
  for (const char* content :
       {"", "\n", "uninitialized\n", "0123456789abcdef\n", "0123456789abcdef0123456789abcdeg\n"}) {
    m_root.WriteFile("etc/machine-id", content);
    EXPECT_EQ(sys::MachineIdentity("com.example.poker"), std::nullopt) << content;
  }
}

struct SSystemNameCase {
  std::map<std::string, std::string> files;
  const char* name;
};

TEST_F(CSystemTest, SystemNameJoinsKernelAndDistribution) {
  const SSystemNameCase cases[] = {
      {{{"etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"}},
       "Linux Debian GNU/Linux 12 (bookworm)"},
      {{{"usr/lib/os-release", "PRETTY_NAME='Fedora Linux 39'\n"}}, "Linux Fedora Linux 39"},
      {{{"etc/os-release", "NAME=Alpine\n"}}, "Linux Alpine"},
      {{{"etc/os-release", "PRETTY_NAME=\"Say \\\"hi\\\"\"\n"}}, "Linux Say \"hi\""},
      {{{"etc/os-release", "PRETTY_NAME=\nNAME=Arch\n"}}, "Linux Arch"},
      {{}, "Linux"},
  };
  for (const SSystemNameCase& c : cases) {
    CTempDir root;
    root.WriteFile("proc/sys/kernel/ostype", "Linux\n");
    for (const auto& [path, content] : c.files) root.WriteFile(path, content);
    sys::UseTestSystem({root.Path(), {}});
    EXPECT_EQ(sys::SystemName(), c.name);
  }
}

struct SVersionCase {
  int32_t major, minor, servicePack;
  bool atLeast;
};

// The answer is that of Windows 10.0: compared major first, so 6.3 passes
// although its minor number is above 0.
TEST_F(CSystemTest, VersionTestAnswersAsVersion10) {
  const SVersionCase cases[] = {
      {10, 0, 0, true}, {6, 3, 0, true},   {6, 1, 1, true},   {5, 1, 3, true},
      {0, 0, 0, true},  {10, 0, 1, false}, {10, 1, 0, false}, {11, 0, 0, false},
  };
  for (const SVersionCase& c : cases) {
    EXPECT_EQ(sys::VersionAtLeast(c.major, c.minor, c.servicePack), c.atLeast)
        << c.major << "." << c.minor << " SP" << c.servicePack;
  }
}

TEST_F(CSystemTest, PhysicalAdapterMustBeUpWithCarrierAndADevice) {
  EXPECT_FALSE(sys::PhysicalAdapterConnected());  // no sysfs at all

  AddAdapter("eth0", "down", "0", true, false);
  AddAdapter("eth1", "up", "0", true, false);
  AddAdapter("tun0", "up", "1", false, false);
  AddAdapter("br0", "up", "1", true, true);
  AddAdapter("lo", "up", "1", true, false);
  EXPECT_FALSE(sys::PhysicalAdapterConnected());

  AddAdapter("wlan0", "up", "1", true, false);
  EXPECT_TRUE(sys::PhysicalAdapterConnected());
}

struct SRouteCase {
  const char* table;
  bool reachable;
};

TEST_F(CSystemTest, LanIsReachableThroughADefaultRouteOffTheLoopback) {
  const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  const SRouteCase cases[] = {
      {"eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true},
      {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
       "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
       true},
      {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false},
      {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
      {"eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", false},
      {"eth0\t00000000\n", false},
      {"", false},
  };
  EXPECT_FALSE(sys::LanReachable());  // no routing table
  for (const SRouteCase& c : cases) {
    m_root.WriteFile("proc/net/route", std::string(header) + c.table);
    EXPECT_EQ(sys::LanReachable(), c.reachable) << c.table;
  }
}

TEST_F(CSystemTest, OpenInBrowserPassesOnlyWebUrls) {
  std::vector<std::string> opened;
  sys::UseUrlOpenerForTests([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const std::vector<std::string> accepted = {"http://example.com", "https://example.com/a?b=c#d",
                                             "HTTPS://Example.com:8443/x", "https://user@example.com/"};
  const char* refused[] = {"file:///etc/passwd",
                           "javascript:alert(1)",
                           "mailto:someone@example.com",
                           "ftp://example.com/",
                           "/usr/bin/xterm",
                           "xterm",
                           "",
                           "http:/example.com",
                           "http://",
                           "http:///etc/passwd",
                           "https://@/",
                           "https://exa mple.com",
                           "https://example.com/\n--new",
                           "-http://example.com",
                           "data:text/html,hi",
                           "smb://host/share",
                           "httpx://example.com"};
  for (const std::string& url : accepted) EXPECT_TRUE(sys::OpenInBrowser(url)) << url;
  for (const char* url : refused) EXPECT_FALSE(sys::OpenInBrowser(url)) << url;
  EXPECT_EQ(opened, accepted);
}

TEST_F(CSystemTest, OpenInBrowserReportsTheOpenersFailure) {
  sys::UseUrlOpenerForTests([](const std::string&) { return false; });
  EXPECT_FALSE(sys::OpenInBrowser("https://example.com"));
}

// The real opener: a stand-in xdg-open first on PATH writes what it was
// given into a FIFO. The URL's shell characters arrive untouched, as one
// argument, so no shell came between.
TEST_F(CSystemTest, XdgOpenGetsTheUrlAsItsOnlyArgument) {
  CTempDir bin;
  const std::string fifo = bin.Path() + "seen";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string script = bin.WriteFile("xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + fifo + "'\n");
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (bin.Path() + ":" + savedPath).c_str(), 1);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  const bool started = sys::OpenInBrowser("https://example.com/?q=$(touch${IFS}x);`id`&a='b'");
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_TRUE(started);

  std::string seen;
  pollfd waiting{reader, POLLIN, 0};
  // A guard only: the stand-in answers at once.
  while (poll(&waiting, 1, 10'000) > 0) {
    char buffer[256];
    const ssize_t got = read(reader, buffer, sizeof(buffer));
    if (got <= 0) break;
    seen.append(buffer, static_cast<size_t>(got));
  }
  close(reader);
  EXPECT_EQ(seen, "1|https://example.com/?q=$(touch${IFS}x);`id`&a='b'");
}

// The server side of a loopback connection goes away while the client side
// keeps sending with plain send(): the writes fail with EPIPE and the test
// program, which ignores broken pipes as the client does, lives on.
TEST(SystemBrokenPipeTest, SendingAfterThePeerClosedFailsWithEpipeInsteadOfEndingTheProgram) {
  struct sigaction current {};
  ASSERT_EQ(sigaction(SIGPIPE, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_IGN);

  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int server = accept(listener, nullptr, nullptr);
  ASSERT_GE(server, 0);
  ASSERT_EQ(close(server), 0);
  close(listener);

  // The first sends still reach the kernel's buffer; the peer's reset makes
  // a later one fail, once the kernel's network work got the CPU.
  const std::vector<char> block(4096, 'x');
  int error = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (error != EPIPE && std::chrono::steady_clock::now() < deadline) {
    if (send(client, block.data(), block.size(), 0) < 0) error = errno;
  }
  EXPECT_EQ(error, EPIPE);
  close(client);
}

}  // namespace
