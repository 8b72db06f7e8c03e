#include "tndpokerlib/services/content_path.h"

#include "libvint/core/engine_log.h"

namespace tndpokerlib {

namespace {

using Text = TTndString<char>;

bool HasParentComponent(const Text& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == Text::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

bool StartsWith(const Text& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The part after the accepted virtual root, or the relative name itself;
// false for another root or an absolute path.
bool SplitRoot(const Text& name, Text& root, Text& rest) {
  for (const char* accepted : {"cache:app:", "app:"}) {
    if (StartsWith(name, accepted)) {
      root = accepted;
      rest = name.substr(root.size());
      return true;
    }
  }
  if (name.find(':') != Text::npos || StartsWith(name, "/") || StartsWith(name, "~")) return false;
  root = "app:/assets/";
  rest = name;
  return true;
}

}  // namespace

bool TndResolveContentPath(const TTndString<char>& name, TTndString<char>& out) {
  Text root;
  Text rest;
  const bool accepted = !name.empty() && name.find('\\') == Text::npos && name.find('\0') == Text::npos &&
                        SplitRoot(name, root, rest) && !HasParentComponent(rest) && !rest.empty();
  if (!accepted) {
    libvint::TndEngineLog(Text::Format("[TndResolveContentPath] refused the content path \"%s\"", name.c_str()));
    return false;
  }
  out = root + rest;
  return true;
}

}  // namespace tndpokerlib
