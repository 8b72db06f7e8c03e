#include "tndpokerlib/controls/internal/state_colors.h"

#include <string>

namespace tndpokerlib {

void TndReadStateColors(const CTndVariant& record, const char* prefix, const TTndColorReader& read,
                        STndStateColors& colors) {
  CTndVariant* value = nullptr;
  const std::string base(prefix);
  if (record.TryGet(base.c_str(), &value)) {
    const uint32_t color = read(*value, base.c_str());
    colors.present = true;
    for (uint32_t& slot : colors.colors) slot = color;
  }
  const char* suffixes[] = {"_over", "_down", "_disabled"};
  for (int32_t i = 0; i < 3; ++i) {
    const std::string key = base + suffixes[i];
    if (record.TryGet(key.c_str(), &value)) colors.colors[i + 1] = read(*value, key.c_str());
  }
}

int32_t TndInteractionState(bool enabled, bool pressed, bool hovered) {
  if (!enabled) return STndStateColors::kDisabled;
  if (pressed) return STndStateColors::kDown;
  if (hovered) return STndStateColors::kOver;
  return STndStateColors::kNormal;
}

}  // namespace tndpokerlib
