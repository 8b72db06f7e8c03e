#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace {

// A strict validator written apart from the codec: decode by length, then
// reject overlong forms, surrogates and values beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length == 0 || i + length > bytes.size()) {
      return false;
    }
    uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      value = (value << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// What decoding the encoder's output must give back: lone surrogates replaced,
// everything from the first NUL unit on dropped.
std::u16string Sanitised(std::u16string_view units) {
  std::u16string out;
  for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
    const char16_t unit = units[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      out.push_back(unit);
      out.push_back(units[++i]);
    } else {
      out.push_back(high || low ? platform::text::kReplacementUnit : unit);
    }
  }
  return out;
}

void Check(bool condition) {
  if (!condition) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view text = bytes.substr(0, bytes.find('\0'));

  const std::u16string decoded = platform::text::FromUtf8(bytes);
  Check(decoded.size() <= text.size());
  const std::string encoded = platform::text::ToUtf8(decoded);
  Check(IsValidUtf8(encoded));
  Check(platform::text::FromUtf8(encoded) == decoded);
  if (IsValidUtf8(text)) {
    Check(encoded == text);
  } else {
    Check(decoded.find(platform::text::kReplacementUnit) != std::u16string::npos);
  }

  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
  }
  const std::string fromUnits = platform::text::ToUtf8(units);
  Check(IsValidUtf8(fromUnits));
  Check(platform::text::FromUtf8(fromUnits) == Sanitised(units));
  Check(platform::text::NarrowUnits(platform::text::WidenUnits(units)) == units);
  return 0;
}
