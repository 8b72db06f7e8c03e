#include "platform/instance_gate.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/folders.h"

namespace platform {

namespace {

constexpr char kLockFileName[] = "lock";
constexpr char kSocketFileName[] = "socket";
constexpr int kConnectAttempts = 100;
constexpr auto kConnectRetryDelay = std::chrono::milliseconds(10);
constexpr int kSendTimeoutSeconds = 5;

// The folder tests put the gates under; empty for the system's.
struct STestFolder {
  std::mutex mutex;
  std::string folder;
};

STestFolder& TestFolder() {
  static STestFolder testFolder;
  return testFolder;
}

// A closed descriptor unless released, so that every early return closes.
class CDescriptor {
 public:
  explicit CDescriptor(int descriptor) : m_descriptor(descriptor) {}
  ~CDescriptor() {
    if (m_descriptor >= 0) close(m_descriptor);
  }
  CDescriptor(const CDescriptor&) = delete;
  CDescriptor& operator=(const CDescriptor&) = delete;

  int Get() const { return m_descriptor; }
  int Release() { return std::exchange(m_descriptor, -1); }

 private:
  int m_descriptor;
};

std::string Joined(const std::string& folder, std::string_view name) {
  if (!folder.empty() && folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// The name as one safe path segment: letters, digits and "-" stay, every
// other byte (the "\" of a Windows object name, dots) becomes "_".
std::string FolderNameOf(std::string_view name) {
  std::string safe;
  for (char c : name) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    safe.push_back(kept ? c : '_');
  }
  return safe;
}

// True when the folder is a real directory of this user that nobody else
// may enter.
bool IsPrivateFolder(const std::string& folder) {
  struct stat facts {};
  if (lstat(folder.c_str(), &facts) != 0) return false;
  return S_ISDIR(facts.st_mode) && facts.st_uid == geteuid() && (facts.st_mode & 077) == 0;
}

std::optional<std::string> GateFolder(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::string folderName = FolderNameOf(name);
  {
    STestFolder& test = TestFolder();
    std::lock_guard lock(test.mutex);
    if (!test.folder.empty()) return Joined(test.folder, folderName);
  }
  // A runtime folder that is not the user's own (left over after a change of
  // user) is passed over, as if unset.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) return Joined(runtime, folderName);
  return Joined(folders::ScratchRoot(), folderName + "-" + std::to_string(geteuid()));
}

bool MakePrivateFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) == 0) {
    // The umask may have taken the owner's own bits.
    chmod(folder.c_str(), 0700);
  } else if (errno != EEXIST) {
    return false;
  }
  return IsPrivateFolder(folder);
}

