#include "libvint/display/quad.h"

#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/render/render_support.h"

namespace libvint {

std::shared_ptr<CQuad> CQuad::Create() { return TndCreate<CQuad>(); }

std::shared_ptr<CDisplayObject> CQuad::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CQuad>(&record);
}

void CQuad::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport || GetWidth() <= 0 || GetHeight() <= 0) return;
  renderSupport->BatchDisplayObject(*this, alpha, nullptr);
}

}  // namespace libvint
