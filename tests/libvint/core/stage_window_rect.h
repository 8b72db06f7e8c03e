#pragma once

#include <cstdint>

#include "libvint/core/istage.h"
#include "libvint/core/rect.h"
#include "libvint/display/display_object.h"

namespace libvint_test {

// Where the object lands in the window's client pixels, through its
// stage's viewport; empty while its layout is pending. The caller holds the
// stage's lock.
inline libvint::SRect WindowRectOf(libvint::IStage* stage, const libvint::CDisplayObject* object) {
  libvint::SRect bounds{};
  const libvint::SSize size = stage->GetStageObjectSize();
  if (object == nullptr || size.width <= 0 || size.height <= 0) return bounds;
  object->GetBounds(&stage->GetStageObject(), bounds);
  const libvint::SRect viewport = stage->GetViewportRect();
  const auto x = [&](int32_t at) {
    return viewport.left +
           static_cast<int32_t>(static_cast<int64_t>(at) * (viewport.right - viewport.left) / size.width);
  };
  const auto y = [&](int32_t at) {
    return viewport.top +
           static_cast<int32_t>(static_cast<int64_t>(at) * (viewport.bottom - viewport.top) / size.height);
  };
  return {x(bounds.left), y(bounds.top), x(bounds.right), y(bounds.bottom)};
}

// Whether two rectangles share any area (touching edges do not).
inline bool Overlap(const libvint::SRect& a, const libvint::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace libvint_test
