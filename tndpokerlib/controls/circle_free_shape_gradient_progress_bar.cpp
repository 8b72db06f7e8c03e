#include "tndpokerlib/controls/circle_free_shape_gradient_progress_bar.h"

#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/query_kind.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "tndpokerlib/controls/internal/control_values.h"

namespace tndpokerlib {

namespace {

constexpr CTndHelperQuad::THelperPoints kCentredHelpers = {
    {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}}};
constexpr float kRadiansPerDegree = 0.017453292f;

float Channel(uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; }

}  // namespace

CCircleFreeShapeGradientProgressBar::CCircleFreeShapeGradientProgressBar() : m_quad(kCentredHelpers) {
  SetGPUProgramName(kCircleFreeShapeGradientProgressBarShader);
}

std::shared_ptr<libvint::CDisplayObject> CCircleFreeShapeGradientProgressBar::CreateFromDefinition(
    const CTndVariant& record) {
  return libvint::TndCreate<CCircleFreeShapeGradientProgressBar>(&record);
}

void* CCircleFreeShapeGradientProgressBar::QueryKind(int32_t kind) {
  if (kind == libvint::kQueryKindProgressBar) return static_cast<libvint::IProgressBar*>(this);
  return CImage::QueryKind(kind);
}

bool CCircleFreeShapeGradientProgressBar::SetRatio(float ratio) {
  if (!TndIsRatio(ratio)) return false;
  if (ratio != m_ratio) {
    m_ratio = ratio;
    Invalidate(true);
  }
  return true;
}

void CCircleFreeShapeGradientProgressBar::SetGradientColor(uint32_t argb) {
  if (argb == m_gradientColour) return;
  m_gradientColour = argb;
  m_gradient = {Channel(argb, 16), Channel(argb, 8), Channel(argb, 0), Channel(argb, 24)};
  Invalidate(true);
}

void CCircleFreeShapeGradientProgressBar::SetAngleStart(float degrees) {
  if (degrees == m_angleStart) return;
  m_angleStart = degrees;
  m_angleStartRadians = degrees * kRadiansPerDegree;
  Invalidate(true);
}

void CCircleFreeShapeGradientProgressBar::SetAngleEnd(float degrees) {
  if (degrees == m_angleEnd) return;
  m_angleEnd = degrees;
  m_angleEndRadians = degrees * kRadiansPerDegree;
  Invalidate(true);
}

void CCircleFreeShapeGradientProgressBar::LoadDefinition(const CTndVariant& record) {
  CImage::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("ratio", &value) && TndIsFloatingValue(*value)) SetRatio(value->ToFloat());
  if (record.TryGet("colorGradient", &value)) SetGradientColor(libvint::TndParseColor(*value));
  if (record.TryGet("angleStart", &value)) SetAngleStart(value->ToFloat());
  if (record.TryGet("angleEnd", &value)) SetAngleEnd(value->ToFloat());
}

void CCircleFreeShapeGradientProgressBar::RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport || alpha == 0.0f) return;
  renderSupport->FlushBatch();
  libvint::IGPUProgram* program = m_quad.FindProgram(*renderSupport, kCircleFreeShapeGradientProgressBarShader);
  if (!program) return;
  const std::shared_ptr<libvint::ITexture> texture = GetTexture();
  const bool textured = texture && texture->IsCreated();
  // The gradient's own alpha, when it has one, ignores the bar's alpha.
  const float parentAlpha = GetAlpha() > 0.0f ? alpha / GetAlpha() : 0.0f;
  platform::gpu::SFloat4 gradient = m_gradient;
  gradient.w = m_gradient.w != 1.0f ? m_gradient.w * parentAlpha : alpha;
  m_quad.Draw(*renderSupport, *this, *program, textured ? texture.get() : nullptr, alpha,
              [&](libvint::IGPUProgram& bar) {
                const float values[4] = {gradient.x, gradient.y, gradient.z, gradient.w};
                bar.SetUniformVector4("u_ColorGradient", values);
                bar.SetUniformFloat("u_ratio", m_ratio);
                bar.SetUniformFloat("u_angleStart", m_angleStartRadians);
                bar.SetUniformFloat("u_angleEnd", m_angleEndRadians);
                bar.SetUniformFloat("u_useTextureColor", textured ? 1.0f : 0.0f);
              });
}

}  // namespace tndpokerlib
