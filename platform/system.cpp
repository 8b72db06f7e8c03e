#include "platform/system.h"

#include <malloc.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

extern char** environ;

namespace platform::system {

namespace {

constexpr std::streamsize kMaxFactFileBytes = 64 * 1024;
constexpr char kDefaultLanguage[] = "en_US";

// What the process reads instead of the machine while a test says so.
struct SOverrides {
  std::mutex mutex;
  std::optional<STestSystem> system;
  UrlOpener opener;
};

SOverrides& Overrides() {
  static SOverrides overrides;
  return overrides;
}

std::optional<STestSystem> TestSystem() {
  SOverrides& overrides = Overrides();
  std::lock_guard lock(overrides.mutex);
  return overrides.system;
}

// The path an absolute system path is read from.
std::string FactPath(std::string_view absolute) {
  const std::optional<STestSystem> test = TestSystem();
  return (test ? test->root : std::string()) + std::string(absolute);
}

// A non-empty variable; none when unset or empty, as the C library's
// locale lookup treats an empty value.
std::optional<std::string> Variable(const char* name) {
  if (const std::optional<STestSystem> test = TestSystem()) {
    const auto found = test->environment.find(name);
    if (found == test->environment.end() || found->second.empty()) return std::nullopt;
    return found->second;
  }
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> ReadFact(std::string_view absolute) {
  std::ifstream file(FactPath(absolute), std::ios::binary);
  if (!file) return std::nullopt;
  std::string text(static_cast<size_t>(kMaxFactFileBytes), '\0');
  file.read(text.data(), kMaxFactFileBytes);
  text.resize(static_cast<size_t>(file.gcount()));
  return text;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

template <typename Predicate>
bool AllOf(std::string_view text, Predicate predicate) {
  for (char c : text) {
    if (!predicate(c)) return false;
  }
  return true;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string FormatUuid(const std::array<uint8_t, 16>& bytes, const char* digits) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 0x0F]);
  }
  return text;
}

// "ll_TT" from a locale value "ll_TT.codeset@modifier"; none when malformed.
std::optional<std::string> LanguageOfLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale == "C" || locale == "POSIX") return kDefaultLanguage;
  const size_t separator = locale.find('_');
  const std::string_view language = locale.substr(0, separator);
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsAsciiLetter)) return std::nullopt;
  if (separator == std::string_view::npos) return std::string(language);
  const std::string_view territory = locale.substr(separator + 1);
  const bool letters = territory.size() == 2 && AllOf(territory, IsAsciiLetter);
  const bool digits = territory.size() == 3 && AllOf(territory, IsAsciiDigit);
  if (!letters && !digits) return std::nullopt;
  // The engine's form of a locale name: only a two-letter language takes "_".
  const char joint = language.size() == 2 ? '_' : '-';
  return std::string(language) + joint + std::string(territory);
}

// The value of an os-release assignment, quotes and escapes removed.
std::string OsReleaseValue(std::string_view raw) {
  if (raw.size() < 2 || (raw.front() != '"' && raw.front() != '\'') || raw.back() != raw.front()) {
    return std::string(raw);
  }
  const char quote = raw.front();
  raw = raw.substr(1, raw.size() - 2);
  if (quote == '\'') return std::string(raw);
  std::string value;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
    value.push_back(raw[i]);
  }
  return value;
}

std::optional<std::string> OsReleaseField(const std::string& text, std::string_view key) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string trimmed = Trimmed(line);
    if (trimmed.size() <= key.size() || trimmed.compare(0, key.size(), key) != 0 || trimmed[key.size()] != '=') {
      continue;
    }
    std::string value = OsReleaseValue(std::string_view(trimmed).substr(key.size() + 1));
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

std::string DistributionName() {
  std::optional<std::string> text = ReadFact("/etc/os-release");
  if (!text) text = ReadFact("/usr/lib/os-release");
  if (!text) return std::string();
  if (std::optional<std::string> pretty = OsReleaseField(*text, "PRETTY_NAME")) return *pretty;
  return OsReleaseField(*text, "NAME").value_or(std::string());
}

std::string KernelName() {
  std::string name = Trimmed(ReadFact("/proc/sys/kernel/ostype").value_or(std::string()));
  if (!name.empty()) return name;
  utsname facts{};
  if (uname(&facts) == 0 && facts.sysname[0] != '\0') return facts.sysname;
  return "Linux";
}

bool IsConnectedPhysicalAdapter(const std::filesystem::path& entry) {
  std::error_code error;
  if (entry.filename() == "lo") return false;
  const std::filesystem::path device = std::filesystem::canonical(entry, error);
  if (error || device.string().find("/devices/virtual/") != std::string::npos) return false;
  if (!std::filesystem::exists(entry / "device", error)) return false;
  const std::string base = "/sys/class/net/" + entry.filename().string();
  return Trimmed(ReadFact(base + "/operstate").value_or("")) == "up" &&
         Trimmed(ReadFact(base + "/carrier").value_or("")) == "1";
}

