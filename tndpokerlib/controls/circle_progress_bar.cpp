#include "tndpokerlib/controls/circle_progress_bar.h"

#include "libvint/display/create.h"
#include "libvint/display/query_kind.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "tndpokerlib/controls/internal/control_values.h"

namespace tndpokerlib {

namespace {

// A unit square centred on the control, y up: the pixel stage measures each
// pixel's angle around the centre.
constexpr CTndHelperQuad::THelperPoints kCentredHelpers = {
    {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}}};

}  // namespace

CCircleProgressBar::CCircleProgressBar() : m_quad(kCentredHelpers) { SetGPUProgramName(kCircleProgressBarShader); }

std::shared_ptr<libvint::CDisplayObject> CCircleProgressBar::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CCircleProgressBar>(&record);
}

void* CCircleProgressBar::QueryKind(int32_t kind) {
  if (kind == libvint::kQueryKindProgressBar) return static_cast<libvint::IProgressBar*>(this);
  return CImage::QueryKind(kind);
}

bool CCircleProgressBar::SetRatio(float ratio) {
  if (!TndIsRatio(ratio)) return false;
  if (ratio != m_ratio) {
    m_ratio = ratio;
    Invalidate(true);
  }
  return true;
}

void CCircleProgressBar::LoadDefinition(const CTndVariant& record) {
  CImage::LoadDefinition(record);
  CTndVariant* ratio = nullptr;
  if (record.TryGet("ratio", &ratio) && TndIsFloatingValue(*ratio)) SetRatio(ratio->ToFloat());
}

bool CCircleProgressBar::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  TTndString<char> lowered = name;
  if (lowered.MakeLower() != "ratio") return CImage::GetProperty(name, value);
  value.SetFloat(m_ratio);
  return true;
}

bool CCircleProgressBar::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  const bool known = CImage::SetProperty(name, value);
  if (name != "ratio") return known;
  SetRatio(value.ToFloat());
  return true;
}

void CCircleProgressBar::RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport || alpha == 0.0f) return;
  renderSupport->FlushBatch();
  libvint::IGPUProgram* program = m_quad.FindProgram(*renderSupport, kCircleProgressBarShader);
  const std::shared_ptr<libvint::ITexture> texture = GetTexture();
  if (!program || !texture || !texture->IsCreated()) return;
  m_quad.Draw(*renderSupport, *this, *program, texture.get(), alpha,
              [this](libvint::IGPUProgram& bar) { bar.SetUniformFloat("u_ratio", m_ratio); });
}

}  // namespace tndpokerlib
