#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "foundation/defparser/def_token.h"
#include "foundation/string.h"

// Small helpers shared by the parts of the definition parser.
namespace tnddefparser {

inline bool TndDefIsSymbol(const SDefToken& token, char symbol) { return token.symbol == symbol; }

// For the two-byte symbols such as "&&".
inline bool TndDefIsSymbol(const SDefToken& token, const char* symbol) {
  return token.kind == EDefTokenType::Symbol && token.text == symbol;
}

// White space of definition text: bytes 9 to 13 and 32.
inline bool TndDefIsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline TTndString<char> TndDefTrim(const TTndString<char>& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && TndDefIsSpace(text[first])) {
    ++first;
  }
  while (last > first && TndDefIsSpace(text[last - 1])) {
    --last;
  }
  return TTndString<char>(text.substr(first, last - first));
}

// Every double quote at both ends removed.
inline TTndString<char> TndDefStripQuotes(const TTndString<char>& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && text[first] == '"') {
    ++first;
  }
  while (last > first && text[last - 1] == '"') {
    --last;
  }
  return TTndString<char>(text.substr(first, last - first));
}

// A token's text as a string, for messages: printed with "%s", it ends at an
// escaped zero byte.
inline TTndString<char> TndDefText(std::string_view text) { return TTndString<char>(text); }

inline uint64_t TndDefSaturatingAdd(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

inline uint64_t TndDefSaturatingMul(uint64_t a, uint64_t b) {
  if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a) {
    return std::numeric_limits<uint64_t>::max();
  }
  return a * b;
}

}  // namespace tnddefparser
