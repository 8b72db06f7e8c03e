#include "libvint/display/gravity.h"

#include <string_view>

namespace libvint {

namespace {

struct SGravityToken {
  std::string_view text;
  int32_t value;
};

constexpr SGravityToken kGravityTokens[] = {
    {"top", kGravityTop},
    {"bottom", kGravityBottom},
    {"left", kGravityLeft},
    {"right", kGravityRight},
    {"center_vertical", kGravityCenterVertical},
    {"fill_vertical", kGravityFillVertical},
    {"center_horizontal", kGravityCenterHorizontal},
    {"fill_horizontal", kGravityFillHorizontal},
    {"center", kGravityCenter},
    {"fill", kGravityFill},
    {"clip_vertical", kGravityClipVertical},
    {"clip_horizontal", kGravityClipHorizontal},
};

int32_t TokenValue(std::string_view word) {
  for (const SGravityToken& token : kGravityTokens) {
    if (token.text == word) return token.value;
  }
  return 0;
}

}  // namespace

int32_t TndParseGravity(const TTndString<char>& text) {
  const std::string_view all(text);
  int32_t gravity = 0;
  size_t start = 0;
  while (start <= all.size()) {
    const size_t bar = all.find('|', start);
    if (bar == std::string_view::npos) {
      gravity |= TokenValue(all.substr(start));
      break;
    }
    gravity |= TokenValue(all.substr(start, bar - start));
    start = bar + 1;
  }
  return gravity;
}

}  // namespace libvint
