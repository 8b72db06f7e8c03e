#include "platform/gpu/internal/texel_span.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::gpu {

namespace {

// One texel in walk positions (32 fraction bits).
constexpr int64_t kWalkTexel = int64_t{1} << 32;

// The 24.8 texel coordinate of a walk position, rounded.
inline int32_t Coordinate8(int64_t position) { return static_cast<int32_t>((position + (int64_t{1} << 23)) >> 24); }

inline uint8_t Modulate16(uint32_t value16, uint32_t factor) {
  return static_cast<uint8_t>((static_cast<uint64_t>(value16) * factor + (uint64_t{1} << 31)) >> 32);
}

template <bool kAlphaOnly>
inline void FetchTexel(const STextureImage& image, int32_t x, int32_t y, uint32_t rgba[4]) {
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x);
  if constexpr (kAlphaOnly) {
    rgba[0] = rgba[1] = rgba[2] = 255;
    rgba[3] = image.texels[index];
  } else {
    const uint8_t* texel = &image.texels[index * 4];
    rgba[0] = texel[0];
    rgba[1] = texel[1];
    rgba[2] = texel[2];
    rgba[3] = texel[3];
  }
}

// Writes a pixel from channel values scaled by 65536.
template <bool kModulate>
inline void Store16(const uint32_t value16[4], const SModulation& modulation, uint8_t* out) {
  for (int c = 0; c < 4; ++c) {
    if constexpr (kModulate) {
      out[c] = Modulate16(value16[c], modulation.channel[c]);
    } else {
      out[c] = static_cast<uint8_t>((value16[c] + 32768) >> 16);
    }
  }
}

template <bool kAlphaOnly, bool kModulate>
void NearestSpan(const STextureImage& image, STexelWalk walk, const SModulation& modulation, uint32_t count,
                 uint8_t* out) {
  const int32_t maxX = image.width - 1;
  const int32_t maxY = image.height - 1;
  for (uint32_t i = 0; i < count; ++i, walk.x += walk.stepX, walk.y += walk.stepY) {
    const int32_t x = std::clamp((Coordinate8(walk.x) + 128) >> 8, 0, maxX);
    const int32_t y = std::clamp((Coordinate8(walk.y) + 128) >> 8, 0, maxY);
    uint32_t rgba[4];
    FetchTexel<kAlphaOnly>(image, x, y, rgba);
    if constexpr (kModulate) {
      for (int c = 0; c < 4; ++c) rgba[c] <<= 16;
      Store16<true>(rgba, modulation, out + i * 4);
    } else {
      for (int c = 0; c < 4; ++c) out[i * 4 + c] = static_cast<uint8_t>(rgba[c]);
    }
  }
}

// The texel column (or row) whose centre is nearest a walk position, as NearestSpan finds it.
inline int32_t NearestTexel(int64_t position) { return (Coordinate8(position) + 128) >> 8; }

// Pixel i's nearest texel lies inside the image, so needs no clamping.
inline bool NearestInside(const STextureImage& image, const STexelWalk& walk, uint32_t i) {
  const int32_t x = NearestTexel(walk.x + walk.stepX * i);
  const int32_t y = NearestTexel(walk.y + walk.stepY * i);
  return x >= 0 && x < image.width && y >= 0 && y < image.height;
}

// Texel `index` as the R, G, B, A bytes of one pixel.
template <bool kAlphaOnly>
inline uint32_t TexelBits(const uint8_t* texels, size_t index) {
  if constexpr (kAlphaOnly) {
    return 0x00ffffffu | (uint32_t{texels[index]} << 24);
  } else {
    uint32_t bits = 0;
    std::memcpy(&bits, texels + index * 4, 4);
    return bits;
  }
}

