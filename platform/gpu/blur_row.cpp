#include "platform/gpu/internal/blur_row.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/gpu/builtin_programs.h"
#include "platform/gpu/float_conversion.h"
#include "platform/gpu/internal/texture_sampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ThreadSanitizer instruments the clones' resolver too, which the loader
// runs before the sanitizer's runtime is up: that build keeps the plain form.
#if defined(__SANITIZE_THREAD__)
#define TND_AVX2_CLONES
#else
#define TND_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#endif

namespace platform::gpu {

namespace {

// Pixels a vector loop takes at once: eight lanes fill an AVX register and
// make two of SSE2's; each lane rounds alike in either.
constexpr int kLanes = 8;
using TFloats = float __attribute__((vector_size(4 * kLanes)));
using TInts = int32_t __attribute__((vector_size(4 * kLanes)));
using TUints = uint32_t __attribute__((vector_size(4 * kLanes)));
using TInt64s = int64_t __attribute__((vector_size(4 * kLanes)));

constexpr float kBilinearScale = 1.0f / (255.0f * 65536.0f);

// The coordinates of pixels i to i + kLanes - 1 of the row, as the scalar form computes each.
inline void RowCoordinates(float start, float step, uint32_t i, TFloats& coordinates) {
  TFloats index;
  for (int p = 0; p < kLanes; ++p) index[p] = static_cast<float>(i + static_cast<uint32_t>(p));
  coordinates = start + step * index;
}

// The blur's edge rules on a float's bits: at or above 0 before the pixel,
// at or below 1 after it (NaN never, -0 always); -1 where inside.
inline int32_t AtLeastZero(float value) {
  const auto bits = std::bit_cast<int32_t>(value);
  return ((bits >= 0) & (bits <= 0x7f800000)) | (bits == INT32_MIN) ? -1 : 0;
}
inline int32_t AtMostOne(float value) {
  const auto bits = std::bit_cast<int32_t>(value);
  return (bits <= 0x3f800000) & ((bits & 0x7fffffff) <= 0x7f800000) ? -1 : 0;
}

// ToUnorm8 of each lane, step for step on its bits.
inline void Unorm8(const TFloats& value, TUints& out) {
  const auto bits = reinterpret_cast<TInts>(value);
  const TInts between = (bits > 0) & (bits < 0x3f800000);
  const TInts above = (bits >= 0x3f800000) & (bits <= 0x7f800000);
  const TFloats inside = reinterpret_cast<TFloats>(bits & between);
  const TInts scaled = __builtin_convertvector(inside * 255.0f + 0.5f, TInts);
  out = reinterpret_cast<TUints>((scaled & between) | (255 & above));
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
// Whether every lane's texel coordinate (in 256ths) is a whole texel.
inline bool WholeTexels(const TInts& coordinates) {
  int32_t any = 0;
  for (int p = 0; p < kLanes; ++p) any |= coordinates[p];
  return (any & 255) == 0;
}

// Whether the lanes' columns are side by side, so that one load reads them all.
inline bool Neighbours(const TInts& columns) {
  TInts lane;
  for (int p = 0; p < kLanes; ++p) lane[p] = p;
  const auto apart = reinterpret_cast<TInt64s>(columns ^ (lane + columns[0]));
  int64_t any = 0;
  for (int p = 0; p < kLanes / 2; ++p) any |= apart[p];
  return any == 0;
}

// Where the taps of a row's pixels fall along u, for every row of a pass:
// they depend only on the row's start, step and count, the taps' offsets
// along u and the picture's width, not on the row or its texels. Lane group
// g of tap t (pixels kLanes·g on) reads columns[t·groups + g], side by side
// from bases[t·groups + g] where that is not -1; insideU holds the tap's
// edge test along u (all set for the centre). Every coordinate is
// computed as the per-row loop computed it.
struct SRowPlan {
  uint32_t startBits = 0;
  uint32_t stepBits = 0;
  uint32_t count = 0;
  int32_t width = 0;
  uint32_t offsetBits[5] = {};
  bool whole = false;
  std::vector<int32_t> bases;
  // kLanes values a slot, read and written by memcpy (vectors of TInts would
  // not be allocated at their alignment).
  std::vector<int32_t> columns;
  std::vector<int32_t> insideU;

  void Lanes(const std::vector<int32_t>& values, size_t slot, TInts& lanes) const {
    std::memcpy(&lanes, values.data() + slot * kLanes, sizeof(lanes));
  }
  void SetLanes(std::vector<int32_t>* values, size_t slot, const TInts& lanes) {
    std::memcpy(values->data() + slot * kLanes, &lanes, sizeof(lanes));
  }

  bool Matches(const STap taps[5], float startU, float stepU, uint32_t pixels, int32_t size) const {
    if (count != pixels || width != size || startBits != std::bit_cast<uint32_t>(startU) ||
        stepBits != std::bit_cast<uint32_t>(stepU)) {
      return false;
    }
    for (int t = 0; t < 5; ++t) {
      if (offsetBits[t] != std::bit_cast<uint32_t>(taps[t].offsetU)) return false;
    }
    return true;
  }
};

// Makes the plan of pixels [0, count - count % kLanes); the taps' after
// flags are fixed (the first two before the pixel, the last two after).
// Every tap coordinate of the row must be finite and within the range
// TexelCoordinate8 leaves unclamped, where it is the floor of the scaled
// coordinate plus a half and the edge tests are plain comparisons.
TND_AVX2_CLONES void MakeRowPlan(const STap taps[5], float startU, float stepU, uint32_t count, int32_t width,
                                 SRowPlan* plan) {
  const auto size = static_cast<float>(width);
  const uint32_t groups = count / kLanes;
  plan->startBits = std::bit_cast<uint32_t>(startU);
  plan->stepBits = std::bit_cast<uint32_t>(stepU);
  plan->count = count;
  plan->width = width;
  for (int t = 0; t < 5; ++t) plan->offsetBits[t] = std::bit_cast<uint32_t>(taps[t].offsetU);
  plan->bases.resize(static_cast<size_t>(groups) * 5);
  plan->columns.resize(static_cast<size_t>(groups) * 5 * kLanes);
  plan->insideU.resize(static_cast<size_t>(groups) * 5 * kLanes);
  TInts fractions = {};
  for (uint32_t g = 0; g < groups; ++g) {
    TFloats u;
    RowCoordinates(startU, stepU, g * kLanes, u);
    for (int t = 0; t < 5; ++t) {
      const STap& tap = taps[t];
      const TFloats tapU = t == 0 ? u : tap.after ? u + tap.offsetU : u - tap.offsetU;
      const TFloats value = (tapU * size * 256.0f - 128.0f) + 0.5f;
      const TInts truncated = __builtin_convertvector(value, TInts);
      const TInts tx = truncated + (value < __builtin_convertvector(truncated, TFloats));
      fractions |= tx;
      TInts column = tx >> 8;
      column = column < 0 ? TInts{} : column;
      column = column > width - 1 ? TInts{} + (width - 1) : column;
      const size_t slot = static_cast<size_t>(t) * groups + g;
      plan->SetLanes(&plan->columns, slot, column);
      plan->bases[slot] = Neighbours(column) ? column[0] : -1;
      plan->SetLanes(&plan->insideU, slot, t == 0 ? TInts{} - 1 : tap.after ? tapU <= 1.0f : tapU >= 0.0f);
    }
  }
  plan->whole = WholeTexels(fractions);
}

// The plan of a row, made once for the rows of a pass that share it: a
// pass's rows come in a few chunks, each the same for every row.
const SRowPlan& RowPlan(const STap taps[5], float startU, float stepU, uint32_t count, int32_t width) {
  constexpr size_t kPlans = 4;
  thread_local std::array<SRowPlan, kPlans> plans;
  thread_local size_t next = 0;
  for (const SRowPlan& plan : plans) {
    if (plan.Matches(taps, startU, stepU, count, width)) return plan;
  }
  SRowPlan& plan = plans[next];
  next = (next + 1) % kPlans;
  MakeRowPlan(taps, startU, stepU, count, width, &plan);
  return plan;
}

// Pixels [0, count - count % kLanes) of a row on whole texels (the plan's
// whole), kLanes at a time with a lane per pixel and a vector per channel.
// Where the processor has AVX2 this loop runs as a clone in its
// three-operand forms: the same lane operations, with no fused
// multiply-add, so every product and sum rounds as in the plain form.
TND_AVX2_CLONES void BlurWholeRow(const SRowPlan& plan, const STap taps[5], uint8_t* out) {
  const uint32_t groups = plan.count / kLanes;
  for (uint32_t g = 0; g < groups; ++g) {
    TFloats sums[4];
#pragma GCC unroll 5
    for (int t = 0; t < 5; ++t) {
      const STap& tap = taps[t];
      const size_t slot = static_cast<size_t>(t) * groups + g;
      TInts texels;
      if (const int32_t base = plan.bases[slot]; base >= 0) {
        std::memcpy(&texels, tap.row + static_cast<size_t>(base) * 4, sizeof(texels));
      } else {
        TInts column;
        plan.Lanes(plan.columns, slot, column);
        for (int p = 0; p < kLanes; ++p) {
          int32_t texel;
          std::memcpy(&texel, tap.row + static_cast<size_t>(column[p]) * 4, 4);
          texels[p] = texel;
        }
      }
      // Each channel times 65536 as an integer, exact as a float: the sampler's sum on a whole texel.
      const TInts channels[4] = {(texels << 16) & 0xff0000, (texels << 8) & 0xff0000, texels & 0xff0000,
                                 (texels >> 8) & 0xff0000};
      TInts inside = TInts{} - 1;
      if (t != 0) {
        plan.Lanes(plan.insideU, slot, inside);
        inside &= tap.insideV;
      }
      for (int c = 0; c < 4; ++c) {
        const TFloats weighed = __builtin_convertvector(channels[c], TFloats) * kBilinearScale * tap.weight;
        // A tap outside adds +0, which changes no byte (at most a zero's sign).
        sums[c] = t == 0 ? weighed : sums[c] + reinterpret_cast<TFloats>(reinterpret_cast<TInts>(weighed) & inside);
      }
    }
    TUints bytes[4];
    for (int c = 0; c < 4; ++c) Unorm8(sums[c], bytes[c]);
    const TUints rgba = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24);
    std::memcpy(out + static_cast<size_t>(g) * kLanes * 4, &rgba, sizeof(rgba));
  }
}

// Whether every tap coordinate of the row is finite and within the range
// BlurWholeRow takes: the coordinates run monotonically along the row, so
// its ends bound them.
bool TapsInRange(const STap taps[5], float startU, float stepU, uint32_t count, float size) {
  constexpr float kLimit = 1073741824.0f;  // 2^30: TexelCoordinate8 clamps beyond
  for (const uint32_t i : {0u, count - 1}) {
    const float u = startU + stepU * static_cast<float>(i);
    for (int t = 0; t < 5; ++t) {
      const float tapU = t == 0 ? u : taps[t].after ? u + taps[t].offsetU : u - taps[t].offsetU;
      const float scaled = tapU * size * 256.0f - 128.0f;
      if (!(scaled >= -kLimit && scaled <= kLimit)) return false;
    }
  }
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
  if (wholeRow && count >= kLanes) {
    if (TapsInRange(taps, startU, stepU, count, static_cast<float>(image->width))) {
      const SRowPlan& plan = RowPlan(taps, startU, stepU, count, image->width);
      if (plan.whole) {
        BlurWholeRow(plan, taps, rgba);
        i = count - count % kLanes;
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
