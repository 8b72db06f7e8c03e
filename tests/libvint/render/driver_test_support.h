#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "libvint/core/rect.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/gpu_buffer_object.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/gpu_program_definition.h"
#include "libvint/render/video_driver_directx11.h"
#include "platform/gpu/builtin_program_io.h"
#include "platform/gpu/cpu_program_tag.h"
#include "platform/gpu/matrix.h"
#include "tests/libvint/render/fake_video_window.h"

// One RGBA pixel of a read-back image, printed as numbers.
struct SPixel {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  bool operator==(const SPixel&) const = default;
};

inline void PrintTo(const SPixel& pixel, std::ostream* out) {
  *out << "(" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b} << ", " << int{pixel.a} << ")";
}

// A model matrix that moves by (x, y).
inline platform::gpu::SMatrix4 Translation(float x, float y) {
  platform::gpu::SMatrix4 matrix = platform::gpu::SMatrix4::Identity();
  matrix.registers[3] = {x, y, 0.0f, 1.0f};
  return matrix;
}

// Pixel (x, y) of an RGBA image.
inline SPixel PixelAt(const platform::gpu::SRgbaImage& image, int32_t x, int32_t y) {
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 4;
  return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// How many pixels of the image inside the area, clipped to the image, are
// exactly the colour.
inline int32_t CountIn(const platform::gpu::SRgbaImage& image, const libvint::SRect& area, const SPixel& colour) {
  int32_t count = 0;
  for (int32_t y = std::max(0, area.top); y < std::min(image.height, area.bottom); ++y)
    for (int32_t x = std::max(0, area.left); x < std::min(image.width, area.right); ++x)
      count += PixelAt(image, x, y) == colour ? 1 : 0;
  return count;
}

// Gives both stages of the definition the bytecode that names the CPU program.
inline void SetCpuProgramStages(libvint::CGPUProgramDefinition& definition, std::string_view program) {
  const std::string vertex = platform::gpu::CpuProgramTag(platform::gpu::EShaderStage::Vertex, program);
  const std::string pixel = platform::gpu::CpuProgramTag(platform::gpu::EShaderStage::Pixel, program);
  definition.SetVertexShaderBytecode(reinterpret_cast<const uint8_t*>(vertex.data()),
                                     static_cast<uint32_t>(vertex.size()));
  definition.SetPixelShaderBytecode(reinterpret_cast<const uint8_t*>(pixel.data()),
                                    static_cast<uint32_t>(pixel.size()));
}

// Drivers on fake windows, with the engine's built-in programs registered in
// the process-wide registry before the first driver prepares its programs.
class CDriverTest : public CFakeVideoWindowTest {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      return true;
    }();
    (void)registered;
  }

  // An initialised Direct3D 11 driver on a window of the size, its frame
  // begun and cleared to opaque black.
  std::unique_ptr<libvint::CVideoDriverDirectX11> MakeDriver(int32_t width, int32_t height) {
    m_window = {width, height, 0x77, true};
    auto driver = std::make_unique<libvint::CVideoDriverDirectX11>();
    EXPECT_TRUE(driver->Init(m_window.AsWindow(), nullptr));
    driver->BeginFrame(true, true, true);
    return driver;
  }

  // Presents the frame and reads it back as the window shows it.
  static platform::gpu::SRgbaImage PresentedFrame(libvint::CVideoDriverStub& driver) {
    EXPECT_TRUE(driver.Present());
    return driver.GetDevice()->GetFrontBuffer().ReadBack();
  }

  // A static buffer holding the values.
  template <class T>
  static std::shared_ptr<libvint::IGPUBufferObject> MakeBuffer(libvint::IVideoDriver& driver, int32_t kind,
                                                               const std::vector<T>& values) {
    return driver.CreateBuffer(values.data(), kind, libvint::kGPUBufferStatic,
                               static_cast<uint32_t>(values.size() * sizeof(T)), sizeof(T), 0);
  }

  SFakeVideoWindow m_window;
};

// A full-target quad of sprite vertices (top left, top right, bottom left,
// bottom right) drawn from texture slot 0 in white, and its quad indices.
inline std::vector<platform::gpu::SSpriteVertex> FullTargetSpriteQuad() {
  const platform::gpu::SFloat4 white{1.0f, 1.0f, 1.0f, 1.0f};
  return {{{-1.0f, 1.0f, 0.0f}, white, {0.0f, 0.0f}, 0.0f},
          {{1.0f, 1.0f, 0.0f}, white, {1.0f, 0.0f}, 0.0f},
          {{-1.0f, -1.0f, 0.0f}, white, {0.0f, 1.0f}, 0.0f},
          {{1.0f, -1.0f, 0.0f}, white, {1.0f, 1.0f}, 0.0f}};
}

inline const std::vector<uint16_t> kQuadIndices = {0, 1, 2, 2, 1, 3};
