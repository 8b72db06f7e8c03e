#include "browser/resolve_web_view_url.h"

#include <cctype>
#include <vector>

#include "foundation/file.h"
#include "foundation/path_resolver.h"

namespace tndpokerlib {

namespace {

TTndString<char> TrimBothEnds(const TTndString<char>& text, const char* set) {
  const size_t first = text.find_first_not_of(set);
  if (first == TTndString<char>::npos) {
    return TTndString<char>();
  }
  return text.substr(first, text.find_last_not_of(set) - first + 1);
}

// A ".." segment would climb out of the root the path is joined to.
bool ClimbsOut(const TTndString<char>& path) {
  std::vector<TTndString<char>> segments;
  path.Split(segments, "/\\");
  for (const TTndString<char>& segment : segments) {
    if (segment == "..") {
      return true;
    }
  }
  return false;
}

// Spaces, "#", "?" and "%" in a file name would otherwise end or change the
// URL; the path separators stay as they are.
TTndString<char> PercentEncodePath(const TTndString<char>& path) {
  static const char kHex[] = "0123456789ABCDEF";
  static const TTndString<char> kKept = "/\\:-._~!$&'()*+,;=@";
  TTndString<char> encoded;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || kKept.find(c) != TTndString<char>::npos) {
      encoded += c;
      continue;
    }
    encoded += '%';
    encoded += kHex[byte >> 4];
    encoded += kHex[byte & 0x0F];
  }
  return encoded;
}

// The file URL of the path under the root, or empty when no such file exists.
TTndString<char> FileUnderRoot(TTndString<char> root, const TTndString<char>& path) {
  root.TrimRight(" /");
  root.TrimRight("\\");
  const TTndString<char> file = TTndString<char>::Format("%s/%s", root.c_str(), path.c_str());
  if (!TndFileExistsAbs(file.c_str())) {
    return TTndString<char>();
  }
  return TTndString<char>::Format("%s%s", "file://", PercentEncodePath(file).c_str());
}

}  // namespace

TTndString<char> TndResolveWebViewUrl(const TTndString<char>& url) {
  std::vector<TTndString<char>> pieces;
  if (url.Split(pieces, ":") == 0) {
    return TTndString<char>();
  }
  const TTndString<char> path = TrimBothEnds(pieces.back(), " /");
  pieces.pop_back();
  for (const TTndString<char>& scheme : pieces) {
    if (scheme == "http" || scheme == "https" || scheme == "about") {
      return url;
    }
    const bool cache = scheme == "cache";
    if (!cache && scheme != "app") {
      break;
    }
    if (ClimbsOut(path)) {
      return TTndString<char>();
    }
    const CTndPathResolver* resolver = CTndPathResolver::GetInstance();
    const TTndString<char> found = FileUnderRoot(cache ? resolver->GetCacheRoot() : resolver->GetAppRoot(), path);
    if (!found.empty()) {
      return found;
    }
  }
  return TTndString<char>();
}

}  // namespace tndpokerlib
