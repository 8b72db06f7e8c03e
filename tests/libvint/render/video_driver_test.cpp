#include <gtest/gtest.h>

#include <memory>

#include "libvint/render/gpu_program_definitions_registrator.h"
#include "libvint/render/video_driver_directx10.h"
#include "libvint/render/video_driver_directx11.h"
#include "libvint/render/video_driver_directx12.h"
#include "tests/libvint/render/driver_test_support.h"

namespace libvint {
namespace {

using platform::gpu::SRect;

std::unique_ptr<CVideoDriverStub> MakeDriverOfType(int32_t type) {
  if (type == kVideoDriverDirectX10) return std::make_unique<CVideoDriverDirectX10>();
  if (type == kVideoDriverDirectX11) return std::make_unique<CVideoDriverDirectX11>();
  return std::make_unique<CVideoDriverDirectX12>();
}

class VideoDriverTest : public CDriverTest {
 protected:
  VideoDriverTest() { m_window = {640, 480, 0x5a17, true}; }
};

TEST_F(VideoDriverTest, EachDriverAnswersItsTypeAndTheDirect3DCapabilities) {
  for (const int32_t type : {kVideoDriverDirectX10, kVideoDriverDirectX11, kVideoDriverDirectX12}) {
    SCOPED_TRACE(type);
    const std::unique_ptr<IVideoDriver> driver = MakeDriverOfType(type);
    EXPECT_EQ(driver->GetType(), type);
    EXPECT_TRUE(driver->MakeCurrent());
    for (const int32_t capability : {0, 1, 3}) EXPECT_TRUE(driver->HasCapability(capability));
    for (const int32_t capability : {-1, 2, 4, kVideoDriverCapabilityPacesPresentation, 6, 1000}) {
      EXPECT_FALSE(driver->HasCapability(capability)) << capability;
    }
  }
}

TEST_F(VideoDriverTest, Direct3D12OnlyRecordsTheWindowAndFails) {
  CVideoDriverDirectX12 driver;
  EXPECT_FALSE(driver.Init(m_window.AsWindow(), nullptr));
  EXPECT_EQ(driver.GetWindow(), m_window.AsWindow());
  EXPECT_EQ(driver.GetNativeHandle(), 0x5a17u);
  EXPECT_EQ(driver.GetDevice(), nullptr);
  EXPECT_FALSE(driver.ResizeBuffers(m_window.AsWindow()));
  EXPECT_TRUE(driver.BeginFrame(true, true, true));
  EXPECT_FALSE(driver.Present());
}

TEST_F(VideoDriverTest, Direct3D11And10CreateASwapChainOfTheClientSize) {
  for (const int32_t type : {kVideoDriverDirectX10, kVideoDriverDirectX11}) {
    SCOPED_TRACE(type);
    const std::unique_ptr<CVideoDriverStub> shared = MakeDriverOfType(type);
    ASSERT_TRUE(shared->Init(m_window.AsWindow(), nullptr));
    const std::unique_ptr<CVideoDriverStub> driver = MakeDriverOfType(type);
    ASSERT_TRUE(driver->Init(m_window.AsWindow(), shared.get()));
    EXPECT_EQ(driver->GetWindow(), m_window.AsWindow());
    EXPECT_EQ(driver->GetNativeHandle(), 0x5a17u);
    ASSERT_NE(driver->GetDevice(), nullptr);
    EXPECT_EQ(driver->GetDevice()->GetRenderTargetRect(), (SRect{0, 0, 640, 480}));
  }
}

TEST_F(VideoDriverTest, Direct3D12ChangesNoRenderStateAndHasNothingToDrawWith) {
  CVideoDriverDirectX12 driver;
  EXPECT_FALSE(driver.Init(m_window.AsWindow(), nullptr));
  driver.SetDepthTest(true);
  driver.SetDepthWrite(false);
  driver.SetRasterizerState(kCullBack, true);
  EXPECT_FALSE(driver.IsDepthTestEnabled());
  EXPECT_EQ(driver.GetCullMode(), kCullNone);
  EXPECT_FALSE(driver.GetFrontFaceCCW());
  EXPECT_EQ(driver.GetGPUProgram("ShaderSprite2D"), nullptr);
  const uint8_t bytes[4] = {};
  EXPECT_EQ(driver.CreateBuffer(bytes, kGPUBufferVertex, kGPUBufferStatic, 4, 4, 0), nullptr);
  driver.DrawTriangles(0, 3);
  driver.ReleaseIdleResources();
}

TEST_F(VideoDriverTest, InitPreparesTheProgramsOfTheRegisteredDefinitionsThatSuitTheDriver) {
  // A program only a Direct3D 11 profile admits.
  auto newer = std::make_shared<CGPUProgramDefinition>();
  newer->SetName("TestProfile11Program");
  SetCpuProgramStages(*newer, "ShaderQuad2D");
  newer->SetProfile("11.0");
  newer->SetVideoDriverMask(0xE0);
  newer->SetLayout(R"({"vs_input":[["POSITION",0,6,0,0,0,0],["COLOR",0,2,0,12,0,0]]})");
  ASSERT_TRUE(CGPUProgramDefinitionsRegistrator::GetInstance().Register(newer));

  const char* const builtIns[] = {"ShaderQuad2D",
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
  const struct {
    int32_t type;
    const char* profile;
    bool hasNewer;
  } cases[] = {{kVideoDriverDirectX10, "10.0", false}, {kVideoDriverDirectX11, "11.0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const std::unique_ptr<CVideoDriverStub> driver = MakeDriverOfType(c.type);
    EXPECT_EQ(driver->GetShaderProfile(), c.profile);
    EXPECT_EQ(driver->GetGPUProgram("ShaderQuad2D"), nullptr) << "nothing before Init";
    ASSERT_TRUE(driver->Init(m_window.AsWindow(), nullptr));
    for (const char* name : builtIns) EXPECT_NE(driver->GetGPUProgram(name), nullptr) << name;
    EXPECT_EQ(driver->GetGPUProgram("TestProfile11Program") != nullptr, c.hasNewer);
    EXPECT_EQ(driver->GetGPUProgram("NoSuchProgram"), nullptr);
    EXPECT_EQ(driver->GetGPUProgram("shadersprite2d"), nullptr);
  }
  EXPECT_TRUE(CGPUProgramDefinitionsRegistrator::GetInstance()
                  .FindDefinition("TestProfile11Program", kVideoDriverDirectX11, "11.0")
                  ->IsPrepared());
}

TEST_F(VideoDriverTest, InitFailsForAWindowItCannotLearnAbout) {
  CVideoDriverDirectX11 driver;
  EXPECT_FALSE(driver.Init(nullptr, nullptr));

  SFakeVideoWindow silent{640, 480, 1, false};
  EXPECT_FALSE(driver.Init(silent.AsWindow(), nullptr));
  EXPECT_EQ(driver.GetWindow(), nullptr);

  SFakeVideoWindow empty{0, 0, 1, true};
  EXPECT_FALSE(driver.Init(empty.AsWindow(), nullptr));
  EXPECT_EQ(driver.GetDevice(), nullptr);
  EXPECT_FALSE(driver.Present());

  TndSetVideoDriverWindowQuery(nullptr);
  EXPECT_FALSE(driver.Init(m_window.AsWindow(), nullptr));
}

TEST_F(VideoDriverTest, PresentNeedsASwapChainAndCountsFrames) {
  CVideoDriverDirectX11 driver;
  EXPECT_FALSE(driver.Present());
  ASSERT_TRUE(driver.Init(m_window.AsWindow(), nullptr));
  EXPECT_TRUE(driver.Present());
  EXPECT_TRUE(driver.Present());
  EXPECT_EQ(driver.GetDevice()->GetPresentedFrameCount(), 2u);
}

TEST_F(VideoDriverTest, BeginFrameClearsWhatIsAskedToOpaqueBlackFarDepthAndZeroStencil) {
  m_window.clientWidth = 2;
  m_window.clientHeight = 1;
  CVideoDriverDirectX11 driver;
  ASSERT_TRUE(driver.Init(m_window.AsWindow(), nullptr));
  const platform::gpu::CSurface& target = driver.GetDevice()->GetBackBuffer();

  EXPECT_TRUE(driver.BeginFrame(false, true, false));
  EXPECT_EQ(target.GetColourBytes(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(target.GetDepth(), (std::vector<float>{1.0f, 1.0f}));

  EXPECT_TRUE(driver.BeginFrame(true, false, true));
  EXPECT_EQ(target.GetColourBytes(), (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 255}));
  EXPECT_EQ(target.GetStencil(), (std::vector<uint8_t>{0, 0}));
}

TEST_F(VideoDriverTest, ResizeBuffersFollowsTheWindowsClientSize) {
  CVideoDriverDirectX10 driver;
  EXPECT_FALSE(driver.ResizeBuffers(m_window.AsWindow()));
  ASSERT_TRUE(driver.Init(m_window.AsWindow(), nullptr));

  m_window.clientWidth = 800;
  m_window.clientHeight = 600;
  EXPECT_TRUE(driver.ResizeBuffers(m_window.AsWindow()));
  EXPECT_EQ(driver.GetDevice()->GetRenderTargetRect(), (SRect{0, 0, 800, 600}));

  // A minimised window has no client area: the swap chain refuses and keeps its buffers.
  m_window.clientWidth = 0;
  m_window.clientHeight = 0;
  EXPECT_FALSE(driver.ResizeBuffers(m_window.AsWindow()));
  EXPECT_EQ(driver.GetDevice()->GetRenderTargetRect(), (SRect{0, 0, 800, 600}));
  EXPECT_FALSE(driver.ResizeBuffers(nullptr));
}

struct SViewportCase {
  const char* name;
  SRect requested;
  bool clamp;
  SRect expected;
};

TEST_F(VideoDriverTest, SetViewportClampsToTheTargetAndIgnoresEmptyRectangles) {
  const SRect initial{10, 20, 110, 220};
  const SViewportCase cases[] = {
      {"inside the target", {0, 0, 320, 240}, true, {0, 0, 320, 240}},
      {"clamped to the target", {-10, -20, 700, 500}, true, {0, 0, 640, 480}},
      {"beyond the target without clamping", {-10, -20, 700, 500}, false, {-10, -20, 700, 500}},
      {"empty is ignored", {50, 50, 50, 90}, false, initial},
      {"inverted is ignored", {90, 50, 40, 90}, true, initial},
      {"empty once clamped is ignored", {700, 0, 900, 100}, true, initial},
  };
  for (const SViewportCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVideoDriverDirectX11 driver;
    ASSERT_TRUE(driver.Init(m_window.AsWindow(), nullptr));
    driver.SetViewport(initial.left, initial.top, initial.right, initial.bottom, false);
    driver.SetViewport(c.requested.left, c.requested.top, c.requested.right, c.requested.bottom, c.clamp);
    EXPECT_EQ(driver.GetDevice()->GetViewport(), c.expected);
  }
}

}  // namespace
}  // namespace libvint
