#pragma once

#include <memory>

#include "libvint/display/display_object.h"

namespace libvint {

// The plain quad: a display object filled with its colour (or its four
// vertex colours) over its own rectangle. It is the base of the layouts and
// of the drawn types.
//   std::shared_ptr<CQuad> quad = CQuad::Create();
class CQuad : public CDisplayObject {
 public:
  // A new quad, object and reference count in one allocation; empty when
  // the allocation fails.
  static std::shared_ptr<CQuad> Create();
  // The creator of the definition type "quad".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // Batches the object's quad, untextured, with its program and blending.
  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;
};

}  // namespace libvint
