#include "platform/gpu/internal/blend_span.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::gpu {

namespace {

// round(value / 255) for 0 <= value <= 65535 without a division.
inline uint32_t Div255(uint32_t value) {
  value += 128;
  return (value + (value >> 8)) >> 8;
}

inline void OverPixel(const uint8_t* source, uint8_t* target) {
  const uint32_t alpha = source[3];
  if (alpha == 255) {
    std::memcpy(target, source, 4);
    return;
  }
  const uint32_t keep = 255 - alpha;
  for (int c = 0; c < 4; ++c) {
    target[c] = static_cast<uint8_t>(std::min<uint32_t>(255, source[c] + Div255(target[c] * keep)));
  }
}

inline void AddPixel(const uint8_t* source, uint8_t* target) {
  for (int c = 0; c < 4; ++c) {
    target[c] = static_cast<uint8_t>(std::min<uint32_t>(255, source[c] + target[c]));
  }
}

// Straight alpha: every channel, alpha included, becomes
// (source·alpha + target·(255 - alpha) + 127) / 255, as the general loop
// computes for source alpha and one minus source alpha.
inline void StraightOverPixel(const uint8_t* source, uint8_t* target) {
  const uint32_t alpha = source[3];
  if (alpha == 255) {
    std::memcpy(target, source, 4);
    return;
  }
  if (alpha == 0) return;
  const uint32_t keep = 255 - alpha;
  for (int c = 0; c < 4; ++c) {
    target[c] = static_cast<uint8_t>((source[c] * alpha + target[c] * keep + 127) / 255);
  }
}

// Straight alpha over the colour and the alpha added up as coverage
// (source alpha, one minus it; one, one minus source alpha), as pictures are
// drawn into textures: the general loop's rounding, without its factor switch.
inline void IntoTexturePixel(const uint8_t* source, uint8_t* target) {
  const uint32_t alpha = source[3];
  if (alpha == 255) {
    std::memcpy(target, source, 4);
    return;
  }
  if (alpha == 0) return;
  const uint32_t keep = 255 - alpha;
  for (int c = 0; c < 3; ++c) {
    target[c] = static_cast<uint8_t>((source[c] * alpha + target[c] * keep + 127) / 255);
  }
  target[3] = static_cast<uint8_t>((alpha * 255 + target[3] * keep + 127) / 255);
}

#if defined(__SSE2__)
// Four straight-alpha pixels over four target pixels; the same arithmetic as StraightOverPixel.
inline __m128i StraightOver4(__m128i source, __m128i target) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mask255 = _mm_set1_epi16(255);
  const __m128i bias = _mm_set1_epi16(127);
  const __m128i one = _mm_set1_epi16(1);
  const auto half4 = [&](__m128i s, __m128i d) {
    __m128i alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, alpha), _mm_mullo_epi16(d, _mm_xor_si128(alpha, mask255)));
    sum = _mm_add_epi16(sum, bias);
    // floor(y / 255) = (y + 1 + (y >> 8)) >> 8 for every y that occurs here.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(sum, one), _mm_srli_epi16(sum, 8)), 8);
  };
  const __m128i low = half4(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero));
  const __m128i high = half4(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero));
  return _mm_packus_epi16(low, high);
}

// Four pixels drawn into a texture; the same arithmetic as IntoTexturePixel:
// StraightOver4 with 255 in place of the source alpha as the alpha's factor.
inline __m128i IntoTexture4(__m128i source, __m128i target) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mask255 = _mm_set1_epi16(255);
  const __m128i bias = _mm_set1_epi16(127);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const auto half4 = [&](__m128i s, __m128i d) {
    __m128i alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i factor = _mm_or_si128(_mm_andnot_si128(alphaLanes, alpha), _mm_and_si128(alphaLanes, mask255));
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, factor), _mm_mullo_epi16(d, _mm_xor_si128(alpha, mask255)));
    sum = _mm_add_epi16(sum, bias);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(sum, one), _mm_srli_epi16(sum, 8)), 8);
  };
  const __m128i low = half4(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero));
  const __m128i high = half4(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero));
  return _mm_packus_epi16(low, high);
}

