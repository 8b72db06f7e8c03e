#include "foundation/base64.h"

#include <cstdint>

namespace {

// 0-63 for the alphabet, -1 for a skipped blank, -2 for "=", -3 otherwise.
int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return -1;
  if (c == '=') return -2;
  return -3;
}

// A group of two or three characters ends the text: its spare bits must be 0.
bool AppendTail(uint32_t bits, int count, std::string& out) {
  if (count == 1) return false;
  if (count == 2) {
    if ((bits & 0xF) != 0) return false;
    out.push_back(static_cast<char>(bits >> 4));
  } else if (count == 3) {
    if ((bits & 0x3) != 0) return false;
    out.push_back(static_cast<char>(bits >> 10));
    out.push_back(static_cast<char>((bits >> 2) & 0xFF));
  }
  return true;
}

}  // namespace

bool TndBase64Decode(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  size_t index = 0;
  for (; index < text.size(); ++index) {
    const int sextet = SextetOf(text[index]);
    if (sextet == -1) continue;
    if (sextet == -2) break;
    if (sextet < 0) {
      out.clear();
      return false;
    }
    bits = (bits << 6) | static_cast<uint32_t>(sextet);
    if (++count == 4) {
      out.push_back(static_cast<char>(bits >> 16));
      out.push_back(static_cast<char>((bits >> 8) & 0xFF));
      out.push_back(static_cast<char>(bits & 0xFF));
      bits = 0;
      count = 0;
    }
  }
  // Padding fills the last group up to four characters and nothing follows it.
  int padding = 0;
  for (; index < text.size(); ++index) {
    const int sextet = SextetOf(text[index]);
    if (sextet == -1) continue;
    if (sextet != -2 || count + ++padding > 4 || count < 2) {
      out.clear();
      return false;
    }
  }
  if (padding > 0 && count + padding != 4) {
    out.clear();
    return false;
  }
  if (!AppendTail(bits, count, out)) {
    out.clear();
    return false;
  }
  return true;
}
