#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// How an HTTP client makes its transfers; the pool hands every client it
// gives out the pool's settings.
struct SHttpListenerSettings {
  // Time allowed for the connection to be made; 0 leaves libcurl's default.
  int32_t connectTimeoutSeconds = 0;
  // A PEM file of the certificate authorities to trust; empty trusts the
  // system's store.
  TTndString<char> caFile;
  // Longest response body kept in memory (after decompression) and longest
  // response header block; a longer reply fails the transfer. Downloads to a
  // file are not limited.
  uint64_t maxResponseBytes = 64ull * 1024 * 1024;
};

}  // namespace tndpokerlib
