#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/settings/bet_buttons_setup.h"
#include "foundation/variant.h"

// Any typed text of the bet value entry, both streets: a value comes out
// only in the entry's ranges, post-flop a float of 0.01 to 5, pre-flop a
// double of 2 to 999.9.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TTndString<char> text(std::string(reinterpret_cast<const char*>(data), size).c_str());
  for (const bool postFlop : {true, false}) {
    CTndVariant value;
    if (!TndParseBetValueEntry(text, postFlop, value)) {
      if (value.GetType() != CTndVariant::TYPE_EMPTY) __builtin_trap();
      continue;
    }
    const double number = value.ToDouble();
    if (!std::isfinite(number)) __builtin_trap();
    if (postFlop && (value.GetType() != CTndVariant::TYPE_FLOAT || number < 0.0099 || number > 5.0001))
      __builtin_trap();
    if (!postFlop && (value.GetType() != CTndVariant::TYPE_DOUBLE || number < 2.0 || number > 999.9)) __builtin_trap();
  }
  return 0;
}
