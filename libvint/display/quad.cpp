#include "libvint/display/quad.h"

#include <new>

#include "libvint/render/render_support.h"

namespace libvint {

std::shared_ptr<CQuad> CQuad::Create() {
  try {
    return std::make_shared<CQuad>();
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::shared_ptr<CDisplayObject> CQuad::CreateFromDefinition(const CTndVariant& record) {
  std::shared_ptr<CQuad> quad = Create();
  if (quad) quad->LoadDefinition(record);
  return quad;
}

void CQuad::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport || GetWidth() <= 0 || GetHeight() <= 0) return;
  renderSupport->BatchDisplayObject(*this, alpha, nullptr);
}

}  // namespace libvint
