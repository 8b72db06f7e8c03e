#include "libvint/widgets/widget_input.h"

#include <algorithm>

#include "foundation/numeric_cast.h"
#include "libvint/display/display_object.h"

namespace libvint {

namespace {

constexpr float kTouchSlopShare = 0.0122f;

}  // namespace

int32_t TndRecordInt(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value->ToInt32() : 0;
}

bool TndRecordBool(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) && value->ToBool();
}

int32_t TndTouchSlopOf(const SSize& viewport) {
  const float longerSide = static_cast<float>(std::max(viewport.width, viewport.height));
  return TndClampToInteger<int32_t>(longerSide * kTouchSlopShare);
}

CDisplayObject* TndHitBelow(CDisplayObject& container, int32_t x, int32_t y) {
  const SPoint point{x, y};
  container.SortChildrenIfDirty();
  for (int32_t index = container.GetNumChildren() - 1; index >= 0; --index) {
    CDisplayObject* child = container.GetChildObjectAt(index);
    if (!child->IsVisible()) continue;
    if (IDisplayObject* hit = CDisplayObject::HitTest(nullptr, point, child)) {
      return dynamic_cast<CDisplayObject*>(hit);
    }
  }
  return dynamic_cast<CDisplayObject*>(CDisplayObject::HitTest(nullptr, point, &container));
}

}  // namespace libvint
