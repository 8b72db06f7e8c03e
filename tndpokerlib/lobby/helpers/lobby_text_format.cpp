#include "tndpokerlib/lobby/helpers/lobby_text_format.h"

#include <cctype>
#include <string>

namespace tndpokerlib {

namespace {

constexpr size_t kMaxWidth = 64;

struct SConversion {
  bool leftAlign = false;
  bool zeroPad = false;
  bool plus = false;
  bool space = false;
  size_t width = 0;
  char kind = 0;
  // Just past the conversion's last character.
  size_t end = 0;
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The conversion that starts at the "%" at `at`; false when it is not an
// integer conversion this formatter fills.
bool ReadConversion(const TTndString<char>& text, size_t at, SConversion& out) {
  size_t i = at + 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-') {
      out.leftAlign = true;
    } else if (c == '0') {
      out.zeroPad = true;
    } else if (c == '+') {
      out.plus = true;
    } else if (c == ' ') {
      out.space = true;
    } else {
      break;
    }
  }
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    out.width = out.width * 10 + static_cast<size_t>(text[i] - '0');
    if (out.width > kMaxWidth) return false;
  }
  for (int marks = 0; i < text.size() && marks < 2; ++marks) {
    const char c = text[i];
    if (c != 'h' && c != 'l' && c != 'j' && c != 'z') break;
    ++i;
  }
  if (i >= text.size()) return false;
  const char kind = text[i];
  if (kind != 'd' && kind != 'i' && kind != 'u') return false;
  out.kind = kind;
  out.end = i + 1;
  return true;
}

std::string Render(const SConversion& conversion, int64_t value) {
  std::string digits;
  std::string sign;
  if (conversion.kind == 'u') {
    digits = std::to_string(static_cast<uint64_t>(value));
  } else {
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    digits = std::to_string(magnitude);
    if (value < 0) {
      sign = "-";
    } else if (conversion.plus) {
      sign = "+";
    } else if (conversion.space) {
      sign = " ";
    }
  }
  const size_t length = sign.size() + digits.size();
  if (length >= conversion.width) return sign + digits;
  const size_t pad = conversion.width - length;
  if (conversion.leftAlign) return sign + digits + std::string(pad, ' ');
  if (conversion.zeroPad) return sign + std::string(pad, '0') + digits;
  return std::string(pad, ' ') + sign + digits;
}

// The index of a "{n}" at `at` and the position past it; false for anything else.
bool ReadPlaceholder(const TTndString<char>& text, size_t at, size_t& index, size_t& end) {
  size_t i = at + 1;
  index = 0;
  const size_t first = i;
  for (; i < text.size() && IsDigit(text[i]) && i - first < 9; ++i) index = index * 10 + (text[i] - '0');
  if (i == first || i >= text.size() || text[i] != '}') return false;
  end = i + 1;
  return true;
}

}  // namespace

TTndString<char> TndFormatDataText(const TTndString<char>& text, const std::vector<int64_t>& values) {
  std::string out;
  out.reserve(text.size());
  size_t nextValue = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    SConversion conversion;
    if (c == '%' && nextValue < values.size() && ReadConversion(text, i, conversion)) {
      out += Render(conversion, values[nextValue++]);
      i = conversion.end;
      continue;
    }
    size_t index = 0;
    size_t end = 0;
    if (c == '{' && ReadPlaceholder(text, i, index, end) && index < values.size()) {
      out += std::to_string(values[index]);
      i = end;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace tndpokerlib
