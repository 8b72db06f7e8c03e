#include "tndpokerlib/net/http_listener2.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>

#include "libvint/core/engine_log.h"
#include "tndpokerlib/net/http_url.h"
#include "tndpokerlib/net/internal/http_transfer.h"

namespace tndpokerlib {

namespace {

std::atomic<uint64_t> g_lastRequestId{0};

const char* MethodName(EHttpMethod method) {
  switch (method) {
    case EHttpMethod::Get:
      return "GET";
    case EHttpMethod::Post:
      return "POST";
    case EHttpMethod::Head:
      return "HEAD";
  }
  return "";
}

// The URL is logged without its query and credentials, which may hold
// session tokens or tickets.
void LogFailure(const SHttpRequest& request, const SHttpResult& result) {
  const TTndString<char> line =
      TTndString<char>::Format("[CTndHttpListener2::RunRequest] %s %s failed: %d (%s), HTTP status %d",
                               MethodName(request.method), TndHttpUrlForLog(request.url).c_str(), result.transferCode,
                               curl_easy_strerror(static_cast<CURLcode>(result.transferCode)), result.httpStatus);
  libvint::TndEngineLog(line);
}

}  // namespace

// What the worker thread shares with its client; the thread keeps it alive,
// so that a client destroyed from its own callback leaves the loop a valid
// place to see that it must end.
struct CTndHttpListener2::SWorkerState {
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<SHttpRequest> queue;
  std::atomic<bool> abortRunning{false};
  std::thread::id workerId;
  uint64_t callbackRequestId = 0;
  bool running = false;
  // From taking a request until its callback has returned: the pool hands
  // such a client to nobody, since the callback may still send on it.
  bool busy = false;
  bool destroyed = false;
};

CTndHttpListener2::CTndHttpListener2() : CTndHttpListener2(SHttpListenerSettings{}) {}

CTndHttpListener2::CTndHttpListener2(const SHttpListenerSettings& settings)
    : m_state(std::make_shared<SWorkerState>()), m_settings(settings) {}

CTndHttpListener2::~CTndHttpListener2() {
  CompletedCallback completed;
  FailedCallback failed;
  ProgressCallback progress;
  {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->destroyed = true;
    m_state->queue.clear();
    m_state->abortRunning = true;
    completed.swap(m_completed);
    failed.swap(m_failed);
    progress.swap(m_progress);
    if (m_transfer) {
      m_transfer->Wakeup();
    }
  }
  m_state->wake.notify_all();
  if (!m_worker.joinable()) {
    return;
  }
  if (m_worker.get_id() == std::this_thread::get_id()) {
    m_worker.detach();
    return;
  }
  m_worker.join();
}

bool CTndHttpListener2::SetCompletedCallback(CompletedCallback callback) {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  if (m_state->running || !m_state->queue.empty()) {
    return false;
  }
  m_completed.swap(callback);
  return true;
}

bool CTndHttpListener2::SetFailedCallback(FailedCallback callback) {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  if (m_state->running || !m_state->queue.empty()) {
    return false;
  }
  m_failed.swap(callback);
  return true;
}

bool CTndHttpListener2::SetProgressCallback(ProgressCallback callback) {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  if (m_state->running || !m_state->queue.empty()) {
    return false;
  }
  m_progress.swap(callback);
  return true;
}

void CTndHttpListener2::SetConnectTimeout(int32_t seconds) {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  m_settings.connectTimeoutSeconds = seconds;
}

void CTndHttpListener2::SetSettings(const SHttpListenerSettings& settings) {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  m_settings = settings;
}

SHttpListenerSettings CTndHttpListener2::GetSettings() const {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_settings;
}

bool CTndHttpListener2::Get(const TTndString<char>& url, const TndHttpHeaderLines& headers) {
  SHttpRequest request;
  request.url = url;
  request.headers = headers;
  return Queue(std::move(request));
}

bool CTndHttpListener2::Get(const TTndString<char>& url, const CTndParameterSet* query,
                            const TndHttpHeaderLines& headers) {
  return Get(TndHttpUrlWithQuery(url, query), headers);
}

bool CTndHttpListener2::GetWithQuery(const TTndString<char>& url, const CTndParameterSet* query,
                                     const TndHttpHeaderLines& headers) {
  return Get(url, query, headers);
}

bool CTndHttpListener2::Post(const TTndString<char>& url, const TTndString<char>& body,
                             const TndHttpHeaderLines& headers) {
  SHttpRequest request;
  request.method = EHttpMethod::Post;
  request.url = url;
  request.body = body;
  request.headers = headers;
  return Queue(std::move(request));
}

bool CTndHttpListener2::Head(const TTndString<char>& url, const TndHttpHeaderLines& headers) {
  SHttpRequest request;
  request.method = EHttpMethod::Head;
  request.url = url;
  request.headers = headers;
  return Queue(std::move(request));
}

bool CTndHttpListener2::DownloadToFile(const TTndString<char>& url, const TTndString<char>& filePath,
                                       const TndHttpHeaderLines& headers) {
  SHttpRequest request;
  request.url = url;
  request.headers = headers;
  request.filePath = filePath;
  return Queue(std::move(request));
}

bool CTndHttpListener2::ResumeDownloadToFile(const TTndString<char>& url, const TTndString<char>& filePath,
                                             const TndHttpHeaderLines& headers) {
  SHttpRequest request;
  request.url = url;
  request.headers = headers;
  request.filePath = filePath;
  request.resume = true;
  return Queue(std::move(request));
}

TTndString<char> CTndHttpListener2::GetResponseBody() const {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_responseBody;
}

TTndString<char> CTndHttpListener2::GetResponseHeaders() const {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_responseHeaders;
}

size_t CTndHttpListener2::GetResponseBytes() const {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_responseBody.capacity() + m_responseHeaders.capacity();
}

bool CTndHttpListener2::Abort() {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  if (!m_state->running && m_state->queue.empty()) {
    return false;
  }
  for (SHttpRequest& request : m_state->queue) {
    request.cancelled = true;
  }
  if (m_state->running) {
    m_state->abortRunning = true;
    m_transfer->Wakeup();
  }
  return true;
}

uint64_t CTndHttpListener2::NewRequestId() {
  const uint64_t id = g_lastRequestId.fetch_add(1) + 1;
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  m_requestId = id;
  return id;
}

uint64_t CTndHttpListener2::GetRequestId() const {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  if (std::this_thread::get_id() == m_state->workerId) {
    return m_state->callbackRequestId;
  }
  return m_requestId;
}

bool CTndHttpListener2::Queue(SHttpRequest request) {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  if (!m_transfer) {
    m_transfer = CHttpTransfer::Create();
    if (!m_transfer) {
      return false;
    }
  }
  if (!StartWorker()) {
    return false;
  }
  request.settings = m_settings;
  request.requestId = m_requestId;
  m_state->queue.push_back(std::move(request));
  m_state->wake.notify_one();
  return true;
}

bool CTndHttpListener2::StartWorker() {
  if (m_worker.joinable()) {
    return true;
  }
  try {
    m_worker = std::thread(&CTndHttpListener2::WorkerMain, m_state, this);
  } catch (const std::system_error&) {
    return false;
  }
  m_state->workerId = m_worker.get_id();
  return true;
}

void CTndHttpListener2::WorkerMain(std::shared_ptr<SWorkerState> state, CTndHttpListener2* owner) {
  for (;;) {
    SHttpRequest request;
    {
      std::unique_lock<std::mutex> lock(state->mutex);
      state->wake.wait(lock, [&state] { return state->destroyed || !state->queue.empty(); });
      if (state->destroyed) {
        return;
      }
      request = std::move(state->queue.front());
      state->queue.pop_front();
      state->running = true;
      state->busy = true;
      state->abortRunning = request.cancelled;
      state->callbackRequestId = request.requestId;
    }
    owner->RunRequest(request);
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->busy = false;
    state->wake.notify_all();
  }
}

void CTndHttpListener2::RunRequest(const SHttpRequest& request) {
  SHttpResult result;
  if (request.cancelled) {
    result.transferCode = kTransferAborted;
  } else {
    result = m_transfer->Run(request, m_state->abortRunning,
                             [this](int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal, int64_t uploaded) {
                               ReportProgress(downloadTotal, downloaded, uploadTotal, uploaded);
                             });
  }
  CompletedCallback completed;
  FailedCallback failed;
  {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_released) {
      m_responseBody = std::move(result.body);
      m_responseHeaders = std::move(result.headers);
    }
    m_state->running = false;
    completed = m_completed;
    failed = m_failed;
  }
  if (result.transferCode != 0 && result.transferCode != kTransferAborted) {
    LogFailure(request, result);
  }
  if (result.transferCode == 0) {
    if (completed) {
      completed(this, result.httpStatus);
    }
    return;
  }
  if (failed) {
    failed(this, result.transferCode, result.httpStatus);
  }
}

