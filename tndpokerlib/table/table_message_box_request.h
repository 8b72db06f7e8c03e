#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// One question or notice of a table's full-screen message box; moved into the
// table's queue while another box shows. The table's own result functions
// ignore the value.
struct STableMessageBoxRequest {
  // The chosen answer's index (0 the first, confirming one) and the box's value.
  using TResultFunction = std::function<void(int32_t result, const CTndVariant& value)>;

  // Kept with the request; the table's box shows no title.
  TTndString<char> title;
  // A language id, or the literal text when the language file has none.
  TTndString<char> text;
  // 1: one button; 2: two buttons.
  int32_t buttons = 1;
  TResultFunction result;
  // Fill the numbered placeholders {0}, {1} ... of the text when not empty.
  std::vector<TTndString<char>> textArguments;
  // Milliseconds after which the table closes the box without its result
  // function; 0 never.
  int32_t timeout = 0;
  TTndString<char> footer;
  // Labels for the buttons, when the box's own are not wanted.
  std::vector<TTndString<char>> buttonLabels;
  CTndVariant value;
};

}  // namespace tndpokerlib