// Texels (x0, y0) to (x0 + 1, y0 + 1) weighted by the 8-bit fractions, as
// channel sums scaled by 65536.
template <bool kAlphaOnly>
inline void BilinearSums(const STextureImage& image, int32_t xa, int32_t xb, int32_t ya, int32_t yb, uint32_t fx,
                         uint32_t fy, uint32_t sum[4]) {
  uint32_t t00[4], t10[4], t01[4], t11[4];
  FetchTexel<kAlphaOnly>(image, xa, ya, t00);
  FetchTexel<kAlphaOnly>(image, xb, ya, t10);
  FetchTexel<kAlphaOnly>(image, xa, yb, t01);
  FetchTexel<kAlphaOnly>(image, xb, yb, t11);
  for (int c = 0; c < 4; ++c) {
    const uint32_t top = t00[c] * (256 - fx) + t10[c] * fx;
    const uint32_t bottom = t01[c] * (256 - fx) + t11[c] * fx;
    sum[c] = top * (256 - fy) + bottom * fy;
  }
}

template <bool kAlphaOnly, bool kModulate>
inline void BilinearPixel(const STextureImage& image, const STexelWalk& walk, uint32_t i, const SModulation& modulation,
                          uint8_t* out) {
  const int32_t tx = Coordinate8(walk.x + walk.stepX * i);
  const int32_t ty = Coordinate8(walk.y + walk.stepY * i);
  const int32_t x0 = tx >> 8;
  const int32_t y0 = ty >> 8;
  const int32_t maxX = image.width - 1;
  const int32_t maxY = image.height - 1;
  uint32_t sum[4];
  BilinearSums<kAlphaOnly>(image, std::clamp(x0, 0, maxX), std::clamp(x0 + 1, 0, maxX), std::clamp(y0, 0, maxY),
                           std::clamp(y0 + 1, 0, maxY), static_cast<uint32_t>(tx & 255),
                           static_cast<uint32_t>(ty & 255), sum);
  Store16<kModulate>(sum, modulation, out);
}

// Pixel i reads only texels inside the image, so needs no clamping.
inline bool TapsInside(const STextureImage& image, const STexelWalk& walk, uint32_t i) {
  const int32_t x0 = Coordinate8(walk.x + walk.stepX * i) >> 8;
  const int32_t y0 = Coordinate8(walk.y + walk.stepY * i) >> 8;
  return x0 >= 0 && x0 + 1 < image.width && y0 >= 0 && y0 + 1 < image.height;
}

// An RGBA8 bilinear pixel whose taps lie inside the image, as the vector
// loops compute it: the rows blended first, their sums losing their lowest
// bit, then the columns, rounded. Within 1/256 of a step of BilinearSums;
// the vector loops give these bytes exactly.
inline void BilinearRoundedPixel(const uint8_t* top, size_t pitch, uint32_t fx, uint32_t fy, uint8_t* out) {
  for (int c = 0; c < 4; ++c) {
    const uint32_t left = (top[c] * (256 - fy) + top[pitch + c] * fy) >> 1;
    const uint32_t right = (top[4 + c] * (256 - fy) + top[pitch + 4 + c] * fy) >> 1;
    out[c] = static_cast<uint8_t>((left * (256 - fx) + right * fx + 16384) >> 15);
  }
}

void BilinearRoundedRun(const STextureImage& image, const STexelWalk& walk, uint32_t first, uint32_t end,
                        uint8_t* out) {
  const size_t pitch = static_cast<size_t>(image.width) * 4;
  for (uint32_t i = first; i < end; ++i) {
    const int32_t tx = Coordinate8(walk.x + walk.stepX * i);
    const int32_t ty = Coordinate8(walk.y + walk.stepY * i);
    const uint8_t* top = image.texels.data() + static_cast<size_t>(ty >> 8) * pitch + static_cast<size_t>(tx >> 8) * 4;
    BilinearRoundedPixel(top, pitch, static_cast<uint32_t>(tx & 255), static_cast<uint32_t>(ty & 255),
                         out + static_cast<size_t>(i) * 4);
  }
}

// The colour rounded to 8.8 fixed point, as the vector modulation uses it.
inline void ModulationFactors8(const SModulation& modulation, int16_t factor[4]) {
  for (int c = 0; c < 4; ++c) factor[c] = static_cast<int16_t>((modulation.channel[c] + 128) >> 8);
}

// Pixels times the colour in place, the colour in 8.8 fixed point (within a
// step of the exact product).
void ModulateRunScalar(const SModulation& modulation, uint32_t count, uint8_t* pixels) {
  int16_t factor[4];
  ModulationFactors8(modulation, factor);
  for (uint32_t i = 0; i < count; ++i) {
    for (int c = 0; c < 4; ++c) {
      uint8_t& value = pixels[i * 4 + c];
      value = static_cast<uint8_t>((value * static_cast<uint32_t>(factor[c]) + 128) >> 8);
    }
  }
}

