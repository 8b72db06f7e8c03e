#include "platform/gpu/builtin_programs.h"

#include <algorithm>
#include <cmath>

#include "platform/gpu/float_conversion.h"

namespace platform::gpu {

namespace {

SFloat4 WithUnitW(const SFloat3& position) { return {position.x, position.y, position.z, 1.0f}; }

SFloat4 Sample(const ITextureSlot* texture, const SFloat2& uv) {
  return texture ? texture->Sample(uv) : SFloat4{};
}

SFloat4 Load(const ITextureSlot* texture, int32_t x, int32_t y) {
  return texture ? texture->Load(x, y) : SFloat4{};
}

int32_t WidthOf(const ITextureSlot* texture) { return texture ? texture->GetWidth() : 0; }
int32_t HeightOf(const ITextureSlot* texture) { return texture ? texture->GetHeight() : 0; }

SFloat4 TexturedTimesColour(const SFloat2& uv, const SFloat4& colour, const ITextureSlot* texture) {
  return Sample(texture, uv) * colour;
}

// Distance along one axis from the pixel at `pixel` (continuous texel
// coordinate, whole part `start`) to the nearest texel at or above the
// threshold: first looking back to 0, then, when that leaves no positive
// distance, forward to the last texel. `alphaAt` reads a texel's alpha on the
// axis. The scans stay inside the texture: texels outside read as alpha 0,
// which never reaches a threshold the pixel itself is below.
template <class TAlphaAt>
float AxisGlowDistance(float pixel, int32_t start, int32_t size, float threshold,
                       TAlphaAt alphaAt) {
  float distance = 0.0f;
  for (int32_t i = std::min(start, size - 1); i >= 0; --i) {
    if (alphaAt(i) >= threshold) {
      distance = pixel - static_cast<float>(i);
      break;
    }
  }
  if (distance > 0.0f) return distance;
  for (int32_t i = std::max(start, 0); i < size; ++i) {
    if (alphaAt(i) >= threshold) return static_cast<float>(i) - pixel;
  }
  return distance;
}

float QuadGlowAlpha(float dx, float dy, const SQuadGlowBuffer& glow) {
  if (!(dx > 0.0f) && !(dy > 0.0f)) return 0.0f;
  float d = dy;
  if (dx > 0.0f && dy > 0.0f) {
    d = dx * dy / std::sqrt(dx * dx + dy * dy);
  } else if (dx > 0.0f) {
    d = dx;
  }
  if (d <= glow.glowSpreadDistance) return 1.0f;
  if (d > glow.glowDistance) return 0.0f;
  const float t = std::clamp(
      (glow.glowDistance - d) / (glow.glowDistance - glow.glowSpreadDistance), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SFloat4 ShaderQuad2DPixel(const SColourVaryings& in) { return in.colour; }

SFloat4 ShaderSprite2DPixel(const SSpriteVaryings& in, const TSpriteTextureSlots& textures) {
  const int32_t slot = TruncToInt32(std::floor(in.textureIndex + 0.5f));
  if (slot < 0 || slot >= static_cast<int32_t>(textures.size())) return in.colour;
  return TexturedTimesColour(in.uv, in.colour, textures[static_cast<size_t>(slot)]);
}

STexturedVaryings ShaderSprite2D1TxVPVertex(const STexturedVertex& in,
                                            const SViewProjectionBuffer& matrices) {
  const SFloat4 position =
      MulRow(MulRow(WithUnitW(in.position), matrices.view), matrices.projection);
  return {position, in.colour, in.uv};
}

SFloat4 ShaderSprite2D1TxVPPixel(const STexturedVaryings& in, const ITextureSlot* texture) {
  return TexturedTimesColour(in.uv, in.colour, texture);
}

SColourVaryings ShaderColorMVPVertex(const SColourVertex& in,
                                     const SModelViewProjectionBuffer& matrices) {
  const SFloat4 world = MulColumn(matrices.model, WithUnitW(in.position));
  return {MulColumn(matrices.projection, MulColumn(matrices.view, world)), in.colour};
}

STexturedVaryings ShaderSprite2D1TxMVPVertex(const STexturedVertex& in,
                                             const SModelViewProjectionBuffer& matrices) {
  const SColourVaryings placed = ShaderColorMVPVertex({in.position, in.colour}, matrices);
  return {placed.position, in.colour, in.uv};
}

SMeshVaryings Shader3DTxNormalMVPVertex(const SMeshVertex& in, const SMeshMatrixBuffer& matrices) {
  const SFloat4 world = MulColumn(matrices.model, WithUnitW(in.position));
  SMeshVaryings out;
  out.position = MulColumn(matrices.projection, MulColumn(matrices.view, world));
  out.uv = in.uv;
  out.normal = Normalize(MulUpper3x3Column(matrices.modelInverse, in.normal));
  out.colour = in.colour;
  out.toLight = Normalize(matrices.lightPosition - world.Xyz());
  out.toCamera = Normalize(matrices.cameraPosition - world.Xyz());
  return out;
}

SFloat4 Shader3DTxNormalMVPPixel(const SMeshVaryings& in, const SMeshMaterialBuffer& material,
                                 const ITextureSlot* texture) {
  const bool textured = material.diffuseTextureIndex >= 0;
  const SFloat4 texel = textured ? Sample(texture, in.uv) : SFloat4{};
  const SFloat3 base = textured ? texel.Xyz() : material.materialDiffuse.Xyz();
  const float alpha = textured ? texel.w : material.materialDiffuse.w;

  const float diffuse = ShaderMax(Dot(in.normal, in.toLight), 0.0f);
  const SFloat3 reflected = Reflect(-in.toLight, in.normal);
  const float specular =
      std::pow(ShaderMax(Dot(reflected, in.toCamera), 0.0f), material.materialSpecular.w);

  SFloat3 lit = texel.Xyz();
  if (diffuse > 0.0f) {
    lit = diffuse * (base * material.lightDiffuseColour.Xyz()) +
          specular * (material.materialSpecular.Xyz() * material.lightSpecularColour.Xyz());
  }
  const SFloat3 colour = material.materialAmbient.Xyz() * material.lightAmbientColour.Xyz() + lit;
  return {colour.x, colour.y, colour.z, alpha};
}

STexCoordVaryings BlurFilterVertex(const SFilterVertex& in) {
  return {WithUnitW(in.position), in.uv};
}

SFloat4 BlurFilterPixel(const STexCoordVaryings& in, const SBlurBuffer& blur,
                        const ITextureSlot* texture) {
  const SFloat2 inner{blur.offsets.x, blur.offsets.y};
  const SFloat2 outer{blur.offsets.z, blur.offsets.w};
  SFloat4 sum = Sample(texture, in.uv) * blur.weights.x;
  const auto addIf = [&](const SFloat2& uv, bool inside, float weight) {
    if (inside) sum = sum + Sample(texture, uv) * weight;
  };
  const SFloat2 outerBefore = in.uv - outer;
  addIf(outerBefore, outerBefore.x >= 0.0f && outerBefore.y >= 0.0f, blur.weights.z);
  const SFloat2 innerBefore = in.uv - inner;
  addIf(innerBefore, innerBefore.x >= 0.0f && innerBefore.y >= 0.0f, blur.weights.y);
  const SFloat2 innerAfter = in.uv + inner;
  addIf(innerAfter, innerAfter.x <= 1.0f && innerAfter.y <= 1.0f, blur.weights.y);
  const SFloat2 outerAfter = in.uv + outer;
  addIf(outerAfter, outerAfter.x <= 1.0f && outerAfter.y <= 1.0f, blur.weights.z);
  return sum;
}

SFloat4 Glow2FilterPixel(const STexCoordVaryings& in, const SGlow2Buffer& glow,
                         const ITextureSlot* texture) {
  const SFloat4 centre = Sample(texture, in.uv);
  if (centre.w >= glow.glowThreshold) return centre;
  const float x = in.uv.x * static_cast<float>(WidthOf(texture));
  const float y = in.uv.y * static_cast<float>(HeightOf(texture));
  float rowsMean = 0.0f;
  for (int32_t row = 0; row < 9; ++row) {
    const int32_t texelY = TruncToInt32(y + (static_cast<float>(row) - 4.5f) * glow.glowSize);
    float rowSum = 0.0f;
    for (int32_t column = -4; column <= 4; ++column) {
      const int32_t texelX = TruncToInt32(x + static_cast<float>(column) * glow.glowSize);
      rowSum += Load(texture, texelX, texelY).w;
    }
    rowsMean += rowSum / 9.0f;
  }
  const float alpha = rowsMean * glow.glowIntensity / 9.0f;
  return {glow.glowColour.x, glow.glowColour.y, glow.glowColour.z, alpha};
}

SFloat4 QuadGlowFilterPixel(const STexCoordVaryings& in, const SQuadGlowBuffer& glow,
                            const ITextureSlot* texture) {
  const SFloat4 centre = Sample(texture, in.uv);
  if (!(glow.glowDistance > 0.0f && centre.w < glow.glowThreshold)) return centre;
  const int32_t width = WidthOf(texture);
  const int32_t height = HeightOf(texture);
  const float x = in.uv.x * static_cast<float>(width);
  const float y = in.uv.y * static_cast<float>(height);
  const int32_t column = TruncToInt32(x);
  const int32_t row = TruncToInt32(y);
  const float dx = AxisGlowDistance(x, column, width, glow.glowThreshold,
                                    [&](int32_t i) { return Load(texture, i, row).w; });
  const float dy = AxisGlowDistance(y, row, height, glow.glowThreshold,
                                    [&](int32_t i) { return Load(texture, column, i).w; });
  const float alpha = QuadGlowAlpha(dx, dy, glow) * glow.glowColour.w;
  return {glow.glowColour.x, glow.glowColour.y, glow.glowColour.z, alpha};
}

STexturedVaryings ShaderSprite2DDiscardTransparentVertex(const SSpriteVertex& in) {
  return {WithUnitW(in.position), in.colour, in.uv};
}

std::optional<SFloat4> ShaderSprite2DDiscardTransparentPixel(const STexturedVaryings& in,
                                                             const ITextureSlot* texture) {
  const SFloat4 texel = Sample(texture, in.uv);
  if (texel.w < 0.05f) return std::nullopt;
  return texel * in.colour;
}

STexCoordVaryings ShaderStencilRed2DVertex(const SSpriteVertex& in) {
  return {WithUnitW(in.position), in.uv};
}

bool ShaderStencilRed2DPixel(const STexCoordVaryings& in, const ITextureSlot* texture) {
  return !(Sample(texture, in.uv).w < 0.1f);
}

STexturedVaryings BWImageShaderVertex(const SSpriteVertex& in) {
  return {WithUnitW(in.position), in.colour, in.uv};
}

SFloat4 BWImageShaderPixel(const STexturedVaryings& in, const ITextureSlot* texture) {
  const SFloat4 texel = Sample(texture, in.uv);
  const float grey = 0.299f * texel.x + 0.587f * texel.y + 0.114f * texel.z;
  return {grey, grey, grey, texel.w * in.colour.w};
}

}  // namespace platform::gpu
