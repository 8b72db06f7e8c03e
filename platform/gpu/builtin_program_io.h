#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gpu/matrix.h"
#include "platform/gpu/vector.h"

// The inputs, outputs and constant buffers of the built-in CPU programs. The
// vertex structures have the byte layouts of the programs' input layouts and
// the constant buffers those of the compiled shaders' buffers, so a vertex or
// buffer read from memory can be used as it is.
namespace platform::gpu {

// Colour vertex (28 bytes): ShaderQuad2D, ShaderColorMVP.
struct SColourVertex {
  SFloat3 position;
  SFloat4 colour;
};

// Textured vertex (36 bytes): ShaderSprite2D_1Tx_VP, ShaderSprite2D_1Tx_MVP.
struct STexturedVertex {
  SFloat3 position;
  SFloat4 colour;
  SFloat2 uv;
};

// Sprite vertex (40 bytes): ShaderSprite2D, ShaderSprite2DDiscardTransparent,
// ShaderStencilRed2D, BWImageShader. The texture index (TX_INDEX) is the slot
// 0-15 the vertex draws from, stored as a float.
struct SSpriteVertex {
  SFloat3 position;
  SFloat4 colour;
  SFloat2 uv;
  float textureIndex = 0.0f;
};

// Filter vertex (20 bytes): the blur, glow and quad-glow filter programs.
struct SFilterVertex {
  SFloat3 position;
  SFloat2 uv;
};

// Mesh vertex (72 bytes): Shader3DTxNormal_MVP.
struct SMeshVertex {
  SFloat3 position;
  SFloat3 normal;
  SFloat3 tangent;
  SFloat3 binormal;
  SFloat4 colour;
  SFloat2 uv;
};

static_assert(sizeof(SColourVertex) == 28 && offsetof(SColourVertex, colour) == 12);
static_assert(sizeof(STexturedVertex) == 36 && offsetof(STexturedVertex, uv) == 28);
static_assert(sizeof(SSpriteVertex) == 40 && offsetof(SSpriteVertex, textureIndex) == 36);
static_assert(sizeof(SFilterVertex) == 20 && offsetof(SFilterVertex, uv) == 12);
static_assert(sizeof(SMeshVertex) == 72 && offsetof(SMeshVertex, colour) == 48 && offsetof(SMeshVertex, uv) == 64);

// What the vertex programs pass on; position is the clip-space position.
struct SColourVaryings {
  SFloat4 position;
  SFloat4 colour;
};

struct STexturedVaryings {
  SFloat4 position;
  SFloat4 colour;
  SFloat2 uv;
};

struct SSpriteVaryings {
  SFloat4 position;
  SFloat4 colour;
  SFloat2 uv;
  float textureIndex = 0.0f;
};

struct STexCoordVaryings {
  SFloat4 position;
  SFloat2 uv;
};

// toLight and toCamera are the normalised directions from the world position
// to the light and to the camera (output semantics POSITION0 and POSITION1).
struct SMeshVaryings {
  SFloat4 position;
  SFloat2 uv;
  SFloat3 normal;
  SFloat4 colour;
  SFloat3 toLight;
  SFloat3 toCamera;
};

// MatrixBuffer of ShaderSprite2D_1Tx_VP: VRC_VMatrix, VRC_PMatrix.
struct SViewProjectionBuffer {
  SMatrix4 view;
  SMatrix4 projection;
};

// MatrixBuffer of ShaderColorMVP and ShaderSprite2D_1Tx_MVP: VRC_MMatrix, VRC_VMatrix, VRC_PMatrix.
struct SModelViewProjectionBuffer {
  SMatrix4 model;
  SMatrix4 view;
  SMatrix4 projection;
};

// MatrixBuffer of Shader3DTxNormal_MVP. The light position starts a new
// register because it would straddle one after the camera position.
struct SMeshMatrixBuffer {
  SMatrix4 model;          // VRC_MMatrix
  SMatrix4 view;           // VRC_VMatrix
  SMatrix4 projection;     // VRC_PMatrix
  SMatrix4 modelInverse;   // VRC_MMatrixInv
  SFloat3 cameraPosition;  // u_vsCameraPos
  float padAfterCameraPosition = 0.0f;
  SFloat3 lightPosition;    // u_vsLightPos
  int32_t useTangents = 0;  // u_useTangents: declared, not read
  float padPadPad = 0.0f;   // u_vsPadPadPad
  float padToRegisterEnd[3] = {};
};

// ConstantBuffer of Shader3DTxNormal_MVP.
struct SMeshMaterialBuffer {
  SFloat4 materialAmbient;          // u_MaterialAmbient
  SFloat4 materialDiffuse;          // u_MaterialDiffuse
  SFloat4 materialSpecular;         // u_MaterialSpecular: rgb colour, w the shininess exponent
  SFloat4 lightAmbientColour;       // u_LightAmbientColor
  SFloat4 lightDiffuseColour;       // u_LightDiffuseColor
  SFloat4 lightSpecularColour;      // u_LightSpecularColor
  int32_t diffuseTextureIndex = 0;  // u_idxDiffuseTexture: negative draws without the texture
  int32_t ambientTextureIndex = 0;  // u_idxAmbientTexture: declared, not read
  float padPadPad[2] = {};          // u_psPadPadPad
};

// ConstantBuffer of Vintaro_BlurFilterShader.
struct SBlurBuffer {
  SFloat4 weights;  // u_weights: x centre, y inner taps, z outer taps
  SFloat4 offsets;  // u_offsets: xy inner tap offset, zw outer tap offset
};

// ConstantBuffer of Vintaro_Glow2FilterShader.
struct SGlow2Buffer {
  SFloat4 glowColour;          // u_vfGlowColor
  float glowSize = 0.0f;       // u_fGlowSize: texel step between the sampled rows and columns
  float glowIntensity = 0.0f;  // u_fGlowIntensity
  float glowThreshold = 0.0f;  // u_fGlowThreshold
  float padPadPad = 0.0f;      // u_psPadPadPad
};

// ConstantBuffer of Vintaro_QuadGlowFilterShader.
struct SQuadGlowBuffer {
  SFloat4 glowColour;               // u_vfGlowColor
  float glowDistance = 0.0f;        // u_fGlowDistance: 0 or less turns the glow off
  float glowSpreadDistance = 0.0f;  // u_fGlowSpreadDistance: full alpha up to this distance
  float glowThreshold = 0.0f;       // u_fGlowThreshold
  float padPadPad = 0.0f;           // u_psPadPadPad
};

static_assert(sizeof(SViewProjectionBuffer) == 128 && offsetof(SViewProjectionBuffer, projection) == 64);
static_assert(sizeof(SModelViewProjectionBuffer) == 192 && offsetof(SModelViewProjectionBuffer, view) == 64 &&
              offsetof(SModelViewProjectionBuffer, projection) == 128);
static_assert(sizeof(SMeshMatrixBuffer) == 304 && offsetof(SMeshMatrixBuffer, modelInverse) == 192 &&
              offsetof(SMeshMatrixBuffer, cameraPosition) == 256 && offsetof(SMeshMatrixBuffer, lightPosition) == 272 &&
              offsetof(SMeshMatrixBuffer, useTangents) == 284 && offsetof(SMeshMatrixBuffer, padPadPad) == 288);
static_assert(sizeof(SMeshMaterialBuffer) == 112 && offsetof(SMeshMaterialBuffer, lightSpecularColour) == 80 &&
              offsetof(SMeshMaterialBuffer, diffuseTextureIndex) == 96 &&
              offsetof(SMeshMaterialBuffer, ambientTextureIndex) == 100 &&
              offsetof(SMeshMaterialBuffer, padPadPad) == 104);
static_assert(sizeof(SBlurBuffer) == 32 && offsetof(SBlurBuffer, offsets) == 16);
static_assert(sizeof(SGlow2Buffer) == 32 && offsetof(SGlow2Buffer, glowSize) == 16 &&
              offsetof(SGlow2Buffer, glowIntensity) == 20 && offsetof(SGlow2Buffer, glowThreshold) == 24 &&
              offsetof(SGlow2Buffer, padPadPad) == 28);
static_assert(sizeof(SQuadGlowBuffer) == 32 && offsetof(SQuadGlowBuffer, glowDistance) == 16 &&
              offsetof(SQuadGlowBuffer, glowSpreadDistance) == 20 && offsetof(SQuadGlowBuffer, glowThreshold) == 24 &&
              offsetof(SQuadGlowBuffer, padPadPad) == 28);

}  // namespace platform::gpu
