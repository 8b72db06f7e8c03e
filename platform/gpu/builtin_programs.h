#pragma once

#include <array>
#include <optional>

#include "platform/gpu/builtin_program_io.h"
#include "platform/gpu/texture_slot.h"

// The twelve built-in GPU programs as CPU functions: one vertex and one pixel
// function per program, named after it. A vertex function maps one input
// vertex to its varyings; a pixel function maps the interpolated varyings to
// the pixel's colour. A pixel function that may discard returns no value for
// a discarded pixel. Every function is pure: nothing is read but its arguments.
//   SColourVaryings v = ShaderQuad2DVertex(vertex); SFloat4 colour = ShaderQuad2DPixel(v);
namespace platform::gpu {

// VRC_Texture[0..15] with u_ss[0..15] of ShaderSprite2D; null entries are unbound.
using TSpriteTextureSlots = std::array<const ITextureSlot*, 16>;

// Positions arrive in clip space; colour passes through.
inline SColourVaryings ShaderQuad2DVertex(const SColourVertex& in) {
  return {{in.position.x, in.position.y, in.position.z, 1.0f}, in.colour};
}
SFloat4 ShaderQuad2DPixel(const SColourVaryings& in);

// The texture slot is floor(textureIndex + 0.5); outside 0-15 the colour alone.
inline SSpriteVaryings ShaderSprite2DVertex(const SSpriteVertex& in) {
  return {{in.position.x, in.position.y, in.position.z, 1.0f}, in.colour, in.uv, in.textureIndex};
}
SFloat4 ShaderSprite2DPixel(const SSpriteVaryings& in, const TSpriteTextureSlots& textures);

// Position mul(mul(p, view), projection), p a row vector on the left.
STexturedVaryings ShaderSprite2D1TxVPVertex(const STexturedVertex& in, const SViewProjectionBuffer& matrices);
SFloat4 ShaderSprite2D1TxVPPixel(const STexturedVaryings& in, const ITextureSlot* texture);

// Position mul(projection, mul(view, mul(model, p))), p a column vector on the right.
SColourVaryings ShaderColorMVPVertex(const SColourVertex& in, const SModelViewProjectionBuffer& matrices);
inline SFloat4 ShaderColorMVPPixel(const SColourVaryings& in) { return ShaderQuad2DPixel(in); }

STexturedVaryings ShaderSprite2D1TxMVPVertex(const STexturedVertex& in, const SModelViewProjectionBuffer& matrices);
inline SFloat4 ShaderSprite2D1TxMVPPixel(const STexturedVaryings& in, const ITextureSlot* texture) {
  return ShaderSprite2D1TxVPPixel(in, texture);
}

// Per-pixel lighting. The pixel function uses the interpolated normal and
// directions as they arrive, without normalising them again.
SMeshVaryings Shader3DTxNormalMVPVertex(const SMeshVertex& in, const SMeshMatrixBuffer& matrices);
SFloat4 Shader3DTxNormalMVPPixel(const SMeshVaryings& in, const SMeshMaterialBuffer& material,
                                 const ITextureSlot* texture);

// One direction of a separable five-tap blur. A tap whose coordinates leave
// the texture on its side is skipped and the weights are not renormalised.
STexCoordVaryings BlurFilterVertex(const SFilterVertex& in);
SFloat4 BlurFilterPixel(const STexCoordVaryings& in, const SBlurBuffer& blur, const ITextureSlot* texture);
// BlurFilterPixel for each of `count` coordinates, out[i] for uvs[i], the
// same values bit for bit; the texture samples each tap over the whole run.
void BlurFilterSpan(const SFloat2* uvs, uint32_t count, const SBlurBuffer& blur, const ITextureSlot* texture,
                    SFloat4* out);

// Box glow: below the threshold, the mean alpha of 9 x 9 texels around the
// pixel times the intensity. Rows sit at (i - 4.5)·size and columns at j·size,
// so the box is half a step off centre vertically.
inline STexCoordVaryings Glow2FilterVertex(const SFilterVertex& in) { return BlurFilterVertex(in); }
SFloat4 Glow2FilterPixel(const STexCoordVaryings& in, const SGlow2Buffer& glow, const ITextureSlot* texture);

// Distance glow from the nearest opaque texel on the pixel's row and column.
inline STexCoordVaryings QuadGlowFilterVertex(const SFilterVertex& in) { return BlurFilterVertex(in); }
SFloat4 QuadGlowFilterPixel(const STexCoordVaryings& in, const SQuadGlowBuffer& glow, const ITextureSlot* texture);

// Discards texels of alpha below 0.05; keeps the rest times the colour.
STexturedVaryings ShaderSprite2DDiscardTransparentVertex(const SSpriteVertex& in);
std::optional<SFloat4> ShaderSprite2DDiscardTransparentPixel(const STexturedVaryings& in, const ITextureSlot* texture);

// Writes no colour: true keeps the pixel (alpha 0.1 or more), so that only
// the stencil marks the texture's opaque area.
STexCoordVaryings ShaderStencilRed2DVertex(const SSpriteVertex& in);
bool ShaderStencilRed2DPixel(const STexCoordVaryings& in, const ITextureSlot* texture);

// Grey value 0.299 r + 0.587 g + 0.114 b of the texel; alpha is the texel's
// times the colour's, whose red, green and blue are not used.
STexturedVaryings BWImageShaderVertex(const SSpriteVertex& in);
SFloat4 BWImageShaderPixel(const STexturedVaryings& in, const ITextureSlot* texture);

}  // namespace platform::gpu
