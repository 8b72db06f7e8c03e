#include "tndpokerlib/net/internal/http_transfer.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/fs.h"
#include "tndpokerlib/net/http_url.h"
#include "tndpokerlib/net/loopback_host.h"

namespace tndpokerlib {

namespace {

// How long a transfer waits for its sockets before it looks at the abort
// flag again, when nothing wakes it.
constexpr int kPollTimeoutMs = 1000;

struct SUrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct SCurlTextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

struct SHeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::optional<TTndString<char>> UrlPart(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, 0) != CURLUE_OK) {
    return std::nullopt;
  }
  const std::unique_ptr<char, SCurlTextDeleter> text(raw);
  TTndString<char> value(raw);
  value.MakeLower();
  return value;
}

// Plain HTTP carries session tokens in the clear, so it is kept to this
// machine (the test servers); everything else must be HTTPS.
int32_t CheckUrl(const TTndString<char>& url) {
  const std::unique_ptr<CURLU, SUrlDeleter> parsed(curl_url());
  if (!parsed) {
    return CURLE_OUT_OF_MEMORY;
  }
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return CURLE_URL_MALFORMAT;
  }
  const auto scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
  if (scheme == "https") {
    return CURLE_OK;
  }
  const auto host = UrlPart(parsed.get(), CURLUPART_HOST);
  if (scheme == "http" && host && TndIsLoopbackHost(*host)) {
    return CURLE_OK;
  }
  return CURLE_UNSUPPORTED_PROTOCOL;
}

}  // namespace

bool TndIsAllowedHttpUrl(const TTndString<char>& url) { return CheckUrl(url) == CURLE_OK; }

namespace {

using THeaderList = std::unique_ptr<curl_slist, SHeaderListDeleter>;

// The request's lines in a libcurl list (which is null when empty); nothing
// when a line cannot be added.
std::optional<THeaderList> BuildHeaderList(const SHttpRequest& request) {
  THeaderList list;
  auto add = [&list](const char* line) {
    curl_slist* grown = curl_slist_append(list.get(), line);
    if (grown == nullptr) {
      return false;
    }
    (void)list.release();
    list.reset(grown);
    return true;
  };
  for (const auto& line : request.headers) {
    if (!add(line.c_str())) {
      return std::nullopt;
    }
  }
  // Without this libcurl holds larger POST bodies back for a "100 Continue".
  if (request.method == EHttpMethod::Post && !add("Expect:")) {
    return std::nullopt;
  }
  return list;
}

bool IsSuccessStatus(long status) { return status >= 200 && status < 300; }

}  // namespace

struct CHttpTransfer::SContext {
  CURL* easy = nullptr;
  uint64_t maxResponseBytes = 0;
  // 0: no limit.
  uint64_t maxFileBytes = 0;
  uint64_t fileBytes = 0;
  const std::atomic<bool>* abort = nullptr;
  const THttpProgressHook* progress = nullptr;
  platform::fs::CHandle file;
  // Decided at the first body bytes: a 2xx reply of a download goes to the
  // file, anything else (an error page) to memory.
  std::optional<bool> bodyToFile;
  bool overLimit = false;
  curl_off_t lastProgress[4] = {-1, -1, -1, -1};
  SHttpResult result;

  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                        curl_off_t uploaded);
};

size_t CHttpTransfer::SContext::OnBody(char* data, size_t size, size_t count, void* user) {
  auto& context = *static_cast<SContext*>(user);
  const size_t bytes = size * count;
  if (!context.bodyToFile) {
    long status = 0;
    curl_easy_getinfo(context.easy, CURLINFO_RESPONSE_CODE, &status);
    context.bodyToFile = context.file.IsValid() && IsSuccessStatus(status);
  }
  if (*context.bodyToFile) {
    if (context.maxFileBytes != 0 && context.fileBytes + bytes > context.maxFileBytes) {
      context.overLimit = true;
      return 0;
    }
    context.fileBytes += bytes;
    return context.file.Write(data, bytes);
  }
  if (context.result.body.size() + bytes > context.maxResponseBytes) {
    context.overLimit = true;
    return 0;
  }
  context.result.body.append(data, bytes);
  return bytes;
}

size_t CHttpTransfer::SContext::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& context = *static_cast<SContext*>(user);
  const size_t bytes = size * count;
  // Only the final response's headers are kept, not those of a "100 Continue".
  if (bytes >= 5 && TTndString<char>(data, 5) == "HTTP/") {
    context.result.headers.clear();
  }
  if (context.result.headers.size() + bytes > context.maxResponseBytes) {
    context.overLimit = true;
    return 0;
  }
  context.result.headers.append(data, bytes);
  return bytes;
}

int CHttpTransfer::SContext::OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded,
                                        curl_off_t uploadTotal, curl_off_t uploaded) {
  auto& context = *static_cast<SContext*>(user);
  if (context.abort->load()) {
    return 1;
  }
  const curl_off_t now[4] = {downloadTotal, downloaded, uploadTotal, uploaded};
  if (std::equal(now, now + 4, context.lastProgress)) {
    return 0;
  }
  std::copy(now, now + 4, context.lastProgress);
  if (*context.progress) {
    (*context.progress)(downloadTotal, downloaded, uploadTotal, uploaded);
  }
  return 0;
}

std::unique_ptr<CHttpTransfer> CHttpTransfer::Create() {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (easy == nullptr || multi == nullptr) {
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    return nullptr;
  }
  std::unique_ptr<CHttpTransfer> transfer(new CHttpTransfer(easy, multi));
  if (!transfer->SetFixedOptions()) {
    return nullptr;
  }
  return transfer;
}

CHttpTransfer::CHttpTransfer(CURL* easy, CURLM* multi) : m_easy(easy), m_multi(multi) {}

