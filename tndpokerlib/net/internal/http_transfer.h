#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <curl/curl.h>

#include "foundation/string.h"
#include "tndpokerlib/net/http_headers.h"
#include "tndpokerlib/net/http_listener_settings.h"

namespace tndpokerlib {

enum class EHttpMethod { Get, Post, Head };

// One queued request of an HTTP client, with the settings it was queued with.
struct SHttpRequest {
  EHttpMethod method = EHttpMethod::Get;
  TTndString<char> url;
  TTndString<char> body;
  TndHttpHeaderLines headers;
  // Non-empty: a successful (2xx) reply body goes to this file instead of memory.
  TTndString<char> filePath;
  // With a file: continue it from its current size instead of emptying it.
  bool resume = false;
  SHttpListenerSettings settings;
  uint64_t requestId = 0;
  // Cancelled while it waited: it ends as aborted without a transfer.
  bool cancelled = false;
};

// What one transfer produced: the libcurl result code (0 for success) and the
// final response's status, header block and in-memory body.
struct SHttpResult {
  int32_t transferCode = 0;
  int32_t httpStatus = 0;
  TTndString<char> headers;
  TTndString<char> body;
};

using THttpProgressHook =
    std::function<void(int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal, int64_t uploaded)>;

// Performs the requests of one HTTP client, one at a time, on a libcurl easy
// handle driven by a multi handle of its own so that another thread can wake
// a waiting transfer to abort it. The easy handle is kept between requests,
// and with it the client's cookies and connections; each request sets every
// option that differs between requests instead of resetting the handle,
// which would lose the cookie engine's file list. Run belongs to the
// client's worker thread; Wakeup may be called from any thread.
class CHttpTransfer {
 public:
  // Null when libcurl cannot make the handles.
  static std::unique_ptr<CHttpTransfer> Create();
  ~CHttpTransfer();
  CHttpTransfer(const CHttpTransfer&) = delete;
  CHttpTransfer& operator=(const CHttpTransfer&) = delete;

  // Runs the request to its end. A raised `abort` ends it with libcurl's
  // aborted-by-callback code 42; plain "http" is allowed only to loopback
  // hosts, and any scheme but http and https is refused with code 1.
  SHttpResult Run(const SHttpRequest& request, const std::atomic<bool>& abort, const THttpProgressHook& progress);
  // Makes a waiting Run look at its abort flag at once.
  void Wakeup();

 private:
  struct SContext;

  CHttpTransfer(CURL* easy, CURLM* multi);
  // The options every request shares; false when libcurl refuses one.
  bool SetFixedOptions();
  // The libcurl code of the first request option refused, or of a download
  // file that cannot be opened (23); 0 when all is set.
  int32_t Configure(const SHttpRequest& request, SContext& context, curl_slist* headerList);
  int32_t Perform(const std::atomic<bool>& abort);
  int32_t FinishedCode();

  CURL* m_easy;
  CURLM* m_multi;
  // libcurl's built-in authority file, put back when a request names none.
  TTndString<char> m_defaultCaFile;
};

}  // namespace tndpokerlib
