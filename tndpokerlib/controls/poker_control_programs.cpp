#include "tndpokerlib/controls/poker_control_programs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "libvint/render/gpu_program_definition.h"
#include "libvint/render/gpu_program_definitions_registrator.h"
#include "platform/gpu/cpu_program.h"
#include "platform/gpu/cpu_program_table.h"
#include "platform/gpu/cpu_program_tag.h"
#include "platform/gpu/texture_slot.h"

namespace tndpokerlib {

namespace {

using platform::gpu::SFloat2;
using platform::gpu::SFloat4;
using platform::gpu::SShaderResources;

// Direct3D 10, 11 and 12, and the two GL drivers.
constexpr uint32_t kDirect3DDriverKinds = 224;
constexpr uint32_t kGLDriverKinds = 6;
constexpr float kTau = 6.28318530717958647692f;

constexpr const char* kVertexInput =
    R"("vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0],["TEXCOORD",0,16,0,28,0,0],)"
    R"(["TXHELPER",0,16,0,36,0,0]])";

constexpr const char* kAvatarVertexSource =
    "attribute vec4 a_position; attribute vec2 a_texCoord; attribute vec4 a_color; attribute vec2 a_txHelperPoint; "
    "varying vec4 v_fragmentColor; varying vec2 v_texCoord; varying vec2 v_txHelperPoint; void main() { gl_Position "
    "= a_position; v_fragmentColor = a_color; v_texCoord = a_texCoord; v_txHelperPoint = a_txHelperPoint; }";
constexpr const char* kAvatarFragmentSource =
    "uniform float u_fadedBottomPart; uniform sampler2D VRC_Texture; varying vec4 v_fragmentColor; varying vec2 "
    "v_texCoord; varying vec2 v_txHelperPoint; void main() { vec4 vColor = texture2D(VRC_Texture, v_texCoord); float "
    "fAlpha = 1.0; if (u_fadedBottomPart < 1.0 && fAlpha > 0.01 && v_txHelperPoint.y >= u_fadedBottomPart) { float "
    "fRegion = 1.0 - u_fadedBottomPart; float fPart = v_txHelperPoint.y - u_fadedBottomPart; fAlpha = 1.0 - fPart / "
    "fRegion; } vColor.a *= fAlpha; if (vColor.a < 0.05) { discard; } else { gl_FragColor = v_fragmentColor * "
    "vColor; } }";
constexpr const char* kBarVertexSource =
    "attribute vec4 a_position; attribute vec2 a_texCoord; attribute vec4 a_color; attribute vec4 a_HelperPoint; "
    "varying vec4 v_fragmentColor; varying vec2 v_texCoord; varying vec4 v_HelperPoint; void main() { gl_Position = "
    "a_position; v_fragmentColor = a_color; v_texCoord = a_texCoord; v_HelperPoint = a_HelperPoint; }";
constexpr const char* kCircleFragmentSource =
    "uniform float u_ratio; uniform sampler2D VRC_Texture; varying vec4 v_HelperPoint; varying vec4 v_fragmentColor; "
    "varying vec2 v_texCoord; const float PI = 3.14159265359; void main() { vec4 vColor = texture2D(VRC_Texture, "
    "v_texCoord); if (vColor.a < 0.001 || u_ratio < 0.005) discard; float angle = atan(v_HelperPoint.x, "
    "v_HelperPoint.y) / (2.0*PI); if (angle < 0.0) angle = 1.0 + angle; if (angle >= u_ratio) discard; gl_FragColor "
    "= v_fragmentColor * vColor; }";
// The blend value runs from the arc's start, (angle - start) / sweep: the
// sum the original text used leaves no gradient once the start is above 0.
constexpr const char* kGradientFragmentSource =
    "uniform vec4 u_ColorGradient; uniform float u_ratio; uniform float u_angleStart; uniform float u_angleEnd; "
    "uniform float u_useTextureColor; uniform sampler2D VRC_Texture; varying vec4 v_HelperPoint; varying vec4 "
    "v_fragmentColor; varying vec2 v_texCoord; const float TAU = 6.28318530717958647692; void main() { vec4 vColor = "
    "v_fragmentColor; if (u_useTextureColor > 0.001) { vColor *= texture2D(VRC_Texture, v_texCoord); } if (vColor.a "
    "< 0.001 || u_ratio < 0.005) { vColor = vec4(0.0, 0.0, 0.0, 0.0); } else { float angle = atan(v_HelperPoint.x, "
    "v_HelperPoint.y) / TAU; if (angle < 0.0) angle = 1.0 + angle; float fStartAngle = u_angleStart / TAU; float "
    "fEndAngle = u_angleEnd / TAU; float fInterpolationValue = 0.0; if (fStartAngle < fEndAngle) { float "
    "fEndAngleByRatio = u_ratio * (fEndAngle - fStartAngle); if (angle >= fStartAngle && angle <= (fStartAngle + "
    "fEndAngleByRatio)) { if (fEndAngleByRatio > 0.0001) { fInterpolationValue = (angle - fStartAngle) / "
    "fEndAngleByRatio; } vColor = mix(u_ColorGradient, vColor, clamp(fInterpolationValue, 0.0, 1.0)); } else { "
    "vColor = vec4(0.0, 0.0, 0.0, 0.0); } } else { float fEndAngleByRatio = u_ratio * (fStartAngle - fEndAngle); if "
    "(angle <= fStartAngle && angle >= (fStartAngle - fEndAngleByRatio)) { if (fEndAngleByRatio > 0.0001) { "
    "fInterpolationValue = (fStartAngle - angle) / fEndAngleByRatio; } vColor = mix(u_ColorGradient, vColor, "
    "clamp(fInterpolationValue, 0.0, 1.0)); } else { vColor = vec4(0.0, 0.0, 0.0, 0.0); } } } gl_FragColor = "
    "vColor; }";