#if defined(__SSE2__)
// Unclamped RGBA8 bilinear pixels [first, end) of the walk, unmodulated. The
// rows are blended first in 16 bits; their sums lose their lowest bit so that
// the columns can be blended with a signed 16 x 16 multiply-add, which keeps
// the result within 1/256 of a step of BilinearSums.
void BilinearRunRgba(const STextureImage& image, const STexelWalk& walk, uint32_t first, uint32_t end, uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi32(16384);
  const size_t pitch = static_cast<size_t>(image.width) * 4;
  const uint8_t* texels = image.texels.data();
  const int64_t stepX = walk.stepX;
  const int64_t stepY = walk.stepY;
  int64_t wx = walk.x + stepX * first;
  int64_t wy = walk.y + stepY * first;
  for (uint32_t i = first; i < end; ++i, wx += stepX, wy += stepY) {
    const int32_t tx = Coordinate8(wx);
    const int32_t ty = Coordinate8(wy);
    const int32_t fx = tx & 255;
    const int32_t fy = ty & 255;
    const uint8_t* top = texels + static_cast<size_t>(ty >> 8) * pitch + static_cast<size_t>(tx >> 8) * 4;
    // Lanes 0-3: the left texel's channels, 4-7: the right one's.
    const __m128i upper = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i lower = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + pitch)), zero);
    const __m128i rows =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, _mm_set1_epi16(static_cast<int16_t>(256 - fy))),
                                     _mm_mullo_epi16(lower, _mm_set1_epi16(static_cast<int16_t>(fy)))),
                       1);
    // Left and right of each channel side by side, times (256 - fx, fx).
    const __m128i pairs = _mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8));
    const __m128i sum = _mm_madd_epi16(pairs, _mm_set1_epi32((fx << 16) | (256 - fx)));
    const __m128i channels = _mm_srli_epi32(_mm_add_epi32(sum, half), 15);
    const int32_t pixel = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(channels, zero), zero));
    std::memcpy(out + static_cast<size_t>(i) * 4, &pixel, 4);
  }
}

using TU16x8 = uint16_t __attribute__((vector_size(16)));
using TI32x4 = int32_t __attribute__((vector_size(16)));
using TU32x4 = uint32_t __attribute__((vector_size(16)));

// A row walk reads at most this many texel columns per piece.
constexpr uint32_t kRowPiece = 256;
constexpr int32_t kMaxRowColumns = kRowPiece + 2;

// Four texels' channels as 16-bit lanes, the low or high two of 16 bytes.
inline TU16x8 Widen(__m128i bytes, bool high) {
  const __m128i zero = _mm_setzero_si128();
  return reinterpret_cast<TU16x8>(high ? _mm_unpackhi_epi8(bytes, zero) : _mm_unpacklo_epi8(bytes, zero));
}

// The rows of BilinearRoundedPixel for `columns` texels from `top` (and the
// row below), as 16-bit channel values, four texels at a time.
void BlendRows(const uint8_t* top, size_t pitch, uint32_t fy, int32_t columns, uint16_t* rows) {
  const auto upperWeight = static_cast<uint16_t>(256 - fy);
  const auto lowerWeight = static_cast<uint16_t>(fy);
  int32_t k = 0;
  for (; k + 4 <= columns; k += 4) {
    const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k * 4));
    const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + pitch + k * 4));
    for (const bool high : {false, true}) {
      const TU16x8 blended = (Widen(upper, high) * upperWeight + Widen(lower, high) * lowerWeight) >> 1;
      std::memcpy(rows + (k + (high ? 2 : 0)) * 4, &blended, sizeof(blended));
    }
  }
  for (; k < columns; ++k) {
    for (int c = 0; c < 4; ++c) {
      rows[k * 4 + c] = static_cast<uint16_t>((top[k * 4 + c] * (256u - fy) + top[pitch + k * 4 + c] * fy) >> 1);
    }
  }
}

