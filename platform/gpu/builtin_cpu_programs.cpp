#include "platform/gpu/builtin_cpu_programs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gpu/float_conversion.h"
#include "platform/gpu/internal/blur_row.h"
#include "platform/gpu/pipeline_state.h"

namespace platform::gpu {

namespace {

// Varyings after the position: colour at 0-3, then u, v at 4-5 where the
// program has them (and the sprite's texture index at 6).
constexpr uint32_t kColourIndex = 4;
constexpr uint32_t kUvIndex = 4;
constexpr uint32_t kSpriteTextureIndex = 4 + 6;

bool SameColour(const float* const v[3]) {
  for (uint32_t c = kColourIndex; c < kColourIndex + 4; ++c) {
    if (v[0][c] != v[1][c] || v[0][c] != v[2][c]) return false;
  }
  return true;
}

SFloat4 ColourOf(const float* vertex) {
  return {vertex[kColourIndex], vertex[kColourIndex + 1], vertex[kColourIndex + 2], vertex[kColourIndex + 3]};
}

SFastShading PlainColour(const float* const v[3], const SShaderResources&) {
  if (!SameColour(v)) return {};
  return {SFastShading::EKind::Colour, ColourOf(v[0]), 0, 0};
}

SFastShading TexturedUnitZero(const float* const v[3], const SShaderResources&) {
  if (!SameColour(v)) return {};
  return {SFastShading::EKind::Texture, ColourOf(v[0]), 0, kUvIndex};
}

SFastShading Sprite(const float* const v[3], const SShaderResources& resources) {
  if (!SameColour(v)) return {};
  int32_t slots[3];
  for (int i = 0; i < 3; ++i) slots[i] = TruncToInt32(std::floor(v[i][kSpriteTextureIndex] + 0.5f));
  if (slots[0] != slots[1] || slots[0] != slots[2]) return {};
  const SFloat4 colour = ColourOf(v[0]);
  if (slots[0] < 0 || slots[0] >= static_cast<int32_t>(kTextureUnitCount)) {
    return {SFastShading::EKind::Colour, colour, 0, 0};
  }
  const uint32_t unit = static_cast<uint32_t>(slots[0]);
  if (!resources.textures[unit]) return {SFastShading::EKind::Colour, {}, 0, 0};
  return {SFastShading::EKind::Texture, colour, unit, kUvIndex};
}

const ITextureSlot* UnitZero(const SShaderResources& r) { return r.textures[0]; }

// The blur's pixel stage for a whole span at once. The blur discards
// nothing, so dead pixels are coloured too; their colours go unused.
void BlurSpan(const float* varyings, uint32_t stride, uint32_t count, const SShaderResources& resources,
              SFloat4* colours, uint8_t*) {
  constexpr uint32_t kRun = 256;
  const SBlurBuffer blur = ReadConstants<SBlurBuffer>(resources.pixelConstants);
  SFloat2 uvs[kRun];
  for (uint32_t first = 0; first < count; first += kRun) {
    const uint32_t run = std::min(kRun, count - first);
    for (uint32_t i = 0; i < run; ++i) {
      STexCoordVaryings in;
      std::memcpy(static_cast<void*>(&in), varyings + static_cast<size_t>(first + i) * stride, sizeof(in));
      uvs[i] = in.uv;
    }
    BlurFilterSpan(uvs, run, blur, UnitZero(resources), colours + first);
  }
}

void BlurRow(const float* starts, const float* steps, uint32_t count, const SShaderResources& resources,
             uint8_t* rgba) {
  const SBlurBuffer blur = ReadConstants<SBlurBuffer>(resources.pixelConstants);
  BlurRowToRgba8(starts[0], starts[1], steps[0], steps[1], count, blur, UnitZero(resources), rgba);
}

SCpuProgram BlurProgram() {
  SCpuProgram program = MakeCpuProgram<SFilterVertex, STexCoordVaryings>(
      [](const SFilterVertex& v, const SShaderResources&) { return BlurFilterVertex(v); },
      [](const STexCoordVaryings& v, const SShaderResources& r) {
        return BlurFilterPixel(v, ReadConstants<SBlurBuffer>(r.pixelConstants), UnitZero(r));
      });
  program.pixels = &BlurSpan;
  program.rowPixels = &BlurRow;
  return program;
}

}  // namespace

bool RegisterBuiltInCpuPrograms(CCpuProgramTable& table) {
  using R = const SShaderResources&;
  bool all = true;
  const auto add = [&](std::string_view name, const SCpuProgram& program) {
    all = table.Register(name, program) && all;
  };

  add("ShaderQuad2D", MakeCpuProgram<SColourVertex, SColourVaryings>(
                          [](const SColourVertex& v, R) { return ShaderQuad2DVertex(v); },
                          [](const SColourVaryings& v, R) { return ShaderQuad2DPixel(v); }, PlainColour));
  add("ShaderSprite2D", MakeCpuProgram<SSpriteVertex, SSpriteVaryings>(
                            [](const SSpriteVertex& v, R) { return ShaderSprite2DVertex(v); },
                            [](const SSpriteVaryings& v, R r) { return ShaderSprite2DPixel(v, r.textures); }, Sprite));
  add("ShaderSprite2D_1Tx_VP",
      MakeCpuProgram<STexturedVertex, STexturedVaryings>(
          [](const STexturedVertex& v, R r) {
            return ShaderSprite2D1TxVPVertex(v, ReadConstants<SViewProjectionBuffer>(r.vertexConstants));
          },
          [](const STexturedVaryings& v, R r) { return ShaderSprite2D1TxVPPixel(v, UnitZero(r)); }, TexturedUnitZero));
  add("ShaderColorMVP", MakeCpuProgram<SColourVertex, SColourVaryings>(
                            [](const SColourVertex& v, R r) {
                              return ShaderColorMVPVertex(v,
                                                          ReadConstants<SModelViewProjectionBuffer>(r.vertexConstants));
                            },
                            [](const SColourVaryings& v, R) { return ShaderColorMVPPixel(v); }, PlainColour));
  add("ShaderSprite2D_1Tx_MVP",
      MakeCpuProgram<STexturedVertex, STexturedVaryings>(
          [](const STexturedVertex& v, R r) {
            return ShaderSprite2D1TxMVPVertex(v, ReadConstants<SModelViewProjectionBuffer>(r.vertexConstants));
          },
          [](const STexturedVaryings& v, R r) { return ShaderSprite2D1TxMVPPixel(v, UnitZero(r)); }, TexturedUnitZero));
  add("Shader3DTxNormal_MVP",
      MakeCpuProgram<SMeshVertex, SMeshVaryings>(
          [](const SMeshVertex& v, R r) {
            return Shader3DTxNormalMVPVertex(v, ReadConstants<SMeshMatrixBuffer>(r.vertexConstants));
          },
          [](const SMeshVaryings& v, R r) {
            return Shader3DTxNormalMVPPixel(v, ReadConstants<SMeshMaterialBuffer>(r.pixelConstants), UnitZero(r));
          }));
  add("Vintaro_BlurFilterShader", BlurProgram());
  add("Vintaro_Glow2FilterShader", MakeCpuProgram<SFilterVertex, STexCoordVaryings>(
                                       [](const SFilterVertex& v, R) { return Glow2FilterVertex(v); },
                                       [](const STexCoordVaryings& v, R r) {
                                         return Glow2FilterPixel(v, ReadConstants<SGlow2Buffer>(r.pixelConstants),
                                                                 UnitZero(r));
                                       }));
  add("Vintaro_QuadGlowFilterShader", MakeCpuProgram<SFilterVertex, STexCoordVaryings>(
                                          [](const SFilterVertex& v, R) { return QuadGlowFilterVertex(v); },
                                          [](const STexCoordVaryings& v, R r) {
                                            return QuadGlowFilterPixel(
                                                v, ReadConstants<SQuadGlowBuffer>(r.pixelConstants), UnitZero(r));
                                          }));
  add("ShaderSprite2DDiscardTransparent",
      MakeCpuProgram<SSpriteVertex, STexturedVaryings>(
          [](const SSpriteVertex& v, R) { return ShaderSprite2DDiscardTransparentVertex(v); },
          [](const STexturedVaryings& v, R r) { return ShaderSprite2DDiscardTransparentPixel(v, UnitZero(r)); }));
  add("ShaderStencilRed2D",
      MakeCpuProgram<SSpriteVertex, STexCoordVaryings>(
          [](const SSpriteVertex& v, R) { return ShaderStencilRed2DVertex(v); },
          [](const STexCoordVaryings& v, R r) { return ShaderStencilRed2DPixel(v, UnitZero(r)); }));
  add("BWImageShader", MakeCpuProgram<SSpriteVertex, STexturedVaryings>(
                           [](const SSpriteVertex& v, R) { return BWImageShaderVertex(v); },
                           [](const STexturedVaryings& v, R r) { return BWImageShaderPixel(v, UnitZero(r)); }));
  return all;
}

}  // namespace platform::gpu
