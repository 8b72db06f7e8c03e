#include "libvint/render/driver_texture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "libvint/render/video_driver_directx12.h"
#include "tests/libvint/render/driver_test_support.h"

namespace libvint {
namespace {

using platform::gpu::SRgbaImage;

class DriverTextureTest : public CDriverTest {
 protected:
  static SRgbaImage DeviceImage(const std::shared_ptr<ITexture>& texture) {
    return dynamic_cast<const CDriverTexture&>(*texture).GetDeviceTexture()->ReadBack();
  }
};

TEST_F(DriverTextureTest, HoldsThePixelsOfEachEnginePixelFormatAsTheDeviceReadsThem) {
  const struct {
    uint32_t format;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> rgba;
  } cases[] = {
      {5, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {6, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4, 7, 6, 5, 8}},
      // Alpha textures read as white with their alpha.
      {0, {9, 200}, {255, 255, 255, 9, 255, 255, 255, 200}},
      {1, {9, 200}, {255, 255, 255, 9, 255, 255, 255, 200}},
  };
  auto driver = MakeDriver(2, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const std::shared_ptr<ITexture> texture = driver->CreateTexture(c.pixels.data(), 2, 1, c.format);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_TRUE(texture->IsValid());
    EXPECT_EQ(texture->GetPixelFormat(), c.format);
    EXPECT_EQ(texture->GetBaseTexture(), texture.get());
    int32_t width = 0;
    int32_t height = 0;
    texture->GetSize(width, height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    texture->GetImageSize(width, height);
    EXPECT_EQ(width * 10 + height, 21);
    texture->GetTextureSize(width, height);
    EXPECT_EQ(width * 10 + height, 21);
    const SRgbaImage image = DeviceImage(texture);
    EXPECT_EQ(image.pixels, c.rgba);
  }
}

TEST_F(DriverTextureTest, RefusesSizesAndFormatsTheDeviceCannotHold) {
  auto driver = MakeDriver(2, 2);
  const uint8_t pixels[16] = {};
  const struct {
    const char* name;
    int32_t width;
    int32_t height;
    uint32_t format;
  } cases[] = {
      {"no width", 0, 2, 5},      {"no height", 2, 0, 5},     {"negative", -2, 2, 5},     {"too wide", 16385, 1, 5},
      {"16-bit format", 2, 2, 2}, {"24-bit format", 2, 2, 4}, {"float format", 2, 2, 12}, {"unknown format", 2, 2, 13},
  };
  for (const auto& c : cases) {
    std::shared_ptr<ITexture> texture = driver->CreateTexture(pixels, 1, 1, 5);
    EXPECT_FALSE(driver->CreateTexture(texture, pixels, c.width, c.height, c.format)) << c.name;
    EXPECT_EQ(texture, nullptr) << c.name;
  }
  std::shared_ptr<ITexture> made;
  EXPECT_TRUE(driver->CreateTexture(made, nullptr, 16384, 1, 6, 1, false, false, false));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(DeviceImage(made).pixels, std::vector<uint8_t>(16384 * 4, 0)) << "null pixels are zeros";
}

TEST_F(DriverTextureTest, NothingIsCreatedBeforeInitOrOnDirect3D12) {
  const uint8_t pixels[4] = {1, 2, 3, 4};
  CVideoDriverDirectX11 uninitialised;
  EXPECT_EQ(uninitialised.CreateTexture(pixels, 1, 1, 5), nullptr);
  SFakeVideoWindow window{4, 4, 1, true};
  CVideoDriverDirectX12 direct3D12;
  EXPECT_FALSE(direct3D12.Init(window.AsWindow(), nullptr));
  EXPECT_EQ(direct3D12.CreateTexture(pixels, 1, 1, 5), nullptr);
}

TEST_F(DriverTextureTest, UpdatesReplaceTheWholeImage) {
  auto driver = MakeDriver(2, 2);
  const uint8_t first[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const uint8_t second[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  const std::shared_ptr<ITexture> texture = driver->CreateTexture(first, 2, 1, 6);
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->UpdatePixels(second));
  EXPECT_EQ(DeviceImage(texture).pixels, (std::vector<uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));
  EXPECT_TRUE(texture->UpdateData(first));
  EXPECT_EQ(DeviceImage(texture).pixels, (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
  EXPECT_FALSE(texture->UpdatePixels(nullptr));
  EXPECT_EQ(DeviceImage(texture).pixels, (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST_F(DriverTextureTest, ReleaseLetsTheTextureGoAtTheNextPresent) {
  auto driver = MakeDriver(2, 2);
  const uint8_t pixels[4] = {1, 2, 3, 4};
  std::shared_ptr<ITexture> texture = driver->CreateTexture(pixels, 1, 1, 5);
  const std::weak_ptr<ITexture> watched = texture;
  driver->ReleaseTexture(std::move(texture));
  driver->ReleaseTexture(nullptr);
  EXPECT_FALSE(watched.expired()) << "kept while the frame may still use it";
  EXPECT_TRUE(driver->Present());
  EXPECT_TRUE(watched.expired());

  texture = driver->CreateTexture(pixels, 1, 1, 5);
  const std::weak_ptr<ITexture> second = texture;
  driver->ReleaseTexture(texture);
  texture.reset();
  driver->ReleaseIdleResources();
  EXPECT_TRUE(second.expired());
}

// The engine's shape: loader threads make textures on the shared driver,
// update them and queue them for release, while a window's own driver binds
// them and presents.
TEST_F(DriverTextureTest, LoaderThreadsMakeAndReleaseTexturesThatAWindowDraws) {
  m_window = {2, 2, 0x77, true};
  CVideoDriverDirectX11 shared;
  ASSERT_TRUE(shared.Init(m_window.AsWindow(), nullptr));
  auto window = MakeDriver(2, 2);
  ASSERT_NE(window->GetGPUProgram("ShaderSprite2D"), nullptr);

  const uint8_t red[4] = {255, 0, 0, 255};
  const uint8_t green[4] = {0, 255, 0, 255};
  const std::shared_ptr<ITexture> drawn = shared.CreateTexture(red, 1, 1, 5);
  ASSERT_NE(drawn, nullptr);

  constexpr int kLoaders = 3;
  constexpr int kTexturesEach = 50;
  std::vector<std::weak_ptr<ITexture>> released[kLoaders];
  std::atomic<int> running{kLoaders};
  std::vector<std::thread> loaders;
  for (int loader = 0; loader < kLoaders; ++loader) {
    loaders.emplace_back([&, loader] {
      for (int i = 0; i < kTexturesEach; ++i) {
        std::shared_ptr<ITexture> texture = shared.CreateTexture(red, 1, 1, 5);
        texture->UpdatePixels(green);
        released[loader].push_back(texture);
        shared.ReleaseTexture(std::move(texture));
      }
      drawn->UpdatePixels(green);
      --running;
    });
  }

  IGPUProgram* program = window->GetGPUProgram("ShaderSprite2D");
  auto vertices = MakeBuffer(*window, kGPUBufferVertex, FullTargetSpriteQuad());
  auto indices = MakeBuffer(*window, kGPUBufferIndex, kQuadIndices);
  const auto drawFrame = [&] {
    window->BeginFrame(true, true, true);
    program->Begin();
    vertices->Bind();
    indices->Bind();
    window->SetTexture(0, drawn.get());
    program->Apply();
    window->DrawIndexed(6);
    program->End();
    return PresentedFrame(*window);
  };
  while (running.load() > 0) {
    drawFrame();
    shared.ReleaseIdleResources();
  }
  for (std::thread& loader : loaders) loader.join();

  EXPECT_EQ(PixelAt(drawFrame(), 1, 1), (SPixel{0, 255, 0, 255}));
  shared.ReleaseIdleResources();
  for (const auto& textures : released) {
    ASSERT_EQ(textures.size(), static_cast<size_t>(kTexturesEach));
    for (const auto& texture : textures) EXPECT_TRUE(texture.expired());
  }
}

}  // namespace
}  // namespace libvint
