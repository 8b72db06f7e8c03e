#include "libvint/display/perspective_image.h"

#include <vector>

#include "libvint/display/create.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"

namespace libvint {

CPerspectiveImage::CPerspectiveImage() { SetGPUProgramName(TTndString<char>(CRenderSupport::kPerspectiveProgram)); }

std::shared_ptr<CDisplayObject> CPerspectiveImage::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CPerspectiveImage>(&record);
}

void CPerspectiveImage::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport) return;
  // The grey program is a 2D one: grey wins over the foreshortening.
  if (GetBWState()) {
    CImage::RenderSelf(renderSupport, alpha);
    return;
  }
  const std::shared_ptr<ITexture> texture = GetTexture();
  if (!texture || !texture->IsValid()) return;
  const CVertexData2D& picture = GetPictureVertices();
  std::vector<SRenderVertex> vertices;
  vertices.reserve(static_cast<size_t>(picture.GetNumVertices()));
  for (int32_t index = 0; index < picture.GetNumVertices(); ++index) {
    vertices.push_back(picture.GetVertex(index));
  }
  renderSupport->DrawPerspectiveQuads(vertices, GetGPUProgramName().c_str(), texture.get(), GetBlendFunc(), alpha);
}

}  // namespace libvint
