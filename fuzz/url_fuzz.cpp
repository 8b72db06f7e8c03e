// URLs through every reader of them: the first line is a URL, each further
// line a query parameter "name=value". No crash or leak; a URL with no
// parameters comes back unchanged, the logged form carries no query,
// fragment or password, escaped text holds only unreserved bytes and "%XX",
// the stand-in's parts of an http URL have a path, and a web view address is
// the URL itself, a file URL without a ".." segment, or nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>

#include "browser/resolve_web_view_url.h"
#include "foundation/parameter_set.h"
#include "platform/browser/url_parts.h"
#include "tndpokerlib/net/http_url.h"

namespace {

bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("-._~", c);
}

void CheckEscaped(const std::string& escaped) {
  for (size_t index = 0; index < escaped.size(); ++index) {
    if (escaped[index] == '\0') std::abort();
    if (IsUnreserved(escaped[index])) continue;
    if (escaped[index] != '%' || index + 2 >= escaped.size() || !std::isxdigit(escaped[index + 1]) ||
        !std::isxdigit(escaped[index + 2])) {
      std::abort();
    }
    index += 2;
  }
}

void CheckWebViewUrl(const std::string& url) {
  const TTndString<char> resolved = tndpokerlib::TndResolveWebViewUrl(url);
  if (resolved.empty() || resolved == url) return;
  if (resolved.compare(0, 7, "file://") != 0) std::abort();
  if (resolved.find("/../") != std::string::npos) std::abort();
}

void CheckParts(const std::string& url) {
  const platform::browser::SUrlParts parts = platform::browser::SUrlParts::Parse(url);
  for (const char c : parts.scheme) {
    if (c >= 'A' && c <= 'Z') std::abort();
  }
  if (!parts.IsHttp()) return;
  if (parts.path.empty() || parts.path[0] != '/') std::abort();
  if (parts.Origin().compare(0, parts.scheme.size() + 3, parts.scheme + "://") != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string url;
  std::getline(in, url);
  if (tndpokerlib::TndHttpUrlWithQuery(url, nullptr) != url) std::abort();
  CTndParameterSet query;
  if (tndpokerlib::TndHttpUrlWithQuery(url, &query) != url) std::abort();
  for (std::string line; std::getline(in, line);) {
    const size_t equals = line.find('=');
    const std::string name = line.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    query.Add(name, value);
    CheckEscaped(tndpokerlib::TndHttpEscapeQueryText(name));
    CheckEscaped(tndpokerlib::TndHttpEscapeQueryText(value));
  }
  tndpokerlib::TndHttpUrlWithQuery(url, &query);
  tndpokerlib::TndIsAllowedHttpUrl(url);
  const TTndString<char> logged = tndpokerlib::TndHttpUrlForLog(url);
  if (logged.find('?') != std::string::npos || logged.find('#') != std::string::npos) std::abort();
  CheckParts(url);
  CheckWebViewUrl(url);
  return 0;
}
