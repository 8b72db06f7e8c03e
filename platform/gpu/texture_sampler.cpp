#include "platform/gpu/internal/texture_sampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform::gpu {

namespace {

constexpr float kUnormScale = 1.0f / 255.0f;
constexpr float kBilinearScale = 1.0f / (255.0f * 65536.0f);

// TexelCoordinate8 on the bits of the floats, without branches, so that the
// span loops of it vectorise at -O2 (float comparisons would keep them
// scalar). The same as std::floor(std::clamp(scaled, -2^30, 2^30) + 0.5f)
// with NaN as 0.
inline int32_t ToTexel8(float coordinate, float size) {
  // Texel centres sit at .5, so texel k spans [k, k + 1) and the filter
  // footprint starts half a texel before the coordinate.
  const float scaled = coordinate * size * 256.0f - 128.0f;
  constexpr uint32_t kSignBit = 0x80000000u;
  constexpr uint32_t kInfinityBits = 0x7f800000u;
  constexpr uint32_t kLimitBits = 0x4e800000u;  // 2^30: far outside any texture, still no overflow
  const auto bits = std::bit_cast<uint32_t>(scaled);
  const uint32_t magnitude = bits & ~kSignBit;
  const uint32_t over = 0u - static_cast<uint32_t>(magnitude > kLimitBits);
  const uint32_t clamped = (((bits & kSignBit) | kLimitBits) & over) | (bits & ~over);
  const uint32_t bounded = clamped & (0u - static_cast<uint32_t>(magnitude <= kInfinityBits));
  const float value = std::bit_cast<float>(bounded) + 0.5f;
  // Truncation, one down where the exact remainder is below zero.
  const auto truncated = static_cast<int32_t>(value);
  const auto rest = std::bit_cast<uint32_t>(value - static_cast<float>(truncated));
  const uint32_t below = (rest >> 31) & static_cast<uint32_t>((rest << 1) != 0);
  return truncated - static_cast<int32_t>(below);
}

inline int32_t ToTexel8(float coordinate, int32_t size) { return ToTexel8(coordinate, static_cast<float>(size)); }

// A weighted sum of texels, one integer a channel.
struct STexelSum {
  uint32_t r = 0;
  uint32_t g = 0;
  uint32_t b = 0;
  uint32_t a = 0;
};

// Adds `weight` times the texel at `texel` (kBytes per texel: 1 for A8,
// read as 255, 255, 255, a; 4 for R, G, B, A).
template <int kBytes>
void AddTexel(const uint8_t* texel, uint32_t weight, STexelSum* sum) {
  if constexpr (kBytes == 1) {
    sum->r += 255 * weight;
    sum->g += 255 * weight;
    sum->b += 255 * weight;
    sum->a += texel[0] * weight;
  } else {
    sum->r += texel[0] * weight;
    sum->g += texel[1] * weight;
    sum->b += texel[2] * weight;
    sum->a += texel[3] * weight;
  }
}

SFloat4 Scaled(const STexelSum& sum, float scale) {
  return {static_cast<float>(sum.r) * scale, static_cast<float>(sum.g) * scale, static_cast<float>(sum.b) * scale,
          static_cast<float>(sum.a) * scale};
}

// Sample's nearest read over a run of coordinates, with the image's layout
// fixed at compile time.
template <int kBytes>
void SampleNearestSpan(const STextureImage& image, const SFloat2* uvs, uint32_t count, SFloat4* out) {
  const int32_t width = image.width;
  const int32_t height = image.height;
  const uint8_t* texels = image.texels.data();
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t x = std::clamp((ToTexel8(uvs[i].x, width) + 128) >> 8, 0, width - 1);
    const int32_t y = std::clamp((ToTexel8(uvs[i].y, height) + 128) >> 8, 0, height - 1);
    STexelSum sum;
    AddTexel<kBytes>(texels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * kBytes,
                     1, &sum);
    out[i] = Scaled(sum, kUnormScale);
  }
}

