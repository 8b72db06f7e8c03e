#pragma once

#include <cstdint>

namespace libvint {

// A measured width or height that wanted more than it was allowed carries
// this flag in its state bits (24-31).
constexpr int32_t MEASURED_STATE_TOO_SMALL = 0x1000000;
constexpr int32_t MEASURED_SIZE_MASK = 0x00FFFFFF;
constexpr int32_t MEASURED_STATE_MASK = static_cast<int32_t>(0xFF000000u);

// What a parent allows a child in one dimension during the measure pass: a
// 32-bit value with the mode in bits 30-31 and the size in bits 0-29.
//   int32_t spec = MeasureSpec::MakeMeasureSpec(300, MeasureSpec::AT_MOST);
class MeasureSpec {
 public:
  static constexpr int32_t UNSPECIFIED = 0;
  static constexpr int32_t EXACTLY = 0x40000000;
  static constexpr int32_t AT_MOST = static_cast<int32_t>(0x80000000u);
  static constexpr int32_t MODE_MASK = static_cast<int32_t>(0xC0000000u);
  static constexpr int32_t SIZE_MASK = 0x3FFFFFFF;

  // The size is cut to 30 bits, so a negative size never leaks into the mode.
  static constexpr int32_t MakeMeasureSpec(int32_t size, int32_t mode) {
    return static_cast<int32_t>((static_cast<uint32_t>(size) & static_cast<uint32_t>(SIZE_MASK)) |
                                (static_cast<uint32_t>(mode) & static_cast<uint32_t>(MODE_MASK)));
  }
  static constexpr int32_t GetMode(int32_t spec) {
    return static_cast<int32_t>(static_cast<uint32_t>(spec) & static_cast<uint32_t>(MODE_MASK));
  }
  static constexpr int32_t GetSize(int32_t spec) { return spec & SIZE_MASK; }
};

}  // namespace libvint
