#include "platform/gpu/builtin_programs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/gpu/float_conversion.h"

namespace platform::gpu {

namespace {

SFloat4 WithUnitW(const SFloat3& position) { return {position.x, position.y, position.z, 1.0f}; }

SFloat4 Sample(const ITextureSlot* texture, const SFloat2& uv) { return texture ? texture->Sample(uv) : SFloat4{}; }

SFloat4 Load(const ITextureSlot* texture, int32_t x, int32_t y) { return texture ? texture->Load(x, y) : SFloat4{}; }

void SampleSpan(const ITextureSlot* texture, const SFloat2* uvs, uint32_t count, SFloat4* out) {
  if (texture) {
    texture->SampleSpan(uvs, count, out);
  } else {
    std::fill_n(out, count, SFloat4{});
  }
}

// value >= 0 and value <= 1 decided on the float's bits read as a signed
// integer, without branches: NaN fails both, -0 passes both.
int32_t AtLeastZero(int32_t bits) { return ((bits >= 0) & (bits <= 0x7f800000)) | (bits == INT32_MIN); }

int32_t AtMostOne(int32_t bits) { return (bits <= 0x3f800000) & ((bits & 0x7fffffff) <= 0x7f800000); }

// A blur tap's coordinate is inside the texture on its side: at or above 0
// before the pixel, at or below 1 after it.
template <bool kAfter>
int32_t Inside(int32_t bits) {
  return kAfter ? AtMostOne(bits) : AtLeastZero(bits);
}

constexpr uint32_t kTapBlock = 16;
constexpr uint32_t kTapFloats = kTapBlock * 2;

// taps[i] = uvs[i] + offset, or uvs[i] - offset before the pixel, a block at
// a time on the coordinates as floats, so that the vectoriser takes it whole.
template <bool kAfter>
void OffsetTapBlock(const SFloat2* uvs, const float* offsets, SFloat2* taps) {
  float in[kTapFloats];
  float out[kTapFloats];
  std::memcpy(in, uvs, sizeof(in));
  for (uint32_t k = 0; k < kTapFloats; ++k) {
    out[k] = kAfter ? in[k] + offsets[k] : in[k] - offsets[k];
  }
  std::memcpy(static_cast<void*>(taps), out, sizeof(out));
}

template <bool kAfter>
void OffsetTaps(const SFloat2* uvs, uint32_t count, const SFloat2& offset, SFloat2* taps) {
  float offsets[kTapFloats];
  for (uint32_t k = 0; k < kTapFloats; k += 2) {
    offsets[k] = offset.x;
    offsets[k + 1] = offset.y;
  }
  uint32_t i = 0;
  for (; i + kTapBlock <= count; i += kTapBlock) OffsetTapBlock<kAfter>(uvs + i, offsets, taps + i);
  for (; i < count; ++i) taps[i] = kAfter ? uvs[i] + offset : uvs[i] - offset;
}

// Whether both coordinates of every tap of a block are inside; a loop the
// vectoriser takes whole.
template <bool kAfter>
bool TapBlockInside(const SFloat2* taps) {
  int32_t bits[kTapFloats];
  std::memcpy(bits, taps, sizeof(bits));
  int32_t outside = 0;
  for (uint32_t k = 0; k < kTapFloats; ++k) outside |= Inside<kAfter>(bits[k]) ^ 1;
  return outside == 0;
}

template <bool kAfter>
bool AllInside(const SFloat2* taps, uint32_t count) {
  bool all = true;
  uint32_t i = 0;
  for (; i + kTapBlock <= count; i += kTapBlock) all &= TapBlockInside<kAfter>(taps + i);
  for (; i < count; ++i) {
    all &= (Inside<kAfter>(std::bit_cast<int32_t>(taps[i].x)) & Inside<kAfter>(std::bit_cast<int32_t>(taps[i].y))) != 0;
  }
  return all;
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
float AxisGlowDistance(float pixel, int32_t start, int32_t size, float threshold, TAlphaAt alphaAt) {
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
  const float t = std::clamp((glow.glowDistance - d) / (glow.glowDistance - glow.glowSpreadDistance), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SFloat4 ShaderQuad2DPixel(const SColourVaryings& in) { return in.colour; }

SFloat4 ShaderSprite2DPixel(const SSpriteVaryings& in, const TSpriteTextureSlots& textures) {
  const int32_t slot = TruncToInt32(std::floor(in.textureIndex + 0.5f));
  if (slot < 0 || slot >= static_cast<int32_t>(textures.size())) return in.colour;
  return TexturedTimesColour(in.uv, in.colour, textures[static_cast<size_t>(slot)]);
}

STexturedVaryings ShaderSprite2D1TxVPVertex(const STexturedVertex& in, const SViewProjectionBuffer& matrices) {
  const SFloat4 position = MulRow(MulRow(WithUnitW(in.position), matrices.view), matrices.projection);
  return {position, in.colour, in.uv};
}

SFloat4 ShaderSprite2D1TxVPPixel(const STexturedVaryings& in, const ITextureSlot* texture) {
  return TexturedTimesColour(in.uv, in.colour, texture);
}

SColourVaryings ShaderColorMVPVertex(const SColourVertex& in, const SModelViewProjectionBuffer& matrices) {
  const SFloat4 world = MulColumn(matrices.model, WithUnitW(in.position));
  return {MulColumn(matrices.projection, MulColumn(matrices.view, world)), in.colour};
}

STexturedVaryings ShaderSprite2D1TxMVPVertex(const STexturedVertex& in, const SModelViewProjectionBuffer& matrices) {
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
  const float specular = std::pow(ShaderMax(Dot(reflected, in.toCamera), 0.0f), material.materialSpecular.w);

  SFloat3 lit = texel.Xyz();
  if (diffuse > 0.0f) {
    lit = diffuse * (base * material.lightDiffuseColour.Xyz()) +
          specular * (material.materialSpecular.Xyz() * material.lightSpecularColour.Xyz());
  }
  const SFloat3 colour = material.materialAmbient.Xyz() * material.lightAmbientColour.Xyz() + lit;
  return {colour.x, colour.y, colour.z, alpha};
}

STexCoordVaryings BlurFilterVertex(const SFilterVertex& in) { return {WithUnitW(in.position), in.uv}; }

SFloat4 BlurFilterPixel(const STexCoordVaryings& in, const SBlurBuffer& blur, const ITextureSlot* texture) {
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

void BlurFilterSpan(const SFloat2* uvs, uint32_t count, const SBlurBuffer& blur, const ITextureSlot* texture,
                    SFloat4* out) {
  constexpr uint32_t kRun = 256;
  const SFloat2 inner{blur.offsets.x, blur.offsets.y};
  const SFloat2 outer{blur.offsets.z, blur.offsets.w};
  SFloat2 taps[kRun];
  SFloat4 samples[kRun];
  for (uint32_t first = 0; first < count; first += kRun) {
    const uint32_t run = std::min(kRun, count - first);
    const SFloat2* at = uvs + first;
    SFloat4* sums = out + first;
    SampleSpan(texture, at, run, sums);
    for (uint32_t i = 0; i < run; ++i) sums[i] = sums[i] * blur.weights.x;
    // The taps in BlurFilterPixel's order, so that every sum rounds the same way.
    const auto addTap = [&](const SFloat2& offset, bool after, float weight) {
      if (after) {
        OffsetTaps<true>(at, run, offset, taps);
      } else {
        OffsetTaps<false>(at, run, offset, taps);
      }
      SampleSpan(texture, taps, run, samples);
      if (after ? AllInside<true>(taps, run) : AllInside<false>(taps, run)) {
        for (uint32_t i = 0; i < run; ++i) sums[i] = sums[i] + samples[i] * weight;
        return;
      }
      for (uint32_t i = 0; i < run; ++i) {
        const bool inside = after ? taps[i].x <= 1.0f && taps[i].y <= 1.0f : taps[i].x >= 0.0f && taps[i].y >= 0.0f;
        if (inside) sums[i] = sums[i] + samples[i] * weight;
      }
    };
    addTap(outer, false, blur.weights.z);
    addTap(inner, false, blur.weights.y);
    addTap(inner, true, blur.weights.y);
    addTap(outer, true, blur.weights.z);
  }
}

SFloat4 Glow2FilterPixel(const STexCoordVaryings& in, const SGlow2Buffer& glow, const ITextureSlot* texture) {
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

SFloat4 QuadGlowFilterPixel(const STexCoordVaryings& in, const SQuadGlowBuffer& glow, const ITextureSlot* texture) {
  const SFloat4 centre = Sample(texture, in.uv);
  if (!(glow.glowDistance > 0.0f && centre.w < glow.glowThreshold)) return centre;
  const int32_t width = WidthOf(texture);
  const int32_t height = HeightOf(texture);
  const float x = in.uv.x * static_cast<float>(width);
  const float y = in.uv.y * static_cast<float>(height);
  const int32_t column = TruncToInt32(x);
  const int32_t row = TruncToInt32(y);
  const float dx =
      AxisGlowDistance(x, column, width, glow.glowThreshold, [&](int32_t i) { return Load(texture, i, row).w; });
  const float dy =
      AxisGlowDistance(y, row, height, glow.glowThreshold, [&](int32_t i) { return Load(texture, column, i).w; });
  const float alpha = QuadGlowAlpha(dx, dy, glow) * glow.glowColour.w;
  return {glow.glowColour.x, glow.glowColour.y, glow.glowColour.z, alpha};
}

STexturedVaryings ShaderSprite2DDiscardTransparentVertex(const SSpriteVertex& in) {
  return {WithUnitW(in.position), in.colour, in.uv};
}

std::optional<SFloat4> ShaderSprite2DDiscardTransparentPixel(const STexturedVaryings& in, const ITextureSlot* texture) {
  const SFloat4 texel = Sample(texture, in.uv);
  if (texel.w < 0.05f) return std::nullopt;
  return texel * in.colour;
}

STexCoordVaryings ShaderStencilRed2DVertex(const SSpriteVertex& in) { return {WithUnitW(in.position), in.uv}; }

bool ShaderStencilRed2DPixel(const STexCoordVaryings& in, const ITextureSlot* texture) {
  return !(Sample(texture, in.uv).w < 0.1f);
}

STexturedVaryings BWImageShaderVertex(const SSpriteVertex& in) { return {WithUnitW(in.position), in.colour, in.uv}; }

SFloat4 BWImageShaderPixel(const STexturedVaryings& in, const ITextureSlot* texture) {
  const SFloat4 texel = Sample(texture, in.uv);
  const float grey = 0.299f * texel.x + 0.587f * texel.y + 0.114f * texel.z;
  return {grey, grey, grey, texel.w * in.colour.w};
}

}  // namespace platform::gpu
