#include "foundation/file.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "foundation/path_resolver.h"

namespace {

using platform::fs::Access;
using platform::fs::CHandle;
using platform::fs::Disposition;

constexpr ETndPrefixRule kNext = ETndPrefixRule::Next;
constexpr ETndPrefixRule kFinal = ETndPrefixRule::Final;
constexpr ETndPrefixRule kSkipped = ETndPrefixRule::Skipped;

constexpr STndPathRules kOpenRules{true, kNext, kNext, kNext, kSkipped};
constexpr STndPathRules kFileExistsRules{false, kNext, kFinal, kFinal, kSkipped};
constexpr STndPathRules kDirectoryExistsRules{false, kNext, kFinal, kFinal, kFinal};
// A cached copy is all "cache:" may delete: the installed copy behind it stays.
constexpr STndPathRules kDeleteFileRules{false, kFinal, kFinal, kFinal, kFinal};
constexpr STndPathRules kCreateDirectoryRules{false, kNext, kNext, kNext, kNext};

constexpr size_t kMd5ChunkBytes = 4096;

struct SOpenRequest {
  Access access;
  Disposition disposition;
};

std::optional<SOpenRequest> OpenRequestFor(uint32_t mode) {
  const bool read = (mode & kTndFileRead) != 0;
  const bool write = (mode & kTndFileWrite) != 0;
  const bool append = (mode & kTndFileAppend) != 0;
  const bool readWrite = (mode & kTndFileReadWrite) != 0;
  std::optional<Disposition> disposition;
  if (append) {
    disposition = Disposition::CreateOrAppend;
  } else if (write) {
    disposition = Disposition::CreateOrTruncate;
  } else if (read) {
    disposition = Disposition::OpenExisting;
  }
  if (!disposition) return std::nullopt;
  const bool writes = write || append;
  if (readWrite || (read && writes)) return SOpenRequest{Access::ReadWrite, *disposition};
  return SOpenRequest{writes ? Access::Write : Access::Read, *disposition};
}

bool CreatesFile(uint32_t mode) { return (mode & (kTndFileWrite | kTndFileAppend)) != 0; }

// Makes the candidate's folder when it is missing, for a write only: a read
// of a missing file leaves the tree as it was.
void EnsureFolderFor(const TTndString<char>& candidate) {
  const TTndString<char> folder = TndGetPathDirectory(candidate);
  if (platform::fs::IsDirectory(folder)) return;
  TndCreateDirectoryAbs(folder.c_str());
}

void EnsureFolderForCandidate(const STndPathCandidate& candidate, bool forWriting) {
  if (!forWriting || candidate.kind == ETndCandidateKind::Plain) return;
  EnsureFolderFor(candidate.realPath);
}

std::optional<std::string> AbsoluteRealPath(const char* path) {
  if (path == nullptr) return std::nullopt;
  const TTndString<char> normalized = TndNormalizeSeparators(path);
  if (!platform::fs::IsAbsolute(normalized)) return std::nullopt;
  return normalized;
}

struct SDigestContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

CTndFile::CTndFile(const TTndString<char>& path, uint32_t mode) : m_path(path), m_mode(mode) { Open(); }

bool CTndFile::Open() {
  if (m_path.empty()) return false;
  if (IsOpen()) return true;
  return TndResolveVirtualPath(m_path, kOpenRules, [this](const STndPathCandidate& candidate) {
    EnsureFolderForCandidate(candidate, CreatesFile(m_mode));
    const bool opened = OpenRealPath(candidate.realPath);
    if (!opened && candidate.kind == ETndCandidateKind::Plain) m_fullPath.clear();
    return opened;
  });
}

bool CTndFile::IsOpen() const { return m_handle.IsValid(); }

uint32_t CTndFile::GetSize() const { return static_cast<uint32_t>(GetSize64()); }

uint64_t CTndFile::GetSize64() const {
  uint64_t size = 0;
  if (!m_handle.Size(size)) return 0;
  return size;
}

uint32_t CTndFile::Read(void* buffer, uint32_t count) {
  if (!IsOpen() || buffer == nullptr) return 0;
  return static_cast<uint32_t>(m_handle.Read(buffer, count));
}

uint32_t CTndFile::Write(const void* buffer, uint32_t count) {
  if (!IsOpen() || buffer == nullptr) return 0;
  return static_cast<uint32_t>(m_handle.Write(buffer, count));
}

bool CTndFile::Seek(int32_t position) { return IsOpen() && m_handle.SeekFromStart(position); }

void CTndFile::Close() { m_handle.Close(); }

void CTndFile::SetMode(uint32_t mode) { m_mode = mode; }

const TTndString<char>& CTndFile::GetFullPath() const { return m_fullPath; }

const platform::fs::CHandle& CTndFile::GetHandle() const { return m_handle; }

bool CTndFile::OpenRealPath(const TTndString<char>& realPath) {
  m_handle = TndOpenFileHandle(realPath.c_str(), m_mode);
  if (!IsOpen()) return false;
  if (auto absolute = platform::fs::Absolute(realPath)) m_fullPath = *absolute;
  return true;
}

platform::fs::CHandle TndOpenFileHandle(const char* path, uint32_t mode) {
  if (path == nullptr || *path == '\0') return CHandle();
  const auto request = OpenRequestFor(mode);
  if (!request) return CHandle();
  const std::string real = TndNormalizeSeparators(path);
  if ((mode & kTndFileRegularOnly) != 0) return CHandle::OpenRegular(real, request->access, request->disposition);
  return CHandle::Open(real, request->access, request->disposition);
}

bool TndFileExists(const TTndString<char>& path) {
  return TndResolveVirtualPath(path, kFileExistsRules, [](const STndPathCandidate& candidate) {
    return platform::fs::Exists(candidate.realPath);
  });
}

bool TndDirectoryExists(const TTndString<char>& path) {
  return TndResolveVirtualPath(path, kDirectoryExistsRules, [](const STndPathCandidate& candidate) {
    return platform::fs::IsDirectory(candidate.realPath);
  });
}

bool TndCreateDirectory(const TTndString<char>& path) {
  return TndResolveVirtualPath(path, kCreateDirectoryRules, [](const STndPathCandidate& candidate) {
    return TndCreateDirectoryAbs(candidate.realPath.c_str());
  });
}

bool TndDeleteFile(const TTndString<char>& path) {
  return TndResolveVirtualPath(path, kDeleteFileRules, [](const STndPathCandidate& candidate) {
    return platform::fs::RemoveFile(candidate.realPath);
  });
}

bool TndFileExistsAbs(const char* path) {
  const auto absolute = AbsoluteRealPath(path);
  return absolute && platform::fs::Exists(*absolute);
}

bool TndDirectoryExistsAbs(const char* path) {
  const auto absolute = AbsoluteRealPath(path);
  return absolute && platform::fs::IsDirectory(*absolute);
}

bool TndCreateDirectoryAbs(const char* path) {
  const auto absolute = AbsoluteRealPath(path);
  return absolute && platform::fs::MakeDirectories(*absolute);
}

bool TndDeleteFileAbs(const char* path) {
  const auto absolute = AbsoluteRealPath(path);
  return absolute && platform::fs::RemoveFile(*absolute);
}

bool TndGetFileMd5(const TTndString<char>& path, TTndString<char>& md5) {
  CTndFile file(path, kTndFileRead | kTndFileBinary | kTndFileRegularOnly);
  if (!file.IsOpen()) return false;
  std::unique_ptr<EVP_MD_CTX, SDigestContextDeleter> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return false;
  unsigned char chunk[kMd5ChunkBytes];
  uint32_t got = file.Read(chunk, sizeof(chunk));
  while (got != 0) {
    if (EVP_DigestUpdate(context.get(), chunk, got) != 1) return false;
    got = file.Read(chunk, sizeof(chunk));
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &digestLength) != 1) return false;
  TTndString<char> hex;
  for (unsigned int i = 0; i < digestLength; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
    hex += pair;
  }
  md5 = hex;
  return true;
}

bool TndWriteWholeFile(const TTndString<char>& path, const void* data, size_t size) {
  if (data == nullptr && size != 0) return false;
  const std::span<const std::byte> bytes(static_cast<const std::byte*>(data), size);
  return TndResolveVirtualPath(path, kOpenRules, [bytes](const STndPathCandidate& candidate) {
    EnsureFolderForCandidate(candidate, true);
    return platform::fs::ReplaceWhole(candidate.realPath, bytes);
  });
}