CHttpTransfer::~CHttpTransfer() {
  curl_multi_cleanup(m_multi);
  curl_easy_cleanup(m_easy);
}

void CHttpTransfer::Wakeup() { curl_multi_wakeup(m_multi); }

SHttpResult CHttpTransfer::Run(const SHttpRequest& request, const std::atomic<bool>& abort,
                               const THttpProgressHook& progress) {
  SContext context;
  context.easy = m_easy;
  context.maxResponseBytes = request.settings.maxResponseBytes;
  context.maxFileBytes = request.settings.maxFileBytes;
  context.abort = &abort;
  context.progress = &progress;
  context.result.transferCode = CheckUrl(request.url);
  if (context.result.transferCode != CURLE_OK) {
    return context.result;
  }
  const auto headerList = BuildHeaderList(request);
  if (!headerList) {
    context.result.transferCode = CURLE_OUT_OF_MEMORY;
    return context.result;
  }
  context.result.transferCode = Configure(request, context, headerList->get());
  if (context.result.transferCode != CURLE_OK) {
    return context.result;
  }
  context.result.transferCode = Perform(abort);
  if (context.overLimit) {
    context.result.transferCode = CURLE_FILESIZE_EXCEEDED;
  }
  long status = 0;
  curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
  context.result.httpStatus = static_cast<int32_t>(status);
  return std::move(context.result);
}

bool CHttpTransfer::SetFixedOptions() {
  char* defaultCaFile = nullptr;
  if (curl_easy_getinfo(m_easy, CURLINFO_CAINFO, &defaultCaFile) == CURLE_OK && defaultCaFile != nullptr) {
    m_defaultCaFile = defaultCaFile;
  }
  bool ok = curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  // A redirect ends the request with its 3xx status: CheckUrl never sees a
  // Location target, so none is followed (a server could point one at
  // file:// or at plain HTTP elsewhere). Should following ever be turned on,
  // only HTTPS targets remain allowed.
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  // An empty file name turns the cookie engine on without reading a file.
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_COOKIEFILE, "") == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &SContext::OnBody) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &SContext::OnHeader) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, &SContext::OnProgress) == CURLE_OK;
  return ok && curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
}

int32_t CHttpTransfer::Configure(const SHttpRequest& request, SContext& context, curl_slist* headerList) {
  const TTndString<char>& caFile = request.settings.caFile.empty() ? m_defaultCaFile : request.settings.caFile;
  bool ok = curl_easy_setopt(m_easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_CAINFO, caFile.empty() ? nullptr : caFile.c_str()) == CURLE_OK;
  // 0 is libcurl's own default.
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT,
                              long{std::max(request.settings.connectTimeoutSeconds, 0)}) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, headerList) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &context) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, &context) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, &context) == CURLE_OK;
  ok = ok && curl_easy_setopt(m_easy, CURLOPT_RESUME_FROM_LARGE, curl_off_t{0}) == CURLE_OK;
  if (!ok) {
    return CURLE_FAILED_INIT;
  }
  switch (request.method) {
    case EHttpMethod::Get:
      ok = curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
      break;
    case EHttpMethod::Head:
      ok = curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L) == CURLE_OK;
      break;
    case EHttpMethod::Post:
      // The body is always given, also when empty: a POST without one would
      // make libcurl read the body from standard input.
      ok = curl_easy_setopt(m_easy, CURLOPT_POST, 1L) == CURLE_OK &&
           curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size())) == CURLE_OK &&
           curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, request.body.c_str()) == CURLE_OK;
      break;
  }
  if (!ok) {
    return CURLE_FAILED_INIT;
  }
  if (request.filePath.empty()) {
    // A compressed reply is decoded before the size limit counts it.
    return curl_easy_setopt(m_easy, CURLOPT_ACCEPT_ENCODING, "");
  }
  // A download asks for the file's own bytes, so that a resumed range
  // counts the same bytes as the file on disk.
  if (curl_easy_setopt(m_easy, CURLOPT_ACCEPT_ENCODING, nullptr) != CURLE_OK) {
    return CURLE_FAILED_INIT;
  }
  using platform::fs::Disposition;
  const Disposition disposition = request.resume ? Disposition::CreateOrAppend : Disposition::CreateOrTruncate;
  context.file = platform::fs::CHandle::Open(request.filePath, platform::fs::Access::Write, disposition);
  if (!context.file.IsValid()) {
    return CURLE_WRITE_ERROR;
  }
  if (!request.resume) {
    return CURLE_OK;
  }
  uint64_t offset = 0;
  if (!context.file.Size(offset)) {
    // Without the size the missing part is unknown.
    return CURLE_WRITE_ERROR;
  }
  return offset == 0 ? CURLE_OK : curl_easy_setopt(m_easy, CURLOPT_RESUME_FROM_LARGE, curl_off_t(offset));
}

int32_t CHttpTransfer::Perform(const std::atomic<bool>& abort) {
  if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) {
    return CURLE_FAILED_INIT;
  }
  int32_t code = CURLE_OK;
  for (;;) {
    if (abort.load()) {
      code = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int running = 0;
    const CURLMcode performed = curl_multi_perform(m_multi, &running);
    if (performed != CURLM_OK) {
      code = performed == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      code = FinishedCode();
      break;
    }
    if (curl_multi_poll(m_multi, nullptr, 0, kPollTimeoutMs, nullptr) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
  }
  curl_multi_remove_handle(m_multi, m_easy);
  return code;
}

int32_t CHttpTransfer::FinishedCode() {
  int waiting = 0;
  while (CURLMsg* message = curl_multi_info_read(m_multi, &waiting)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) {
      return message->data.result;
    }
  }
  return CURLE_FAILED_INIT;
}

}  // namespace tndpokerlib