// One line of /proc/net/route: Iface Destination Gateway Flags RefCnt Use
// Metric Mask ..., the addresses and flags in hex.
bool IsDefaultRoute(const std::string& line) {
  constexpr unsigned long kRouteUp = 0x1;
  std::istringstream fields(line);
  std::string interface, destination, gateway, flags, refCount, use, metric, mask;
  if (!(fields >> interface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) return false;
  if (interface == "lo" || destination != "00000000" || mask != "00000000") return false;
  if (!AllOf(flags, IsHexDigit) || flags.empty() || flags.size() > 8) return false;
  return (std::strtoul(flags.c_str(), nullptr, 16) & kRouteUp) != 0;
}

// The part between "//" and the path, query or fragment; none when the URL
// has no "//" after the scheme.
std::optional<std::string_view> Authority(std::string_view afterScheme) {
  if (afterScheme.substr(0, 2) != "//") return std::nullopt;
  afterScheme.remove_prefix(2);
  return afterScheme.substr(0, afterScheme.find_first_of("/?#"));
}

bool IsBrowsableUrl(std::string_view url) {
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme.push_back(LowerAscii(c));
  if (scheme != "http" && scheme != "https") return false;
  const std::optional<std::string_view> authority = Authority(url.substr(colon + 1));
  if (!authority) return false;
  const size_t userEnd = authority->rfind('@');
  const std::string_view host = userEnd == std::string_view::npos ? *authority : authority->substr(userEnd + 1);
  return !host.empty();
}

// Starts xdg-open in a session of its own with only the standard streams and
// a default signal state, and reaps it on a thread of its own so that a
// browser that stays in the foreground blocks nobody.
bool SpawnXdgOpen(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_init(&attributes);
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaultSignals;
  sigemptyset(&defaultSignals);
  sigaddset(&defaultSignals, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  std::string program = "xdg-open";
  std::string argument = url;
  std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int result = posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) return false;
  std::thread([child] {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

std::optional<std::string> MachineIdentity(std::string_view applicationId) {
  const std::string machineId = Trimmed(ReadFact("/etc/machine-id").value_or(std::string()));
  if (machineId.size() != 32 || !AllOf(machineId, IsHexDigit)) return std::nullopt;
  std::array<uint8_t, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestSize = 0;
  if (!HMAC(EVP_sha256(), applicationId.data(), static_cast<int>(applicationId.size()),
            reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size(), digest.data(), &digestSize)) {
    return std::nullopt;
  }
  std::array<uint8_t, 16> bytes{};
  std::copy_n(digest.begin(), bytes.size(), bytes.begin());
  return FormatUuid(bytes, "0123456789ABCDEF");
}

bool PhysicalAdapterConnected() {
  std::error_code error;
  std::filesystem::directory_iterator entries(FactPath("/sys/class/net"), error);
  if (error) return false;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (IsConnectedPhysicalAdapter(entry.path())) return true;
  }
  return false;
}

bool LanReachable() {
  const std::optional<std::string> table = ReadFact("/proc/net/route");
  if (!table) return false;
  std::istringstream lines(*table);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    if (IsDefaultRoute(line)) return true;
  }
  return false;
}

std::string InterfaceLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> locale = Variable(name);
    if (!locale) continue;
    return LanguageOfLocale(*locale).value_or(kDefaultLanguage);
  }
  return kDefaultLanguage;
}

std::string SystemName() {
  const std::string kernel = KernelName();
  const std::string distribution = DistributionName();
  return distribution.empty() ? kernel : kernel + " " + distribution;
}

bool VersionAtLeast(int32_t major, int32_t minor, int32_t servicePackMajor) {
  constexpr std::array<int32_t, 3> kAnswered = {10, 0, 0};
  const std::array<int32_t, 3> asked = {major, minor, servicePackMajor};
  return asked <= kAnswered;
}

std::string RandomUuid() {
  std::array<uint8_t, 16> bytes{};
  ssize_t got = -1;
  do {
    got = getrandom(bytes.data(), bytes.size(), 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(bytes.size())) return std::string();
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  return FormatUuid(bytes, "0123456789abcdef");
}

bool OpenInBrowser(std::string_view url) {
  if (!IsBrowsableUrl(url)) return false;
  UrlOpener opener;
  {
    SOverrides& overrides = Overrides();
    std::lock_guard lock(overrides.mutex);
    opener = overrides.opener;
  }
  const std::string text(url);
  return opener ? opener(text) : SpawnXdgOpen(text);
}

void IgnoreBrokenPipes() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

// Under the address sanitizer its own allocator holds the heap: glibc's has
// nothing to return, and its first call would start glibc's allocator on the
// calling thread, whose exit then upsets glibc's count of the main arena's
// threads (an abort at thread exit).
void ReturnFreeHeap() {
#if !defined(__SANITIZE_ADDRESS__)
  malloc_trim(0);
#endif
}

void UseUrlOpenerForTests(UrlOpener opener) {
  SOverrides& overrides = Overrides();
  std::lock_guard lock(overrides.mutex);
  overrides.opener = std::move(opener);
}

void UseTestSystem(const STestSystem& system) {
  SOverrides& overrides = Overrides();
  std::lock_guard lock(overrides.mutex);
  overrides.system = system;
}

void UseRealSystem() {
  SOverrides& overrides = Overrides();
  std::lock_guard lock(overrides.mutex);
  overrides.system.reset();
}

}  // namespace platform::system
