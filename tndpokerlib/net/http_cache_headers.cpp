#include "tndpokerlib/net/http_cache_headers.h"

#include <charconv>
#include <climits>
#include <optional>
#include <string_view>

namespace tndpokerlib {

namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? char(a[i] + 32) : a[i];
    const char y = (b[i] >= 'A' && b[i] <= 'Z') ? char(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// Calls `visit` with the trimmed value of every header line named `name`, in order.
template <class TVisit>
void ForEachHeader(std::string_view headers, std::string_view name, TVisit visit) {
  while (!headers.empty()) {
    const size_t lineEnd = headers.find('\n');
    const std::string_view line = headers.substr(0, lineEnd);
    headers = lineEnd == std::string_view::npos ? std::string_view() : headers.substr(lineEnd + 1);
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && EqualsIgnoringCase(line.substr(0, colon), name)) {
      visit(Trimmed(line.substr(colon + 1)));
    }
  }
}

// The number of a "max-age=<digits>" directive of a Cache-Control value.
std::optional<int> MaxAgeDirective(std::string_view value) {
  std::optional<int> found;
  while (!value.empty()) {
    const size_t comma = value.find(',');
    const std::string_view directive = Trimmed(value.substr(0, comma));
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    const size_t equals = directive.find('=');
    if (equals == std::string_view::npos || !EqualsIgnoringCase(Trimmed(directive.substr(0, equals)), "max-age")) {
      continue;
    }
    const std::string_view digits = Trimmed(directive.substr(equals + 1));
    long long seconds = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    if (end == digits.data() || seconds < 0 || (digits.front() < '0' || digits.front() > '9')) continue;
    found = (error == std::errc::result_out_of_range || seconds > INT_MAX) ? INT_MAX : static_cast<int>(seconds);
  }
  return found;
}

}  // namespace

TTndString<char> TndParseETagHeader(const TTndString<char>& headers) {
  std::string_view found;
  ForEachHeader(headers, "ETag", [&](std::string_view value) { found = value; });
  return TTndString<char>(std::string(found));
}

bool TndParseCacheControlMaxAge(const TTndString<char>& headers, int& maxAge) {
  std::optional<int> found;
  ForEachHeader(headers, "Cache-Control", [&](std::string_view value) {
    if (const std::optional<int> seconds = MaxAgeDirective(value)) found = seconds;
  });
  if (!found) return false;
  maxAge = *found;
  return true;
}

}  // namespace tndpokerlib
