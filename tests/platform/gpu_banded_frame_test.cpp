#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gpu/band_pool.h"
#include "platform/gpu/builtin_program_io.h"
#include "platform/gpu/cpu_program_table.h"
#include "platform/gpu/software_device.h"
#include "tests/platform/gpu_draw_fixture.h"
#include "tests/support/noise_pixels.h"

namespace platform::gpu {
namespace {

// A frame of many kinds of draws (sprites scaled, turned and tinted from
// RGBA and alpha textures, every blend kernel and a write mask, scissors,
// stencil masks, depth-tested perspective triangles, lines) made the same
// way on any device, so that frames drawn with different band counts can be
// compared byte for byte.
class CBandedFrame {
 public:
  static constexpr int32_t kWidth = 301;
  static constexpr int32_t kHeight = 203;

  CBandedFrame() {
    m_rgba = CTexture::Create(13, 9, ETextureFormat::RGBA8, Noise(13 * 9 * 4).data());
    m_large = CTexture::Create(64, 48, ETextureFormat::RGBA8, Noise(64 * 48 * 4).data());
    m_alpha = CTexture::Create(7, 11, ETextureFormat::A8, Noise(7 * 11).data());
  }

  void Draw(CSoftwareDevice& device) {
    m_seed = 2463534242u;
    ASSERT_TRUE(device.CreateSwapChain(kWidth, kHeight));
    CSurface& target = device.GetBackBuffer();
    target.ClearColour({0.1f, 0.2f, 0.3f, 0.5f});
    target.ClearDepth(1.0f);
    target.ClearStencil(0);
    const SCpuProgram* sprite = CCpuProgramTable::GetInstance().Find("ShaderSprite2D");
    ASSERT_NE(sprite, nullptr);
    const std::shared_ptr<CTexture> textures[] = {m_rgba, m_large, m_alpha};
    const SBlendState blends[] = {
        {true, EBlendFactor::One, EBlendFactor::InvSrcAlpha, EBlendFactor::One, EBlendFactor::InvSrcAlpha, kWriteAll},
        {true, EBlendFactor::SrcAlpha, EBlendFactor::InvSrcAlpha, EBlendFactor::SrcAlpha, EBlendFactor::InvSrcAlpha,
         kWriteAll},
        {true, EBlendFactor::SrcAlpha, EBlendFactor::InvSrcAlpha, EBlendFactor::One, EBlendFactor::InvSrcAlpha,
         kWriteAll},
        AdditiveBlend(),
        {},
        {true, EBlendFactor::DestColour, EBlendFactor::Zero, EBlendFactor::One, EBlendFactor::InvSrcAlpha, 0x5}};
    for (int batch = 0; batch < 24; ++batch) {
      device.SetProgram(sprite);
      device.SetTexture(0, textures[batch % 3]);
      device.SetSampler(0, {batch % 4 == 1 ? ETextureFilter::Nearest : ETextureFilter::Bilinear});
      device.SetBlendState(blends[batch % std::size(blends)]);
      SRasterizerState raster;
      raster.scissor = batch % 5 == 2;
      // Culled batches, of which some sprites are mirrored: rectangles set up
      // once for several bands may draw nothing in any.
      if (batch % 6 == 4) raster.cull = batch % 4 == 0 ? ECullMode::Back : ECullMode::Front;
      device.SetScissorRect({17 + batch, 9 + batch * 3, 250 - batch, 190 - batch * 2});
      device.SetRasterizerState(raster);
      SDepthStencilState depthStencil;
      if (batch == 7) depthStencil.stencil = EStencilMode::WriteReference;
      if (batch > 7 && batch % 3 == 0) depthStencil.stencil = EStencilMode::TestEqual;
      depthStencil.stencilReference = 1;
      // Depth-tested sprites on a sloping plane: rectangles set up once carry
      // their depth plane to every band.
      depthStencil.depthTest = batch == 11 || batch == 14;
      depthStencil.depthWrite = batch == 11;
      m_depthSlope = depthStencil.depthTest;
      device.SetDepthStencilState(depthStencil);
      std::vector<SSpriteVertex> vertices;
      // The last batch long enough to be split without being measured first.
      const int sprites = batch == 23 ? 300 : 40;
      for (int i = 0; i < sprites; ++i) AddSprite(&vertices, batch);
      // One sprite over the whole target, so that every batch is split.
      AddQuad(&vertices, -20, -10, kWidth + 20, kHeight + 15, 0.0f, {0.3f, 0.3f, 0.3f, 0.3f});
      device.SetVertexBuffer(vertices.data(), vertices.size() * sizeof(SSpriteVertex), sizeof(SSpriteVertex));
      device.DrawTriangles(0, static_cast<uint32_t>(vertices.size()));
    }
    m_depthSlope = false;
    DrawIndexedSprites(device, sprite, blends[1]);
    DrawProgramRectangles(device, blends[2]);
    DrawListWithUnreadableCorners(device, sprite, blends[0]);
    device.SetRasterizerState({});
    device.SetBlendState(blends[0]);
    device.SetDepthStencilState({true, true, EStencilMode::Off, 0, 0});
    std::vector<SProbeVertex> probes;
    for (int i = 0; i < 30; ++i) {
      for (int corner = 0; corner < 3; ++corner) {
        // Now and then a corner behind the eye, so that the triangle is cut.
        const float w = i % 7 == 0 && corner == 0 ? -0.5f : 0.5f + Unit() * 3.0f;
        const float z = Unit();
        probes.push_back(
            {{(Unit() * 2.4f - 1.2f) * w, (Unit() * 2.4f - 1.2f) * w, z * w, w}, {Unit(), Unit(), Unit(), Unit()}});
      }
    }
    device.SetProgram(&ProbeProgram());
    device.SetVertexBuffer(probes.data(), probes.size() * sizeof(SProbeVertex), sizeof(SProbeVertex));
    device.DrawTriangles(0, static_cast<uint32_t>(probes.size()));
    device.DrawLines(0, static_cast<uint32_t>(probes.size()) / 2 * 2);
    device.SetVertexBuffer(nullptr, 0, 0);
  }

