#include "libvint/render/filter_definition.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "libvint/render/blur_filter.h"
#include "libvint/render/drop_shadow_filter.h"
#include "libvint/render/glow2_filter.h"
#include "libvint/render/glow_filter.h"
#include "libvint/render/quad_glow_filter.h"

namespace libvint {

namespace {

// A filter record is a map:
//   "type"        "blur", "glow", "glow2", "dropshadow" or "quadglow" (required)
//   "resolution"  texture pixels per object unit, 1
// blur:       "blurX" 1, "blurY" 1 (object units)
// glow:       "color" 0xFFFF00, "alpha" 1, "blur" 1
// dropshadow: "distance" 4, "angle" 0.785 (radians), "color" 0x000000, "alpha" 0.5, "blur" 1
// glow2:      "color" 0xFFFFFF, "size" 1, "intensity" 1, "threshold" 0.5
// quadglow:   "color" 0xFFFFFF, "alpha" 1, "distance" 8, "spread" 2, "threshold" 0.5
// Numbers may also be given as text in the "C" form; a colour is a number
// 0xRRGGBB or text "#RRGGBB" / "0xRRGGBB". A key that is missing or cannot be
// read keeps its default.
class CFilterRecord {
 public:
  explicit CFilterRecord(const CTndVariant& record) : m_record(record) {}

  float Number(const char* key, float fallback) const {
    const CTndVariant* value = Find(key);
    if (!value) return fallback;
    if (value->IsNumber()) return value->ToFloat();
    const TTndString<char>& text = value->GetStringRef();
    float parsed = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    return error == std::errc() && end == text.data() + text.size() ? parsed : fallback;
  }

  uint32_t Colour(const char* key, uint32_t fallback) const {
    const CTndVariant* value = Find(key);
    if (!value) return fallback;
    if (value->IsNumber()) return static_cast<uint32_t>(value->ToInt64()) & 0xFFFFFFu;
    std::string_view text(value->GetStringRef().data(), value->GetStringRef().size());
    if (text.starts_with('#')) {
      text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
      text.remove_prefix(2);
    } else {
      return fallback;
    }
    uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 16);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return fallback;
    return parsed & 0xFFFFFFu;
  }

  const CTndVariant* Find(const char* key) const {
    CTndVariant* value = nullptr;
    if (!m_record.TryGet(TTndString<char>(key), &value)) return nullptr;
    return value;
  }

 private:
  const CTndVariant& m_record;
};

}  // namespace

std::shared_ptr<CFragmentFilter> TndCreateFilterFromDefinition(const CTndVariant& record) {
  const CFilterRecord keys(record);
  const CTndVariant* type = keys.Find("type");
  if (!type) return nullptr;
  const TTndString<char>& kind = type->GetStringRef();
  const float resolution = keys.Number("resolution", 1.0f);
  if (kind == "blur") {
    return CBlurFilter::Create(keys.Number("blurX", 1.0f), keys.Number("blurY", 1.0f), resolution);
  }
  if (kind == "glow") {
    return CGlowFilter::Create(keys.Colour("color", 0xFFFF00), keys.Number("alpha", 1.0f), keys.Number("blur", 1.0f),
                               resolution);
  }
  if (kind == "dropshadow") {
    return CDropShadowFilter::Create(keys.Number("distance", 4.0f), keys.Number("angle", 0.785f),
                                     keys.Colour("color", 0x000000), keys.Number("alpha", 0.5f),
                                     keys.Number("blur", 1.0f), resolution);
  }
  if (kind == "glow2") {
    return CGlow2Filter::Create(keys.Colour("color", 0xFFFFFF), keys.Number("size", 1.0f),
                                keys.Number("intensity", 1.0f), keys.Number("threshold", 0.5f), resolution);
  }
  if (kind == "quadglow") {
    return CQuadGlowFilter::Create(keys.Colour("color", 0xFFFFFF), keys.Number("alpha", 1.0f),
                                   keys.Number("distance", 8.0f), keys.Number("spread", 2.0f),
                                   keys.Number("threshold", 0.5f), resolution);
  }
  return nullptr;
}

bool TndCreateFilterFromDefinition(const CTndVariant& record, std::shared_ptr<CFragmentFilter>& filter) {
  filter = TndCreateFilterFromDefinition(record);
  return filter != nullptr;
}

}  // namespace libvint