std::optional<sockaddr_un> SocketAddress(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool PeerIsThisUser(int descriptor) {
  ucred peer{};
  socklen_t length = sizeof(peer);
  if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
  return peer.uid == geteuid();
}

// Up to the first NUL, at most the hand-over size, not ending inside a UTF-8
// sequence (a cut backs off over at most three continuation bytes).
std::string_view HandoverText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  if (text.size() <= CInstanceGate::kMaxHandoverBytes) return text;
  size_t end = CInstanceGate::kMaxHandoverBytes;
  const auto continues = [&](size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
  for (int step = 0; step < 3 && end > 0 && continues(end); ++step) --end;
  if (continues(end)) end = CInstanceGate::kMaxHandoverBytes;
  return text.substr(0, end);
}

// True when some process holds the gate's lock.
bool IsClaimed(const std::string& folder) {
  const CDescriptor lockFile(open(Joined(folder, kLockFileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (lockFile.Get() < 0) return false;
  return flock(lockFile.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// Connects to the holder's socket, waiting briefly while the holder has
// claimed the gate but not yet started listening.
bool ConnectToHolder(int descriptor, const std::string& folder, const sockaddr_un& address) {
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != ENOENT && errno != ECONNREFUSED) return false;
    if (!IsClaimed(folder)) return false;
    std::this_thread::sleep_for(kConnectRetryDelay);
  }
  return false;
}

bool SendAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

}  // namespace

std::unique_ptr<CInstanceGate> CInstanceGate::TryClaim(std::string_view name) {
  const std::optional<std::string> folder = GateFolder(name);
  if (!folder || !MakePrivateFolder(*folder)) return nullptr;
  CDescriptor lockFile(open(Joined(*folder, kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (lockFile.Get() < 0 || flock(lockFile.Get(), LOCK_EX | LOCK_NB) != 0) return nullptr;
  const std::string socketPath = Joined(*folder, kSocketFileName);
  const std::optional<sockaddr_un> address = SocketAddress(socketPath);
  if (!address) return nullptr;
  CDescriptor listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (listener.Get() < 0) return nullptr;
  // Whatever a previous holder left there is stale: the claim is ours now.
  unlink(socketPath.c_str());
  if (bind(listener.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) return nullptr;
  if (listen(listener.Get(), SOMAXCONN) != 0) {
    unlink(socketPath.c_str());
    return nullptr;
  }
  return std::unique_ptr<CInstanceGate>(new CInstanceGate(lockFile.Release(), listener.Release(), socketPath));
}

bool CInstanceGate::HandTo(std::string_view name, std::string_view commandLine) {
  const std::optional<std::string> folder = GateFolder(name);
  if (!folder || !IsPrivateFolder(*folder)) return false;
  const std::optional<sockaddr_un> address = SocketAddress(Joined(*folder, kSocketFileName));
  if (!address) return false;
  const CDescriptor connection(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (connection.Get() < 0) return false;
  const timeval timeout{kSendTimeoutSeconds, 0};
  setsockopt(connection.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
  if (!ConnectToHolder(connection.Get(), *folder, *address)) return false;
  if (!PeerIsThisUser(connection.Get())) return false;
  if (!SendAll(connection.Get(), HandoverText(commandLine))) return false;
  return shutdown(connection.Get(), SHUT_WR) == 0;
}

void CInstanceGate::UseRuntimeFolderForTests(const std::string& folder) {
  STestFolder& test = TestFolder();
  std::lock_guard lock(test.mutex);
  test.folder = folder;
}

CInstanceGate::CInstanceGate(int lockDescriptor, int listenDescriptor, std::string socketPath)
    : m_lockDescriptor(lockDescriptor), m_listenDescriptor(listenDescriptor), m_socketPath(std::move(socketPath)) {}

CInstanceGate::~CInstanceGate() {
  while (!m_pending.empty()) DropFront();
  close(m_listenDescriptor);
  // Removed while the claim is still held, so that it cannot be a successor's.
  unlink(m_socketPath.c_str());
  close(m_lockDescriptor);
}

std::optional<std::string> CInstanceGate::NextHandover() {
  AcceptWaiting();
  while (!m_pending.empty()) {
    const EArrival arrival = ReadFront();
    if (arrival == EArrival::Complete) {
      std::string text = std::move(m_pending.front().text);
      DropFront();
      text.resize(std::min(text.find('\0'), text.size()));
      return text;
    }
    const bool patient = clock::MonotonicNs() - m_pending.front().acceptedNs < kHandoverPatienceNs;
    if (arrival == EArrival::Waiting && patient) return std::nullopt;
    DropFront();
  }
  return std::nullopt;
}

void CInstanceGate::AcceptWaiting() {
  for (;;) {
    const int connection = accept4(m_listenDescriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    if (!PeerIsThisUser(connection)) {
      close(connection);
      continue;
    }
    m_pending.push_back({connection, std::string(), clock::MonotonicNs()});
  }
}

CInstanceGate::EArrival CInstanceGate::ReadFront() {
  SPending& front = m_pending.front();
  std::array<char, kMaxHandoverBytes> buffer{};
  for (;;) {
    const size_t room = kMaxHandoverBytes - front.text.size();
    if (room == 0) return EArrival::Complete;
    const ssize_t got = recv(front.descriptor, buffer.data(), room, MSG_DONTWAIT);
    if (got == 0) return EArrival::Complete;
    if (got > 0) {
      front.text.append(buffer.data(), static_cast<size_t>(got));
      continue;
    }
    if (errno == EINTR) continue;
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? EArrival::Waiting : EArrival::Broken;
  }
}

void CInstanceGate::DropFront() {
  close(m_pending.front().descriptor);
  m_pending.pop_front();
}

std::string ProcessCommandLine() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  size_t start = 0;
  while (start < raw.size()) {
    const size_t end = std::min(raw.find('\0', start), raw.size());
    arguments.emplace_back(raw, start, end - start);
    start = end + 1;
  }
  return JoinCommandLine(arguments);
}

std::string JoinCommandLine(std::span<const std::string> arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line.push_back(' ');
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
      line += argument;
      continue;
    }
    line.push_back('"');
    size_t backslashes = 0;
    for (char c : argument) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Backslashes count as escapes only before a quote.
      line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
      backslashes = 0;
      line.push_back(c);
    }
    line.append(backslashes * 2, '\\');
    line.push_back('"');
  }
  return line;
}

}  // namespace platform
