// Raw response header text through the caching header readers. No crash; an
// ETag is always a piece of one of the text's lines, and a max-age that is
// read is never negative; one that is not leaves the out value alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tndpokerlib/net/http_cache_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string headers(reinterpret_cast<const char*>(data), size);
  const TTndString<char> etag = tndpokerlib::TndParseETagHeader(headers);
  if (!etag.empty() && headers.find(etag) == std::string::npos) std::abort();
  if (etag.find("\r\n") != std::string::npos) std::abort();
  int maxAge = -12345;
  if (!tndpokerlib::TndParseCacheControlMaxAge(headers, maxAge)) {
    if (maxAge != -12345) std::abort();
    return 0;
  }
  if (maxAge < 0) std::abort();
  return 0;
}
