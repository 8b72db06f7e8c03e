#pragma once

#include <cstddef>

#include "platform/gpu/vector.h"

namespace libvint {
class CGPUProgramDefinitionsRegistrator;
}

namespace tndpokerlib {

inline constexpr const char* kTableAvatarShader = "TableAvatarShader";
inline constexpr const char* kCircleProgressBarShader = "CircleProgressBarShader";
inline constexpr const char* kCircleFreeShapeGradientProgressBarShader = "CircleFreeShapeGradientProgressBarShader";

// The vertex the three programs of the poker controls read (44 bytes): the
// position already in clip space, the colour, the texture coordinates and a
// helper point the pixel stage measures the fade or the angle by.
struct STndHelperVertex {
  platform::gpu::SFloat3 position;
  platform::gpu::SFloat4 colour;
  platform::gpu::SFloat2 uv;
  platform::gpu::SFloat2 helper;
};
static_assert(sizeof(STndHelperVertex) == 44 && offsetof(STndHelperVertex, uv) == 28 &&
              offsetof(STndHelperVertex, helper) == 36);

// The pixel-stage constant buffers, in the packing of their "ps_cbuffer" rows.
struct STndAvatarConstants {
  float fadedBottomPart = 1.0f;  // u_fadedBottomPart
  float pad[3] = {};
};
struct STndRatioConstants {
  float ratio = 0.0f;  // u_ratio
  float pad[3] = {};
};
struct STndGradientConstants {
  platform::gpu::SFloat4 gradient;  // u_ColorGradient
  float ratio = 0.0f;               // u_ratio
  float angleStart = 0.0f;          // u_angleStart, radians
  float angleEnd = 0.0f;            // u_angleEnd, radians
  float useTextureColour = 0.0f;    // u_useTextureColor
};
static_assert(sizeof(STndAvatarConstants) == 16 && sizeof(STndGradientConstants) == 32);

// Each registers its program twice under its name, as a Direct3D definition
// whose bytecode names the software device's CPU program and as a GL one
// with the source texts, and adds the CPU program (vertex and pixel function)
// to the device's program table. Main thread, before the first video driver
// prepares its programs; a second call registers the definitions again.
void TndRegisterTableAvatarShader(libvint::CGPUProgramDefinitionsRegistrator& registry);
void TndRegisterCircleProgressBarShader(libvint::CGPUProgramDefinitionsRegistrator& registry);
void TndRegisterCircleFreeShapeGradientProgressBarShader(libvint::CGPUProgramDefinitionsRegistrator& registry);
// Into the process-wide registry.
void TndRegisterTableAvatarShader();
void TndRegisterCircleProgressBarShader();
void TndRegisterCircleFreeShapeGradientProgressBarShader();
// The three, in that order: what the application runs after the engine's
// built-in programs.
void TndRegisterPokerControlPrograms();

}  // namespace tndpokerlib
