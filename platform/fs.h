#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// Plain file-system operations on real paths (UTF-8, "/" separators). Relative
// paths are taken from the working directory, as the system calls take them.
namespace platform::fs {

enum class Access { Read, Write, ReadWrite };

enum class Disposition {
  OpenExisting,      // a missing file fails
  CreateOrTruncate,  // an existing file is emptied
  CreateOrAppend,    // starts at the end; every write goes to the end, also with other appenders
  CreateNew,         // an existing file fails (errno EEXIST)
};

// An open file descriptor (close-on-exec), closed when the handle goes away.
// Move-only; a default-constructed or failed handle is not valid.
//   CHandle file = CHandle::Open("/x/settings.dat", Access::Read, Disposition::OpenExisting);
class CHandle {
 public:
  CHandle() = default;
  CHandle(CHandle&& other) noexcept;
  CHandle& operator=(CHandle&& other) noexcept;
  CHandle(const CHandle&) = delete;
  CHandle& operator=(const CHandle&) = delete;
  ~CHandle();

  // Directories are refused, so that only files come back open.
  static CHandle Open(const std::string& path, Access access, Disposition disposition);
  // The same for the client's stored files: only a regular file opens, and a
  // FIFO or device put in its place is refused without blocking on it.
  static CHandle OpenRegular(const std::string& path, Access access, Disposition disposition);

  bool IsValid() const { return m_descriptor >= 0; }
  int Descriptor() const { return m_descriptor; }
  // False when the handle is not valid or the system cannot tell the size.
  bool Size(uint64_t& size) const;
  // Both loop over short transfers; they stop early only at the end of the
  // file or on an error, and return the bytes moved.
  size_t Read(void* buffer, size_t count);
  size_t Write(const void* buffer, size_t count);
  bool SeekFromStart(int64_t position);
  bool Sync();
  // False only when the system reports an error closing (data may be lost);
  // the handle is not valid afterwards either way.
  bool Close();

 private:
  explicit CHandle(int descriptor) : m_descriptor(descriptor) {}

  int m_descriptor = -1;
};

// A file or a directory of that name exists.
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Creates the directory with every missing parent; false when it already
// existed or could not be made.
bool MakeDirectories(const std::string& path);
// Files only; a directory is never removed.
bool RemoveFile(const std::string& path);
// The path made absolute against the working directory and cleaned of "."
// and ".." parts; no link is followed and the path need not exist.
std::optional<std::string> Absolute(const std::string& path);
bool IsAbsolute(const std::string& path);

// Replaces the file at `path` with `bytes` so that readers and a crash see
// either the old file or the new one whole: a temporary file in the same
// folder is written and flushed to disk, renamed over the target, and the
// folder is flushed. True only once the rename has happened; on failure the
// temporary file is removed, the target is left as it was and errno says why
// (EISDIR for a folder at `path`).
bool ReplaceWhole(const std::string& path, std::span<const std::byte> bytes);

// Called by ReplaceWhole after the temporary file is on disk and before the
// rename, so that a test can stop the process at that point. An empty
// function removes the hook.
void SetBeforeReplaceHookForTests(std::function<void()> hook);

}  // namespace platform::fs
