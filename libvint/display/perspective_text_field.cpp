#include "libvint/display/perspective_text_field.h"

#include <vector>

#include "libvint/display/create.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"

namespace libvint {

CPerspectiveTextField::CPerspectiveTextField() {
  SetGPUProgramName(TTndString<char>(CRenderSupport::kPerspectiveProgram));
}

std::shared_ptr<CDisplayObject> CPerspectiveTextField::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CPerspectiveTextField>(&record);
}

void CPerspectiveTextField::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport) return;
  const std::vector<SGlyphQuad>& quads = BuildGlyphQuads(renderSupport->GetVideoDriver());
  const char* const program = GetGPUProgramName().c_str();
  std::vector<SRenderVertex> run;
  for (size_t index = 0; index < quads.size(); ++index) {
    run.insert(run.end(), quads[index].quad.begin(), quads[index].quad.end());
    const bool runEnds = index + 1 == quads.size() || quads[index + 1].texture != quads[index].texture;
    if (!runEnds) continue;
    renderSupport->DrawPerspectiveQuads(run, program, quads[index].texture.get(), GetBlendFunc(), alpha);
    run.clear();
  }
}

}  // namespace libvint
