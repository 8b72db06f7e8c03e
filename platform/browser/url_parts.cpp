#include "platform/browser/url_parts.h"

#include <algorithm>
#include <cctype>

namespace platform::browser {

SUrlParts SUrlParts::Parse(const std::string& url) {
  SUrlParts parts;
  const size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) {
    return parts;
  }
  parts.scheme = url.substr(0, colon);
  std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const size_t authorityStart = colon + 3;
  const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
  std::string authority =
      url.substr(authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) {
    authority.erase(0, at + 1);
  }
  const size_t portColon = authority.rfind(':');
  if (portColon != std::string::npos && authority.find(']', portColon) == std::string::npos) {
    parts.port = authority.substr(portColon + 1);
    authority.erase(portColon);
  }
  parts.host = authority;
  std::transform(parts.host.begin(), parts.host.end(), parts.host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (authorityEnd != std::string::npos && url[authorityEnd] == '/') {
    const size_t pathEnd = url.find_first_of("?#", authorityEnd);
    parts.path = url.substr(authorityEnd, pathEnd == std::string::npos ? std::string::npos : pathEnd - authorityEnd);
  }
  if (parts.path.empty()) {
    parts.path = "/";
  }
  return parts;
}

std::string SUrlParts::Origin() const {
  if (!IsHttp()) {
    return std::string();
  }
  const bool defaultPort = port.empty() || (scheme == "http" && port == "80") || (scheme == "https" && port == "443");
  return scheme + "://" + host + (defaultPort ? std::string() : ":" + port);
}

}  // namespace platform::browser