struct SHelperVaryings {
  SFloat4 position;
  SFloat4 colour;
  SFloat2 uv;
  SFloat2 helper;
};

SHelperVaryings HelperVertex(const STndHelperVertex& in) {
  return {{in.position.x, in.position.y, in.position.z, 1.0f}, in.colour, in.uv, in.helper};
}

SFloat4 Multiply(const SFloat4& a, const SFloat4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

SFloat4 Mix(const SFloat4& from, const SFloat4& to, float t) {
  return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z),
          from.w + t * (to.w - from.w)};
}

SFloat4 SampleUnitZero(const SShaderResources& resources, const SFloat2& uv) {
  const platform::gpu::ITextureSlot* slot = resources.textures[0];
  return slot ? slot->Sample(uv) : SFloat4{};
}

// Turns clockwise from 12 o'clock, in [0, 1), of a helper point with y up.
float TurnOf(const SFloat2& helper) {
  const float angle = std::atan2(helper.x, helper.y) / kTau;
  return angle < 0.0f ? 1.0f + angle : angle;
}

std::optional<SFloat4> AvatarPixel(const SHelperVaryings& in, const SShaderResources& resources) {
  const auto constants = platform::gpu::ReadConstants<STndAvatarConstants>(resources.pixelConstants);
  SFloat4 colour = SampleUnitZero(resources, in.uv);
  const float faded = constants.fadedBottomPart;
  float fade = 1.0f;
  if (faded < 1.0f && in.helper.y >= faded) fade = 1.0f - (in.helper.y - faded) / (1.0f - faded);
  colour.w *= fade;
  if (colour.w < 0.05f) return std::nullopt;
  return Multiply(in.colour, colour);
}

// Where the GL text discards, the Direct3D program writes transparent black.
SFloat4 CirclePixel(const SHelperVaryings& in, const SShaderResources& resources) {
  const float ratio = platform::gpu::ReadConstants<STndRatioConstants>(resources.pixelConstants).ratio;
  const SFloat4 colour = SampleUnitZero(resources, in.uv);
  if (colour.w < 0.001f || ratio < 0.005f) return {};
  if (TurnOf(in.helper) >= ratio) return {};
  return Multiply(in.colour, colour);
}

// The Direct3D form: a sweep too small to divide by takes the gradient colour.
SFloat4 GradientPixel(const SHelperVaryings& in, const SShaderResources& resources) {
  const auto constants = platform::gpu::ReadConstants<STndGradientConstants>(resources.pixelConstants);
  SFloat4 colour = in.colour;
  if (constants.useTextureColour > 0.0001f) colour = Multiply(colour, SampleUnitZero(resources, in.uv));
  if (colour.w <= 0.0f || constants.ratio < 0.005f) return {};
  const float angle = TurnOf(in.helper);
  const float start = constants.angleStart / kTau;
  const float end = constants.angleEnd / kTau;
  float blend = 0.0f;
  if (start < end) {
    const float sweep = constants.ratio * (end - start);
    if (angle < start || angle > start + sweep) return {};
    if (sweep > 0.0001f) blend = (angle - start) / sweep;
  } else {
    const float sweep = constants.ratio * (start - end);
    if (angle > start || angle < start - sweep) return {};
    if (sweep > 0.0001f) blend = (start - angle) / sweep;
  }
  return Mix(constants.gradient, colour, std::clamp(blend, 0.0f, 1.0f));
}

