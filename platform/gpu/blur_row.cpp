#include "platform/gpu/internal/blur_row.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gpu/builtin_programs.h"
#include "platform/gpu/float_conversion.h"
#include "platform/gpu/internal/texture_sampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::gpu {

namespace {

using TF32x4 = float __attribute__((vector_size(16)));
using TI32x4 = int32_t __attribute__((vector_size(16)));
using TU32x4 = uint32_t __attribute__((vector_size(16)));

constexpr float kBilinearScale = 1.0f / (255.0f * 65536.0f);

// The coordinates of pixels i to i + 3 of the row, as the scalar form computes each.
inline TF32x4 RowCoordinates(float start, float step, uint32_t i) {
  const auto first = static_cast<float>(i);
  const TF32x4 index = {first, static_cast<float>(i + 1), static_cast<float>(i + 2), static_cast<float>(i + 3)};
  return start + step * index;
}

// TexelCoordinate8 of four coordinates, step for step on their bits.
inline TI32x4 Texel8(TF32x4 coordinate, float size) {
  const TF32x4 scaled = coordinate * size * 256.0f - 128.0f;
  constexpr int32_t kSignBit = INT32_MIN;
  constexpr int32_t kInfinityBits = 0x7f800000;
  constexpr int32_t kLimitBits = 0x4e800000;
  const auto bits = reinterpret_cast<TI32x4>(scaled);
  const TI32x4 magnitude = bits & ~kSignBit;
  const TI32x4 over = magnitude > kLimitBits;
  const TI32x4 clamped = (((bits & kSignBit) | kLimitBits) & over) | (bits & ~over);
  const TI32x4 bounded = clamped & (magnitude <= kInfinityBits);
  const TF32x4 value = reinterpret_cast<TF32x4>(bounded) + 0.5f;
  const TI32x4 truncated = __builtin_convertvector(value, TI32x4);
  const auto rest = reinterpret_cast<TU32x4>(value - __builtin_convertvector(truncated, TF32x4));
  const TU32x4 below = (rest >> 31) & reinterpret_cast<TU32x4>((rest << 1) != 0);
  return truncated - reinterpret_cast<TI32x4>(below);
}

// The blur's edge rules on the bits: at or above 0 before the pixel, at or
// below 1 after it (NaN never, -0 always); -1 where inside.
inline TI32x4 AtLeastZero(TI32x4 bits) { return ((bits >= 0) & (bits <= 0x7f800000)) | (bits == INT32_MIN); }
inline TI32x4 AtMostOne(TI32x4 bits) { return (bits <= 0x3f800000) & ((bits & 0x7fffffff) <= 0x7f800000); }

inline int32_t AtLeastZero(float value) {
  const auto bits = std::bit_cast<int32_t>(value);
  return ((bits >= 0) & (bits <= 0x7f800000)) | (bits == INT32_MIN) ? -1 : 0;
}
inline int32_t AtMostOne(float value) {
  const auto bits = std::bit_cast<int32_t>(value);
  return (bits <= 0x3f800000) & ((bits & 0x7fffffff) <= 0x7f800000) ? -1 : 0;
}

// ToUnorm8 of four components, step for step on their bits.
inline TI32x4 Unorm8(TF32x4 value) {
  const auto bits = reinterpret_cast<TI32x4>(value);
  const TI32x4 between = (bits > 0) & (bits < 0x3f800000);
  const TI32x4 above = (bits >= 0x3f800000) & (bits <= 0x7f800000);
  const TF32x4 inside = reinterpret_cast<TF32x4>(bits & between);
  const TI32x4 scaled = __builtin_convertvector(inside * 255.0f + 0.5f, TI32x4);
  return (scaled & between) | (255 & above);
}

// One tap of the blur: its offset along the row's u (subtracted before the
// pixel, added after), its weight, and what is fixed for the whole row.
struct STap {
  float offsetU = 0.0f;
  bool after = false;
  bool tested = true;  // the centre has no edge test
  float weight = 0.0f;
  int32_t insideV = -1;
  const uint8_t* row = nullptr;
};

#if defined(__SSE2__)
// Pixel p of four as its channels in floats, as the sampler scales a whole texel.
inline TF32x4 TexelChannels(uint32_t texel) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(texel)), zero), zero);
  return reinterpret_cast<TF32x4>(_mm_cvtepi32_ps(wide)) * 65536.0f * kBilinearScale;
}

inline TF32x4 Lane(TI32x4 mask, int p) {
  const TI32x4 spread = {mask[p], mask[p], mask[p], mask[p]};
  return reinterpret_cast<TF32x4>(spread);
}

