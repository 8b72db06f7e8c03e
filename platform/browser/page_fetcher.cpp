#include "platform/browser/page_fetcher.h"

#include <curl/curl.h>

#include <memory>

#include "platform/browser/browser_records.h"

namespace platform::browser {

namespace {

constexpr size_t kMaxBodyBytes = 16u * 1024u * 1024u;

struct STransfer {
  CPageFetcher::SResult* result;
  const std::atomic<bool>* cancel;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<STransfer*>(user);
  const size_t bytes = size * count;
  if (transfer->result->body.size() + bytes > kMaxBodyBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->result->body.append(data, bytes);
  return bytes;
}

// Headers of the last response only: a new status line starts over.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<STransfer*>(user);
  const size_t bytes = size * count;
  std::string line(data, bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
    line.pop_back();
  }
  if (line.compare(0, 5, "HTTP/") == 0) {
    transfer->result->headers.clear();
    return bytes;
  }
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) {
    return bytes;
  }
  size_t valueStart = colon + 1;
  while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t')) {
    ++valueStart;
  }
  transfer->result->headers.emplace(line.substr(0, colon), line.substr(valueStart));
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<STransfer*>(user)->cancel->load() ? 1 : 0;
}

void MapError(CURLcode code, CPageFetcher::SResult& result) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
      result.errorCode = kErrConnectionRefused;
      result.errorText = "ERR_CONNECTION_REFUSED";
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
      result.errorCode = kErrNameNotResolved;
      result.errorText = "ERR_NAME_NOT_RESOLVED";
      break;
    case CURLE_OPERATION_TIMEDOUT:
      result.errorCode = kErrTimedOut;
      result.errorText = "ERR_TIMED_OUT";
      break;
    case CURLE_ABORTED_BY_CALLBACK:
      result.errorCode = kErrAborted;
      result.errorText = "ERR_ABORTED";
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      result.errorCode = kErrDisallowedUrlScheme;
      result.errorText = "ERR_DISALLOWED_URL_SCHEME";
      break;
    case CURLE_FILE_COULDNT_READ_FILE:
      result.errorCode = kErrFileNotFound;
      result.errorText = "ERR_FILE_NOT_FOUND";
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
      result.errorCode = kErrCertInvalid;
      result.errorText = "ERR_CERT_INVALID";
      break;
    default:
      result.errorCode = kErrFailed;
      result.errorText = "ERR_FAILED";
      break;
  }
}

}  // namespace

CPageFetcher::SResult CPageFetcher::Fetch(const std::string& url, const std::string& cookieHeader,
                                          const std::atomic<bool>& cancel) {
  SResult result;
  if (url == "about:blank") {
    result.status = 200;
    return result;
  }
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.errorCode = kErrFailed;
    result.errorText = "ERR_FAILED";
    return result;
  }
  STransfer transfer{&result, &cancel};
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, 10000L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 30000L);
  curl_easy_setopt(curl.get(), CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
  if (!cookieHeader.empty()) {
    curl_easy_setopt(curl.get(), CURLOPT_COOKIE, cookieHeader.c_str());
  }
  const CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) {
    MapError(code, result);
    if (transfer.tooLarge) {
      result.errorCode = kErrFailed;
      result.errorText = "ERR_FAILED";
    }
    result.body.clear();
    return result;
  }
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  result.status = static_cast<int32_t>(status);
  if (url.compare(0, 7, "file://") == 0 && result.status == 0) {
    result.status = 200;
  }
  char* redirect = nullptr;
  if (result.status >= 300 && result.status < 400 &&
      curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect != nullptr) {
    result.redirectUrl = redirect;
  }
  return result;
}

}  // namespace platform::browser
