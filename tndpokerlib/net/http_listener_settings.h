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
  // response header block; a longer reply fails the transfer.
  uint64_t maxResponseBytes = 64ull * 1024 * 1024;
  // Longest body a download writes to its file (counting from the request's
  // first byte, so a resumed range counts only what it adds); 0 leaves
  // downloads unlimited. A longer one fails the transfer.
  uint64_t maxFileBytes = 0;
};

}  // namespace tndpokerlib