// One bilinear read at texel coordinates (tx, ty) in 8-bit fixed point, as
// Sample reads it. Texels of zero weight add nothing, so they are not read.
template <int kBytes>
SFloat4 BilinearAt(const STextureImage& image, int32_t tx, int32_t ty) {
  const int32_t width = image.width;
  const int32_t height = image.height;
  const size_t pitch = static_cast<size_t>(width) * kBytes;
  const uint32_t fx = static_cast<uint32_t>(tx & 255);
  const uint32_t fy = static_cast<uint32_t>(ty & 255);
  const size_t x0 = static_cast<size_t>(std::clamp(tx >> 8, 0, width - 1)) * kBytes;
  const size_t x1 = static_cast<size_t>(std::clamp((tx >> 8) + 1, 0, width - 1)) * kBytes;
  const uint8_t* row0 = image.texels.data() + static_cast<size_t>(std::clamp(ty >> 8, 0, height - 1)) * pitch;
  const uint8_t* row1 = image.texels.data() + static_cast<size_t>(std::clamp((ty >> 8) + 1, 0, height - 1)) * pitch;
  STexelSum sum;
  AddTexel<kBytes>(row0 + x0, (256 - fx) * (256 - fy), &sum);
  if (fx != 0) AddTexel<kBytes>(row0 + x1, fx * (256 - fy), &sum);
  if (fy != 0) {
    AddTexel<kBytes>(row1 + x0, (256 - fx) * fy, &sum);
    if (fx != 0) AddTexel<kBytes>(row1 + x1, fx * fy, &sum);
  }
  return Scaled(sum, kBilinearScale);
}

// A run of bilinear reads that walks one row of texels a whole texel at a
// time: read i at (tx + 256·i, ty). Where the 2 x 2 footprint stays inside
// the image, the weighted sum is taken in floats: every product and partial
// sum is a whole number below 2^24, so it is exact and equals the integer
// sum of BilinearAt, and the loop vectorises.
template <int kBytes>
void BilinearRowWalk(const STextureImage& image, int32_t tx, int32_t ty, uint32_t count, SFloat4* out) {
  const int32_t width = image.width;
  const int32_t column = tx >> 8;
  // Reads [first, last) have both footprint columns inside the image.
  const int64_t first = std::clamp<int64_t>(-static_cast<int64_t>(column), 0, count);
  const int64_t last = std::clamp<int64_t>(static_cast<int64_t>(width) - 1 - column, first, count);
  const auto at = [&](int64_t i) { return BilinearAt<kBytes>(image, static_cast<int32_t>(tx + 256 * i), ty); };
  for (int64_t i = 0; i < first; ++i) out[i] = at(i);
  for (int64_t i = last; i < count; ++i) out[i] = at(i);
  if (first == last) return;
  const uint32_t fx = static_cast<uint32_t>(tx & 255);
  const uint32_t fy = static_cast<uint32_t>(ty & 255);
  const auto w00 = static_cast<float>((256 - fx) * (256 - fy));
  const auto w10 = static_cast<float>(fx * (256 - fy));
  const auto w01 = static_cast<float>((256 - fx) * fy);
  const auto w11 = static_cast<float>(fx * fy);
  const int32_t height = image.height;
  const size_t pitch = static_cast<size_t>(width) * kBytes;
  const size_t start = static_cast<size_t>(column + first) * kBytes;
  const uint8_t* a = image.texels.data() + static_cast<size_t>(std::clamp(ty >> 8, 0, height - 1)) * pitch + start;
  const uint8_t* b =
      image.texels.data() + static_cast<size_t>(std::clamp((ty >> 8) + 1, 0, height - 1)) * pitch + start;
  const auto run = static_cast<size_t>(last - first);
  SFloat4* to = out + first;
  const auto channel = [&](size_t k) {
    const float sum = (static_cast<float>(a[k]) * w00 + static_cast<float>(a[k + kBytes]) * w10) +
                      (static_cast<float>(b[k]) * w01 + static_cast<float>(b[k + kBytes]) * w11);
    return sum * kBilinearScale;
  };
  // On whole texels only a[k] weighs (by 65536), and the sum is that product.
  const bool whole = fx == 0 && fy == 0;
  // An alpha texel's colour channels: 255 at the whole weight, as Sample sums them.
  const float white = 255.0f * 65536.0f * kBilinearScale;
  // Blocks of a fixed size, so that the compiler vectorises them at -O2.
  constexpr size_t kBlock = 16;
  size_t i = 0;
  for (; i + kBlock <= run; i += kBlock, a += kBlock * kBytes, b += kBlock * kBytes) {
    float values[kBlock * kBytes];
    if (whole) {
      for (size_t k = 0; k < kBlock * kBytes; ++k) {
        values[k] = static_cast<float>(a[k]) * 65536.0f * kBilinearScale;
      }
    } else {
      for (size_t k = 0; k < kBlock * kBytes; ++k) values[k] = channel(k);
    }
    if constexpr (kBytes == 1) {
      for (size_t j = 0; j < kBlock; ++j) to[i + j] = {white, white, white, values[j]};
    } else {
      std::memcpy(static_cast<void*>(to + i), values, sizeof(values));
    }
  }
  for (size_t j = 0; i < run; ++i, ++j) {
    if constexpr (kBytes == 1) {
      to[i] = {white, white, white, channel(j)};
    } else {
      to[i] = {channel(4 * j), channel(4 * j + 1), channel(4 * j + 2), channel(4 * j + 3)};
    }
  }
}

