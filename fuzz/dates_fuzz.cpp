// Dates and durations, one field a line: a date text, "hour minute second",
// a strftime format and a number of seconds (missing lines read as empty).
// No crash; a read date lies between 1970 and the end of 9999, a formatted
// date stays within its limit, and a duration is never empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/net/format_local_date_time.h"
#include "tndpokerlib/net/parse_date.h"

namespace {

// The first second of the year 10000.
constexpr uint64_t kEndOfYear9999 = 253402300800;

std::vector<std::string> Lines(const std::string& input, size_t count) {
  std::vector<std::string> lines;
  std::istringstream in(input);
  std::string line;
  while (lines.size() < count - 1 && std::getline(in, line)) lines.push_back(line);
  // The last field takes the rest, newlines and all.
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  lines.push_back(rest);
  lines.resize(count);
  return lines;
}

uint64_t SecondsOf(const std::string& text) {
  uint64_t seconds = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    seconds = seconds * 10 + static_cast<uint64_t>(c - '0');
  }
  return seconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = Lines(std::string(reinterpret_cast<const char*>(data), size), 4);
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::istringstream(lines[1]) >> hour >> minute >> second;
  const uint64_t date = tndpokerlib::TndParseDate(lines[0], hour, minute, second);
  if (date != tndpokerlib::kTndParseDateFailed && date >= kEndOfYear9999) std::abort();

  const uint64_t seconds = SecondsOf(lines[3]);
  for (const uint64_t instant : {seconds, date}) {
    for (int flags = 0; flags < 4; ++flags) {
      const TTndString<char> text =
          tndpokerlib::TndFormatLocalDateTime(instant, lines[2].c_str(), flags & 1, flags & 2);
      // 255 bytes of formatted text, then a space and an abbreviation.
      if (text.size() > 255 + 64) std::abort();
      if (lines[2].empty() && !text.empty()) std::abort();
    }
    for (int flags = 0; flags < 4; ++flags) {
      if (tndpokerlib::TndFormatDuration(instant, flags & 1, flags & 2).empty()) std::abort();
    }
    tndpokerlib::TndFormatTimeUntil(instant);
  }
  return 0;
}