template <class TPixel>
platform::gpu::SCpuProgram HelperProgram(TPixel) {
  return platform::gpu::MakeCpuProgram<STndHelperVertex, SHelperVaryings>(
      [](const STndHelperVertex& v, const SShaderResources&) { return HelperVertex(v); },
      [](const SHelperVaryings& v, const SShaderResources& r) { return TPixel{}(v, r); });
}

struct SAvatarPixel {
  std::optional<SFloat4> operator()(const SHelperVaryings& v, const SShaderResources& r) const {
    return AvatarPixel(v, r);
  }
};
struct SCirclePixel {
  SFloat4 operator()(const SHelperVaryings& v, const SShaderResources& r) const { return CirclePixel(v, r); }
};
struct SGradientPixel {
  SFloat4 operator()(const SHelperVaryings& v, const SShaderResources& r) const { return GradientPixel(v, r); }
};

void SetStage(libvint::CGPUProgramDefinition& definition, platform::gpu::EShaderStage stage, const char* name) {
  const std::string tag = platform::gpu::CpuProgramTag(stage, name);
  const auto* bytes = reinterpret_cast<const uint8_t*>(tag.data());
  if (stage == platform::gpu::EShaderStage::Vertex) {
    definition.SetVertexShaderBytecode(bytes, static_cast<uint32_t>(tag.size()));
  } else {
    definition.SetPixelShaderBytecode(bytes, static_cast<uint32_t>(tag.size()));
  }
}

struct SProgramTexts {
  const char* name;
  const char* pixelConstants;
  const char* vertexSource;
  const char* fragmentSource;
};

void Register(libvint::CGPUProgramDefinitionsRegistrator& registry, const SProgramTexts& texts,
              const platform::gpu::SCpuProgram& program) {
  platform::gpu::CCpuProgramTable::GetInstance().Register(texts.name, program);

  auto direct3D = std::make_shared<libvint::CGPUProgramDefinition>();
  direct3D->SetName(texts.name);
  SetStage(*direct3D, platform::gpu::EShaderStage::Vertex, texts.name);
  SetStage(*direct3D, platform::gpu::EShaderStage::Pixel, texts.name);
  direct3D->SetProfile("10.0");
  direct3D->SetDriverKinds(kDirect3DDriverKinds);
  direct3D->SetSamplerCount(1);
  const std::string layout = std::string("{") + kVertexInput + ",\"ps_cbuffer\":" + texts.pixelConstants + "}";
  direct3D->SetInputLayout(layout.c_str());
  registry.Register(std::move(direct3D));

  auto gl = std::make_shared<libvint::CGPUProgramDefinition>();
  gl->SetName(texts.name);
  gl->SetVertexShaderSource(texts.vertexSource);
  gl->SetPixelShaderSource(texts.fragmentSource);
  gl->SetDriverKinds(kGLDriverKinds);
  gl->SetSamplerCount(1);
  registry.Register(std::move(gl));
}

}  // namespace

void TndRegisterTableAvatarShader(libvint::CGPUProgramDefinitionsRegistrator& registry) {
  Register(registry, {kTableAvatarShader, R"([["u_fadedBottomPart",4,1]])", kAvatarVertexSource, kAvatarFragmentSource},
           HelperProgram(SAvatarPixel{}));
}

void TndRegisterCircleProgressBarShader(libvint::CGPUProgramDefinitionsRegistrator& registry) {
  Register(registry, {kCircleProgressBarShader, R"([["u_ratio",4,1]])", kBarVertexSource, kCircleFragmentSource},
           HelperProgram(SCirclePixel{}));
}

void TndRegisterCircleFreeShapeGradientProgressBarShader(libvint::CGPUProgramDefinitionsRegistrator& registry) {
  Register(registry,
           {kCircleFreeShapeGradientProgressBarShader,
            R"([["u_ColorGradient",4,4],["u_ratio",4,1],["u_angleStart",4,1],["u_angleEnd",4,1],)"
            R"(["u_useTextureColor",4,1]])",
            kBarVertexSource, kGradientFragmentSource},
           HelperProgram(SGradientPixel{}));
}

void TndRegisterTableAvatarShader() {
  TndRegisterTableAvatarShader(libvint::CGPUProgramDefinitionsRegistrator::GetInstance());
}

void TndRegisterCircleProgressBarShader() {
  TndRegisterCircleProgressBarShader(libvint::CGPUProgramDefinitionsRegistrator::GetInstance());
}

void TndRegisterCircleFreeShapeGradientProgressBarShader() {
  TndRegisterCircleFreeShapeGradientProgressBarShader(libvint::CGPUProgramDefinitionsRegistrator::GetInstance());
}

void TndRegisterPokerControlPrograms() {
  TndRegisterTableAvatarShader();
  TndRegisterCircleProgressBarShader();
  TndRegisterCircleFreeShapeGradientProgressBarShader();
}

}  // namespace tndpokerlib
