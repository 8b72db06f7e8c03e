#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/string.h"
#include "platform/fs.h"

// Mode bits of CTndFile and TndOpenFileHandle; they may be combined.
inline constexpr uint32_t kTndFileRead = 1;
// Write access; an existing file is emptied, a missing one created.
inline constexpr uint32_t kTndFileWrite = 2;
// Write access; a missing file is created and every write goes to the end.
inline constexpr uint32_t kTndFileAppend = 4;
// Read and write access together.
inline constexpr uint32_t kTndFileReadWrite = 8;
// Carried for callers; files have no text mode here.
inline constexpr uint32_t kTndFileBinary = 16;
// Only a regular file opens: the client's stored files (settings, tiling,
// caches), where a FIFO or device in the file's place must not hang a read.
inline constexpr uint32_t kTndFileRegularOnly = 32;

// A file opened through a virtual path ("cache:/settings.dat", "cache:app:/assets/x")
// or a real one, with the mode bits above. The constructor opens it at once; the
// caller then asks IsOpen. Belongs to one thread at a time.
//   CTndFile file("cache:/settings.dat", kTndFileRead | kTndFileBinary);
//   if (file.IsOpen()) file.Read(buffer, file.GetSize());
class CTndFile {
 public:
  CTndFile(const TTndString<char>& path, uint32_t mode);
  virtual ~CTndFile() = default;
  CTndFile(const CTndFile&) = delete;
  CTndFile& operator=(const CTndFile&) = delete;

  // True when the file is open afterwards; true at once when it already was.
  // Every prefix of a chain is tried in turn ("temp:" cannot be opened). A
  // missing folder of a candidate is created for writing and appending, and
  // also for reading unless the file ships in the working directory.
  bool Open();
  bool IsOpen() const;
  // The low 32 bits of the size; 0 when the file is not open.
  uint32_t GetSize() const;
  // The whole size, for a reader that must refuse a file too large before
  // reading it; 0 when the file is not open.
  uint64_t GetSize64() const;
  // Both return the bytes moved; 0 when the file is not open.
  uint32_t Read(void* buffer, uint32_t count);
  uint32_t Write(const void* buffer, uint32_t count);
  // Moves to `position` from the start; false when the file is not open or the
  // position is refused (negative). Appending files still write at the end.
  bool Seek(int32_t position);
  // Closes the file, so that Open can run again (with SetMode's bits).
  void Close();
  void SetMode(uint32_t mode);
  // The real path of the last successful open, absolute.
  const TTndString<char>& GetFullPath() const;
  const platform::fs::CHandle& GetHandle() const;

 private:
  bool OpenRealPath(const TTndString<char>& realPath);

  platform::fs::CHandle m_handle;
  TTndString<char> m_path;
  TTndString<char> m_fullPath;
  uint32_t m_mode = 0;
};

// Opens a real path (UTF-8) with the mode bits. A mode without the read, write
// or append bit gives a handle that is not valid.
platform::fs::CHandle TndOpenFileHandle(const char* path, uint32_t mode);

// The operations on virtual paths follow a chain as far as each one's rule says:
// TndFileExists stops at "doc" and "app" and ignores "temp"; TndDirectoryExists
// and TndDeleteFile stop at "doc", "app" and "temp"; TndCreateDirectory tries
// every prefix. Only "cache" always falls through to the next prefix.
bool TndFileExists(const TTndString<char>& path);
bool TndDirectoryExists(const TTndString<char>& path);
// False when the directory already exists; parents are created with it.
bool TndCreateDirectory(const TTndString<char>& path);
// Deletes one file. "cache:app:/x" deletes the cached copy only: without one
// it fails and the installed copy stays.
bool TndDeleteFile(const TTndString<char>& path);

// The real-path forms take no prefixes and refuse relative paths.
bool TndFileExistsAbs(const char* path);
bool TndDirectoryExistsAbs(const char* path);
bool TndCreateDirectoryAbs(const char* path);
bool TndDeleteFileAbs(const char* path);

// The MD5 digest of the file as 32 lower-case hex digits; false, with `md5`
// untouched, when the file cannot be opened for reading.
bool TndGetFileMd5(const TTndString<char>& path, TTndString<char>& md5);

// Writes `size` bytes as the whole new content of the file at the virtual path,
// resolved as CTndFile::Open resolves it for writing (missing folders created).
// The old content stays whole until the new one is complete on disk. True only
// when every byte landed and the new file replaced the old one.
bool TndWriteWholeFile(const TTndString<char>& path, const void* data, size_t size);