// RGBA8 bilinear pixels [first, end) of a walk along one texel row
// (stepY = 0) by at most a texel per pixel, whose taps lie inside the
// image: each column's rows are blended once for all the pixels that read
// it, then four pixels at a time take their columns. BilinearRoundedPixel's bytes.
void BilinearRowWalkRgba(const STextureImage& image, const STexelWalk& walk, uint32_t first, uint32_t end,
                         uint8_t* out) {
  const size_t pitch = static_cast<size_t>(image.width) * 4;
  const int32_t ty = Coordinate8(walk.y);
  const auto fy = static_cast<uint32_t>(ty & 255);
  const uint8_t* row = image.texels.data() + static_cast<size_t>(ty >> 8) * pitch;
  const __m128i half = _mm_set1_epi32(16384);
  alignas(16) uint16_t rows[kMaxRowColumns * 4];
  __m128i pairs[kMaxRowColumns];
  for (uint32_t start = first; start < end; start += kRowPiece) {
    const uint32_t stop = std::min(end, start + kRowPiece);
    const int64_t wxStart = walk.x + walk.stepX * start;
    const int32_t a = Coordinate8(wxStart) >> 8;
    const int32_t b = Coordinate8(walk.x + walk.stepX * (stop - 1)) >> 8;
    const int32_t low = std::min(a, b);
    const int32_t columns = std::max(a, b) - low + 2;
    BlendRows(row + static_cast<size_t>(low) * 4, pitch, fy, columns, rows);
    // Each column's channels beside the next column's: (left, right) per channel.
    for (int32_t k = 0; k + 1 < columns; ++k) {
      const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + k * 4));
      pairs[k] = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
    }
    // Four pixels' texel columns at once in 32 bits: position = (whole <<
    // 24) + part with 0 <= part < 2^24, the step split the same way, so that
    // Coordinate8 is whole + (part >> 24) while the parts of a piece stay below 2^32.
    const int64_t base = wxStart + (int64_t{1} << 23);
    const auto wholeStep = static_cast<int32_t>(walk.stepX >> 24);
    const auto partStep = static_cast<uint32_t>(walk.stepX & 0xffffff);
    const auto whole0 = static_cast<int32_t>(base >> 24);
    const auto part0 = static_cast<uint32_t>(base & 0xffffff);
    TI32x4 whole = whole0 + wholeStep * TI32x4{0, 1, 2, 3};
    TU32x4 part = part0 + partStep * TU32x4{0, 1, 2, 3};
    const auto pixel = [&](int32_t tx, int32_t weights) {
      const __m128i sum = _mm_madd_epi16(pairs[(tx >> 8) - low], _mm_set1_epi32(weights));
      return _mm_srli_epi32(_mm_add_epi32(sum, half), 15);
    };
    uint32_t i = start;
    for (; i + 4 <= stop; i += 4) {
      const TI32x4 tx = whole + reinterpret_cast<TI32x4>(part >> 24);
      const TI32x4 fx = tx & 255;
      const TI32x4 weights = (fx << 16) | (256 - fx);
      whole += wholeStep * 4;
      part += partStep * 4;
      const __m128i p0 = pixel(tx[0], weights[0]);
      const __m128i p1 = pixel(tx[1], weights[1]);
      const __m128i p2 = pixel(tx[2], weights[2]);
      const __m128i p3 = pixel(tx[3], weights[3]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<size_t>(i) * 4),
                       _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3)));
    }
    for (; i < stop; ++i) {
      const int32_t tx = Coordinate8(walk.x + walk.stepX * i);
      const int32_t fx = tx & 255;
      const __m128i p = pixel(tx, (fx << 16) | (256 - fx));
      const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(p, p), p));
      std::memcpy(out + static_cast<size_t>(i) * 4, &bytes, 4);
    }
  }
}

