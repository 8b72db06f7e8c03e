#include "libvint/render/driver_gpu_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/libvint/render/driver_test_support.h"

namespace libvint {
namespace {

using platform::gpu::SColourVertex;

class DriverGPUBufferTest : public CDriverTest {};

TEST_F(DriverGPUBufferTest, MakesVertexAndIndexBuffersInEitherArgumentOrder) {
  auto driver = MakeDriver(2, 2);
  const uint16_t indices[3] = {0, 1, 2};
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};

  auto dataFirst = driver->CreateBuffer(bytes, kGPUBufferVertex, kGPUBufferDynamic, 8, 4, 0);
  auto kindFirst = driver->CreateBuffer(kGPUBufferIndex, kGPUBufferStatic, indices, 6, 2, 0);
  ASSERT_NE(dataFirst, nullptr);
  ASSERT_NE(kindFirst, nullptr);
  const auto& vertex = dynamic_cast<const CDriverGPUBuffer&>(*dataFirst);
  EXPECT_EQ(vertex.GetBytes(), std::vector<uint8_t>(bytes, bytes + 8));
  EXPECT_EQ(vertex.GetStride(), 4u);
  EXPECT_EQ(dynamic_cast<const CDriverGPUBuffer&>(*kindFirst).GetIndices(), (std::vector<uint16_t>{0, 1, 2}));

  auto empty = driver->CreateBuffer(nullptr, kGPUBufferVertex, kGPUBufferDynamic, 4, 4, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(dynamic_cast<const CDriverGPUBuffer&>(*empty).GetBytes(), std::vector<uint8_t>(4, 0));
}

TEST_F(DriverGPUBufferTest, RefusesBuffersItCannotDrawFrom) {
  auto driver = MakeDriver(2, 2);
  const uint8_t bytes[8] = {};
  const struct {
    const char* name;
    int32_t kind;
    int32_t usage;
    uint32_t byteSize;
    uint32_t stride;
    uint32_t flags;
  } cases[] = {
      {"unknown kind", 2, kGPUBufferStatic, 8, 4, 0},
      {"unknown usage", kGPUBufferVertex, 2, 8, 4, 0},
      {"no bytes", kGPUBufferVertex, kGPUBufferStatic, 0, 4, 0},
      {"no vertex stride", kGPUBufferVertex, kGPUBufferStatic, 8, 0, 0},
      {"32-bit indices", kGPUBufferIndex, kGPUBufferStatic, 8, 4, 0},
      {"half an index", kGPUBufferIndex, kGPUBufferStatic, 7, 2, 0},
      {"flags", kGPUBufferVertex, kGPUBufferStatic, 8, 4, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(driver->CreateBuffer(bytes, c.kind, c.usage, c.byteSize, c.stride, c.flags), nullptr) << c.name;
  }
  CVideoDriverDirectX11 uninitialised;
  EXPECT_EQ(uninitialised.CreateBuffer(bytes, kGPUBufferVertex, kGPUBufferStatic, 8, 4, 0), nullptr);
}

TEST_F(DriverGPUBufferTest, OnlyDynamicBuffersTakeUpdatesThatFit) {
  auto driver = MakeDriver(2, 2);
  const uint16_t first[4] = {1, 2, 3, 4};
  const uint16_t second[2] = {9, 8};
  auto dynamic = driver->CreateBuffer(first, kGPUBufferIndex, kGPUBufferDynamic, 8, 2, 0);
  auto fixed = driver->CreateBuffer(first, kGPUBufferIndex, kGPUBufferStatic, 8, 2, 0);
  ASSERT_NE(dynamic, nullptr);
  ASSERT_NE(fixed, nullptr);

  EXPECT_TRUE(dynamic->Update(second, 4));
  EXPECT_EQ(dynamic_cast<const CDriverGPUBuffer&>(*dynamic).GetIndices(), (std::vector<uint16_t>{9, 8, 3, 4}));
  const uint16_t tooMany[5] = {};
  EXPECT_FALSE(dynamic->Update(tooMany, 10));
  EXPECT_FALSE(dynamic->Update(nullptr, 2));
  EXPECT_FALSE(fixed->Update(second, 4));
  EXPECT_EQ(dynamic_cast<const CDriverGPUBuffer&>(*fixed).GetIndices(), (std::vector<uint16_t>{1, 2, 3, 4}));
}

TEST_F(DriverGPUBufferTest, TheNextDrawSeesAnUpdatedDynamicBuffer) {
  auto driver = MakeDriver(2, 2);
  IGPUProgram* program = driver->GetGPUProgram("ShaderQuad2D");
  ASSERT_NE(program, nullptr);
  const auto triangle = [](const platform::gpu::SFloat4& colour) {
    return std::vector<SColourVertex>{
        {{-1.0f, 1.0f, 0.0f}, colour}, {{3.0f, 1.0f, 0.0f}, colour}, {{-1.0f, -3.0f, 0.0f}, colour}};
  };
  const auto red = triangle({1.0f, 0.0f, 0.0f, 1.0f});
  const auto green = triangle({0.0f, 1.0f, 0.0f, 1.0f});
  auto buffer = driver->CreateBuffer(red.data(), kGPUBufferVertex, kGPUBufferDynamic, sizeof(SColourVertex) * 3,
                                     sizeof(SColourVertex), 0);
  ASSERT_NE(buffer, nullptr);
  program->Begin();
  buffer->Bind();
  program->Apply();
  ASSERT_TRUE(buffer->Update(green.data(), sizeof(SColourVertex) * 3));
  driver->DrawTriangles(0, 3);
  program->End();
  EXPECT_EQ(PixelAt(PresentedFrame(*driver), 1, 1), (SPixel{0, 255, 0, 255}));
}

TEST_F(DriverGPUBufferTest, ReleaseEmptiesTheHolderAndLetsGoAtTheNextPresent) {
  auto driver = MakeDriver(2, 2);
  const uint8_t bytes[4] = {};
  std::shared_ptr<IGPUBufferObject> buffer = driver->CreateBuffer(bytes, kGPUBufferVertex, kGPUBufferStatic, 4, 4, 0);
  const std::weak_ptr<IGPUBufferObject> watched = buffer;
  driver->ReleaseBuffer(buffer);
  EXPECT_EQ(buffer, nullptr);
  driver->ReleaseBuffer(buffer);
  EXPECT_FALSE(watched.expired());
  EXPECT_TRUE(driver->Present());
  EXPECT_TRUE(watched.expired());
}

TEST_F(DriverGPUBufferTest, ABufferKeptBeyondItsDriverBindsNothing) {
  std::shared_ptr<IGPUBufferObject> buffer;
  {
    auto driver = MakeDriver(2, 2);
    const uint8_t bytes[4] = {};
    buffer = driver->CreateBuffer(bytes, kGPUBufferVertex, kGPUBufferDynamic, 4, 4, 0);
    ASSERT_NE(buffer, nullptr);
  }
  buffer->Bind();
  buffer->Unbind();
  const uint8_t more[4] = {1, 2, 3, 4};
  EXPECT_TRUE(buffer->Update(more, 4));
}

}  // namespace
}  // namespace libvint
