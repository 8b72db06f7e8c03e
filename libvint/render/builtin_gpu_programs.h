#pragma once

namespace libvint {

class CGPUProgramDefinitionsRegistrator;

// Registers one definition for each of the engine's twelve built-in GPU
// programs, in this order: ShaderQuad2D, ShaderSprite2D, ShaderSprite2D_1Tx_VP,
// ShaderColorMVP, ShaderSprite2D_1Tx_MVP, Shader3DTxNormal_MVP,
// Vintaro_BlurFilterShader, Vintaro_Glow2FilterShader,
// Vintaro_QuadGlowFilterShader, ShaderSprite2DDiscardTransparent,
// ShaderStencilRed2D and BWImageShader. Each has profile "10.0", the driver
// mask 0xE0 (Direct3D 10, 11 and 12), its samplers count and its layout text;
// its bytecode names the software device's CPU program of the same name.
// The application's start-up calls it once on the main thread, before the
// first video driver exists; a second call registers a second set.
void TndRegisterBuiltInGPUPrograms(CGPUProgramDefinitionsRegistrator& registry);
// Into the process-wide registry.
void TndRegisterBuiltInGPUPrograms();

}  // namespace libvint