// Pixels times the colour in place, as ModulateRunScalar, four pixels at a time.
void ModulateRun(const SModulation& modulation, uint32_t count, uint8_t* pixels) {
  int16_t factor[4];
  ModulationFactors8(modulation, factor);
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i factors =
      _mm_set_epi16(factor[3], factor[2], factor[1], factor[0], factor[3], factor[2], factor[1], factor[0]);
  const auto scale = [&](__m128i channels) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(channels, factors), half), 8);
  };
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(pixels + i * 4);
    const __m128i p = _mm_loadu_si128(at);
    _mm_storeu_si128(at, _mm_packus_epi16(scale(_mm_unpacklo_epi8(p, zero)), scale(_mm_unpackhi_epi8(p, zero))));
  }
  for (; i < count; ++i) {
    for (int c = 0; c < 4; ++c) {
      uint8_t& value = pixels[i * 4 + c];
      value = static_cast<uint8_t>((value * static_cast<uint32_t>(factor[c]) + 128) >> 8);
    }
  }
}
// Unmodulated nearest pixels [first, end) of the walk, whose texels lie
// inside the image: along a row from the row's texels (a walk of one texel
// a pixel is a copy), any other walk four pixels to a store.
template <bool kAlphaOnly>
void NearestRun(const STextureImage& image, const STexelWalk& walk, uint32_t first, uint32_t end, uint8_t* out) {
  const uint8_t* texels = image.texels.data();
  const auto width = static_cast<size_t>(image.width);
  int64_t wx = walk.x + walk.stepX * first;
  int64_t wy = walk.y + walk.stepY * first;
  const auto next = [&] {
    const size_t index = static_cast<size_t>(NearestTexel(wy)) * width + static_cast<size_t>(NearestTexel(wx));
    wx += walk.stepX;
    wy += walk.stepY;
    return TexelBits<kAlphaOnly>(texels, index);
  };
  if (walk.stepY == 0 && first < end) {
    const uint8_t* row = texels + static_cast<size_t>(NearestTexel(wy)) * width * (kAlphaOnly ? 1 : 4);
    if (!kAlphaOnly && walk.stepX == kWalkTexel) {
      std::memcpy(out + static_cast<size_t>(first) * 4, row + static_cast<size_t>(NearestTexel(wx)) * 4,
                  static_cast<size_t>(end - first) * 4);
      return;
    }
    // NearestTexel in one step: (position + 2^23 + 2^31) >> 32.
    constexpr int64_t kRound = (int64_t{1} << 23) + (int64_t{1} << 31);
    uint8_t* at = out + static_cast<size_t>(first) * 4;
    for (uint32_t i = first; i < end; ++i, wx += walk.stepX, at += 4) {
      const uint32_t bits = TexelBits<kAlphaOnly>(row, static_cast<size_t>((wx + kRound) >> 32));
      std::memcpy(at, &bits, 4);
    }
    return;
  }
  uint32_t i = first;
  for (; i + 4 <= end; i += 4) {
    const auto a = static_cast<int32_t>(next());
    const auto b = static_cast<int32_t>(next());
    const auto c = static_cast<int32_t>(next());
    const auto d = static_cast<int32_t>(next());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<size_t>(i) * 4), _mm_set_epi32(d, c, b, a));
  }
  for (; i < end; ++i) {
    const uint32_t bits = next();
    std::memcpy(out + static_cast<size_t>(i) * 4, &bits, 4);
  }
}

// Pixels times the colour in place, as Modulate16 rounds them, four pixels
// at a time: a channel times its 16.16 factor stays below 2^24, so the
// float products and sums are exact.
void ModulateRunExact(const SModulation& modulation, uint32_t count, uint8_t* pixels) {
  const __m128i zero = _mm_setzero_si128();
  const __m128 factors =
      _mm_setr_ps(static_cast<float>(modulation.channel[0]), static_cast<float>(modulation.channel[1]),
                  static_cast<float>(modulation.channel[2]), static_cast<float>(modulation.channel[3]));
  const __m128 half = _mm_set1_ps(32768.0f);
  const __m128 scale = _mm_set1_ps(1.0f / 65536.0f);
  // One pixel's four channels, from 32-bit lanes to 32-bit lanes.
  const auto times = [&](__m128i channels) {
    const __m128 product = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(channels), factors), half);
    return _mm_cvttps_epi32(_mm_mul_ps(product, scale));
  };
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(pixels + static_cast<size_t>(i) * 4);
    const __m128i p = _mm_loadu_si128(at);
    const __m128i low = _mm_unpacklo_epi8(p, zero);
    const __m128i high = _mm_unpackhi_epi8(p, zero);
    const __m128i first = _mm_packs_epi32(times(_mm_unpacklo_epi16(low, zero)), times(_mm_unpackhi_epi16(low, zero)));
    const __m128i second =
        _mm_packs_epi32(times(_mm_unpacklo_epi16(high, zero)), times(_mm_unpackhi_epi16(high, zero)));
    _mm_storeu_si128(at, _mm_packus_epi16(first, second));
  }
  for (; i < count; ++i) {
    for (int c = 0; c < 4; ++c) {
      uint8_t& value = pixels[static_cast<size_t>(i) * 4 + c];
      value = Modulate16(uint32_t{value} << 16, modulation.channel[c]);
    }
  }
}

