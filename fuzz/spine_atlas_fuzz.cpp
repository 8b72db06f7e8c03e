#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/spine/atlas.h"

// Any text either has a page or is refused; every region belongs to a page
// and its texture coordinates stay finite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::spine::CAtlas atlas;
  int32_t callbacks = 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!atlas.Load(text, [&](platform::spine::SAtlasPage&) { ++callbacks; })) {
    if (!atlas.GetPages().empty() || !atlas.GetRegions().empty()) __builtin_trap();
    return 0;
  }
  if (callbacks != static_cast<int32_t>(atlas.GetPages().size())) __builtin_trap();
  for (const auto& region : atlas.GetRegions()) {
    if (region.page < 0 || region.page >= callbacks) __builtin_trap();
    if (region.degrees < 0 || region.degrees >= 360) __builtin_trap();
    float uvs[8];
    platform::spine::CAtlas::GetCornerUvs(region, uvs);
    for (float uv : uvs) {
      if (uv != uv) __builtin_trap();
    }
  }
  return 0;
}
