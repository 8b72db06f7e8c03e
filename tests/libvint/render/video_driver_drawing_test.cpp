#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "libvint/render/gpu_program_definition.h"
#include "libvint/render/gpu_program_definitions_registrator.h"
#include "libvint/render/texture.h"
#include "platform/gpu/cpu_program_table.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/libvint/render/pure_colours.h"

namespace libvint {
namespace {

using platform::gpu::SColourVertex;
using platform::gpu::SFloat4;
using platform::gpu::SRgbaImage;

const SFloat4 kRedColour{1.0f, 0.0f, 0.0f, 1.0f};
const SFloat4 kBlueColour{0.0f, 0.0f, 1.0f, 1.0f};

// Two triangles covering the clip rectangle at depth z.
std::vector<SColourVertex> ColourQuad(float left, float top, float right, float bottom, float z,
                                      const SFloat4& colour) {
  return {{{left, top, z}, colour},    {{right, top, z}, colour}, {{left, bottom, z}, colour},
          {{left, bottom, z}, colour}, {{right, top, z}, colour}, {{right, bottom, z}, colour}};
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class VideoDriverDrawingTest : public CDriverTest {
 protected:
  // Draws the colour vertices as a triangle list with ShaderQuad2D.
  void DrawColourTriangles(IVideoDriver& driver, const std::vector<SColourVertex>& vertices) {
    IGPUProgram* program = driver.GetGPUProgram("ShaderQuad2D");
    ASSERT_NE(program, nullptr);
    std::shared_ptr<IGPUBufferObject> buffer = MakeBuffer(driver, kGPUBufferVertex, vertices);
    ASSERT_NE(buffer, nullptr);
    program->Begin();
    buffer->Bind();
    program->Apply();
    driver.DrawTriangles(0, static_cast<uint32_t>(vertices.size()));
    buffer->Unbind();
    program->End();
  }
};

TEST_F(VideoDriverDrawingTest, ShaderColorMVPDrawsTheTriangleWhereItsMatricesPlaceIt) {
  // The lower left half of the target, moved right by a quarter of it.
  const std::vector<SColourVertex> triangle = {{{-1.0f, -1.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f}},
                                               {{1.0f, -1.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f}},
                                               {{-1.0f, 1.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f}}};
  const float columnMajor[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
  const float rowMajor[16] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const struct {
    const char* name;
    const float* model;
    bool transpose;
  } cases[] = {{"column by column", columnMajor, false}, {"row by row", rowMajor, true}};

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto driver = MakeDriver(8, 8);
    IGPUProgram* program = driver->GetGPUProgram("ShaderColorMVP");
    ASSERT_NE(program, nullptr);
    auto buffer = MakeBuffer(*driver, kGPUBufferVertex, triangle);
    program->Use();
    buffer->Bind();
    EXPECT_EQ(program->SetUniformMatrix("VRC_MMatrix", 1, c.transpose, c.model), 0);
    EXPECT_EQ(program->SetUniformMatrix("VRC_VMatrix", 1, false, kIdentity), 0);
    EXPECT_EQ(program->SetUniformMatrix("VRC_PMatrix", 1, false, kIdentity), 0);
    program->SetVertexAttribute("a_position", 3, 0x1406, false, 28, 0);
    program->Commit();
    driver->DrawTriangles(0, 3);
    buffer->Unbind();
    program->Finish();

    // Pixel centres at clip ((x + 0.5) / 4 - 1, 1 - (y + 0.5) / 4); the moved
    // triangle holds x >= -0.5 and x + y <= 0.5.
    const SRgbaImage frame = PresentedFrame(*driver);
    const SPixel orange = {255, 128, 0, 255};
    for (const auto& [x, y] : {std::pair{2, 7}, {5, 5}, {2, 3}, {6, 7}}) {
      EXPECT_EQ(PixelAt(frame, x, y), orange) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{1, 7}, {0, 4}, {6, 2}, {4, 1}}) {
      EXPECT_EQ(PixelAt(frame, x, y), kBlack) << x << "," << y;
    }
  }
}

TEST_F(VideoDriverDrawingTest, ShaderSprite2DDrawsATextureThroughTheQuadIndices) {
  // A 2 x 2 texture stretched over a 4 x 4 target: each texel covers 2 x 2 pixels.
  const struct {
    const char* name;
    uint32_t format;
    std::vector<uint8_t> texels;
    SPixel expected[4];  // top left, top right, bottom left, bottom right
  } cases[] = {
      {"RGBA",
       5,
       {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40},
       {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 40}}},
      {"BGRA",
       6,
       {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 30, 20, 10, 40},
       {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 40}}},
      {"alpha, white with its alpha",
       0,
       {255, 128, 0, 7},
       {{255, 255, 255, 255}, {255, 255, 255, 128}, {255, 255, 255, 0}, {255, 255, 255, 7}}},
      {"alpha too", 1, {1, 2, 3, 4}, {{255, 255, 255, 1}, {255, 255, 255, 2}, {255, 255, 255, 3}, {255, 255, 255, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto driver = MakeDriver(4, 4);
    IGPUProgram* program = driver->GetGPUProgram("ShaderSprite2D");
    ASSERT_NE(program, nullptr);
    const std::shared_ptr<ITexture> texture = driver->CreateTexture(c.texels.data(), 2, 2, c.format);
    ASSERT_NE(texture, nullptr);
    auto vertices = MakeBuffer(*driver, kGPUBufferVertex, FullTargetSpriteQuad());
    auto indices = MakeBuffer(*driver, kGPUBufferIndex, kQuadIndices);
    ASSERT_NE(indices, nullptr);

    program->Begin();
    vertices->Bind();
    indices->Bind();
    driver->SetTexture(0, texture->GetBaseTexture());
    program->Apply();
    driver->DrawIndexed(6);
    driver->SetTexture(0, nullptr);
    program->End();

    const SRgbaImage frame = PresentedFrame(*driver);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(PixelAt(frame, x, y), c.expected[(y / 2) * 2 + x / 2]) << x << "," << y;
      }
    }
  }
}

TEST_F(VideoDriverDrawingTest, ShaderSprite2D1TxMVPReadsTheEngines40ByteVertex) {
  // The 3D card and the skeletal animation draw 40-byte vertices with this
  // 36-byte layout: the spare four bytes are stepped over.
  auto driver = MakeDriver(2, 2);
  IGPUProgram* program = driver->GetGPUProgram("ShaderSprite2D_1Tx_MVP");
  ASSERT_NE(program, nullptr);
  const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const std::shared_ptr<ITexture> texture = driver->CreateTexture(texels, 2, 2, 5);
  std::vector<platform::gpu::SSpriteVertex> quad = FullTargetSpriteQuad();
  for (auto& vertex : quad) vertex.textureIndex = 1234.0f;
  auto vertices = MakeBuffer(*driver, kGPUBufferVertex, quad);
  auto indices = MakeBuffer(*driver, kGPUBufferIndex, kQuadIndices);

  program->Begin();
  vertices->Bind();
  indices->Bind();
  for (const char* matrix : {"VRC_MMatrix", "VRC_VMatrix", "VRC_PMatrix"}) {
    EXPECT_EQ(program->SetUniformMatrix(matrix, 1, false, kIdentity), 0) << matrix;
  }
  const int32_t unit = 0;
  program->SetUniformInts("VRC_Textures", &unit, 1);
  driver->SetTexture(0, texture.get());
  program->Apply();
  driver->DrawIndexed(6);
  program->End();

  const SRgbaImage frame = PresentedFrame(*driver);
  EXPECT_EQ(PixelAt(frame, 0, 0), kRed);
  EXPECT_EQ(PixelAt(frame, 1, 0), (SPixel{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(frame, 0, 1), kBlue);
  EXPECT_EQ(PixelAt(frame, 1, 1), (SPixel{255, 255, 255, 255}));
}

// A picture that is a region of another texture, or one still loading.
class CFakePicture : public ITexture {
 public:
  CFakePicture(ITexture* base, bool created) : m_base(base), m_created(created) {}
  bool IsCreated() const override { return m_created; }
  bool IsValid() const override { return m_created; }
  bool UpdatePixels(const void*) override { return false; }
  bool UpdateData(const void*) override { return false; }
  void GetSize(int32_t& width, int32_t& height) const override { width = height = 1; }
  void GetImageSize(int32_t& width, int32_t& height) const override { GetSize(width, height); }
  void GetTextureSize(int32_t& width, int32_t& height) const override { GetSize(width, height); }
  uint32_t GetPixelFormat() const override { return 5; }
  ITexture* GetBaseTexture() override { return m_base; }

 private:
  ITexture* m_base;
  bool m_created;
};

TEST_F(VideoDriverDrawingTest, SetTextureBindsTheBaseTextureAndSkipsWhatIsNotCreated) {
  auto driver = MakeDriver(2, 2);
  IGPUProgram* program = driver->GetGPUProgram("ShaderSprite2D");
  ASSERT_NE(program, nullptr);
  const uint8_t redTexel[4] = {255, 0, 0, 255};
  const uint8_t blueTexel[4] = {0, 0, 255, 255};
  const std::shared_ptr<ITexture> page = driver->CreateTexture(redTexel, 1, 1, 5);
  const std::shared_ptr<ITexture> other = driver->CreateTexture(blueTexel, 1, 1, 5);
  CFakePicture region(page.get(), true);
  CFakePicture loading(other.get(), false);
  CFakePicture foreign(nullptr, true);
  auto vertices = MakeBuffer(*driver, kGPUBufferVertex, FullTargetSpriteQuad());
  auto indices = MakeBuffer(*driver, kGPUBufferIndex, kQuadIndices);

  const auto drawWith = [&](const std::function<void()>& bind) {
    driver->BeginFrame(true, true, true);
    program->Begin();
    vertices->Bind();
    indices->Bind();
    bind();
    program->Apply();
    driver->DrawIndexed(6);
    program->End();
    return PixelAt(PresentedFrame(*driver), 0, 0);
  };
  EXPECT_EQ(drawWith([&] { driver->SetTexture(0, &region); }), kRed);
  EXPECT_EQ(drawWith([&] {
              driver->SetTexture(0, &loading);
              driver->SetTexture(0, &foreign);
              driver->SetTexture(16, other.get());
            }),
            kRed);
  EXPECT_EQ(drawWith([&] { driver->SetTexture(0, other.get()); }), kBlue);
  EXPECT_EQ(drawWith([&] { driver->SetTexture(0, nullptr); }), (SPixel{0, 0, 0, 0})) << "an empty unit samples zero";
}

TEST_F(VideoDriverDrawingTest, AttributesAreReadAtTheOffsetsOfTheLayout) {
  // Colour first and position after it, 32 bytes apart, for ShaderQuad2D's CPU program.
  auto definition = std::make_shared<CGPUProgramDefinition>();
  definition->SetName("TestColourFirstQuad");
  SetCpuProgramStages(*definition, "ShaderQuad2D");
  definition->SetProfile("10.0");
  definition->SetDriverKinds(0xE0);
  definition->SetInputLayout(R"({"vs_input":[["POSITION",0,6,0,16,0,0],["COLOR",0,2,0,0,0,0]]})");
  ASSERT_TRUE(CGPUProgramDefinitionsRegistrator::GetInstance().Register(definition));

  struct SColourFirstVertex {
    SFloat4 colour;
    platform::gpu::SFloat3 position;
    float spare = 0.0f;
  };
  static_assert(sizeof(SColourFirstVertex) == 32);
  const std::vector<SColourFirstVertex> triangle = {
      {kBlueColour, {-1.0f, 1.0f, 0.0f}}, {kBlueColour, {1.0f, 1.0f, 0.0f}}, {kBlueColour, {-1.0f, -1.0f, 0.0f}}};
  auto driver = MakeDriver(4, 4);
  IGPUProgram* program = driver->GetGPUProgram("TestColourFirstQuad");
  ASSERT_NE(program, nullptr);
  auto buffer = MakeBuffer(*driver, kGPUBufferVertex, triangle);
  program->Begin();
  buffer->Bind();
  program->Apply();
  driver->DrawTriangles(0, 3);
  program->End();

  const SRgbaImage frame = PresentedFrame(*driver);
  EXPECT_EQ(PixelAt(frame, 0, 0), kBlue);
  EXPECT_EQ(PixelAt(frame, 1, 1), kBlue);
  EXPECT_EQ(PixelAt(frame, 3, 3), kBlack);
}

TEST_F(VideoDriverDrawingTest, ProgramsAddedToTheCpuProgramTableBecomeDriverPrograms) {
  // What a later subsystem does for its own program: a CPU program under its
  // name, and a definition whose bytecode names it.
  using platform::gpu::SColourVaryings;
  using platform::gpu::SShaderResources;
  struct SRatioBuffer {
    float ratio = 0.0f;
  };
  platform::gpu::CCpuProgramTable& table = platform::gpu::CCpuProgramTable::GetInstance();
  const bool added =
      table.Find("TestRatioShader") ||
      table.Register("TestRatioShader",
                     platform::gpu::MakeCpuProgram<SColourVertex, SColourVaryings>(
                         [](const SColourVertex& in, const SShaderResources&) {
                           return SColourVaryings{{in.position.x, in.position.y, in.position.z, 1.0f}, in.colour};
                         },
                         [](const SColourVaryings& in, const SShaderResources& resources) {
                           const float ratio =
                               platform::gpu::ReadConstants<SRatioBuffer>(resources.pixelConstants).ratio;
                           return SFloat4{in.colour.x * ratio, in.colour.y, in.colour.z, in.colour.w};
                         }));
  ASSERT_TRUE(added);
  auto definition = std::make_shared<CGPUProgramDefinition>();
  definition->SetName("TestRatioShader");
  SetCpuProgramStages(*definition, "TestRatioShader");
  definition->SetProfile("10.0");
  definition->SetDriverKinds(224);
  definition->SetSamplerCount(1);
  definition->SetInputLayout(R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0]],)"
                             R"("ps_cbuffer":[["u_ratio",4,1]]})");
  ASSERT_TRUE(CGPUProgramDefinitionsRegistrator::GetInstance().Register(definition));