// NearestSpan's bytes: the pixels whose texels need clamping, at the ends
// of the straight walk, one at a time, and the run between in NearestRun.
template <bool kAlphaOnly, bool kModulate>
void NearestSpanVector(const STextureImage& image, const STexelWalk& walk, const SModulation& modulation,
                       uint32_t count, uint8_t* out) {
  const auto single = [&](uint32_t i) {
    const STexelWalk at{walk.x + walk.stepX * i, walk.y + walk.stepY * i, walk.stepX, walk.stepY};
    NearestSpan<kAlphaOnly, kModulate>(image, at, modulation, 1, out + static_cast<size_t>(i) * 4);
  };
  uint32_t first = 0;
  while (first < count && !NearestInside(image, walk, first)) single(first++);
  uint32_t end = count;
  while (end > first && !NearestInside(image, walk, end - 1)) single(--end);
  NearestRun<kAlphaOnly>(image, walk, first, end, out);
  if constexpr (kModulate) ModulateRunExact(modulation, end - first, out + static_cast<size_t>(first) * 4);
}
#endif

// Alpha pixels [first, end) of the walk, whose taps lie inside the image:
// only the alpha is weighed, the colour channels are white at the whole
// weight, which is what BilinearPixel gives them.
template <bool kModulate>
void BilinearRunAlpha(const STextureImage& image, const STexelWalk& walk, uint32_t first, uint32_t end,
                      const SModulation& modulation, uint8_t* out) {
  const uint8_t* texels = image.texels.data();
  const auto pitch = static_cast<size_t>(image.width);
  int64_t wx = walk.x + walk.stepX * first;
  int64_t wy = walk.y + walk.stepY * first;
  uint32_t sum[4] = {255u << 16, 255u << 16, 255u << 16, 0};
  for (uint32_t i = first; i < end; ++i, wx += walk.stepX, wy += walk.stepY) {
    const int32_t tx = Coordinate8(wx);
    const int32_t ty = Coordinate8(wy);
    const auto fx = static_cast<uint32_t>(tx & 255);
    const auto fy = static_cast<uint32_t>(ty & 255);
    const uint8_t* top = texels + static_cast<size_t>(ty >> 8) * pitch + static_cast<size_t>(tx >> 8);
    const uint32_t upper = top[0] * (256 - fx) + top[1] * fx;
    const uint32_t lower = top[pitch] * (256 - fx) + top[pitch + 1] * fx;
    sum[3] = upper * (256 - fy) + lower * fy;
    Store16<kModulate>(sum, modulation, out + static_cast<size_t>(i) * 4);
  }
}

// Whether a run of RGBA8 pixels is a row walk BilinearRowWalkRgba takes.
inline bool IsRowWalk(const STexelWalk& walk, uint32_t first, uint32_t end) {
  return walk.stepY == 0 && walk.stepX <= kWalkTexel && walk.stepX >= -kWalkTexel && end - first >= 8;
}

