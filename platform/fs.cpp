#include "platform/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <random>

namespace platform::fs {

namespace {

std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<void()>& BeforeReplaceHook() {
  static std::function<void()> hook;
  return hook;
}

// Removes a failed write's temporary file, keeping the failure's errno for
// the caller's message.
void DiscardTemporary(const std::string& temporaryPath) {
  const int error = errno;
  ::unlink(temporaryPath.c_str());
  errno = error;
}

void RunBeforeReplaceHook() {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(HookMutex());
    hook = BeforeReplaceHook();
  }
  if (hook) hook();
}

int OpenFlags(Access access, Disposition disposition) {
  int flags = O_CLOEXEC;
  switch (access) {
    case Access::Read:
      flags |= O_RDONLY;
      break;
    case Access::Write:
      flags |= O_WRONLY;
      break;
    case Access::ReadWrite:
      flags |= O_RDWR;
      break;
  }
  switch (disposition) {
    case Disposition::OpenExisting:
      break;
    case Disposition::CreateOrTruncate:
      flags |= O_CREAT | O_TRUNC;
      break;
    case Disposition::CreateOrAppend:
      flags |= O_CREAT | O_APPEND;
      break;
    case Disposition::CreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
  }
  return flags;
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int descriptor;
  do {
    descriptor = ::open(path, flags, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool IsDirectoryDescriptor(int descriptor) {
  struct stat info {};
  return ::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A name beside the target that no other writer picks: process id, a counter
// and random bits, created exclusively.
std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<uint64_t> counter{0};
  thread_local std::mt19937_64 random{std::random_device{}()};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(random() & 0xffffff);
}

CHandle CreateExclusive(const std::string& path, std::string& createdPath) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    createdPath = TemporaryNameFor(path);
    CHandle handle = CHandle::Open(createdPath, Access::Write, Disposition::CreateNew);
    if (handle.IsValid()) return handle;
    if (errno != EEXIST) break;
  }
  createdPath.clear();
  return CHandle();
}

// A replaced file keeps its permission bits (a 0600 file stays private).
void KeepPermissionsOf(const std::string& path, int descriptor) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) ::fchmod(descriptor, info.st_mode & 07777);
}

void SyncFolder(const std::string& folder) {
  const int descriptor = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

CHandle::CHandle(CHandle&& other) noexcept : m_descriptor(other.m_descriptor) { other.m_descriptor = -1; }

CHandle& CHandle::operator=(CHandle&& other) noexcept {
  if (this == &other) return *this;
  Close();
  m_descriptor = other.m_descriptor;
  other.m_descriptor = -1;
  return *this;
}

CHandle::~CHandle() { Close(); }

CHandle CHandle::Open(const std::string& path, Access access, Disposition disposition) {
  // Created files are the player's own (logs, settings, caches): private.
  const int descriptor = OpenRetrying(path.c_str(), OpenFlags(access, disposition), 0600);
  if (descriptor < 0) return CHandle();
  if (IsDirectoryDescriptor(descriptor)) {
    ::close(descriptor);
    return CHandle();
  }
  // Reads of an appending file start where its writes go, at the end.
  if (disposition == Disposition::CreateOrAppend) ::lseek(descriptor, 0, SEEK_END);
  return CHandle(descriptor);
}

CHandle CHandle::OpenRegular(const std::string& path, Access access, Disposition disposition) {
  const int descriptor = OpenRetrying(path.c_str(), OpenFlags(access, disposition) | O_NONBLOCK, 0600);
  if (descriptor < 0) return CHandle();
  struct stat info {};
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    return CHandle();
  }
  if (disposition == Disposition::CreateOrAppend) ::lseek(descriptor, 0, SEEK_END);
  return CHandle(descriptor);
}

bool CHandle::Size(uint64_t& size) const {
  if (!IsValid()) return false;
  struct stat info {};
  if (::fstat(m_descriptor, &info) != 0) return false;
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

size_t CHandle::Read(void* buffer, size_t count) {
  if (!IsValid()) return 0;
  auto* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(m_descriptor, bytes + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

size_t CHandle::Write(const void* buffer, size_t count) {
  if (!IsValid()) return 0;
  const auto* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(m_descriptor, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  return done;
}

bool CHandle::SeekFromStart(int64_t position) {
  if (!IsValid() || position < 0) return false;
  return ::lseek(m_descriptor, static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool CHandle::Sync() {
  if (!IsValid()) return false;
  int result;
  do {
    result = ::fsync(m_descriptor);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool CHandle::Close() {
  if (!IsValid()) return true;
  const int result = ::close(m_descriptor);
  m_descriptor = -1;
  return result == 0;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeDirectories(const std::string& path) {
  if (path.empty() || IsDirectory(path)) return false;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return !error && IsDirectory(path);
}

bool RemoveFile(const std::string& path) {
  if (path.empty() || IsDirectory(path)) return false;
  return ::unlink(path.c_str()) == 0;
}

std::optional<std::string> Absolute(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return std::nullopt;
  return absolute.lexically_normal().string();
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool ReplaceWhole(const std::string& path, std::span<const std::byte> bytes) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  if (IsDirectory(path)) {
    errno = EISDIR;
    return false;
  }
  std::string temporaryPath;
  CHandle temporary = CreateExclusive(path, temporaryPath);
  if (!temporary.IsValid()) return false;
  KeepPermissionsOf(path, temporary.Descriptor());
  const bool written = temporary.Write(bytes.data(), bytes.size()) == bytes.size() && temporary.Sync();
  const bool closed = temporary.Close();
  if (!written || !closed) {
    DiscardTemporary(temporaryPath);
    return false;
  }
  RunBeforeReplaceHook();
  if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
    DiscardTemporary(temporaryPath);
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

void SetBeforeReplaceHookForTests(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(HookMutex());
  BeforeReplaceHook() = std::move(hook);
}

}  // namespace platform::fs
