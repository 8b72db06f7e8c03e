#include "libvint/render/fragment_filter.h"

#include <algorithm>
#include <cmath>

#include "libvint/render/gpu_buffer_object.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/render_quad.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver.h"
#include "platform/gpu/builtin_program_io.h"
#include "platform/gpu/surface.h"
#include "platform/numeric_cast.h"

namespace libvint {

namespace {

constexpr float kMinResolution = 0.01f;
constexpr float kMaxResolution = 4.0f;
constexpr std::string_view kBlurProgram = "Vintaro_BlurFilterShader";

// Gaussian weights of the taps at 0, 1 and 2 steps for a deviation of one
// step, normalised over the five taps.
struct SBlurWeights {
  float centre;
  float inner;
  float outer;
};

SBlurWeights GaussianWeights() {
  const float inner = std::exp(-0.5f);
  const float outer = std::exp(-2.0f);
  const float sum = 1.0f + 2.0f * inner + 2.0f * outer;
  return {1.0f / sum, inner / sum, outer / sum};
}

// The whole target in clip space, y up, with the texture's top row at the top.
constexpr platform::gpu::SFilterVertex kPassQuad[4] = {{{-1.0f, 1.0f, 0.0f}, {0.0f, 0.0f}},
                                                       {{1.0f, 1.0f, 0.0f}, {1.0f, 0.0f}},
                                                       {{-1.0f, -1.0f, 0.0f}, {0.0f, 1.0f}},
                                                       {{1.0f, -1.0f, 0.0f}, {1.0f, 1.0f}}};

int32_t TexelsFor(float units, float resolution) {
  const int32_t texels = platform::ClampToInteger<int32_t>(std::ceil(units * resolution));
  return std::clamp(texels, 1, platform::gpu::CSurface::kMaxSide);
}

}  // namespace

CFragmentFilter::CFragmentFilter(float resolution)
    : m_resolution(std::clamp(resolution, kMinResolution, kMaxResolution)) {}

// The pass quad binds nothing once its driver is gone, so it needs no driver to go.
CFragmentFilter::~CFragmentFilter() = default;

void CFragmentFilter::Render(CRenderSupport& support, float width, float height, float alpha,
                             const TDrawObject& drawObject) {
  if (!(width > 0.0f) || !(height > 0.0f) || !support.GetVideoDriver()) return;
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Whole texels, so that the picture's texels sit on the object's pixels.
  const float margin = std::ceil(NonNegative(GetMargin()) * m_resolution) / m_resolution;
  if (!m_cacheValid || width != m_objectWidth || height != m_objectHeight || support.GetVideoDriver() != m_driver) {
    m_objectWidth = width;
    m_objectHeight = height;
    Rebuild(support, margin, drawObject);
  }
  if (!m_output) return;
  const TRenderQuad quad =
      TndMakeRenderQuad(-margin, -margin, -margin + GetPictureUnitsWidth(), -margin + GetPictureUnitsHeight());
  support.BatchTexturedQuad(
      quad, m_programName.c_str(), m_output,
      IsResultPremultiplied() ? CRenderSupport::kPremultipliedBlendFunc : CRenderSupport::kDefaultBlendFunc, alpha);
}

void CFragmentFilter::Invalidate() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_cacheValid = false;
}

void CFragmentFilter::SetGPUProgramName(const TTndString<char>& name) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_programName = name;
}

TTndString<char> CFragmentFilter::GetGPUProgramName() const {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_programName;
}

void CFragmentFilter::SetResolution(float resolution) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_resolution = std::clamp(resolution, kMinResolution, kMaxResolution);
  m_cacheValid = false;
}

float CFragmentFilter::GetResolution() const {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_resolution;
}

ITexture* CFragmentFilter::GetPassTexture(CRenderSupport& support, size_t index) {
  if (index >= m_passTextures.size()) return nullptr;
  std::shared_ptr<ITexture>& texture = m_passTextures[index];
  if (!texture) {
    texture = support.GetVideoDriver()->CreateRenderTexture(m_pictureWidth, m_pictureHeight, true);
  }
  return texture.get();
}