template <bool kAlphaOnly, bool kModulate, bool kVector>
void BilinearSpan(const STextureImage& image, const STexelWalk& walk, const SModulation& modulation, uint32_t count,
                  uint8_t* out) {
  // The walk is a straight line, so the pixels that need clamping are at the
  // ends of the span and those between read inside the image.
  uint32_t first = 0;
  while (first < count && !TapsInside(image, walk, first)) {
    BilinearPixel<kAlphaOnly, kModulate>(image, walk, first, modulation, out + first * 4);
    ++first;
  }
  uint32_t end = count;
  while (end > first && !TapsInside(image, walk, end - 1)) {
    --end;
    BilinearPixel<kAlphaOnly, kModulate>(image, walk, end, modulation, out + end * 4);
  }
  if constexpr (kAlphaOnly) {
    BilinearRunAlpha<kModulate>(image, walk, first, end, modulation, out);
    return;
  }
#if defined(__SSE2__)
  if constexpr (kVector) {
    if (IsRowWalk(walk, first, end)) {
      BilinearRowWalkRgba(image, walk, first, end, out);
    } else {
      BilinearRunRgba(image, walk, first, end, out);
    }
    if constexpr (kModulate) ModulateRun(modulation, end - first, out + first * 4);
    return;
  }
#endif
  BilinearRoundedRun(image, walk, first, end, out);
  if constexpr (kModulate) ModulateRunScalar(modulation, end - first, out + first * 4);
}

template <bool kAlphaOnly, bool kModulate, bool kVector>
void SampleSpan(const STextureImage& image, ETextureFilter filter, const STexelWalk& walk,
                const SModulation& modulation, uint32_t count, uint8_t* out) {
  if (filter == ETextureFilter::Nearest) {
#if defined(__SSE2__)
    if constexpr (kVector) return NearestSpanVector<kAlphaOnly, kModulate>(image, walk, modulation, count, out);
#endif
    NearestSpan<kAlphaOnly, kModulate>(image, walk, modulation, count, out);
  } else {
    BilinearSpan<kAlphaOnly, kModulate, kVector>(image, walk, modulation, count, out);
  }
}

template <bool kVector>
void SampleTexelSpanAs(const STextureImage& image, ETextureFilter filter, const STexelWalk& walk,
                       const SModulation& modulation, uint32_t count, uint8_t* out) {
  const bool modulate = !modulation.IsIdentity();
  if (image.alphaOnly) {
    if (modulate) return SampleSpan<true, true, kVector>(image, filter, walk, modulation, count, out);
    return SampleSpan<true, false, kVector>(image, filter, walk, modulation, count, out);
  }
  if (modulate) return SampleSpan<false, true, kVector>(image, filter, walk, modulation, count, out);
  SampleSpan<false, false, kVector>(image, filter, walk, modulation, count, out);
}

}  // namespace

bool SModulation::FromColour(float r, float g, float b, float a, SModulation* modulation) {
  const float colour[4] = {r, g, b, a};
  for (int c = 0; c < 4; ++c) {
    if (!(colour[c] >= 0.0f && colour[c] <= 1.0f)) return false;
    modulation->channel[c] = static_cast<uint32_t>(std::floor(colour[c] * 65536.0f + 0.5f));
  }
  return true;
}

void SampleTexelSpan(const STextureImage& image, ETextureFilter filter, const STexelWalk& walk,
                     const SModulation& modulation, uint32_t count, uint8_t* out) {
  SampleTexelSpanAs<true>(image, filter, walk, modulation, count, out);
}

void SampleTexelSpanScalar(const STextureImage& image, ETextureFilter filter, const STexelWalk& walk,
                           const SModulation& modulation, uint32_t count, uint8_t* out) {
  SampleTexelSpanAs<false>(image, filter, walk, modulation, count, out);
}

void CopyTexelSpan(const STextureImage& image, int32_t x, int32_t y, const SModulation& modulation, uint32_t count,
                   uint8_t* out) {
  const size_t start = static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x);
  const bool modulate = !modulation.IsIdentity();
  if (!image.alphaOnly) {
    std::memcpy(out, &image.texels[start * 4], static_cast<size_t>(count) * 4);
#if defined(__SSE2__)
    if (modulate) ModulateRun(modulation, count, out);
#else
    if (modulate) ModulateRunScalar(modulation, count, out);
#endif
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t rgba[4];
    if (image.alphaOnly) {
      rgba[0] = rgba[1] = rgba[2] = 255;
      rgba[3] = image.texels[start + i];
    } else {
      for (int c = 0; c < 4; ++c) rgba[c] = image.texels[(start + i) * 4 + c];
    }
    for (int c = 0; c < 4; ++c) {
      out[i * 4 + c] = modulate ? Modulate16(rgba[c] << 16, modulation.channel[c]) : static_cast<uint8_t>(rgba[c]);
    }
  }
}

}  // namespace platform::gpu
