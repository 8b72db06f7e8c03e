#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gpu/builtin_cpu_programs.h"
#include "platform/gpu/cpu_program_table.h"
#include "platform/gpu/float_conversion.h"
#include "tests/platform/gpu_draw_fixture.h"

namespace platform::gpu {
namespace {

constexpr const char* kBuiltIns[] = {"ShaderQuad2D",
                                     "ShaderSprite2D",
                                     "ShaderSprite2D_1Tx_VP",
                                     "ShaderColorMVP",
                                     "ShaderSprite2D_1Tx_MVP",
                                     "Shader3DTxNormal_MVP",
                                     "Vintaro_BlurFilterShader",
                                     "Vintaro_Glow2FilterShader",
                                     "Vintaro_QuadGlowFilterShader",
                                     "ShaderSprite2DDiscardTransparent",
                                     "ShaderStencilRed2D",
                                     "BWImageShader"};

TEST(GpuCpuProgramTable, TheSharedTableHoldsTheTwelveBuiltInProgramsWithTheirVertexSizes) {
  const std::pair<const char*, uint32_t> sizes[] = {
      {"ShaderQuad2D", 28},   {"ShaderColorMVP", 28}, {"ShaderSprite2D_1Tx_VP", 36},    {"ShaderSprite2D_1Tx_MVP", 36},
      {"ShaderSprite2D", 40}, {"BWImageShader", 40},  {"Vintaro_BlurFilterShader", 20}, {"Shader3DTxNormal_MVP", 72}};
  for (const char* name : kBuiltIns) EXPECT_NE(CCpuProgramTable::GetInstance().Find(name), nullptr) << name;
  for (const auto& [name, size] : sizes) {
    EXPECT_EQ(CCpuProgramTable::GetInstance().Find(name)->vertexSize, size) << name;
  }
  EXPECT_FALSE(CCpuProgramTable::GetInstance().Find("ShaderStencilRed2D")->writesColour);
  EXPECT_EQ(CCpuProgramTable::GetInstance().Find("shadersprite2d"), nullptr);
  EXPECT_EQ(CCpuProgramTable::GetInstance().Find(""), nullptr);
}

TEST(GpuCpuProgramTable, RegistersEachNameOnceAndRefusesIncompletePrograms) {
  CCpuProgramTable table;
  ASSERT_TRUE(RegisterBuiltInCpuPrograms(table));
  EXPECT_FALSE(RegisterBuiltInCpuPrograms(table));
  const SCpuProgram* sprite = table.Find("ShaderSprite2D");

  SCpuProgram probe = ProbeProgram();
  EXPECT_FALSE(table.Register("ShaderSprite2D", probe));
  EXPECT_EQ(table.Find("ShaderSprite2D"), sprite);
  EXPECT_FALSE(table.Register("", probe));
  SCpuProgram noPixels = probe;
  noPixels.pixels = nullptr;
  EXPECT_FALSE(table.Register("NoPixels", noPixels));
  SCpuProgram noVertex = probe;
  noVertex.vertex = nullptr;
  EXPECT_FALSE(table.Register("NoVertex", noVertex));
  SCpuProgram tooManyVaryings = probe;
  tooManyVaryings.varyingCount = kMaxVaryingFloats + 1;
  EXPECT_FALSE(table.Register("Wide", tooManyVaryings));
  EXPECT_TRUE(table.Register("Probe", probe));
  EXPECT_EQ(table.Find("Probe")->vertex, probe.vertex);
  EXPECT_EQ(table.Find("NoPixels"), nullptr);
}

template <class T>
std::vector<uint8_t> BytesOf(const T& value) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

class GpuBuiltInProgramDraw : public CGpuDrawTest {};

TEST_F(GpuBuiltInProgramDraw, ProgramsReadTheirStagesConstantBuffers) {
  MakeTarget(4, 1);
  // ShaderColorMVP: the model matrix moves the quad half the view to the right.
  SModelViewProjectionBuffer matrices{SMatrix4::Identity(), SMatrix4::Identity(), SMatrix4::Identity()};
  matrices.model.registers[3] = {1.0f, 0.0f, 0.0f, 1.0f};
  const SFloat4 green{0, 1, 0, 1};
  const SColourVertex quad[6] = {{{-1, -1, 0}, green}, {{-1, 1, 0}, green}, {{1, 1, 0}, green},
                                 {{-1, -1, 0}, green}, {{1, 1, 0}, green},  {{1, -1, 0}, green}};
  m_device.SetProgram(CCpuProgramTable::GetInstance().Find("ShaderColorMVP"));
  m_device.SetVertexConstants(BytesOf(matrices));
  m_device.SetVertexBuffer(quad, sizeof(quad), sizeof(SColourVertex));
  m_device.DrawTriangles(0, 6);
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, 0)[1], x >= 2 ? 255 : 0) << x;

