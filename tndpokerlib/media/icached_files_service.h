#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/string.h"

class CTndMemoryMappedFile;

namespace tndpokerlib {

inline constexpr const char* kTndCachedFilesServiceGuid = "d223ef9c-bd76-4066-86db-567a73b2b9e1";

// What a cached-files request delivers: the file on disk, or its content in
// memory, with the request's user data.
struct STndRequestedCachedFileDataResponse {
  // The file to read (a real path or a virtual one); empty when the content
  // is delivered in memory or the request failed.
  TTndString<char> localFilePath;
  // Null unless the content is delivered in memory.
  std::shared_ptr<CTndMemoryMappedFile> memoryFile;
  // The content when it is delivered in memory, else null; valid during the
  // callback only.
  const uint8_t* data = nullptr;
  size_t size = 0;
  void* userData = nullptr;
  // False when the file could be neither downloaded nor taken from the cache.
  bool succeeded = false;
};

// A request: a URL, a virtual path ("app:/...") or a name relative to the
// service's configured base URL, and a value handed back untouched.
struct STndRequestedCachedFile {
  TTndString<char> file;
  void* userData = nullptr;
};

// The files of the web cache, downloaded once and revalidated by ETag.
class ITndCachedFilesService {
 public:
  using __SRequestedCachedFileDataResponse__ = STndRequestedCachedFileDataResponse;
  using TCompletion = std::function<void(const STndRequestedCachedFileDataResponse& response)>;

  virtual ~ITndCachedFilesService() = default;

  // Answers from the disk cache within the call when it can, else downloads
  // (or revalidates) the file and calls back on the download's thread. False,
  // with no callback, for an empty completion, an empty or unusable name, a
  // missing local file or a stopped service.
  virtual bool RequestFile(const STndRequestedCachedFile& request, TCompletion completion) = 0;
};

}  // namespace tndpokerlib
