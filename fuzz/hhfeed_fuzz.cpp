// A "hhfeed" push through the feeder's decoding: the first byte picks the
// form of the rest. 0: a payLoad as JSON text, decoded with the time-zone
// minutes of the next two bytes; 1: the rest as the "hh" text of a payLoad
// with a fixed file name; 2: the rest as a zlib stream inflated under a small
// limit. No crash, leak or undefined behaviour; an accepted push names one
// safe file segment and ends in "\n\n\n"; no text outgrows its limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/services/hand_history_feed.h"

namespace {

constexpr uint64_t kLimit = 64 * 1024;

void CheckAccepted(const TTndString<char>& name, const std::string& bytes) {
  if (name.empty() || name.find('/') != TTndString<char>::npos || name.front() == '.' ||
      name.size() > tndpokerlib::kTndMaxHandFileNameBytes)
    std::abort();
  if (bytes.size() < 3 || bytes.compare(bytes.size() - 3, 3, "\n\n\n") != 0 || bytes.size() > kLimit + 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int form = data[0] % 3;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  TTndString<char> name;
  std::string bytes;
  if (form == 0) {
    if (rest.size() < 2) return 0;
    const int32_t minutes = static_cast<int16_t>(static_cast<uint8_t>(rest[0]) << 8 | static_cast<uint8_t>(rest[1]));
    rest.erase(0, 2);
    CTndVariant payLoad;
    try {
      tnddefparser::CTndDefinitionParser2 parser(rest.c_str(), static_cast<int>(rest.size()));
      parser.ParseVariant(payLoad);
    } catch (const std::exception&) {
      return 0;
    }
    if (tndpokerlib::TndDecodeHandHistoryFeed(payLoad, minutes, kLimit, name, bytes)) CheckAccepted(name, bytes);
    return 0;
  }
  if (form == 1) {
    CTndVariant payLoad(TndVariantMap{});
    payLoad.SetKey("filename", "hands.txt");
    payLoad.SetKey("hh", TTndString<char>(rest));
    if (tndpokerlib::TndDecodeHandHistoryFeed(payLoad, 0, kLimit, name, bytes)) CheckAccepted(name, bytes);
    return 0;
  }
  std::string text;
  if (tndpokerlib::TndInflateHandText(rest, kLimit, text) == tndpokerlib::ETndHandInflate::TooLarge && !text.empty())
    std::abort();
  if (text.size() > kLimit) std::abort();
  return 0;
}