  // The blur's centre weight scales the texel it reads.
  const uint8_t white[] = {200, 200, 200, 200};
  m_device.SetTexture(0, CTexture::Create(1, 1, ETextureFormat::RGBA8, white));
  const SFilterVertex filterQuad[6] = {{{-1, -1, 0}, {0, 1}}, {{-1, 1, 0}, {0, 0}}, {{1, 1, 0}, {1, 0}},
                                       {{-1, -1, 0}, {0, 1}}, {{1, 1, 0}, {1, 0}},  {{1, -1, 0}, {1, 1}}};
  m_device.SetProgram(CCpuProgramTable::GetInstance().Find("Vintaro_BlurFilterShader"));
  m_device.SetPixelConstants(BytesOf(SBlurBuffer{{0.5f, 0, 0, 0}, {}}));
  m_device.SetVertexBuffer(filterQuad, sizeof(filterQuad), sizeof(SFilterVertex));
  m_device.DrawTriangles(0, 6);
  EXPECT_EQ(Pixel(0, 0), (std::array<uint8_t, 4>{100, 100, 100, 100}));
}

// A program of the kind later subsystems add: it reads its own constant
// buffer, discards some pixels and draws others.
struct SStripeVertex {
  SFloat3 position;
  float shade;
};

struct SStripeVaryings {
  SFloat4 position;
  float shade;
};

struct SStripeConstants {
  SFloat4 colour;
  float threshold;
};

class GpuProgramExtension : public CGpuDrawTest {};

TEST_F(GpuProgramExtension, ARegisteredProgramDrawsWithItsOwnConstants) {
  CCpuProgramTable table;
  ASSERT_TRUE(table.Register(
      "Stripes",
      MakeCpuProgram<SStripeVertex, SStripeVaryings>(
          [](const SStripeVertex& v, const SShaderResources&) {
            return SStripeVaryings{{v.position.x, v.position.y, v.position.z, 1}, v.shade};
          },
          [](const SStripeVaryings& v, const SShaderResources& r) -> std::optional<SFloat4> {
            const auto constants = ReadConstants<SStripeConstants>(r.pixelConstants);
            if (v.shade < constants.threshold) return std::nullopt;
            return SFloat4{constants.colour.x * v.shade, constants.colour.y, constants.colour.z, constants.colour.w};
          })));
  MakeTarget(8, 1);
  const SStripeVertex quad[6] = {{{-1, -1, 0}, 0}, {{-1, 1, 0}, 0}, {{1, 1, 0}, 1},
                                 {{-1, -1, 0}, 0}, {{1, 1, 0}, 1},  {{1, -1, 0}, 1}};
  const SStripeConstants constants{{1.0f, 0.5f, 0.25f, 1.0f}, 0.5f};
  uint8_t bytes[sizeof(constants)];
  std::memcpy(bytes, &constants, sizeof(constants));
  m_device.SetProgram(table.Find("Stripes"));
  m_device.SetPixelConstants(bytes);
  m_device.SetVertexBuffer(quad, sizeof(quad), sizeof(SStripeVertex));
  m_device.DrawTriangles(0, 6);
  for (int32_t x = 0; x < 8; ++x) {
    const float shade = (x + 0.5f) / 8.0f;
    const std::array<uint8_t, 4> expected =
        shade < 0.5f ? std::array<uint8_t, 4>{0, 0, 0, 0} : std::array<uint8_t, 4>{ToUnorm8(shade), 128, 64, 255};
    EXPECT_EQ(Pixel(x, 0), expected) << x;
  }

  // A short constant buffer reads as zeros beyond its end: threshold 0 keeps every pixel.
  m_device.SetPixelConstants(std::span<const uint8_t>(bytes, 16));
  m_device.DrawTriangles(0, 6);
  EXPECT_EQ(Pixel(0, 0)[1], 128);
}

}  // namespace
}  // namespace platform::gpu