// A blend run that copies four opaque source pixels and skips four fully
// transparent ones, blending the rest four at a time, then pixel by pixel.
// With kSkipOnlyBlank only all-zero pixels are skipped: a premultiplied
// pixel of zero alpha still adds its colour.
template <__m128i (*Blend4)(__m128i, __m128i), void (*BlendPixel)(const uint8_t*, uint8_t*),
          bool kSkipOnlyBlank = false>
void AlphaSkippingRun(const uint8_t* source, uint8_t* target, uint32_t count) {
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4));
    const __m128i alpha = _mm_and_si128(s, opaque);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i * 4), s);
      continue;
    }
    const __m128i blank = kSkipOnlyBlank ? s : alpha;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(blank, _mm_setzero_si128())) == 0xffff) continue;
    __m128i* out = reinterpret_cast<__m128i*>(target + i * 4);
    _mm_storeu_si128(out, Blend4(s, _mm_loadu_si128(out)));
  }
  for (; i < count; ++i) BlendPixel(source + i * 4, target + i * 4);
}

void StraightOverRun(const uint8_t* source, uint8_t* target, uint32_t count) {
  AlphaSkippingRun<StraightOver4, StraightOverPixel>(source, target, count);
}

// Four premultiplied pixels over four target pixels; the same arithmetic as OverPixel.
inline __m128i Over4(__m128i source, __m128i target) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mask255 = _mm_set1_epi16(255);
  const __m128i half = _mm_set1_epi16(128);
  const auto half4 = [&](__m128i s, __m128i d) {
    __m128i alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    __m128i product = _mm_mullo_epi16(d, _mm_xor_si128(alpha, mask255));
    product = _mm_add_epi16(product, half);
    product = _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), 8);
    return _mm_add_epi16(product, s);
  };
  const __m128i low = half4(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero));
  const __m128i high = half4(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero));
  return _mm_packus_epi16(low, high);
}

void OverRun(const uint8_t* source, uint8_t* target, uint32_t count) {
  AlphaSkippingRun<Over4, OverPixel, true>(source, target, count);
}

void IntoTextureRun(const uint8_t* source, uint8_t* target, uint32_t count) {
  AlphaSkippingRun<IntoTexture4, IntoTexturePixel>(source, target, count);
}

void AddRun(const uint8_t* source, uint8_t* target, uint32_t count) {
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i* out = reinterpret_cast<__m128i*>(target + i * 4);
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4));
    _mm_storeu_si128(out, _mm_adds_epu8(s, _mm_loadu_si128(out)));
  }
  for (; i < count; ++i) AddPixel(source + i * 4, target + i * 4);
}
#else
void StraightOverRun(const uint8_t* source, uint8_t* target, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) StraightOverPixel(source + i * 4, target + i * 4);
}

void OverRun(const uint8_t* source, uint8_t* target, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) OverPixel(source + i * 4, target + i * 4);
}

void IntoTextureRun(const uint8_t* source, uint8_t* target, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) IntoTexturePixel(source + i * 4, target + i * 4);
}

void AddRun(const uint8_t* source, uint8_t* target, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) AddPixel(source + i * 4, target + i * 4);
}
#endif