// Pixels i to i + 3 on whole texels; false, writing nothing, when a tap of
// one of them is not on a texel centre.
bool BlurFour(const STap taps[5], float startU, float stepU, uint32_t i, int32_t width, float size, uint8_t* out) {
  const TF32x4 u = RowCoordinates(startU, stepU, i);
  TF32x4 sums[4];
  for (int t = 0; t < 5; ++t) {
    const STap& tap = taps[t];
    const TF32x4 tapU = tap.after ? u + tap.offsetU : u - tap.offsetU;
    const TI32x4 tx = Texel8(tapU, size);
    const TI32x4 fractions = tx & 255;
    if ((fractions[0] | fractions[1] | fractions[2] | fractions[3]) != 0) return false;
    TI32x4 column = tx >> 8;
    column = column < 0 ? TI32x4{} : column;
    column = column > width - 1 ? TI32x4{} + (width - 1) : column;
    const auto bits = reinterpret_cast<TI32x4>(tapU);
    const TI32x4 inside = tap.tested ? (tap.after ? AtMostOne(bits) : AtLeastZero(bits)) & tap.insideV : TI32x4{} - 1;
    for (int p = 0; p < 4; ++p) {
      uint32_t texel;
      std::memcpy(&texel, tap.row + static_cast<size_t>(column[p]) * 4, 4);
      const TF32x4 weighed = TexelChannels(texel) * tap.weight;
      if (t == 0) {
        sums[p] = weighed;
        continue;
      }
      const auto kept = reinterpret_cast<TI32x4>(weighed) & reinterpret_cast<TI32x4>(Lane(inside, p));
      sums[p] = sums[p] + reinterpret_cast<TF32x4>(kept);
    }
  }
  const __m128i low =
      _mm_packs_epi32(reinterpret_cast<__m128i>(Unorm8(sums[0])), reinterpret_cast<__m128i>(Unorm8(sums[1])));
  const __m128i high =
      _mm_packs_epi32(reinterpret_cast<__m128i>(Unorm8(sums[2])), reinterpret_cast<__m128i>(Unorm8(sums[3])));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
  return true;
}
#endif

void BlurPixel(float u, float v, const SBlurBuffer& blur, const ITextureSlot* texture, uint8_t* out) {
  const SFloat4 colour = BlurFilterPixel({{}, {u, v}}, blur, texture);
  out[0] = ToUnorm8(colour.x);
  out[1] = ToUnorm8(colour.y);
  out[2] = ToUnorm8(colour.z);
  out[3] = ToUnorm8(colour.w);
}

// The taps of a row at the fixed v of a bilinear RGBA8 image; false when a
// tap's v is off the texel centres, or the blur moves along v per pixel.
bool MakeTaps(const STextureImage& image, float v, const SBlurBuffer& blur, STap taps[5]) {
  const float offsetsV[5] = {0.0f, blur.offsets.w, blur.offsets.y, blur.offsets.y, blur.offsets.w};
  const float offsetsU[5] = {0.0f, blur.offsets.z, blur.offsets.x, blur.offsets.x, blur.offsets.z};
  const float weights[5] = {blur.weights.x, blur.weights.z, blur.weights.y, blur.weights.y, blur.weights.z};
  const size_t pitch = static_cast<size_t>(image.width) * 4;
  for (int t = 0; t < 5; ++t) {
    STap& tap = taps[t];
    tap.after = t >= 3;
    tap.tested = t != 0;
    tap.offsetU = offsetsU[t];
    tap.weight = weights[t];
    const float tapV = t == 0 ? v : tap.after ? v + offsetsV[t] : v - offsetsV[t];
    tap.insideV = tap.after ? AtMostOne(tapV) : AtLeastZero(tapV);
    const int32_t ty = TexelCoordinate8(tapV, image.height);
    if ((ty & 255) != 0) return false;
    tap.row = image.texels.data() + static_cast<size_t>(std::clamp(ty >> 8, 0, image.height - 1)) * pitch;
  }
  return true;
}

}  // namespace

void BlurRowToRgba8(float startU, float startV, float stepU, float stepV, uint32_t count, const SBlurBuffer& blur,
                    const ITextureSlot* texture, uint8_t* rgba) {
  uint32_t i = 0;
#if defined(__SSE2__)
  const auto* sampler = dynamic_cast<const CTextureSampler*>(texture);
  const STextureImage* image = sampler ? sampler->GetImage() : nullptr;
  STap taps[5];
  // One v for the whole row: v + 0·i is v, whatever i (a -0 start turning
  // +0 reads and tests the same).
  const bool wholeRow = image && !image->alphaOnly && sampler->GetFilter() == ETextureFilter::Bilinear &&
                        stepV == 0.0f && MakeTaps(*image, startV + stepV * 0.0f, blur, taps);
  if (wholeRow) {
    const auto size = static_cast<float>(image->width);
    for (; i + 4 <= count; i += 4) {
      if (BlurFour(taps, startU, stepU, i, image->width, size, rgba + static_cast<size_t>(i) * 4)) continue;
      for (uint32_t p = i; p < i + 4; ++p) {
        const auto at = static_cast<float>(p);
        BlurPixel(startU + stepU * at, startV + stepV * at, blur, texture, rgba + static_cast<size_t>(p) * 4);
      }
    }
  }
#endif
  for (; i < count; ++i) {
    const auto at = static_cast<float>(i);
    BlurPixel(startU + stepU * at, startV + stepV * at, blur, texture, rgba + static_cast<size_t>(i) * 4);
  }
}

}  // namespace platform::gpu
