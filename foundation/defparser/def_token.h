#pragma once

#include <cstdint>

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

// One token of definition text: its kind and its text.
struct SDefToken {
  EDefTokenType kind = EDefTokenType::End;
  TTndString<char> text;
  // Whether a quoted string held an escape: the only way a token's text can
  // hold a backslash, and so a keys pattern.
  bool escaped = false;
};

}  // namespace tnddefparser