// The 8-bit value of a factor for channel c (3 is alpha).
inline uint32_t FactorValue(EBlendFactor factor, int c, const uint8_t* source, const uint8_t* target) {
  switch (factor) {
    case EBlendFactor::Zero:
      return 0;
    case EBlendFactor::One:
      return 255;
    case EBlendFactor::SrcColour:
      return source[c];
    case EBlendFactor::InvSrcColour:
      return 255u - source[c];
    case EBlendFactor::SrcAlpha:
      return source[3];
    case EBlendFactor::InvSrcAlpha:
      return 255u - source[3];
    case EBlendFactor::DestAlpha:
      return target[3];
    case EBlendFactor::InvDestAlpha:
      return 255u - target[3];
    case EBlendFactor::DestColour:
      return target[c];
    case EBlendFactor::InvDestColour:
      return 255u - target[c];
    case EBlendFactor::SrcAlphaSaturate:
      return c == 3 ? 255u : std::min<uint32_t>(source[3], 255u - target[3]);
  }
  return 0;
}

bool Is(const SBlendState& state, EBlendFactor src, EBlendFactor dest) {
  return state.srcColour == src && state.destColour == dest && state.srcAlpha == src && state.destAlpha == dest;
}

// The loops by kernel; each takes a null `live` as all pixels live.
void WriteReplace(const SBlendState&, const uint8_t* source, const uint8_t* live, uint8_t* target, uint32_t count) {
  if (!live) {
    std::memcpy(target, source, static_cast<size_t>(count) * 4);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (live[i]) std::memcpy(target + i * 4, source + i * 4, 4);
  }
}

// A kernel with a run for spans of live pixels only, pixel by pixel else.
template <void (*Run)(const uint8_t*, uint8_t*, uint32_t), void (*Pixel)(const uint8_t*, uint8_t*)>
void WriteKernel(const SBlendState&, const uint8_t* source, const uint8_t* live, uint8_t* target, uint32_t count) {
  if (!live) {
    Run(source, target, count);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (live[i]) Pixel(source + i * 4, target + i * 4);
  }
}

void WriteGeneral(const SBlendState& state, const uint8_t* source, const uint8_t* live, uint8_t* target,
                  uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (live && !live[i]) continue;
    const uint8_t* s = source + i * 4;
    uint8_t* d = target + i * 4;
    uint8_t result[4];
    for (int c = 0; c < 4; ++c) {
      const EBlendFactor srcFactor = c == 3 ? state.srcAlpha : state.srcColour;
      const EBlendFactor destFactor = c == 3 ? state.destAlpha : state.destColour;
      const uint32_t sum = s[c] * FactorValue(srcFactor, c, s, d) + d[c] * FactorValue(destFactor, c, s, d);
      result[c] = static_cast<uint8_t>(std::min<uint32_t>(255, (sum + 127) / 255));
    }
    for (int c = 0; c < 4; ++c) {
      if (state.writeMask & (1u << c)) d[c] = result[c];
    }
  }
}

}  // namespace

CBlendSpan::CBlendSpan(const SBlendState& state) : m_state(state), m_write(WriteGeneral) {
  if (!m_state.enabled) {
    m_state.srcColour = m_state.srcAlpha = EBlendFactor::One;
    m_state.destColour = m_state.destAlpha = EBlendFactor::Zero;
  }
  if (m_state.writeMask != kWriteAll) return;
  if (Is(m_state, EBlendFactor::One, EBlendFactor::Zero)) m_write = WriteReplace;
  if (Is(m_state, EBlendFactor::One, EBlendFactor::InvSrcAlpha)) m_write = WriteKernel<OverRun, OverPixel>;
  if (Is(m_state, EBlendFactor::SrcAlpha, EBlendFactor::InvSrcAlpha))
    m_write = WriteKernel<StraightOverRun, StraightOverPixel>;
  if (Is(m_state, EBlendFactor::One, EBlendFactor::One)) m_write = WriteKernel<AddRun, AddPixel>;
  const bool intoTexture = m_state.srcColour == EBlendFactor::SrcAlpha &&
                           m_state.destColour == EBlendFactor::InvSrcAlpha && m_state.srcAlpha == EBlendFactor::One &&
                           m_state.destAlpha == EBlendFactor::InvSrcAlpha;
  if (intoTexture) m_write = WriteKernel<IntoTextureRun, IntoTexturePixel>;
}

}  // namespace platform::gpu