  auto driver = MakeDriver(2, 2);
  IGPUProgram* program = driver->GetGPUProgram("TestRatioShader");
  ASSERT_NE(program, nullptr);
  auto buffer = MakeBuffer(*driver, kGPUBufferVertex, ColourQuad(-1.0f, 1.0f, 1.0f, -1.0f, 0.0f, kRedColour));
  program->Begin();
  buffer->Bind();
  EXPECT_EQ(program->SetUniformFloat("u_ratio", 0.2f), 0);
  program->Apply();
  driver->DrawTriangles(0, 6);
  program->End();
  EXPECT_EQ(PixelAt(PresentedFrame(*driver), 1, 1), (SPixel{51, 0, 0, 255}));
}

TEST_F(VideoDriverDrawingTest, DrawsNothingWithoutABegunAppliedProgramAndItsBuffers) {
  const std::vector<SColourVertex> quad = ColourQuad(-1.0f, 1.0f, 1.0f, -1.0f, 0.0f, kRedColour);
  struct SDraw {
    IVideoDriver& driver;
    IGPUProgram& program;
    IGPUBufferObject& vertices;
    IGPUBufferObject& indices;
  };
  const struct {
    const char* name;
    std::function<void(SDraw&)> draw;
  } cases[] = {
      {"never begun",
       [](SDraw& d) {
         d.vertices.Bind();
         d.program.Apply();
         d.driver.DrawTriangles(0, 6);
       }},
      {"begun, not applied",
       [](SDraw& d) {
         d.program.Begin();
         d.vertices.Bind();
         d.driver.DrawTriangles(0, 6);
       }},
      {"ended",
       [](SDraw& d) {
         d.program.Begin();
         d.vertices.Bind();
         d.program.Apply();
         d.program.End();
         d.driver.DrawTriangles(0, 6);
       }},
      {"no vertex buffer",
       [](SDraw& d) {
         d.program.Begin();
         d.program.Apply();
         d.driver.DrawTriangles(0, 6);
       }},
      {"vertex buffer unbound",
       [](SDraw& d) {
         d.program.Begin();
         d.vertices.Bind();
         d.vertices.Unbind();
         d.program.Apply();
         d.driver.DrawTriangles(0, 6);
       }},
      {"indexed without indices",
       [](SDraw& d) {
         d.program.Begin();
         d.vertices.Bind();
         d.program.Apply();
         d.driver.DrawIndexed(6);
       }},
      {"index buffer bound as vertices",
       [](SDraw& d) {
         d.program.Begin();
         d.indices.Bind();
         d.program.Apply();
         d.driver.DrawTriangles(0, 6);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto driver = MakeDriver(2, 2);
    IGPUProgram* program = driver->GetGPUProgram("ShaderQuad2D");
    ASSERT_NE(program, nullptr);
    auto vertices = MakeBuffer(*driver, kGPUBufferVertex, quad);
    auto indices = MakeBuffer(*driver, kGPUBufferIndex, std::vector<uint16_t>{0, 1, 2, 3, 4, 5});
    SDraw draw{*driver, *program, *vertices, *indices};
    c.draw(draw);
    EXPECT_EQ(PixelAt(PresentedFrame(*driver), 0, 0), kBlack);
  }
}

TEST_F(VideoDriverDrawingTest, RefusesAVertexStrideShorterThanTheProgramsVertex) {
  auto driver = MakeDriver(2, 2);
  IGPUProgram* program = driver->GetGPUProgram("ShaderQuad2D");
  ASSERT_NE(program, nullptr);
  const std::vector<SColourVertex> quad = ColourQuad(-1.0f, 1.0f, 1.0f, -1.0f, 0.0f, kRedColour);
  auto buffer = driver->CreateBuffer(kGPUBufferVertex, kGPUBufferStatic, quad.data(),
                                     static_cast<uint32_t>(quad.size() * sizeof(SColourVertex)), 24, 0);
  ASSERT_NE(buffer, nullptr);
  program->Begin();
  buffer->Bind();
  program->Apply();
  driver->DrawTriangles(0, 6);
  program->End();
  EXPECT_EQ(PixelAt(PresentedFrame(*driver), 0, 0), kBlack);
}

TEST_F(VideoDriverDrawingTest, BlendsColourAndAlphaWithTheirOwnFactors) {
  auto driver = MakeDriver(2, 1);
  DrawColourTriangles(*driver, ColourQuad(-1.0f, 1.0f, 1.0f, -1.0f, 0.0f, kRedColour));

  // Colour: source alpha over the destination; alpha: the destination kept.
  driver->SetBlendFunc(SBlendFunc{770, 771, 0, 1});
  // Unknown codes change nothing.
  driver->SetBlendFunc(1, 0, 1, 999);
  driver->SetBlendFactors(-1, 0);
  DrawColourTriangles(*driver, ColourQuad(-1.0f, 1.0f, 0.0f, -1.0f, 0.0f, {0.0f, 0.0f, 1.0f, 0.25f}));

  // Back to drawing the source as it is.
  driver->SetBlendFactors(1, 0);
  DrawColourTriangles(*driver, ColourQuad(0.0f, 1.0f, 1.0f, -1.0f, 0.0f, {0.0f, 1.0f, 0.0f, 0.5f}));

  const SRgbaImage frame = PresentedFrame(*driver);
  const SPixel blended = PixelAt(frame, 0, 0);
  EXPECT_NEAR(blended.r, 191, 1);
  EXPECT_EQ(blended.g, 0);
  EXPECT_NEAR(blended.b, 64, 1);
  EXPECT_EQ(blended.a, 255);
  EXPECT_EQ(PixelAt(frame, 1, 0), (SPixel{0, 255, 0, 128}));
}

TEST_F(VideoDriverDrawingTest, TheDepthTestKeepsTheNearerQuadAndDepthIsWrittenOnlyWhileTested) {
  const struct {
    const char* name;
    bool testNear;  // whether the near quad, drawn first, is depth tested
    bool testFar;
    bool depthWrite;
    SPixel expected;
  } cases[] = {
      {"no test: the later quad", false, false, true, kBlue},
      {"tested and written: the nearer quad", true, true, true, kRed},
      {"tested, not written: nothing stops the later quad", true, true, false, kBlue},
      {"written while untested: nothing stored", false, true, true, kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto driver = MakeDriver(2, 2);
    EXPECT_FALSE(driver->IsDepthTestEnabled());
    driver->SetDepthWrite(c.depthWrite);
    driver->SetDepthTest(c.testNear);
    EXPECT_EQ(driver->IsDepthTestEnabled(), c.testNear);
    DrawColourTriangles(*driver, ColourQuad(-1.0f, 1.0f, 1.0f, -1.0f, 0.25f, kRedColour));
    driver->SetDepthTest(c.testFar);
    DrawColourTriangles(*driver, ColourQuad(-1.0f, 1.0f, 1.0f, -1.0f, 0.75f, kBlueColour));
    EXPECT_EQ(PixelAt(PresentedFrame(*driver), 1, 1), c.expected);
  }
}

TEST_F(VideoDriverDrawingTest, CullsByModeAndWhichWindingIsFront) {
  // Clockwise on the target (y down): top left, top right, bottom left.
  const std::vector<SColourVertex> clockwise = {
      {{-1.0f, 1.0f, 0.0f}, kRedColour}, {{1.0f, 1.0f, 0.0f}, kRedColour}, {{-1.0f, -1.0f, 0.0f}, kRedColour}};
  const std::vector<SColourVertex> counterClockwise = {clockwise[0], clockwise[2], clockwise[1]};
  const struct {
    int32_t cullMode;
    bool frontFaceCCW;
    bool drawsClockwise;
    bool drawsCounterClockwise;
  } cases[] = {
      {kCullNone, false, true, true}, {kCullNone, true, true, true},    {kCullBack, false, true, false},
      {kCullBack, true, false, true}, {kCullFront, false, false, true}, {kCullFront, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cull " << c.cullMode << " ccw " << c.frontFaceCCW);
    for (const bool drawClockwise : {true, false}) {
      auto driver = MakeDriver(2, 2);
      driver->SetRasterizerState(c.cullMode, c.frontFaceCCW);
      EXPECT_EQ(driver->GetCullMode(), c.cullMode);
      EXPECT_EQ(driver->GetFrontFaceCCW(), c.frontFaceCCW);
      DrawColourTriangles(*driver, drawClockwise ? clockwise : counterClockwise);
      const bool drawn = drawClockwise ? c.drawsClockwise : c.drawsCounterClockwise;
      EXPECT_EQ(PixelAt(PresentedFrame(*driver), 0, 0), drawn ? kRed : kBlack)
          << (drawClockwise ? "clockwise" : "counter-clockwise");
    }
  }
}

TEST_F(VideoDriverDrawingTest, RasterizerStateRefusesUnknownCullModes) {
  auto driver = MakeDriver(2, 2);
  EXPECT_EQ(driver->GetCullMode(), kCullNone);
  EXPECT_FALSE(driver->GetFrontFaceCCW());
  driver->SetRasterizerState(kCullBack, true);
  for (const int32_t unknown : {0, 4, -1}) driver->SetRasterizerState(unknown, false);
  EXPECT_EQ(driver->GetCullMode(), kCullBack);
  EXPECT_TRUE(driver->GetFrontFaceCCW());
}

TEST_F(VideoDriverDrawingTest, DrawLinesDrawsALineListOnePixelWide) {
  auto driver = MakeDriver(8, 8);
  IGPUProgram* program = driver->GetGPUProgram("ShaderColorMVP");
  ASSERT_NE(program, nullptr);
  // Along the centres of row 3, then a second line along column 6.
  const std::vector<SColourVertex> lines = {{{-1.0f, 0.125f, 0.0f}, kRedColour},
                                            {{1.0f, 0.125f, 0.0f}, kRedColour},
                                            {{0.625f, -1.0f, 0.0f}, kBlueColour},
                                            {{0.625f, 0.0f, 0.0f}, kBlueColour}};
  auto buffer = MakeBuffer(*driver, kGPUBufferVertex, lines);
  program->Use();
  buffer->Bind();
  for (const char* matrix : {"VRC_MMatrix", "VRC_VMatrix", "VRC_PMatrix"}) {
    program->SetUniformMatrix(matrix, 1, false, kIdentity);
  }
  program->Commit();
  driver->DrawLines(0, 4);
  program->Finish();

  const SRgbaImage frame = PresentedFrame(*driver);
  for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(PixelAt(frame, x, 3), kRed) << x;
  for (int32_t x = 0; x < 8; ++x) {
    EXPECT_EQ(PixelAt(frame, x, 2), kBlack) << x;
    EXPECT_EQ(PixelAt(frame, x, 4), x == 6 ? kBlue : kBlack) << x;
  }
  EXPECT_EQ(PixelAt(frame, 6, 6), kBlue);
  EXPECT_EQ(PixelAt(frame, 5, 6), kBlack);
}

}  // namespace
}  // namespace libvint
