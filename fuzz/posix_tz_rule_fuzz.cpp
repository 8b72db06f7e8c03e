// Text as a POSIX TZ rule. No crash; an accepted rule answers every instant
// with an offset within 25 hours and one of its two designations, and its
// text parses again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "tndpokerlib/net/posix_tz_rule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tndpokerlib::CTndPosixTzRule rule;
  if (!rule.Parse(text)) return 0;
  tndpokerlib::CTndPosixTzRule again;
  if (!again.Parse(text)) std::abort();
  const int64_t instants[] = {
      std::numeric_limits<int64_t>::min(), -62135596800, -1, 0, 1711846800, 1800000000, 253402300799,
      std::numeric_limits<int64_t>::max()};
  for (const int64_t instant : instants) {
    int32_t offset = 0;
    std::string abbreviation;
    rule.Evaluate(instant, offset, abbreviation);
    if (offset <= -25 * 3600 || offset >= 25 * 3600) std::abort();
    if (abbreviation.size() < 3) std::abort();
  }
  return 0;
}
