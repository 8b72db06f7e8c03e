#include "tndpokerlib/services/hand_history_feed.h"

#include <zlib.h>

#include <cstdlib>
#include <ctime>

#include "foundation/base64.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"

namespace tndpokerlib {

namespace {

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

constexpr size_t kInflateStep = 16 * 1024;

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsSafeInstance(const TTndString<char>& instance) {
  if (instance.empty()) return false;
  for (const char c : instance)
    if (!IsLetterOrDigit(c)) return false;
  return true;
}

// Seconds of a number or a decimal text; false for anything else.
bool ReadTimestamp(const CTndVariant& value, int64_t& seconds) {
  if (value.IsNumber()) {
    seconds = value.ToInt64();
    return true;
  }
  const TTndString<char>& text = Text(value);
  if (text.empty()) return false;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str()) return false;
  seconds = parsed;
  return true;
}

TTndString<char> DayFileName(int64_t timestamp, int32_t timeZoneMinutes, const TTndString<char>& instance) {
  // Far beyond any calendar year, and so that the shift cannot overflow.
  constexpr int64_t kLimit = int64_t{1} << 40;
  if (timestamp > kLimit) timestamp = kLimit;
  if (timestamp < -kLimit) timestamp = -kLimit;
  int64_t local = timestamp + 60 * static_cast<int64_t>(timeZoneMinutes);
  if (local < 0) local = 0;
  const time_t instant = static_cast<time_t>(local);
  struct tm calendar {};
  char date[32] = {};
  if (gmtime_r(&instant, &calendar) == nullptr || std::strftime(date, sizeof(date), "%Y-%m-%d", &calendar) == 0)
    return {};
  return TndCapHandFileName(TTndString<char>::Format("HH%s T%s.txt", date, instance.c_str()));
}

}  // namespace

ETndHandInflate TndInflateHandText(const std::string& compressed, uint64_t maxTextBytes, std::string& text) {
  text.clear();
  z_stream stream{};
  if (inflateInit2(&stream, 15) != Z_OK) return ETndHandInflate::Damaged;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  char step[kInflateStep];
  ETndHandInflate result = ETndHandInflate::Damaged;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(step);
    stream.avail_out = sizeof(step);
    const uInt inputBefore = stream.avail_in;
    const int status = inflate(&stream, Z_SYNC_FLUSH);
    const size_t produced = sizeof(step) - stream.avail_out;
    if (text.size() + produced > maxTextBytes) {
      text.clear();
      result = ETndHandInflate::TooLarge;
      break;
    }
    text.append(step, produced);
    if (status == Z_STREAM_END) {
      result = ETndHandInflate::Complete;
      break;
    }
    if (status != Z_OK || (produced == 0 && stream.avail_in == inputBefore)) break;
  }
  inflateEnd(&stream);
  return result;
}

TTndString<char> TndCapHandFileName(const TTndString<char>& name) {
  if (name.size() <= kTndMaxHandFileNameBytes) return name;
  constexpr size_t kMaxExtensionBytes = 8;
  const size_t dot = name.rfind('.');
  const TTndString<char> extension =
      dot != TTndString<char>::npos && name.size() - dot <= kMaxExtensionBytes ? name.substr(dot) : TTndString<char>();
  // FNV-1a: stable across runs, so that a table's pushes keep one file.
  uint64_t hash = 14695981039346656037ull;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  const TTndString<char> mark = TTndString<char>::Format("-%016llx", static_cast<unsigned long long>(hash));
  return name.substr(0, kTndMaxHandFileNameBytes - mark.size() - extension.size()) + mark + extension;
}

bool TndIsSafeHandFileName(const TTndString<char>& name) {
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name)
    if (!IsLetterOrDigit(c) && c != ' ' && c != '.' && c != '-' && c != '_') return false;
  return true;
}

bool TndDecodeHandHistoryFeed(const CTndVariant& payLoad, int32_t timeZoneMinutes, uint64_t maxTextBytes,
                              TTndString<char>& fileName, std::string& bytes) {
  fileName.clear();
  bytes.clear();
  if (!IsMap(payLoad)) return false;
  if (payLoad.HasKey("filename")) {
    fileName = Text(Member(payLoad, "filename"));
    if (!TndIsSafeHandFileName(fileName)) return false;
    fileName = TndCapHandFileName(fileName);
  } else {
    int64_t timestamp = 0;
    const TTndString<char>& instance = Text(Member(payLoad, "instance"));
    if (!payLoad.HasKey("instance") || !ReadTimestamp(Member(payLoad, "timestamp"), timestamp)) return false;
    if (!IsSafeInstance(instance)) return false;
    fileName = DayFileName(timestamp, timeZoneMinutes, instance);
    if (fileName.empty()) return false;
  }
  if (!payLoad.HasKey("hh")) return false;
  std::string compressed;
  if (!TndBase64Decode(Text(Member(payLoad, "hh")), compressed)) return false;
  if (TndInflateHandText(compressed, maxTextBytes, bytes) == ETndHandInflate::TooLarge) return false;
  bytes += "\n\n\n";
  return true;
}

}  // namespace tndpokerlib