void CTndHttpListener2::ReportProgress(int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                                       int64_t uploaded) {
  ProgressCallback progress;
  {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    progress = m_progress;
  }
  if (progress) {
    progress(this, downloadTotal, downloaded, uploadTotal, uploaded);
  }
}

void CTndHttpListener2::ReleaseFromHolder() {
  CompletedCallback completed;
  FailedCallback failed;
  ProgressCallback progress;
  // A pooled client waits for its next holder with the last reply, which
  // may be a list of megabytes; freed outside the lock, like the callbacks.
  TTndString<char> body;
  TTndString<char> headers;
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  m_heldByUser = false;
  m_released = true;
  completed.swap(m_completed);
  failed.swap(m_failed);
  progress.swap(m_progress);
  body.swap(m_responseBody);
  headers.swap(m_responseHeaders);
}

bool CTndHttpListener2::WaitIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(m_state->mutex);
  return m_state->wake.wait_for(lock, timeout,
                                [this] { return !m_state->running && !m_state->busy && m_state->queue.empty(); });
}

bool CTndHttpListener2::TakeForReuse(const SHttpListenerSettings& settings) {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  if (m_heldByUser || m_state->running || m_state->busy || !m_state->queue.empty()) {
    return false;
  }
  m_heldByUser = true;
  m_released = false;
  m_settings = settings;
  m_responseBody.clear();
  m_responseHeaders.clear();
  m_requestId = 0;
  return true;
}

}  // namespace tndpokerlib
