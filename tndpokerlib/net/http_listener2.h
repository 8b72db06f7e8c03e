#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "foundation/string.h"
#include "tndpokerlib/net/http_headers.h"
#include "tndpokerlib/net/http_listener_settings.h"

class CTndParameterSet;

namespace tndpokerlib {

class CHttpListenerPoolService;
class CHttpTransfer;
struct SHttpRequest;

// One HTTP client. Its requests are queued and run one after the other on
// the client's own worker thread (started by the first request, joined when
// the client is destroyed); the completion or failure callback of each runs
// on that thread when the request ends. Users take a client from the pool
// service and re-post what they need as numbered messages. Server
// certificates are always verified, and plain HTTP goes only to loopback
// hosts, so that session tokens never travel in the clear. Redirects are not
// followed: a 3xx reply completes with its status.
//   client->SetCompletedCallback([this](CTndHttpListener2* c, int32_t status) { OnDone(c, status); });
//   client->Post(url, body, TndContentTypeJsonHeaders);
class CTndHttpListener2 {
 public:
  // Transfer code of a request ended by Abort (libcurl's aborted-by-callback).
  static constexpr int32_t kTransferAborted = 42;

  // Runs after a request that ended without a transfer error, whatever its status.
  using CompletedCallback = std::function<void(CTndHttpListener2* client, int32_t httpStatus)>;
  // Runs after a transfer error with libcurl's code; the status is 0 when no
  // response came.
  using FailedCallback = std::function<void(CTndHttpListener2* client, int32_t transferCode, int32_t httpStatus)>;
  // Runs on the worker thread, in the middle of the transfer, whenever one of
  // the counts changed; the client must not be destroyed from inside it.
  using ProgressCallback = std::function<void(CTndHttpListener2* client, int64_t downloadTotal, int64_t downloaded,
                                              int64_t uploadTotal, int64_t uploaded)>;

  CTndHttpListener2();
  explicit CTndHttpListener2(const SHttpListenerSettings& settings);
  // Ends a running transfer and drops the queued requests, calling back for
  // neither (a callback already under way finishes first), and joins the
  // worker; destroyed from one of its own callbacks, it lets the worker end
  // on its own instead.
  virtual ~CTndHttpListener2();
  CTndHttpListener2(const CTndHttpListener2&) = delete;
  CTndHttpListener2& operator=(const CTndHttpListener2&) = delete;

  // Each setter stores the callback and answers true only while no request
  // runs or waits; from inside a callback of the last request it is allowed.
  bool SetCompletedCallback(CompletedCallback callback);
  bool SetCompletionCallback(CompletedCallback callback) { return SetCompletedCallback(std::move(callback)); }
  bool SetFailedCallback(FailedCallback callback);
  bool SetFailureCallback(FailedCallback callback) { return SetFailedCallback(std::move(callback)); }
  bool SetErrorCallback(FailedCallback callback) { return SetFailedCallback(std::move(callback)); }
  bool SetProgressCallback(ProgressCallback callback);

  // Both apply to the requests queued afterwards.
  void SetConnectTimeout(int32_t seconds);
  void SetSettings(const SHttpListenerSettings& settings);
  SHttpListenerSettings GetSettings() const;

  // Each queueing operation tags the request with the current request id and
  // answers whether it was accepted: false only when the client cannot make
  // its transfer handle or start its worker. Header lines are sent as given.
  // A URL that is refused (a scheme other than https, or plain http beyond
  // loopback) ends through the failure callback with code 1, a reply (or a
  // downloaded file) longer than the settings allow with code 63.
  bool Get(const TTndString<char>& url, const TndHttpHeaderLines& headers = {});
  // The query's parameters are appended as TndHttpUrlWithQuery renders them.
  bool Get(const TTndString<char>& url, const CTndParameterSet* query, const TndHttpHeaderLines& headers = {});
  bool GetWithQuery(const TTndString<char>& url, const CTndParameterSet* query = nullptr,
                    const TndHttpHeaderLines& headers = {});
  bool Post(const TTndString<char>& url, const TTndString<char>& body, const TndHttpHeaderLines& headers = {});
  bool Head(const TTndString<char>& url, const TndHttpHeaderLines& headers = {});
  // A GET whose successful (2xx) body goes to the file at the real path,
  // created or emptied when the request starts; a file that cannot be opened
  // fails the request with code 23. Any other reply's body stays in memory.
  bool DownloadToFile(const TTndString<char>& url, const TTndString<char>& filePath,
                      const TndHttpHeaderLines& headers = {});
  // The same, asking only for the bytes past the file's current size and
  // appending them; a server that ignores the range fails it with code 33.
  bool ResumeDownloadToFile(const TTndString<char>& url, const TTndString<char>& filePath,
                            const TndHttpHeaderLines& headers = {});

  // Of the last request that ended; empty before. Copies, any thread.
  TTndString<char> GetResponseBody() const;
  // The header block of the final response, status line included.
  TTndString<char> GetResponseHeaders() const;
  // For memory measurements: the bytes the last reply's body and headers hold.
  size_t GetResponseBytes() const;

  // Ends the running request and every waiting one, each through the failure
  // callback with kTransferAborted; false when there is none. Any thread.
  bool Abort();
  bool Cancel() { return Abort(); }

  // Takes the next value of the process-wide counter (from 1) as the id the
  // following requests are tagged with, and returns it.
  uint64_t NewRequestId();
  // On the worker thread (inside a callback) the id of the request that is
  // running or just ended; elsewhere the id new requests are tagged with.
  uint64_t GetRequestId() const;
  // Waits until no request is queued or running and no callback is being
  // called; false when the time ran out first.
  bool WaitIdle(std::chrono::milliseconds timeout) const;

 private:
  friend class CHttpListenerPoolService;
  struct SWorkerState;

  bool Queue(SHttpRequest request);
  // With the state lock held.
  bool StartWorker();
  static void WorkerMain(std::shared_ptr<SWorkerState> state, CTndHttpListener2* owner);
  // Ends with the callback, after which the client may be gone: nothing may
  // follow it.
  void RunRequest(const SHttpRequest& request);
  void ReportProgress(int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal, int64_t uploaded);

  // Pool side. The holder of a handed-out client let it go: no callback is
  // made from now on, while its requests still run to their end, and no
  // reply is kept, since nobody can read it.
  void ReleaseFromHolder();
  // Marks the client held again, with the settings and nothing left of its
  // last request; false while it is held or still has requests.
  bool TakeForReuse(const SHttpListenerSettings& settings);

  // Its lock guards every member below (the destructor alone reads m_worker
  // without it, when no other call can come).
  std::shared_ptr<SWorkerState> m_state;
  std::thread m_worker;
  std::unique_ptr<CHttpTransfer> m_transfer;
  CompletedCallback m_completed;
  FailedCallback m_failed;
  ProgressCallback m_progress;
  SHttpListenerSettings m_settings;
  TTndString<char> m_responseBody;
  TTndString<char> m_responseHeaders;
  uint64_t m_requestId = 0;
  bool m_heldByUser = false;
  // Let go by its pool holder and not taken again.
  bool m_released = false;
};

}  // namespace tndpokerlib