 private:
  static std::vector<uint8_t> Noise(size_t bytes) { return pixeltest::NoisePixels(bytes, 88172645u, true); }

  uint32_t Next() {
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    return m_seed;
  }
  float Unit() { return static_cast<float>(Next() % 10001) / 10000.0f; }

  void AddQuad(std::vector<SSpriteVertex>* out, float x0, float y0, float x1, float y1, float turn,
               const SFloat4& colour) {
    const float cx = (x0 + x1) * 0.5f;
    const float cy = (y0 + y1) * 0.5f;
    const auto corner = [&](float x, float y, float u, float v) {
      const float dx = x - cx;
      const float dy = y - cy;
      const float px = cx + dx * std::cos(turn) - dy * std::sin(turn);
      const float py = cy + dx * std::sin(turn) + dy * std::cos(turn);
      const float z = m_depthSlope ? 0.2f + 0.0011f * px + 0.0007f * py : 0.0f;
      return SSpriteVertex{{px / kWidth * 2.0f - 1.0f, 1.0f - py / kHeight * 2.0f, z}, colour, {u, v}, 0.0f};
    };
    const SSpriteVertex tl = corner(x0, y0, 0, 0);
    const SSpriteVertex tr = corner(x1, y0, 1, 0);
    const SSpriteVertex br = corner(x1, y1, 1, 1);
    const SSpriteVertex bl = corner(x0, y1, 0, 1);
    out->insert(out->end(), {tl, tr, br, tl, br, bl});
  }

  // Axis-aligned rectangles of the probe program, whose pixels all go
  // through the pixel stage, tall enough to reach several bands.
  void DrawProgramRectangles(CSoftwareDevice& device, const SBlendState& blend) {
    device.SetProgram(&ProbeProgram());
    device.SetBlendState(blend);
    device.SetRasterizerState({});
    device.SetDepthStencilState({});
    std::vector<SProbeVertex> corners;
    for (int i = 0; i < 60; ++i) {
      const float x0 = Unit() * 1.2f - 1.1f;
      const float y0 = Unit() * 1.2f - 1.1f;
      const float x1 = x0 + 0.05f + Unit() * 0.8f;
      const float y1 = y0 + 0.05f + Unit() * 1.5f;
      const SFloat4 value{Unit(), Unit(), Unit(), Unit()};
      const auto at = [&](float x, float y) { return SProbeVertex{{x, y, 0.5f, 1.0f}, value}; };
      corners.insert(corners.end(), {at(x0, y1), at(x1, y1), at(x1, y0), at(x0, y1), at(x1, y0), at(x0, y0)});
    }
    device.SetVertexBuffer(corners.data(), corners.size() * sizeof(SProbeVertex), sizeof(SProbeVertex));
    device.DrawTriangles(0, static_cast<uint32_t>(corners.size()));
  }

