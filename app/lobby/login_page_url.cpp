#include "app/lobby/login_page_url.h"

#include <cctype>
#include <cstring>

namespace {

constexpr const char* kScheme = "zuzoredeve:";

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The characters of a URL query (RFC 3986) other than "%".
bool IsQueryCharacter(unsigned char c) {
  if (std::isalnum(c) != 0) return true;
  return std::strchr("-._~!$&'()*+,;=:@/?", c) != nullptr && c != '\0';
}

}  // namespace

TTndString<char> TalmirLoginUrlWithClientId(const TTndString<char>& url, const TTndString<char>& clientId) {
  if (url.empty()) return url;
  TTndString<char> result = url;
  const size_t question = url.find('?');
  if (question == TTndString<char>::npos) {
    result += "?";
  } else if (question + 1 != url.size()) {
    result += "&";
  }
  return result + "clientId=" + clientId;
}

bool TalmirLoginUrlForInvoke(const TTndString<char>& pageUrl, const TTndString<char>& invokeText,
                             TTndString<char>& out) {
  if (pageUrl.empty() || invokeText.compare(0, std::strlen(kScheme), kScheme) != 0) return false;
  const size_t question = invokeText.find('?');
  if (question == TTndString<char>::npos || invokeText.find('?', question + 1) != TTndString<char>::npos) return false;
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  TTndString<char> query;
  const TTndString<char> part = invokeText.substr(question + 1);
  for (size_t i = 0; i < part.size(); ++i) {
    const auto byte = static_cast<unsigned char>(part[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (IsQueryCharacter(byte) || (byte == '%' && i + 2 < part.size() && IsHex(part[i + 1]) && IsHex(part[i + 2]))) {
      query.push_back(part[i]);
      continue;
    }
    query.push_back('%');
    query.push_back(kHexDigits[byte >> 4]);
    query.push_back(kHexDigits[byte & 0x0F]);
  }
  out = pageUrl + (pageUrl.find('?') == TTndString<char>::npos ? "?" : "&") + query;
  return true;
}

TTndString<char> TalmirSchemeArgument(const TTndString<char>& commandLine) {
  const size_t schemeLength = std::strlen(kScheme);
  for (size_t at = commandLine.find(kScheme); at != TTndString<char>::npos;
       at = commandLine.find(kScheme, at + schemeLength)) {
    const bool quoted = at > 0 && commandLine[at - 1] == '"';
    const bool startsArgument =
        at == 0 || commandLine[at - 1] == ' ' || (quoted && (at == 1 || commandLine[at - 2] == ' '));
    if (!startsArgument) continue;
    const size_t end = commandLine.find(quoted ? '"' : ' ', at);
    return commandLine.substr(at, end == TTndString<char>::npos ? TTndString<char>::npos : end - at);
  }
  return "";
}
