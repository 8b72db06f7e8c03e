#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/string.h"

// The byte-wise order of map keys (bytes compared as unsigned values, a proper
// prefix first). Inline: keys mostly differ in their first byte, and those
// that share it are short and often share more ("dialog1", "dialog2"), so they
// are compared eight bytes at a time; a map insertion compares several times,
// and a call to memcmp costs more than such a comparison.
struct STndKeyLess {
  bool operator()(const TTndString<char>& a, const TTndString<char>& b) const noexcept {
    if (!a.empty() && !b.empty() && a[0] != b[0]) {
      return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    }
    return LessPastFirstByte(a, b);
  }

 private:
  static bool LessPastFirstByte(const TTndString<char>& a, const TTndString<char>& b) noexcept {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    const char* left = a.data();
    const char* right = b.data();
    if (common < 8 && a.capacity() >= 7 && b.capacity() >= 7) {
      // A string's buffer holds capacity() + 1 bytes, so both words are
      // readable; the bytes past the common length are masked off.
      const uint64_t mask = common == 0 ? 0 : ~uint64_t{0} << (64 - 8 * common);
      const uint64_t x = LoadWord(left) & mask;
      const uint64_t y = LoadWord(right) & mask;
      if (x != y) return x < y;
      return a.size() < b.size();
    }
    size_t i = 0;
    for (; i + 8 <= common; i += 8) {
      const uint64_t x = LoadWord(left + i);
      const uint64_t y = LoadWord(right + i);
      if (x != y) return x < y;
    }
    for (; i < common; ++i) {
      if (left[i] != right[i]) return static_cast<unsigned char>(left[i]) < static_cast<unsigned char>(right[i]);
    }
    return a.size() < b.size();
  }

  // Eight bytes as a number whose order is theirs: the first byte the highest.
  static uint64_t LoadWord(const char* bytes) noexcept {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
  }
};
