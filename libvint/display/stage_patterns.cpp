// g++ 12 reports a false "may be used uninitialized" inside <regex>'s own
// std::function moves at -O1 and above; the pragma must precede every
// include to reach those header lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <mutex>
#include <regex>

#include "libvint/display/stage.h"

namespace libvint {

bool CStage::FindObjectsByPattern(const TTndString<char>& pattern, std::vector<IDisplayObject*>& found) const {
  std::regex expression;
  try {
    expression = std::regex(pattern, std::regex::ECMAScript);
  } catch (const std::regex_error&) {
    return false;
  }
  std::lock_guard<std::mutex> lock(m_namesMutex);
  for (const auto& [name, objects] : m_names) {
    if (!std::regex_match(name, expression)) continue;
    found.insert(found.end(), objects.begin(), objects.end());
  }
  return true;
}

}  // namespace libvint