constexpr uint32_t kRowBlock = 16;

// Non-zero where a block of coordinates has a v other than `v`, bit for bit;
// on the block as words, v the odd ones, a loop the vectoriser takes whole.
uint32_t BlockRowStrays(const SFloat2* uvs, uint32_t v) {
  uint32_t words[kRowBlock * 2];
  std::memcpy(words, uvs, sizeof(words));
  uint32_t differs = 0;
  for (uint32_t k = 0; k < kRowBlock * 2; ++k) differs |= (words[k] ^ v) & (0u - (k & 1u));
  return differs;
}

// Whether every coordinate has the first one's v, bit for bit.
bool OneRow(const SFloat2* uvs, uint32_t count) {
  const auto v = std::bit_cast<uint32_t>(uvs[0].y);
  uint32_t differs = 0;
  uint32_t i = 0;
  for (; i + kRowBlock <= count; i += kRowBlock) differs |= BlockRowStrays(uvs + i, v);
  for (; i < count; ++i) differs |= std::bit_cast<uint32_t>(uvs[i].y) ^ v;
  return differs == 0;
}

constexpr uint32_t kCoordinateBlock = 16;

// ToTexel8 of a block of coordinates, a loop the vectoriser takes whole.
void TexelCoordinateBlock(const float* coordinates, float size, int32_t* out) {
  for (uint32_t i = 0; i < kCoordinateBlock; ++i) out[i] = ToTexel8(coordinates[i], size);
}

// ToTexel8 of one axis of the coordinates (u, or v when kVertical).
template <bool kVertical>
void TexelCoordinates8(const SFloat2* uvs, uint32_t count, int32_t side, int32_t* out) {
  const auto size = static_cast<float>(side);
  const auto coordinateOf = [](const SFloat2& uv) { return kVertical ? uv.y : uv.x; };
  uint32_t i = 0;
  for (; i + kCoordinateBlock <= count; i += kCoordinateBlock) {
    float coordinates[kCoordinateBlock];
    for (uint32_t j = 0; j < kCoordinateBlock; ++j) coordinates[j] = coordinateOf(uvs[i + j]);
    TexelCoordinateBlock(coordinates, size, out + i);
  }
  for (; i < count; ++i) out[i] = ToTexel8(coordinateOf(uvs[i]), size);
}

// Non-zero where a block of texel columns leaves the walk from `start` one
// texel at a time; a loop the vectoriser takes whole.
int32_t BlockStrays(const int32_t* tx, int32_t start) {
  int32_t strays = 0;
  for (int32_t j = 0; j < static_cast<int32_t>(kCoordinateBlock); ++j) {
    strays |= tx[j] ^ (start + 256 * j);
  }
  return strays;
}

// Whether the texel coordinates step one whole texel at a time along one row.
bool IsRowWalk(const int32_t* tx, const int32_t* ty, uint32_t count) {
  int32_t strays = 0;
  uint32_t i = 0;
  for (; i + kCoordinateBlock <= count; i += kCoordinateBlock) {
    strays |= BlockStrays(tx + i, tx[0] + 256 * static_cast<int32_t>(i));
  }
  for (; i < count; ++i) strays |= tx[i] ^ (tx[0] + 256 * static_cast<int32_t>(i));
  if (!ty) return strays == 0;
  for (i = 0; i < count; ++i) strays |= ty[i] ^ ty[0];
  return strays == 0;
}