  // Quads of four corners through an index list that starts past its first
  // entries and names vertices from past the buffer's start, as batches
  // of many sprites are drawn (too many to be measured before the split).
  void DrawIndexedSprites(CSoftwareDevice& device, const SCpuProgram* sprite, const SBlendState& blend) {
    device.SetProgram(sprite);
    device.SetTexture(0, m_large);
    device.SetBlendState(blend);
    device.SetRasterizerState({});
    device.SetDepthStencilState({});
    std::vector<SSpriteVertex> listed;
    for (int i = 0; i < 400; ++i) AddSprite(&listed, 1);
    std::vector<SSpriteVertex> corners(10);
    std::vector<uint16_t> indices(8, 0);
    for (size_t quad = 0; quad < listed.size() / 6; ++quad) {
      const auto first = static_cast<uint16_t>(corners.size());
      // A list quad's corners: tl, tr, br, tl, br, bl.
      for (const size_t corner : {0u, 1u, 2u, 5u}) corners.push_back(listed[quad * 6 + corner]);
      indices.insert(indices.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2), first,
                                     static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
    }
    device.SetVertexBuffer(corners.data(), corners.size() * sizeof(SSpriteVertex), sizeof(SSpriteVertex));
    device.SetIndexBuffer(indices.data(), indices.size());
    device.DrawIndexedTriangles(static_cast<uint32_t>(indices.size() - 8), 8);
    device.SetIndexBuffer(nullptr, 0);
  }

  // An odd number of triangles through indices of which some name vertices
  // past the buffer's end: pairs of which one triangle cannot be read draw
  // the other alone, and the last triangle has no partner.
  void DrawListWithUnreadableCorners(CSoftwareDevice& device, const SCpuProgram* sprite, const SBlendState& blend) {
    device.SetProgram(sprite);
    device.SetTexture(0, m_rgba);
    device.SetBlendState(blend);
    std::vector<SSpriteVertex> listed;
    for (int i = 0; i < 90; ++i) AddSprite(&listed, 2);
    std::vector<uint16_t> indices;
    const auto past = static_cast<uint16_t>(listed.size() + 5);
    for (size_t corner = 0; corner + 3 < listed.size(); ++corner) {
      indices.push_back(corner % 41 == 7 || corner % 53 == 20 ? past : static_cast<uint16_t>(corner));
    }
    device.SetVertexBuffer(listed.data(), listed.size() * sizeof(SSpriteVertex), sizeof(SSpriteVertex));
    device.SetIndexBuffer(indices.data(), indices.size());
    device.DrawIndexedTriangles(static_cast<uint32_t>(indices.size()));
    device.SetIndexBuffer(nullptr, 0);
  }

  void AddSprite(std::vector<SSpriteVertex>* out, int batch) {
    // Whole pixels and texel-sized sprites (the copy paths), or anywhere at any scale.
    const bool whole = Next() % 3 == 0;
    float x = static_cast<float>(Next() % 340) - 20.0f;
    float y = static_cast<float>(Next() % 240) - 20.0f;
    if (!whole) {
      x += Unit();
      y += Unit();
    }
    const float width = whole ? 13.0f : 2.0f + Unit() * 120.0f;
    const float height = whole ? 9.0f : 2.0f + Unit() * 90.0f;
    const float turn = Next() % 4 == 0 ? Unit() * 3.0f : 0.0f;
    // Mirrored: its triangles run the other way round.
    const bool mirrored = Next() % 5 == 0;
    const uint32_t kind = Next() % 4;
    const SFloat4 colour = kind == 0   ? SFloat4{1, 1, 1, 1}
                           : kind == 1 ? SFloat4{0, 0, 0, 0}
                                       : SFloat4{Unit(), Unit(), Unit(), batch % 2 ? 1.0f : Unit()};
    AddQuad(out, mirrored ? x + width : x, y, mirrored ? x : x + width, y + height, turn, colour);
  }

