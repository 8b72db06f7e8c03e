#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tndpokerlib/popups/buyin/typed_amount.h"

// Any text typed into a buy-in box: no crash, no undefined behaviour, and
// the parse agrees with a plain reading of the same digits: the shown form
// of what was read reads back to the same cents.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int64_t cents = 0;
  const bool number = tndpokerlib::TndParseTypedAmount(text.c_str(), cents);
  if (!number && cents != 0) std::abort();
  const TTndString<char> shown = tndpokerlib::TndFormatPlainAmount(cents);
  int64_t again = 0;
  if (!tndpokerlib::TndParseTypedAmount(shown, again) || again != cents) std::abort();
  return 0;
}
