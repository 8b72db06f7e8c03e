#include "tndpokerlib/net/http_url.h"

#include "foundation/parameter_set.h"

namespace tndpokerlib {

namespace {

bool IsUnreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

TTndString<char> TndHttpEscapeQueryText(const TTndString<char>& text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  TTndString<char> escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      escaped.push_back(c);
      continue;
    }
    escaped.push_back('%');
    escaped.push_back(kHexDigits[byte >> 4]);
    escaped.push_back(kHexDigits[byte & 0x0F]);
  }
  return escaped;
}

TTndString<char> TndHttpUrlWithQuery(const TTndString<char>& url, const CTndParameterSet* query) {
  if (query == nullptr || query->GetParameters().empty()) {
    return url;
  }
  TTndString<char> result = url;
  const bool hasQuery = result.find('?') != TTndString<char>::npos;
  if (!hasQuery) {
    while (!result.empty() && result.back() == '/') {
      result.pop_back();
    }
  }
  char separator = hasQuery ? '&' : '?';
  for (const auto& [name, value] : query->GetParameters()) {
    result.push_back(separator);
    result += TndHttpEscapeQueryText(name);
    result.push_back('=');
    result += TndHttpEscapeQueryText(value);
    separator = '&';
  }
  return result;
}

TTndString<char> TndHttpUrlForLog(const TTndString<char>& url) {
  TTndString<char> result = url.substr(0, url.find_first_of("?#"));
  const size_t schemeEnd = result.find("://");
  const size_t authorityStart = schemeEnd == TTndString<char>::npos ? 0 : schemeEnd + 3;
  const size_t authorityEnd = result.find('/', authorityStart);
  const size_t at = result.rfind('@', authorityEnd == TTndString<char>::npos ? result.size() : authorityEnd);
  if (at != TTndString<char>::npos && at >= authorityStart) {
    result.erase(authorityStart, at + 1 - authorityStart);
  }
  return result;
}

}  // namespace tndpokerlib