bool CFragmentFilter::DrawPass(CRenderSupport& support, std::string_view programName, ITexture* source,
                               ITexture* target, const std::function<void(IGPUProgram&)>& setUniforms) {
  IVideoDriver* driver = support.GetVideoDriver();
  IGPUProgram* program = driver->GetGPUProgram(programName);
  const std::shared_ptr<IGPUBufferObject>& indices = support.GetQuadIndexBuffer();
  if (!m_passQuad) {
    m_passQuad = driver->CreateBuffer(kGPUBufferVertex, kGPUBufferStatic, kPassQuad, sizeof(kPassQuad),
                                      sizeof(platform::gpu::SFilterVertex), 0);
  }
  if (!program || !indices || !m_passQuad || !source || !target) return false;
  // The pass replaces every pixel of its target (the quad covers it, the
  // filter programs discard nothing), so the target needs no clearing first.
  if (!support.BeginRenderToTexture(target, false)) return false;
  program->Begin();
  setUniforms(*program);
  driver->SetTexture(0, source);
  driver->SetBlendFactors(1, 0);
  m_passQuad->Bind();
  indices->Bind();
  program->Apply();
  driver->DrawIndexed(6);
  m_passQuad->Unbind();
  indices->Unbind();
  program->End();
  support.AddDrawCalls(1);
  support.EndRenderToTexture();
  return true;
}

ITexture* CFragmentFilter::Blur(CRenderSupport& support, ITexture* source, float amountX, float amountY, size_t first) {
  static const SBlurWeights weights = GaussianWeights();
  const float weightValues[4] = {weights.centre, weights.inner, weights.outer, 0.0f};
  size_t next = first;
  const auto runPasses = [&](float amount, bool horizontal) {
    const float texels = NonNegative(amount) * m_resolution;
    const int32_t passes = platform::ClampToInteger<int32_t>(std::ceil(texels));
    if (passes <= 0) return true;
    const float step = texels / static_cast<float>(passes);
    const float stepU = horizontal ? step / static_cast<float>(m_pictureWidth) : 0.0f;
    const float stepV = horizontal ? 0.0f : step / static_cast<float>(m_pictureHeight);
    const float offsets[4] = {stepU, stepV, 2.0f * stepU, 2.0f * stepV};
    for (int32_t pass = 0; pass < passes; ++pass) {
      ITexture* target = GetPassTexture(support, next);
      const bool drawn = DrawPass(support, kBlurProgram, source, target, [&](IGPUProgram& program) {
        program.SetUniformVector4("u_weights", weightValues);
        program.SetUniformVector4("u_offsets", offsets);
      });
      if (!drawn) return false;
      source = target;
      next = next == first ? first + 1 : first;
    }
    return true;
  };
  if (!runPasses(amountX, true) || !runPasses(amountY, false)) return nullptr;
  return source;
}

float CFragmentFilter::GetPictureUnitsWidth() const { return static_cast<float>(m_pictureWidth) / m_resolution; }

float CFragmentFilter::GetPictureUnitsHeight() const { return static_cast<float>(m_pictureHeight) / m_resolution; }

bool CFragmentFilter::EnsurePicture(CRenderSupport& support, int32_t width, int32_t height) {
  IVideoDriver* driver = support.GetVideoDriver();
  if (m_picture && width == m_pictureWidth && height == m_pictureHeight && driver == m_driver) {
    return true;
  }
  // A filter moved to another window's driver cannot reach the old one, which may be gone.
  if (driver != m_driver) m_passQuad.reset();
  m_passTextures = {};
  m_driver = driver;
  m_pictureWidth = width;
  m_pictureHeight = height;
  m_picture = driver->CreateRenderTexture(width, height, true);
  return m_picture != nullptr;
}

void CFragmentFilter::Rebuild(CRenderSupport& support, float margin, const TDrawObject& drawObject) {
  m_output = nullptr;
  // Set before the object draws, so that an Invalidate from its drawing still counts.
  m_cacheValid = true;
  const int32_t width = TexelsFor(m_objectWidth + 2.0f * margin, m_resolution);
  const int32_t height = TexelsFor(m_objectHeight + 2.0f * margin, m_resolution);
  if (!EnsurePicture(support, width, height) || !support.BeginRenderToTexture(m_picture.get(), true)) {
    m_cacheValid = false;
    return;
  }
  // Object units to picture texels, the object's origin at the margin.
  support.SetModelViewMatrix({{{m_resolution, 0.0f, 0.0f, 0.0f},
                               {0.0f, m_resolution, 0.0f, 0.0f},
                               {0.0f, 0.0f, 1.0f, 0.0f},
                               {margin * m_resolution, margin * m_resolution, 0.0f, 1.0f}}});
  if (drawObject) drawObject(support);
  support.EndRenderToTexture();
  m_output = Process(support, m_picture.get());
  m_cacheValid = m_cacheValid && m_output != nullptr;
}

}  // namespace libvint
