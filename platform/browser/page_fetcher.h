#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/browser/response.h"

namespace platform::browser {

// One page request with libcurl, made on the IO thread: no redirect is
// followed (the browser takes each hop through its navigation check), only
// http, https and file URLs are fetched, and "about:blank" is built in.
class CPageFetcher {
 public:
  struct SResult {
    // 0 when the response arrived, else a network error code (browser_records.h).
    int32_t errorCode = 0;
    std::string errorText;
    int32_t status = 0;
    CResponse::THeaderMap headers;
    std::string body;
    // The absolute target of a 3xx answer with a Location header, else "".
    std::string redirectUrl;
  };

  // Fetches the URL, sending `cookieHeader` when it is not empty. Returns
  // early with kErrAborted when `cancel` turns true.
  static SResult Fetch(const std::string& url, const std::string& cookieHeader, const std::atomic<bool>& cancel);
};

}  // namespace platform::browser
