#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/gpu/builtin_programs.h"
#include "platform/gpu/cpu_program_tag.h"
#include "tests/platform/gpu_test_texture.h"

namespace platform::gpu {
namespace {

void ExpectNear(const SFloat4& actual, const SFloat4& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

SMatrix4 Scale(float s) {
  return {{{s, 0.0f, 0.0f, 0.0f}, {0.0f, s, 0.0f, 0.0f}, {0.0f, 0.0f, s, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
}

// Translation for a column vector multiplied from the right: column 3 holds it.
SMatrix4 ColumnTranslation(float x, float y, float z) {
  SMatrix4 m = SMatrix4::Identity();
  m.registers[3] = {x, y, z, 1.0f};
  return m;
}

// Translation for a row vector multiplied from the left: the last row holds
// it, so in column-major storage it is the w component of registers 0-2.
SMatrix4 RowTranslation(float x, float y, float z) {
  SMatrix4 m = SMatrix4::Identity();
  m.registers[0].w = x;
  m.registers[1].w = y;
  m.registers[2].w = z;
  return m;
}

TEST(GpuBuiltInPrograms, ClipSpaceVertexProgramsAddUnitWAndPassTheirVaryings) {
  const SFloat3 p{0.25f, -0.5f, 0.75f};
  const SFloat4 clip{0.25f, -0.5f, 0.75f, 1.0f};
  const SFloat4 colour{0.1f, 0.2f, 0.3f, 0.4f};
  const SFloat2 uv{0.6f, 0.7f};
  const SSpriteVertex sprite{p, colour, uv, 3.0f};

  const SColourVaryings quad = ShaderQuad2DVertex({p, colour});
  EXPECT_EQ(quad.position, clip);
  EXPECT_EQ(ShaderQuad2DPixel(quad), colour);

  const SSpriteVaryings batched = ShaderSprite2DVertex(sprite);
  EXPECT_EQ(batched.position, clip);
  EXPECT_EQ(batched.uv, uv);
  EXPECT_EQ(batched.textureIndex, 3.0f);

  for (const STexturedVaryings& textured :
       {ShaderSprite2DDiscardTransparentVertex(sprite), BWImageShaderVertex(sprite)}) {
    EXPECT_EQ(textured.position, clip);
    EXPECT_EQ(textured.colour, colour);
    EXPECT_EQ(textured.uv, uv);
  }
  for (const STexCoordVaryings& placed : {ShaderStencilRed2DVertex(sprite), BlurFilterVertex({p, uv}),
                                          Glow2FilterVertex({p, uv}), QuadGlowFilterVertex({p, uv})}) {
    EXPECT_EQ(placed.position, clip);
    EXPECT_EQ(placed.uv, uv);
  }
}

struct SSlotCase {
  float textureIndex;
  int slot;  // -1: the vertex colour alone
};

TEST(GpuBuiltInPrograms, Sprite2DRoundsTheTextureIndexToItsSlot) {
  std::vector<CTestTexture> textures;
  TSpriteTextureSlots slots{};
  for (int k = 0; k < 16; ++k) textures.emplace_back(1, 1, SFloat4{k / 16.0f, 1.0f, 0.5f, 1.0f});
  for (int k = 0; k < 16; ++k) slots[static_cast<size_t>(k)] = &textures[static_cast<size_t>(k)];
  const SFloat4 colour{0.5f, 0.25f, 1.0f, 0.5f};

  const SSlotCase cases[] = {
      {2.4f, 2},    {2.5f, 3},    {0.0f, 0},   {-0.5f, 0},  {-0.51f, -1},
      {15.49f, 15}, {15.5f, -1},  {16.0f, -1}, {-1.0f, -1}, {std::numeric_limits<float>::quiet_NaN(), 0},
      {1e30f, -1},  {-1e30f, -1},
  };
  for (const SSlotCase& c : cases) {
    SCOPED_TRACE(c.textureIndex);
    const SFloat4 out = ShaderSprite2DPixel({{}, colour, {0.5f, 0.5f}, c.textureIndex}, slots);
    const SFloat4 expected = c.slot < 0 ? colour : SFloat4{c.slot / 16.0f * 0.5f, 0.25f, 0.5f, 0.5f};
    EXPECT_EQ(out, expected);
  }
}

TEST(GpuBuiltInPrograms, Sprite2DReadsAnUnboundSlotAsZero) {
  const TSpriteTextureSlots slots{};
  EXPECT_EQ(ShaderSprite2DPixel({{}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 0.5f}, 4.0f}, slots), SFloat4{});
}

TEST(GpuBuiltInPrograms, ViewProjectionProgramMultipliesARowVectorFromTheLeft) {
  // View translates by (1, 2, 3), then the projection doubles: the order shows in the result.
  const SViewProjectionBuffer matrices{RowTranslation(1.0f, 2.0f, 3.0f), Scale(2.0f)};
  const STexturedVaryings out =
      ShaderSprite2D1TxVPVertex({{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.3f, 0.4f}}, matrices);
  EXPECT_EQ(out.position, (SFloat4{4.0f, 6.0f, 8.0f, 1.0f}));
  EXPECT_EQ(out.uv, (SFloat2{0.3f, 0.4f}));

  // The column-vector storage of a translation does not move a row vector.
  const SViewProjectionBuffer columnStorage{ColumnTranslation(1.0f, 2.0f, 3.0f), SMatrix4::Identity()};
  const STexturedVaryings unmoved = ShaderSprite2D1TxVPVertex({{1.0f, 1.0f, 1.0f}, {}, {}}, columnStorage);
  EXPECT_EQ(unmoved.position, (SFloat4{1.0f, 1.0f, 1.0f, 7.0f}));
}

TEST(GpuBuiltInPrograms, ModelViewProjectionProgramsMultiplyAColumnVectorFromTheRight) {
  // Model translates, view doubles, projection translates again: P·(V·(M·p)).
  const SModelViewProjectionBuffer matrices{ColumnTranslation(1.0f, 0.0f, 0.0f), Scale(2.0f),
                                            ColumnTranslation(0.0f, 0.0f, -1.0f)};
  const SFloat4 expected{4.0f, 2.0f, 1.0f, 1.0f};
  const SFloat4 colour{0.2f, 0.4f, 0.6f, 0.8f};

  const SColourVaryings coloured = ShaderColorMVPVertex({{1.0f, 1.0f, 1.0f}, colour}, matrices);
  EXPECT_EQ(coloured.position, expected);
  EXPECT_EQ(ShaderColorMVPPixel(coloured), colour);

  const STexturedVaryings textured = ShaderSprite2D1TxMVPVertex({{1.0f, 1.0f, 1.0f}, colour, {0.1f, 0.9f}}, matrices);
  EXPECT_EQ(textured.position, expected);
  EXPECT_EQ(textured.uv, (SFloat2{0.1f, 0.9f}));
  const CTestTexture texture(1, 1, {0.5f, 0.5f, 0.5f, 0.5f});
  EXPECT_EQ(ShaderSprite2D1TxMVPPixel(textured, &texture), (SFloat4{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(ShaderSprite2D1TxVPPixel(textured, &texture), (SFloat4{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(GpuBuiltInPrograms, MeshVertexProgramPlacesTheVertexAndNormalisesItsDirections) {
  SMeshMatrixBuffer matrices;
  matrices.model = ColumnTranslation(0.0f, 0.0f, 1.0f);
  matrices.view = Scale(2.0f);
  matrices.projection = SMatrix4::Identity();
  matrices.modelInverse = Scale(3.0f);
  matrices.modelInverse.registers[3] = {5.0f, 5.0f, 5.0f, 1.0f};  // outside the 3x3 it uses
  matrices.lightPosition = {0.0f, 4.0f, 1.0f};
  matrices.cameraPosition = {0.0f, 0.0f, 5.0f};

  SMeshVertex vertex;
  vertex.normal = {0.0f, 0.0f, 0.5f};
  vertex.colour = {0.1f, 0.2f, 0.3f, 0.4f};
  vertex.uv = {0.25f, 0.75f};
  const SMeshVaryings out = Shader3DTxNormalMVPVertex(vertex, matrices);

  EXPECT_EQ(out.position, (SFloat4{0.0f, 0.0f, 2.0f, 1.0f}));
  EXPECT_EQ(out.normal, (SFloat3{0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(out.toLight, (SFloat3{0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(out.toCamera, (SFloat3{0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(out.colour, vertex.colour);
  EXPECT_EQ(out.uv, vertex.uv);
}

struct SLightingCase {
  const char* name;
  SFloat3 normal;
  SFloat3 toLight;
  SFloat3 toCamera;
  int32_t diffuseTextureIndex;
  float shininess;
  SFloat4 expected;
};

TEST(GpuBuiltInPrograms, MeshPixelProgramLightsPerPixel) {
  SMeshMaterialBuffer material;
  material.materialAmbient = {0.2f, 0.2f, 0.2f, 1.0f};
  material.lightAmbientColour = {0.5f, 0.5f, 0.5f, 1.0f};
  material.materialDiffuse = {0.5f, 0.25f, 1.0f, 0.75f};
  material.lightDiffuseColour = {1.0f, 1.0f, 0.5f, 1.0f};
  material.materialSpecular = {0.1f, 0.2f, 0.3f, 0.0f};
  material.lightSpecularColour = {1.0f, 1.0f, 1.0f, 1.0f};
  const CTestTexture texture(1, 1, {0.4f, 0.6f, 0.8f, 0.25f});

  // Ambient is 0.1 in every channel; the untextured base is the material diffuse.
  const SLightingCase cases[] = {
      {"facing light and camera",
       {0, 0, 1},
       {0, 0, 1},
       {0, 0, 1},
       -1,
       8.0f,
       {0.1f + 0.5f + 0.1f, 0.1f + 0.25f + 0.2f, 0.1f + 0.5f + 0.3f, 0.75f}},
      {"textured base and alpha",
       {0, 0, 1},
       {0, 0, 1},
       {0, 0, 1},
       0,
       8.0f,
       {0.1f + 0.4f + 0.1f, 0.1f + 0.6f + 0.2f, 0.1f + 0.4f + 0.3f, 0.25f}},
      {"specular falls off with the exponent",
       {0, 0, 1},
       {0, 0, 1},
       {0, 0.6f, 0.8f},
       -1,
       2.0f,
       {0.1f + 0.5f + 0.064f, 0.1f + 0.25f + 0.128f, 0.1f + 0.5f + 0.192f, 0.75f}},
      {"unlit untextured is ambient alone", {0, 0, 1}, {0, 0, -1}, {0, 0, 1}, -1, 8.0f, {0.1f, 0.1f, 0.1f, 0.75f}},
      {"unlit textured shows the texel", {0, 0, 1}, {0, 0, -1}, {0, 0, 1}, 0, 8.0f, {0.5f, 0.7f, 0.9f, 0.25f}},
      // Interpolated vectors are not normalised again: a normal of length 2
      // doubles the diffuse term and R = -L + 2·2·N = (0, 0, 7).
      {"unnormalised normal",
       {0, 0, 2},
       {0, 0, 1},
       {0, 0, 1},
       -1,
       1.0f,
       {0.1f + 1.0f + 0.7f, 0.1f + 0.5f + 1.4f, 0.1f + 1.0f + 2.1f, 0.75f}},
  };
  for (const SLightingCase& c : cases) {
    SCOPED_TRACE(c.name);
    material.diffuseTextureIndex = c.diffuseTextureIndex;
    material.materialSpecular.w = c.shininess;
    SMeshVaryings in;
    in.normal = c.normal;
    in.toLight = c.toLight;
    in.toCamera = c.toCamera;
    ExpectNear(Shader3DTxNormalMVPPixel(in, material, &texture), c.expected);
  }
}

struct SBlurCase {
  const char* name;
  SFloat2 uv;
  SFloat4 offsets;
  SFloat4 expected;
};

TEST(GpuBuiltInPrograms, BlurSkipsTapsOutsideTheTextureWithoutRenormalising) {
  // The coordinate texture reads (u, v, 0, 1), so x sums weight·u and w sums the weights used.
  const CCoordinateTexture texture;
  const SFloat4 weights{0.4f, 0.2f, 0.1f, 9.0f};  // w is not used
  const SBlurCase cases[] = {
      {"minus taps skipped at the origin",
       {0.0f, 0.0f},
       {0.1f, 0.1f, 0.2f, 0.2f},
       {0.2f * 0.1f + 0.1f * 0.2f, 0.2f * 0.1f + 0.1f * 0.2f, 0.0f, 0.7f}},
      {"plus taps skipped at the far corner",
       {1.0f, 1.0f},
       {0.1f, 0.1f, 0.2f, 0.2f},
       {0.4f + 0.2f * 0.9f + 0.1f * 0.8f, 0.4f + 0.2f * 0.9f + 0.1f * 0.8f, 0.0f, 0.7f}},
      {"all five taps inside", {0.5f, 0.5f}, {0.1f, 0.1f, 0.2f, 0.2f}, {0.5f, 0.5f, 0.0f, 1.0f}},
      {"one coordinate outside skips the tap",
       {0.5f, 0.15f},
       {0.0f, 0.1f, 0.0f, 0.2f},
       {0.5f * 0.9f, 0.4f * 0.15f + 0.2f * 0.05f + 0.2f * 0.25f + 0.1f * 0.35f, 0.0f, 0.9f}},
      {"minus taps only test the lower edge",
       {0.95f, 0.5f},
       {-0.1f, 0.0f, -0.2f, 0.0f},
       {0.4f * 0.95f + 0.2f * 0.85f + 0.1f * 0.75f + 0.2f * 1.05f + 0.1f * 1.15f, 0.5f, 0.0f, 1.0f}},
  };
  for (const SBlurCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(BlurFilterPixel({{}, c.uv}, {weights, c.offsets}, &texture), c.expected);
  }
}

TEST(GpuBuiltInPrograms, Glow2AveragesAnOffCentreBoxOfTexelAlphas) {
  const SGlow2Buffer glow{{0.9f, 0.8f, 0.7f, 0.1f}, 1.0f, 0.9f, 0.5f, 0.0f};
  // At texel coordinate (8.25, 8.25) the columns are 4..12 and the rows 3..11.
  const SFloat2 uv{8.25f / 16.0f, 8.25f / 16.0f};
  struct SCase {
    const char* name;
    bool opaqueRow;
    int32_t index;
    float expectedAlpha;
  };
  const SCase cases[] = {
      {"row 3 is in the box", true, 3, 0.1f},
      {"row 12 is not", true, 12, 0.0f},
      {"column 12 is in the box", false, 12, 0.1f},
      {"column 3 is not", false, 3, 0.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTestTexture texture(16, 16);
    for (int32_t i = 0; i < 16; ++i) {
      if (c.opaqueRow) texture.Set(i, c.index, {1.0f, 1.0f, 1.0f, 1.0f});
      if (!c.opaqueRow) texture.Set(c.index, i, {1.0f, 1.0f, 1.0f, 1.0f});
    }
    ExpectNear(Glow2FilterPixel({{}, uv}, glow, &texture), {0.9f, 0.8f, 0.7f, c.expectedAlpha});
  }
}

TEST(GpuBuiltInPrograms, Glow2KeepsTexelsAtTheThresholdAndReadsZeroOutsideTheTexture) {
  const SGlow2Buffer glow{{1.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 9.0f, 0.5f, 0.0f};
  CTestTexture texture(4, 4, {1.0f, 1.0f, 1.0f, 1.0f});
  texture.Set(0, 0, {0.2f, 0.3f, 0.4f, 0.0f});
  texture.Set(3, 3, {0.2f, 0.3f, 0.4f, 0.5f});
  EXPECT_EQ(Glow2FilterPixel({{}, {0.9f, 0.9f}}, glow, &texture), (SFloat4{0.2f, 0.3f, 0.4f, 0.5f}));

  // At texel coordinate (0.5, 0.5) the columns truncate toward zero to -3, -2,
  // -1, 0, 0, 1, 2, 3, 4 and the rows to -4 ... 4. Inside the texture that is
  // rows 0-3 of columns 0 (twice), 1, 2 and 3: alphas 3, 5, 5 and 4.5 by row.
  const SFloat4 corner = Glow2FilterPixel({{}, {0.5f / 4.0f, 0.5f / 4.0f}}, glow, &texture);
  EXPECT_NEAR(corner.w, 17.5f / 81.0f * 9.0f, 1e-5f);
}

TEST(GpuBuiltInPrograms, QuadGlowFadesWithTheDistanceToTheNearestOpaqueTexel) {
  const SQuadGlowBuffer glow{{0.9f, 0.8f, 0.7f, 0.5f}, 10.0f, 2.0f, 0.5f, 0.0f};
  const SFloat4 opaque{1.0f, 1.0f, 1.0f, 1.0f};
  const SFloat2 uv{8.5f / 32.0f, 8.5f / 32.0f};  // texel coordinate (8.5, 8.5)
  struct SCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> opaqueTexels;
    float expectedAlpha;
  };
  const SCase cases[] = {
      {"nothing opaque on the row or column", {{2, 2}, {14, 13}}, 0.0f},
      {"to the left at 6.5", {{2, 8}, {14, 8}}, 0.40673828125f * 0.5f},
      {"to the right at 3.5 when none is to the left", {{12, 8}}, 0.90771484375f * 0.5f},
      {"above at 3.5", {{8, 5}}, 0.90771484375f * 0.5f},
      {"below at 3.5", {{8, 12}}, 0.90771484375f * 0.5f},
      {"both axes combine", {{2, 8}, {8, 5}}, 0.9501012486666028f * 0.5f},
      {"within the spread", {{7, 8}}, 0.5f},
      {"beyond the distance", {{20, 8}}, 0.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTestTexture texture(32, 32);
    for (const auto& [x, y] : c.opaqueTexels) texture.Set(x, y, opaque);
    ExpectNear(QuadGlowFilterPixel({{}, uv}, glow, &texture), {0.9f, 0.8f, 0.7f, c.expectedAlpha});
  }
}

TEST(GpuBuiltInPrograms, QuadGlowReturnsTheTextureColourWhenOffOrOpaque) {
  CTestTexture texture(4, 4, {0.1f, 0.2f, 0.3f, 0.0f});
  texture.Set(3, 3, {0.4f, 0.5f, 0.6f, 0.5f});
  SQuadGlowBuffer glow{{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 2.0f, 0.5f, 0.0f};
  EXPECT_EQ(QuadGlowFilterPixel({{}, {0.1f, 0.1f}}, glow, &texture), (SFloat4{0.1f, 0.2f, 0.3f, 0.0f}));
  glow.glowDistance = 10.0f;
  EXPECT_EQ(QuadGlowFilterPixel({{}, {0.9f, 0.9f}}, glow, &texture), (SFloat4{0.4f, 0.5f, 0.6f, 0.5f}));
}

TEST(GpuBuiltInPrograms, QuadGlowScansStayInsideTheTextureForFarCoordinates) {
  CTestTexture texture(4, 4);
  texture.Set(2, 1, {1.0f, 1.0f, 1.0f, 1.0f});
  const SQuadGlowBuffer glow{{1.0f, 1.0f, 1.0f, 1.0f}, 1e38f, 0.0f, 0.5f, 0.0f};
  // The pixel lies far right of the texture on row 1, its column past the
  // integer range; looking back finds the opaque texel without walking the
  // columns outside the texture.
  const SFloat4 far = QuadGlowFilterPixel({{}, {1e30f, 1.5f / 4.0f}}, glow, &texture);
  EXPECT_GT(far.w, 0.9f);
}

struct SDiscardCase {
  float alpha;
  bool kept;
};

TEST(GpuBuiltInPrograms, DiscardingProgramsKeepTexelsFromTheirThreshold) {
  const SFloat4 colour{0.5f, 0.5f, 0.5f, 0.5f};
  for (const SDiscardCase& c : {SDiscardCase{0.05f, true}, {0.049f, false}, {1.0f, true}, {0.0f, false}}) {
    SCOPED_TRACE(c.alpha);
    const CTestTexture texture(1, 1, {1.0f, 0.5f, 0.25f, c.alpha});
    const auto out = ShaderSprite2DDiscardTransparentPixel({{}, colour, {}}, &texture);
    ASSERT_EQ(out.has_value(), c.kept);
    if (c.kept) {
      EXPECT_EQ(*out, (SFloat4{0.5f, 0.25f, 0.125f, c.alpha * 0.5f}));
    }
  }
  for (const SDiscardCase& c : {SDiscardCase{0.1f, true}, {0.099f, false}, {0.05f, false}}) {
    SCOPED_TRACE(c.alpha);
    const CTestTexture texture(1, 1, {1.0f, 1.0f, 1.0f, c.alpha});
    EXPECT_EQ(ShaderStencilRed2DPixel({{}, {}}, &texture), c.kept);
  }
}

TEST(GpuBuiltInPrograms, BWImageTurnsTheTexelGreyWithTheColourAlphaOnly) {
  const CTestTexture red(1, 1, {1.0f, 0.0f, 0.0f, 1.0f});
  ExpectNear(BWImageShaderPixel({{}, {0.1f, 0.2f, 0.3f, 0.5f}, {}}, &red), {0.299f, 0.299f, 0.299f, 0.5f});
  const CTestTexture mixed(1, 1, {0.5f, 1.0f, 0.25f, 0.8f});
  const float grey = 0.299f * 0.5f + 0.587f + 0.114f * 0.25f;
  ExpectNear(BWImageShaderPixel({{}, {1.0f, 1.0f, 1.0f, 1.0f}, {}}, &mixed), {grey, grey, grey, 0.8f});
}

TEST(GpuCpuProgramTag, NamesTheStageAndTheProgram) {
  EXPECT_EQ(CpuProgramTag(EShaderStage::Vertex, "ShaderSprite2D"), "tnd-cpu:vs:ShaderSprite2D");
  EXPECT_EQ(CpuProgramTag(EShaderStage::Pixel, "BWImageShader"), "tnd-cpu:ps:BWImageShader");
}

}  // namespace
}  // namespace platform::gpu