template <int kBytes>
void SampleBilinearSpan(const STextureImage& image, const SFloat2* uvs, uint32_t count, SFloat4* out) {
  constexpr uint32_t kRun = 256;
  int32_t tx[kRun];
  int32_t ty[kRun];
  for (uint32_t done = 0; done < count; done += kRun) {
    const uint32_t run = std::min(kRun, count - done);
    const SFloat2* at = uvs + done;
    // Spans mostly keep v along a row: then it is worked out once.
    TexelCoordinates8<false>(at, run, image.width, tx);
    const bool oneRow = OneRow(at, run);
    if (oneRow) {
      ty[0] = ToTexel8(at[0].y, image.height);
    } else {
      TexelCoordinates8<true>(at, run, image.height, ty);
    }
    if (IsRowWalk(tx, oneRow ? nullptr : ty, run)) {
      BilinearRowWalk<kBytes>(image, tx[0], ty[0], run, out + done);
      continue;
    }
    if (oneRow) std::fill_n(ty + 1, run - 1, ty[0]);
    for (uint32_t i = 0; i < run; ++i) out[done + i] = BilinearAt<kBytes>(image, tx[i], ty[i]);
  }
}

}  // namespace

int32_t TexelCoordinate8(float coordinate, int32_t size) { return ToTexel8(coordinate, size); }

void CTextureSampler::Bind(std::shared_ptr<const STextureImage> image, const SSamplerState& sampler) {
  m_image = std::move(image);
  m_sampler = sampler;
}

void CTextureSampler::Unbind() { m_image.reset(); }

int32_t CTextureSampler::GetWidth() const { return m_image ? m_image->width : 0; }
int32_t CTextureSampler::GetHeight() const { return m_image ? m_image->height : 0; }

void CTextureSampler::Fetch(int32_t x, int32_t y, uint32_t rgba[4]) const {
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(m_image->width) + static_cast<size_t>(x);
  if (m_image->alphaOnly) {
    rgba[0] = rgba[1] = rgba[2] = 255;
    rgba[3] = m_image->texels[index];
    return;
  }
  const uint8_t* texel = &m_image->texels[index * 4];
  for (int c = 0; c < 4; ++c) rgba[c] = texel[c];
}

SFloat4 CTextureSampler::Load(int32_t x, int32_t y) const {
  if (!m_image || x < 0 || y < 0 || x >= m_image->width || y >= m_image->height) return {};
  uint32_t rgba[4];
  Fetch(x, y, rgba);
  return {rgba[0] * kUnormScale, rgba[1] * kUnormScale, rgba[2] * kUnormScale, rgba[3] * kUnormScale};
}

SFloat4 CTextureSampler::Sample(const SFloat2& uv) const {
  if (!m_image) return {};
  const int32_t width = m_image->width;
  const int32_t height = m_image->height;
  const int32_t tx = TexelCoordinate8(uv.x, width);
  const int32_t ty = TexelCoordinate8(uv.y, height);
  if (m_sampler.filter == ETextureFilter::Nearest) {
    return Load(std::clamp((tx + 128) >> 8, 0, width - 1), std::clamp((ty + 128) >> 8, 0, height - 1));
  }
  const int32_t x0 = tx >> 8;
  const int32_t y0 = ty >> 8;
  const uint32_t fx = static_cast<uint32_t>(tx & 255);
  const uint32_t fy = static_cast<uint32_t>(ty & 255);
  const int32_t xs[2] = {std::clamp(x0, 0, width - 1), std::clamp(x0 + 1, 0, width - 1)};
  const int32_t ys[2] = {std::clamp(y0, 0, height - 1), std::clamp(y0 + 1, 0, height - 1)};
  const uint32_t wx[2] = {256 - fx, fx};
  const uint32_t wy[2] = {256 - fy, fy};
  uint32_t sum[4] = {};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      uint32_t rgba[4];
      Fetch(xs[i], ys[j], rgba);
      const uint32_t weight = wx[i] * wy[j];
      for (int c = 0; c < 4; ++c) sum[c] += rgba[c] * weight;
    }
  }
  return {sum[0] * kBilinearScale, sum[1] * kBilinearScale, sum[2] * kBilinearScale, sum[3] * kBilinearScale};
}

void CTextureSampler::SampleSpan(const SFloat2* uvs, uint32_t count, SFloat4* out) const {
  if (!m_image) {
    std::fill_n(out, count, SFloat4{});
    return;
  }
  const bool nearest = m_sampler.filter == ETextureFilter::Nearest;
  if (m_image->alphaOnly && nearest) {
    SampleNearestSpan<1>(*m_image, uvs, count, out);
  } else if (m_image->alphaOnly) {
    SampleBilinearSpan<1>(*m_image, uvs, count, out);
  } else if (nearest) {
    SampleNearestSpan<4>(*m_image, uvs, count, out);
  } else {
    SampleBilinearSpan<4>(*m_image, uvs, count, out);
  }
}

}  // namespace platform::gpu
