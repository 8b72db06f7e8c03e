#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/string.h"

namespace tnddefparser {

// The kinds of token the definition-text tokenizer produces.
enum class EDefTokenType : int32_t {
  Null = 0,
  // One punctuation byte, one of "&&", "||", "==", "!=", "<=", ">=", or a lone ".".
  Symbol = 1,
  Identifier = 2,
  // The decoded contents of a quoted string.
  String = 3,
  // Integer and Real hold the number exactly as written.
  Integer = 4,
  Real = 5,
  // Any leading part of "true" or "false"; only "true" itself reads as true.
  Bool = 6,
  // No input is left.
  End = 15,
};

// One token of definition text: its kind and its text. The text points into
// the source, or for a string with escapes into `decoded`; it stays valid
// until the next token is scanned.
struct SDefToken {
  EDefTokenType kind = EDefTokenType::End;
  std::string_view text;
  // The punctuation byte of a one-byte Symbol (a lone "." included), else 0:
  // the grammar asks for symbols at every step.
  char symbol = 0;
  // Whether a quoted string held an escape: the only way a token's text can
  // hold a backslash, and so a keys pattern.
  bool escaped = false;
  TTndString<char> decoded;
};

}  // namespace tnddefparser
