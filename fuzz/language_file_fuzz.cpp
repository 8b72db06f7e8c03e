// Bytes as a language file (a download may be cut anywhere). No crash or
// leak; a refused file keeps the texts of the language before it, an accepted
// one replaces them, and its source is the text after the byte-order mark up
// to the first zero byte.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libvint/core/lang_localizer.h"

namespace {

constexpr const char* kPrevious = "{ buttons: { ok: \"OK\" } }";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  libvint::CLangLocalizer texts;
  if (!texts.LoadBuffer(kPrevious, "en_US", false)) std::abort();
  if (!texts.LoadBuffer(text, "fr_FR", false)) {
    if (texts.GetLanguage() != "en_US" || texts.GetText("buttons.ok", false) != "OK") std::abort();
    return 0;
  }
  if (texts.GetLanguage() != "fr_FR") std::abort();
  const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  const std::string source = text.substr(start, std::strlen(text.c_str() + start));
  if (texts.GetSource() != source) std::abort();
  // The same language again is refused without force and taken with it.
  if (texts.LoadBuffer(text, "fr_FR", false) || !texts.LoadBuffer(text, "fr_FR", true)) std::abort();
  return 0;
}
