#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/fs.h"

namespace platform::folders {

namespace {

std::mutex& TestRootsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<STestRoots>& TestRoots() {
  static std::optional<STestRoots> roots;
  return roots;
}

std::string WithoutTrailingSeparators(std::string folder) {
  while (folder.size() > 1 && folder.back() == kSeparator) folder.pop_back();
  return folder;
}

// Relative values of the XDG variables are invalid and ignored.
std::optional<std::string> AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != kSeparator) return std::nullopt;
  return WithoutTrailingSeparators(value);
}

std::optional<std::string> HomeFolder() {
  if (auto home = AbsoluteVariable("HOME")) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  if (entry.pw_dir == nullptr || entry.pw_dir[0] != kSeparator) return std::nullopt;
  return WithoutTrailingSeparators(entry.pw_dir);
}

// The quoted value after "XDG_DOCUMENTS_DIR=" on one line of user-dirs.dirs, with
// backslash escapes undone; none when the line sets something else.
std::optional<std::string> QuotedDocumentsValue(const std::string& line) {
  static const std::string key = "XDG_DOCUMENTS_DIR";
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line.compare(at, key.size(), key) != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + key.size());
  if (at == std::string::npos || line[at] != '=') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line[at] != '"') return std::nullopt;
  std::string value;
  for (++at; at < line.size(); ++at) {
    if (line[at] == '"') return value;
    if (line[at] == '\\' && at + 1 < line.size()) ++at;
    value += line[at];
  }
  return std::nullopt;
}

// "$HOME" or "$HOME/..." relative to the home, or an absolute path; anything
// else is not a folder the user can have meant.
std::optional<std::string> ExpandDocumentsValue(const std::string& value, const std::string& home) {
  static const std::string homeWord = "$HOME";
  if (value.compare(0, homeWord.size(), homeWord) == 0 &&
      (value.size() == homeWord.size() || value[homeWord.size()] == kSeparator)) {
    return WithoutTrailingSeparators(home + value.substr(homeWord.size()));
  }
  if (!value.empty() && value.front() == kSeparator) return WithoutTrailingSeparators(value);
  return std::nullopt;
}

// The file as text, or nothing: a FIFO in its place is not waited on, and a
// file far larger than any desktop writes is not read.
std::string ReadUserDirs(const std::string& path) {
  constexpr size_t kMaxUserDirsBytes = 64 * 1024;
  fs::CHandle file = fs::CHandle::OpenRegular(path, fs::Access::Read, fs::Disposition::OpenExisting);
  uint64_t size = 0;
  if (!file.IsValid() || !file.Size(size) || size > kMaxUserDirsBytes) return std::string();
  std::string text(static_cast<size_t>(size), '\0');
  text.resize(file.Read(text.data(), text.size()));
  return text;
}

std::optional<std::string> ConfiguredDocumentsFolder(const std::string& home) {
  const std::string configHome = AbsoluteVariable("XDG_CONFIG_HOME").value_or(home + "/.config");
  std::istringstream file(ReadUserDirs(configHome + "/user-dirs.dirs"));
  std::optional<std::string> folder;
  std::string line;
  // As when the shell reads the file, the last setting wins.
  while (std::getline(file, line)) {
    const auto value = QuotedDocumentsValue(line);
    if (!value) continue;
    if (auto expanded = ExpandDocumentsValue(*value, home)) folder = expanded;
  }
  return folder;
}

}  // namespace

std::string WorkingDirectory() {
  std::vector<char> buffer(1024);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "";
    buffer.resize(buffer.size() * 2);
  }
  return WithoutTrailingSeparators(buffer.data());
}

bool ChangeWorkingDirectory(const std::string& folder) { return !folder.empty() && ::chdir(folder.c_str()) == 0; }

std::string ExecutableDirectory() {
  std::vector<char> buffer(1024);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return "";
    if (static_cast<size_t>(length) < buffer.size()) {
      const std::string program(buffer.data(), static_cast<size_t>(length));
      const size_t slash = program.find_last_of(kSeparator);
      if (slash == std::string::npos) return "";
      return slash == 0 ? "/" : program.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> UserDataRoot() {
  if (const auto roots = GetTestRoots()) return WithoutTrailingSeparators(roots->data);
  if (auto data = AbsoluteVariable("XDG_DATA_HOME")) return data;
  const auto home = HomeFolder();
  if (!home) return std::nullopt;
  return *home + "/.local/share";
}

std::optional<std::string> UserDocumentsRoot() {
  if (const auto roots = GetTestRoots()) return WithoutTrailingSeparators(roots->documents);
  const auto home = HomeFolder();
  if (!home) return std::nullopt;
  if (auto configured = ConfiguredDocumentsFolder(*home)) return configured;
  return *home + "/Documents";
}

std::string ScratchRoot() {
  if (const auto roots = GetTestRoots()) return WithoutTrailingSeparators(roots->scratch);
  return AbsoluteVariable("TMPDIR").value_or("/tmp");
}

void UseTestRoots(const STestRoots& roots) {
  std::lock_guard<std::mutex> lock(TestRootsMutex());
  TestRoots() = roots;
}

void UseSystemRoots() {
  std::lock_guard<std::mutex> lock(TestRootsMutex());
  TestRoots().reset();
}

std::optional<STestRoots> GetTestRoots() {
  std::lock_guard<std::mutex> lock(TestRootsMutex());
  return TestRoots();
}

}  // namespace platform::folders