  std::shared_ptr<CTexture> m_rgba;
  std::shared_ptr<CTexture> m_large;
  std::shared_ptr<CTexture> m_alpha;
  uint32_t m_seed = 0;
  bool m_depthSlope = false;
};

TEST(GpuBandedFrame, EveryBandCountDrawsTheOneThreadFrame) {
  CBandedFrame frame;
  CSoftwareDevice single;
  single.SetBandCount(1);
  frame.Draw(single);
  CSurface& expected = single.GetBackBuffer();
  for (const uint32_t bands : {2u, 3u, 4u, 7u, 8u}) {
    SCOPED_TRACE(testing::Message() << bands << " bands");
    CSoftwareDevice banded;
    banded.SetBandCount(bands);
    ASSERT_EQ(banded.GetBandCount(), bands);
    frame.Draw(banded);
    CSurface& drawn = banded.GetBackBuffer();
    EXPECT_TRUE(drawn.GetColourBytes() == expected.GetColourBytes());
    EXPECT_TRUE(std::equal(drawn.GetDepthData(), drawn.GetDepthData() + CBandedFrame::kWidth * CBandedFrame::kHeight,
                           expected.GetDepthData()));
    EXPECT_TRUE(std::equal(drawn.GetStencilData(),
                           drawn.GetStencilData() + CBandedFrame::kWidth * CBandedFrame::kHeight,
                           expected.GetStencilData()));
  }
}

// Windows drawing on their own threads at once share the band workers,
// whose drawing state is their thread's: each frame is still the one-thread frame.
TEST(GpuBandedFrame, FramesDrawnOnSeveralThreadsAtOnceAreEachTheOneThreadFrame) {
  CBandedFrame frame;
  CSoftwareDevice single;
  single.SetBandCount(1);
  frame.Draw(single);
  const std::vector<uint8_t> expected = single.GetBackBuffer().GetColourBytes();
  constexpr int kWindows = 3;
  constexpr int kFrames = 4;
  std::vector<int> matching(kWindows, 0);
  std::vector<std::thread> windows;
  for (int w = 0; w < kWindows; ++w) {
    windows.emplace_back([&, w] {
      CBandedFrame own;
      CSoftwareDevice device;
      device.SetBandCount(2 + static_cast<uint32_t>(w));
      for (int f = 0; f < kFrames; ++f) {
        own.Draw(device);
        matching[w] += device.GetBackBuffer().GetColourBytes() == expected ? 1 : 0;
      }
    });
  }
  for (std::thread& window : windows) window.join();
  EXPECT_EQ(matching, std::vector<int>(kWindows, kFrames));
}

// Jobs from several threads at once, as several windows hand their bands
// over: each call runs every index exactly once and returns after all.
TEST(GpuBandPool, RunsEveryIndexOnceForConcurrentCallers) {
  CBandPool pool(4);
  constexpr uint32_t kCallers = 3;
  constexpr uint32_t kJobs = 200;
  std::vector<std::vector<int>> counts(kCallers, std::vector<int>(kJobs * 7, 0));
  std::vector<std::thread> callers;
  for (uint32_t c = 0; c < kCallers; ++c) {
    callers.emplace_back([&, c] {
      for (uint32_t job = 0; job < kJobs; ++job) {
        const uint32_t count = 1 + job % 7;
        pool.Run(count, [&](uint32_t index) { ++counts[c][job * 7 + index]; });
        for (uint32_t index = 0; index < 7; ++index) {
          ASSERT_EQ(counts[c][job * 7 + index], index < count ? 1 : 0) << "caller " << c << ", job " << job;
        }
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
}

// With a thread for each, every part of a job is under way at once: here
// each part waits for all of them to have started, which no part could if
// one only started once another had ended. Jobs follow each other closely,
// as a frame's draws do.
TEST(GpuBandPool, StartsEveryPartOfAJobTogether) {
  CBandPool pool(4);
  for (int job = 0; job < 60; ++job) {
    SCOPED_TRACE(testing::Message() << "job " << job);
    std::mutex mutex;
    std::condition_variable started;
    uint32_t starts = 0;
    uint32_t alone = 0;
    pool.Run(4, [&](uint32_t) {
      std::unique_lock<std::mutex> lock(mutex);
      ++starts;
      started.notify_all();
      if (!started.wait_for(lock, std::chrono::seconds(10), [&] { return starts == 4; })) ++alone;
    });
    ASSERT_EQ(starts, 4u);
    ASSERT_EQ(alone, 0u);
  }
}

}  // namespace
}  // namespace platform::gpu
