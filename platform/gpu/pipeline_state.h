#pragma once

#include <cstdint>

namespace platform::gpu {

// The number of texture units (and samplers) a draw can read.
inline constexpr uint32_t kTextureUnitCount = 16;

// Blend factors under the engine's codes for them (the GL numbers).
enum class EBlendFactor : int32_t {
  Zero = 0,
  One = 1,
  SrcColour = 768,
  InvSrcColour = 769,
  SrcAlpha = 770,
  InvSrcAlpha = 771,
  DestAlpha = 772,
  InvDestAlpha = 773,
  DestColour = 774,
  InvDestColour = 775,
  // min(source alpha, 1 - target alpha) for the colour channels, 1 for alpha.
  SrcAlphaSaturate = 776,
};

// True for the codes above; a caller maps an unknown code to something it chooses.
bool IsBlendFactorCode(int32_t code);

// Bits of SBlendState::writeMask, one per colour channel of the target.
inline constexpr uint8_t kWriteRed = 1;
inline constexpr uint8_t kWriteGreen = 2;
inline constexpr uint8_t kWriteBlue = 4;
inline constexpr uint8_t kWriteAlpha = 8;
inline constexpr uint8_t kWriteAll = 15;

// How a pixel's colour is combined with the target: with blending on, each
// channel becomes source·srcFactor + target·destFactor (the add equation),
// colour channels with the colour factors and alpha with the alpha factors,
// computed on the 8-bit values and rounded. Off, the source replaces the
// target. Only the channels in writeMask change.
struct SBlendState {
  bool enabled = false;
  EBlendFactor srcColour = EBlendFactor::One;
  EBlendFactor destColour = EBlendFactor::Zero;
  EBlendFactor srcAlpha = EBlendFactor::One;
  EBlendFactor destAlpha = EBlendFactor::Zero;
  uint8_t writeMask = kWriteAll;

  bool operator==(const SBlendState&) const = default;
};

enum class EStencilMode : uint8_t {
  Off,
  // Every pixel drawn (not discarded, depth passed) sets the stencil to the reference.
  WriteReference,
  // Only pixels whose stencil equals the reference are drawn; the stencil is kept.
  TestEqual,
  // Only pixels whose stencil equals the reference are drawn, and each one
  // drawn sets the stencil to stencilWriteReference (nested masks).
  TestEqualWriteReference,
};

// The depth test passes when the pixel's depth is less than or equal to the
// stored one; depth write stores the depth of each pixel drawn. Both are
// independent switches. Depth is z/w clamped to [0, 1].
struct SDepthStencilState {
  bool depthTest = false;
  bool depthWrite = false;
  EStencilMode stencil = EStencilMode::Off;
  uint8_t stencilReference = 0;
  uint8_t stencilWriteReference = 0;

  bool operator==(const SDepthStencilState&) const = default;
};

enum class ECullMode : uint8_t { None, Front, Back };

// A triangle is front-facing when its vertices run clockwise on the target
// (y down), or counter-clockwise when frontCounterClockwise is set.
struct SRasterizerState {
  ECullMode cull = ECullMode::None;
  bool frontCounterClockwise = false;
  bool scissor = false;

  bool operator==(const SRasterizerState&) const = default;
};

enum class ETextureFilter : uint8_t { Nearest, Bilinear };

// Addressing is always clamp to edge.
struct SSamplerState {
  ETextureFilter filter = ETextureFilter::Bilinear;

  bool operator==(const SSamplerState&) const = default;
};

}  // namespace platform::gpu
