#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/gpu/builtin_programs.h"

namespace platform::gpu {

// The most floats a program passes from its vertex to its pixel stage besides
// the position.
inline constexpr uint32_t kMaxVaryingFloats = 32;

// What a draw's programs read besides their vertex or varyings: the constant
// buffer of each stage as bytes, and the texture units, null where unbound.
struct SShaderResources {
  std::span<const uint8_t> vertexConstants;
  std::span<const uint8_t> pixelConstants;
  TSpriteTextureSlots textures{};
};

// A constant buffer read as T; bytes beyond the buffer read as zero, as an
// unbound or short buffer does on the GPU.
template <class T>
T ReadConstants(std::span<const uint8_t> bytes) {
  static_assert(std::is_trivially_copyable_v<T>);
  T value{};
  if (!bytes.empty()) std::memcpy(static_cast<void*>(&value), bytes.data(), std::min(bytes.size(), sizeof(T)));
  return value;
}

// A program's promise about one triangle, given its three vertices: every
// pixel's colour is `colour` (Colour), or the texel sampled at the
// interpolated u, v from `textureUnit` times `colour` (Texture), where u is
// varying number uvIndex (counted after the position) and v the next one.
// The device may then draw the triangle with its own specialised spans
// instead of calling the pixel function. None promises nothing.
struct SFastShading {
  enum class EKind : uint8_t { None, Colour, Texture };
  EKind kind = EKind::None;
  SFloat4 colour;
  uint32_t textureUnit = 0;
  uint32_t uvIndex = 0;
};

// Vertex stage for `count` vertices, vertex i at vertices + i·stride
// (vertexSize bytes, unaligned): output i, at out + i·(4 + varyingCount),
// is the clip-space position (4 floats) followed by the program's varyings.
using TVertexFunction = void (*)(const uint8_t* vertices, uint32_t stride, uint32_t count,
                                 const SShaderResources& resources, float* out);
// Pixel stage for a span of `count` pixels: pixel i's position and varyings
// start at varyings + i·stride (the position holds the pixel centre, the
// depth when the draw tests or writes depth, else 0, and the clip w). Pixels
// whose live flag is 0 are skipped; a discarded pixel has its flag cleared;
// the others get their colour.
using TPixelSpanFunction = void (*)(const float* varyings, uint32_t stride, uint32_t count,
                                    const SShaderResources& resources, SFloat4* colours, uint8_t* live);
// Pixel stage for `count` pixels of a row of a draw without perspective that
// writes only colour: varying k of pixel i is starts[k] + steps[k]·i in
// float, as the device interpolates it, and the pixel's colour goes to
// rgba + 4·i as R, G, B, A bytes, each component through ToUnorm8: byte for
// byte what the pixel stage's colours become. Only for programs that
// discard nothing and read neither position nor depth.
using TRowPixelsFunction = void (*)(const float* starts, const float* steps, uint32_t count,
                                    const SShaderResources& resources, uint8_t* rgba);
// vertices[k] is the output of the vertex stage for vertex k of the triangle.
using TFastShadingFunction = SFastShading (*)(const float* const vertices[3], const SShaderResources& resources);

// A program the device runs: a vertex and a pixel stage, found by name in the
// program table. Make one from two plain functions with MakeCpuProgram.
struct SCpuProgram {
  uint32_t vertexSize = 0;
  uint32_t varyingCount = 0;
  // False for a program that writes no colour (only depth and stencil change).
  bool writesColour = true;
  TVertexFunction vertex = nullptr;
  TPixelSpanFunction pixels = nullptr;
  TFastShadingFunction fastShading = nullptr;
  // Optional: the pixel stage straight to bytes, where the device can use it.
  TRowPixelsFunction rowPixels = nullptr;
};

// A program from a vertex function TVaryings(const TVertex&, const
// SShaderResources&) and a pixel function (const TVaryings&, const
// SShaderResources&) returning SFloat4 (a colour), std::optional<SFloat4>
// (none discards) or bool (writes no colour; false discards). Both must be
// captureless lambdas or other empty function objects, so that the pixel
// function is inlined into the span loop. TVaryings starts with the SFloat4
// position and holds only floats.
//   MakeCpuProgram<SColourVertex, SColourVaryings>(
//       [](const SColourVertex& v, const SShaderResources&) { return ShaderQuad2DVertex(v); },
//       [](const SColourVaryings& v, const SShaderResources&) { return v.colour; });
template <class TVertex, class TVaryings, class TVertexFn, class TPixelFn>
SCpuProgram MakeCpuProgram(TVertexFn, TPixelFn, TFastShadingFunction fastShading = nullptr) {
  static_assert(std::is_empty_v<TVertexFn> && std::is_empty_v<TPixelFn>, "the stages must be captureless");
  static_assert(std::is_trivially_copyable_v<TVertex> && std::is_trivially_copyable_v<TVaryings>);
  static_assert(sizeof(TVaryings) % sizeof(float) == 0 && sizeof(TVaryings) >= sizeof(SFloat4) &&
                sizeof(TVaryings) <= (4 + kMaxVaryingFloats) * sizeof(float));
  using TResult = decltype(TPixelFn{}(std::declval<const TVaryings&>(), std::declval<const SShaderResources&>()));
  static_assert(std::is_same_v<TResult, SFloat4> || std::is_same_v<TResult, std::optional<SFloat4>> ||
                std::is_same_v<TResult, bool>);

  SCpuProgram program;
  program.vertexSize = sizeof(TVertex);
  program.varyingCount = static_cast<uint32_t>(sizeof(TVaryings) / sizeof(float)) - 4;
  program.writesColour = !std::is_same_v<TResult, bool>;
  program.fastShading = fastShading;
  program.vertex = [](const uint8_t* vertices, uint32_t stride, uint32_t count, const SShaderResources& resources,
                      float* out) {
    for (uint32_t i = 0; i < count; ++i) {
      TVertex in;
      std::memcpy(static_cast<void*>(&in), vertices + static_cast<size_t>(i) * stride, sizeof(TVertex));
      // Made in place: a block copy of a result on the stack would load across
      // the narrower stores that built it, which the processor cannot forward.
      std::construct_at(reinterpret_cast<TVaryings*>(out + i * (sizeof(TVaryings) / sizeof(float))),
                        TVertexFn{}(in, resources));
    }
  };
  program.pixels = [](const float* varyings, uint32_t stride, uint32_t count, const SShaderResources& resources,
                      SFloat4* colours, uint8_t* live) {
    for (uint32_t i = 0; i < count; ++i) {
      if (!live[i]) continue;
      TVaryings in;
      std::memcpy(static_cast<void*>(&in), varyings + static_cast<size_t>(i) * stride, sizeof(TVaryings));
      if constexpr (std::is_same_v<TResult, SFloat4>) {
        colours[i] = TPixelFn{}(in, resources);
      } else if constexpr (std::is_same_v<TResult, bool>) {
        if (!TPixelFn{}(in, resources)) live[i] = 0;
      } else {
        const std::optional<SFloat4> colour = TPixelFn{}(in, resources);
        if (colour) {
          colours[i] = *colour;
        } else {
          live[i] = 0;
        }
      }
    }
  };
  return program;
}

}  // namespace platform::gpu
