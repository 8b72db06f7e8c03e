// Bytes as the web cache's index file: no crash or leak, a text the reader
// takes prints back to a text it takes again with the same entries, and a
// refused text leaves the index empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tndpokerlib/media/cached_files_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndpokerlib::CTndCachedFilesIndex index;
  if (!index.Parse(reinterpret_cast<const char*>(data), size)) {
    if (index.GetCount() != 0) std::abort();
    return 0;
  }
  const TTndString<char> printed = index.Serialize();
  tndpokerlib::CTndCachedFilesIndex again;
  if (!again.Parse(printed.data(), printed.size()) || again.GetCount() != index.GetCount()) std::abort();
  if (again.Serialize() != printed) std::abort();
  return 0;
}
