#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gpu/builtin_program_io.h"
#include "platform/gpu/cpu_program_table.h"
#include "platform/gpu/software_device.h"
#include "tests/platform/gpu_draw_fixture.h"
#include "tests/support/noise_pixels.h"

namespace platform::gpu {
namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;

enum class EBlend { Opaque, Premultiplied, Additive };

// A sprite in pixel coordinates (y down), drawn as a draw of its own.
struct SQuad {
  float x0, y0, x1, y1;
  SFloat4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  int texture = 0;
  EBlend blend = EBlend::Premultiplied;
  // Off when empty.
  SRect scissor;
  float turn = 0.0f;
  bool nearest = false;
  // Writes stencil 1 (a mask), or is drawn only where the stencil is 1.
  bool mask = false;
  bool masked = false;
};

// What a frame draws: its sprites in order, then the batch (sprites of one
// indexed draw), then a perspective triangle partly behind the eye.
struct SScene {
  std::vector<SQuad> quads;
  std::vector<SQuad> batch;
  // Sprites over everything else.
  std::vector<SQuad> overlay;
  // The second texture's contents; a new value uploads new pixels.
  uint32_t picture = 1;
  SRect viewport;
  bool perspective = false;
  // Unused vertices and indices before the batch's in their buffers.
  uint16_t batchOffset = 2;
  int32_t width = kWidth;
  int32_t height = kHeight;
};

std::vector<uint8_t> Noise(size_t bytes, uint32_t seed) { return pixeltest::NoisePixels(bytes, seed, true); }

// Draws scenes the same way on any device, so that a tracked frame can be
// compared byte for byte with the scene drawn whole.
class CSceneDrawer {
 public:
  CSceneDrawer() {
    m_textures[0] = CTexture::Create(13, 9, ETextureFormat::RGBA8, Noise(13 * 9 * 4, 88172645u).data());
    m_textures[1] = CTexture::Create(32, 24, ETextureFormat::RGBA8, Noise(32 * 24 * 4, 1u).data());
    m_textures[2] = CTexture::Create(7, 11, ETextureFormat::A8, Noise(7 * 11, 7u).data());
  }

  void Draw(CSoftwareDevice& device, const SScene& scene) {
    if (scene.picture != m_picture) {
      m_picture = scene.picture;
      m_textures[1]->Upload(Noise(32 * 24 * 4, scene.picture).data());
    }
    m_width = scene.width;
    m_height = scene.height;
    const SCpuProgram* sprite = CCpuProgramTable::GetInstance().Find("ShaderSprite2D");
    ASSERT_NE(sprite, nullptr);
    device.SetViewport(scene.viewport);
    DrawQuads(device, sprite, scene.quads);
    if (!scene.batch.empty()) DrawBatch(device, sprite, scene.batch, scene.batchOffset);
    if (scene.perspective) DrawPerspective(device);
    DrawQuads(device, sprite, scene.overlay);
    device.SetVertexBuffer(nullptr, 0, 0);
    device.SetIndexBuffer(nullptr, 0);
  }

  // Draws `scene` whole on a fresh device, as an untracked frame.
  std::vector<uint8_t> Reference(const SScene& scene) {
    CSoftwareDevice device;
    EXPECT_TRUE(device.CreateSwapChain(scene.width, scene.height));
    CSurface& target = device.GetBackBuffer();
    target.ClearColour({0.0f, 0.0f, 0.0f, 1.0f});
    target.ClearDepth(1.0f);
    target.ClearStencil(0);
    Draw(device, scene);
    return target.GetColourBytes();
  }

 private:
  void Bind(CSoftwareDevice& device, const SQuad& quad) {
    device.SetTexture(0, m_textures[quad.texture]);
    device.SetSampler(0, {quad.nearest ? ETextureFilter::Nearest : ETextureFilter::Bilinear});
    SBlendState blend;
    if (quad.blend == EBlend::Premultiplied) {
      blend = {true,     EBlendFactor::One, EBlendFactor::InvSrcAlpha, EBlendFactor::One, EBlendFactor::InvSrcAlpha,
               kWriteAll};
    } else if (quad.blend == EBlend::Additive) {
      blend = {true, EBlendFactor::One, EBlendFactor::One, EBlendFactor::One, EBlendFactor::One, kWriteAll};
    }
    device.SetBlendState(blend);
    SRasterizerState raster;
    raster.scissor = !quad.scissor.IsEmpty();
    device.SetScissorRect(quad.scissor);
    device.SetRasterizerState(raster);
    SDepthStencilState depthStencil;
    if (quad.mask) depthStencil.stencil = EStencilMode::WriteReference;
    if (quad.masked) depthStencil.stencil = EStencilMode::TestEqual;
    depthStencil.stencilReference = 1;
    device.SetDepthStencilState(depthStencil);
  }

  void DrawQuads(CSoftwareDevice& device, const SCpuProgram* sprite, const std::vector<SQuad>& quads) {
    for (const SQuad& quad : quads) {
      Bind(device, quad);
      std::vector<SSpriteVertex> vertices;
      AddQuad(&vertices, quad);
      device.SetProgram(sprite);
      device.SetVertexBuffer(vertices.data(), vertices.size() * sizeof(SSpriteVertex), sizeof(SSpriteVertex));
      device.DrawTriangles(0, static_cast<uint32_t>(vertices.size()));
    }
  }

  void AddQuad(std::vector<SSpriteVertex>* out, const SQuad& quad) const {
    const float cx = (quad.x0 + quad.x1) * 0.5f;
    const float cy = (quad.y0 + quad.y1) * 0.5f;
    const auto corner = [&](float x, float y, float u, float v) {
      const float dx = x - cx;
      const float dy = y - cy;
      const float px = cx + dx * std::cos(quad.turn) - dy * std::sin(quad.turn);
      const float py = cy + dx * std::sin(quad.turn) + dy * std::cos(quad.turn);
      return SSpriteVertex{
          {px / static_cast<float>(m_width) * 2.0f - 1.0f, 1.0f - py / static_cast<float>(m_height) * 2.0f, 0.0f},
          quad.colour,
          {u, v},
          0.0f};
    };
    const SSpriteVertex tl = corner(quad.x0, quad.y0, 0, 0);
    const SSpriteVertex tr = corner(quad.x1, quad.y0, 1, 0);
    const SSpriteVertex br = corner(quad.x1, quad.y1, 1, 1);
    const SSpriteVertex bl = corner(quad.x0, quad.y1, 0, 1);
    out->insert(out->end(), {tl, tr, br, tl, br, bl});
  }

  // The batch's corners, four a sprite, after `offset` unused vertices,
  // through indices that start past as many unused entries.
  void DrawBatch(CSoftwareDevice& device, const SCpuProgram* sprite, const std::vector<SQuad>& batch, uint16_t offset) {
    Bind(device, batch.front());
    m_batchVertices.assign(offset, SSpriteVertex{});
    m_batchIndices.assign(offset, 0);
    for (const SQuad& quad : batch) {
      std::vector<SSpriteVertex> six;
      AddQuad(&six, quad);
      const auto base = static_cast<uint16_t>(m_batchVertices.size());
      m_batchVertices.insert(m_batchVertices.end(), {six[0], six[1], six[2], six[5]});
      m_batchIndices.insert(m_batchIndices.end(),
                            {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                             static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
    device.SetProgram(sprite);
    device.SetVertexBuffer(m_batchVertices.data(), m_batchVertices.size() * sizeof(SSpriteVertex),
                           sizeof(SSpriteVertex));
    device.SetIndexBuffer(m_batchIndices.data(), m_batchIndices.size());
    device.DrawIndexedTriangles(static_cast<uint32_t>(m_batchIndices.size() - offset), offset);
  }

  void DrawPerspective(CSoftwareDevice& device) {
    device.SetBlendState({true, EBlendFactor::SrcAlpha, EBlendFactor::InvSrcAlpha, EBlendFactor::One,
                          EBlendFactor::InvSrcAlpha, kWriteAll});
    device.SetRasterizerState({});
    device.SetDepthStencilState({});
    m_probes = {{{-0.8f, -0.9f, 0.3f, 1.0f}, {0.9f, 0.2f, 0.1f, 0.6f}},
                {{0.6f, -0.4f, 0.3f, -0.5f}, {0.1f, 0.9f, 0.2f, 0.6f}},
                {{0.2f, 0.7f, 0.3f, 2.0f}, {0.2f, 0.3f, 0.9f, 0.6f}}};
    device.SetProgram(&ProbeProgram());
    device.SetVertexBuffer(m_probes.data(), m_probes.size() * sizeof(SProbeVertex), sizeof(SProbeVertex));
    device.DrawTriangles(0, 3);
  }

  std::shared_ptr<CTexture> m_textures[3];
  uint32_t m_picture = 1;
  int32_t m_width = kWidth;
  int32_t m_height = kHeight;
  std::vector<SSpriteVertex> m_batchVertices;
  std::vector<uint16_t> m_batchIndices;
  std::vector<SProbeVertex> m_probes;
};

SQuad Quad(float x0, float y0, float x1, float y1, int texture = 0, EBlend blend = EBlend::Premultiplied,
           SFloat4 colour = {1.0f, 1.0f, 1.0f, 1.0f}) {
  SQuad quad;
  quad.x0 = x0;
  quad.y0 = y0;
  quad.x1 = x1;
  quad.y1 = y1;
  quad.texture = texture;
  quad.blend = blend;
  quad.colour = colour;
  return quad;
}

SScene BaseScene() {
  SScene scene;
  SQuad turned = Quad(40, 30, 110, 90, 0, EBlend::Premultiplied, {0.8f, 0.6f, 1.0f, 0.7f});
  turned.turn = 0.3f;
  SQuad nearest = Quad(90, 20, 130, 60, 2, EBlend::Additive);
  nearest.nearest = true;
  SQuad clipped = Quad(120, 70, 150, 110, 1, EBlend::Premultiplied, {0.5f, 0.5f, 0.5f, 0.5f});
  clipped.scissor = {118, 75, 140, 100};
  // A translucent background: what is drawn twice shows.
  scene.quads = {Quad(0, 0, kWidth, kHeight, 0, EBlend::Premultiplied, {0.2f, 0.25f, 0.3f, 0.6f}),
                 Quad(10, 12, 70, 50, 1), turned, nearest, clipped};
  scene.batch = {Quad(20, 80, 35, 95), Quad(50, 95, 66, 111), Quad(140, 5, 156, 20), Quad(100, 100, 112, 112)};
  scene.overlay = {Quad(30, 30, 50, 50, 1),
                   Quad(130, 90, 150, 105, 0, EBlend::Premultiplied, {0.5f, 0.5f, 0.5f, 0.5f})};
  return scene;
}

struct STrackedCase {
  const char* name;
  std::function<void(SScene&)> change;
  // The draws that differ lie in a small part of the frame.
  bool partial;
};

const STrackedCase kTrackedCases[] = {
    {"a moved sprite", [](SScene& s) { s.quads[1].x0 += 3, s.quads[1].x1 += 3; }, true},
    {"a sprite moved by a fraction of a pixel", [](SScene& s) { s.quads[4].y0 += 0.3f, s.quads[4].y1 += 0.3f; }, true},
    {"a texture uploaded anew", [](SScene& s) { s.picture = 99; }, false},
    {"an alpha change", [](SScene& s) { s.quads[2].colour.w = 0.35f; }, false},
    {"a clip change",
     [](SScene& s) {
       s.quads[4].scissor = {121, 72, 135, 105};
     },
     true},
    {"a sprite under others recoloured",
     [](SScene& s) {
       s.quads[2].colour = {0.3f, 0.9f, 0.4f, 0.9f};
     },
     false},
    {"a sprite turned", [](SScene& s) { s.quads[3].turn = 0.2f; }, true},
    {"a sampler change", [](SScene& s) { s.quads[1].nearest = true; }, true},
    {"a sprite added under the batch", [](SScene& s) { s.quads.push_back(Quad(60, 60, 80, 75)); }, false},
    {"a sprite added on top", [](SScene& s) { s.overlay.push_back(Quad(60, 60, 80, 75, 2)); }, true},
    {"a sprite on top removed", [](SScene& s) { s.overlay.pop_back(); }, true},
    {"a sprite removed from the middle", [](SScene& s) { s.quads.erase(s.quads.begin() + 3); }, false},
    {"a sprite moved inside the batch", [](SScene& s) { s.batch[1].x0 -= 4, s.batch[1].x1 -= 4; }, true},
    {"a sprite added to the batch", [](SScene& s) { s.batch.push_back(Quad(100, 100, 110, 110, 0)); }, true},
    {"a stencil mask and a sprite drawn through it added",
     [](SScene& s) {
       SQuad mask = Quad(30, 40, 60, 70, 0, EBlend::Premultiplied, {0, 0, 0, 0});
       mask.mask = true;
       SQuad masked = Quad(20, 30, 90, 100, 0, EBlend::Opaque, {0.9f, 0.9f, 0.1f, 1});
       masked.masked = true;
       s.quads.insert(s.quads.begin() + 1, mask);
       s.quads.push_back(masked);
     },
     false},
    {"a viewport change",
     [](SScene& s) {
       s.viewport = {10, 5, 150, 115};
     },
     false},
    {"a triangle partly behind the eye added", [](SScene& s) { s.perspective = true; }, false},
    {"a resize", [](SScene& s) { s.width = 150, s.height = 130; }, false},
};

// Frames drawn through the device's tracking, against each frame drawn whole.
class CTrackedFrameTest : public testing::Test {
 protected:
  // A tracked frame of the scene, presented when it changed; the bytes the
  // window shows after it.
  bool TrackedFrame(const SScene& scene) {
    const CSurface& buffer = std::as_const(m_device).GetBackBuffer();
    if (scene.width != buffer.GetWidth() || scene.height != buffer.GetHeight()) {
      EXPECT_TRUE(m_device.ResizeSwapChain(scene.width, scene.height));
    }
    m_device.BeginTrackedFrame();
    m_drawer.Draw(m_device, scene);
    const bool changed = m_device.FinishTrackedFrame();
    EXPECT_EQ(m_device.GetFinishedFrame().GetColourBytes(), m_drawer.Reference(scene))
        << "the finished frame before it is presented";
    m_device.Present();
    return changed;
  }
  const std::vector<uint8_t>& Shown() const { return m_device.GetFrontBuffer().GetColourBytes(); }
  int64_t DamageArea() const {
    const SRect& d = m_device.GetTrackedDamage();
    return d.IsEmpty() ? 0 : int64_t{d.right - d.left} * (d.bottom - d.top);
  }

  void SetUp() override { ASSERT_TRUE(m_device.CreateSwapChain(kWidth, kHeight)); }

  CSoftwareDevice m_device;
  CSceneDrawer m_drawer;
};

TEST_F(CTrackedFrameTest, EveryChangeShowsTheBytesOfTheFrameDrawnWholeAndBack) {
  for (const STrackedCase& c : kTrackedCases) {
    SCOPED_TRACE(c.name);
    const SScene before = BaseScene();
    SScene after = before;
    c.change(after);
    ASSERT_TRUE(m_device.ResizeSwapChain(kWidth, kHeight));
    EXPECT_TRUE(TrackedFrame(before)) << "the first frame after a resize is drawn";
    EXPECT_FALSE(TrackedFrame(before)) << "the same frame again";
    EXPECT_EQ(Shown(), m_drawer.Reference(before));
    EXPECT_TRUE(TrackedFrame(after));
    EXPECT_EQ(Shown(), m_drawer.Reference(after));
    if (c.partial) {
      EXPECT_LT(DamageArea(), int64_t{kWidth} * kHeight / 3) << "only what differs is drawn";
    }
    EXPECT_TRUE(TrackedFrame(before)) << "and back";
    EXPECT_EQ(Shown(), m_drawer.Reference(before));
    EXPECT_FALSE(TrackedFrame(before));
    EXPECT_EQ(Shown(), m_drawer.Reference(before));
  }
}

TEST_F(CTrackedFrameTest, AnUnchangedFrameDrawsAndPresentsNothingNew) {
  const SScene scene = BaseScene();
  ASSERT_TRUE(TrackedFrame(scene));
  const std::vector<uint8_t> shown = Shown();
  // The back buffer holds the frame before: drawing into it would show.
  m_device.BeginTrackedFrame();
  m_drawer.Draw(m_device, scene);
  EXPECT_FALSE(m_device.FinishTrackedFrame());
  EXPECT_TRUE(m_device.GetTrackedDamage().IsEmpty());
  EXPECT_EQ(&m_device.GetFinishedFrame(), &m_device.GetFrontBuffer());
  m_device.Present();
  EXPECT_EQ(Shown(), shown) << "a present of an unchanged frame shows it again";
}

TEST_F(CTrackedFrameTest, TheSameDrawsFromAnotherPlaceInTheirBuffersAreUnchanged) {
  SScene scene = BaseScene();
  ASSERT_TRUE(TrackedFrame(scene));
  scene.batchOffset = 7;
  EXPECT_FALSE(TrackedFrame(scene));
  EXPECT_EQ(Shown(), m_drawer.Reference(scene));
}

TEST_F(CTrackedFrameTest, AnUntrackedFrameBetweenMakesTheNextTrackedOneWhole) {
  const SScene scene = BaseScene();
  ASSERT_TRUE(TrackedFrame(scene));
  // Drawn straight into the back buffer and presented: the window shows
  // something the last tracked frame did not draw.
  m_device.GetBackBuffer().ClearColour({1.0f, 0.0f, 0.0f, 1.0f});
  m_device.Present();
  EXPECT_TRUE(TrackedFrame(scene));
  EXPECT_EQ(m_device.GetTrackedDamage(), (SRect{0, 0, kWidth, kHeight}));
  EXPECT_EQ(Shown(), m_drawer.Reference(scene));
}

TEST_F(CTrackedFrameTest, WritingIntoTheBufferOutsideATrackedFrameMakesTheNextOneWhole) {
  // The frame stays in the one buffer it is shown from; a draw or a clear
  // there outside a tracked frame, not presented, leaves pixels no tracked
  // frame knows of.
  struct SCase {
    const char* name;
    std::function<void(CSoftwareDevice&)> write;
  };
  const SCase cases[] = {
      {"a draw", [this](CSoftwareDevice& device) { m_drawer.Draw(device, BaseScene()); }},
      {"a clear of the back buffer",
       [](CSoftwareDevice& device) {
         device.GetBackBuffer().ClearColour({1.0f, 0.0f, 0.0f, 1.0f});
       }},
      {"a clear of the render target",
       [](CSoftwareDevice& device) {
         device.GetRenderTarget().ClearColour({0.0f, 1.0f, 0.0f, 1.0f});
       }},
  };
  const SScene scene = BaseScene();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    TrackedFrame(scene);
    c.write(m_device);
    EXPECT_TRUE(TrackedFrame(scene));
    EXPECT_EQ(m_device.GetTrackedDamage(), (SRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(Shown(), m_drawer.Reference(scene));
  }
}

TEST_F(CTrackedFrameTest, StoppingTheTrackingDrawsWhatWasKeptAndTheRestAtOnce) {
  const SScene scene = BaseScene();
  ASSERT_TRUE(TrackedFrame(scene));
  m_device.BeginTrackedFrame();
  SScene first = scene;
  first.batch.clear();
  m_drawer.Draw(m_device, first);
  m_device.StopTracking();
  EXPECT_FALSE(m_device.IsTracking());
  SScene rest;
  rest.batch = scene.batch;
  m_drawer.Draw(m_device, rest);
  EXPECT_TRUE(m_device.FinishTrackedFrame());
  EXPECT_EQ(m_device.GetFinishedFrame().GetColourBytes(), m_drawer.Reference(scene));
  m_device.Present();
  EXPECT_TRUE(TrackedFrame(scene)) << "the frame after is drawn whole";
  EXPECT_EQ(m_device.GetTrackedDamage(), (SRect{0, 0, kWidth, kHeight}));
}

// The device keeps what the last tracked frame read, to compare the next one
// with, and nothing older: a picture replaced by an upload, or no longer
// drawn, is let go by the frame after.
TEST(CTrackedFrameInputsTest, APictureReplacedOrNoLongerDrawnIsNotKept) {
  CSoftwareDevice device;
  ASSERT_TRUE(device.CreateSwapChain(kWidth, kHeight));
  const SCpuProgram* sprite = CCpuProgramTable::GetInstance().Find("ShaderSprite2D");
  ASSERT_NE(sprite, nullptr);
  std::shared_ptr<CTexture> texture = CTexture::Create(8, 8, ETextureFormat::RGBA8, Noise(8 * 8 * 4, 5u).data());
  // A frame of `draws` sprites of the texture side by side.
  const auto frame = [&](int draws) {
    device.BeginTrackedFrame();
    for (int i = 0; i < draws; ++i) {
      const float left = -1.0f + 0.4f * static_cast<float>(i);
      const auto corner = [](float x, float y, float u, float v) {
        return SSpriteVertex{{x, y, 0.0f}, {1, 1, 1, 1}, {u, v}, 0.0f};
      };
      const std::vector<SSpriteVertex> vertices = {corner(left, 0.5f, 0, 0),         corner(left + 0.3f, 0.5f, 1, 0),
                                                   corner(left + 0.3f, -0.5f, 1, 1), corner(left, 0.5f, 0, 0),
                                                   corner(left + 0.3f, -0.5f, 1, 1), corner(left, -0.5f, 0, 1)};
      device.SetProgram(sprite);
      device.SetTexture(0, texture);
      device.SetVertexBuffer(vertices.data(), vertices.size() * sizeof(SSpriteVertex), sizeof(SSpriteVertex));
      device.DrawTriangles(0, static_cast<uint32_t>(vertices.size()));
    }
    device.SetTexture(0, nullptr);
    device.SetVertexBuffer(nullptr, 0, 0);
    device.FinishTrackedFrame();
    device.Present();
  };
  frame(3);
  const std::weak_ptr<const STextureImage> first = texture->GetImage();
  ASSERT_TRUE(texture->Upload(Noise(8 * 8 * 4, 6u).data()));
  frame(3);
  EXPECT_TRUE(first.expired()) << "the image the upload replaced";
  const std::weak_ptr<const STextureImage> second = texture->GetImage();
  const std::weak_ptr<CTexture> drawn = texture;
  frame(1);
  frame(0);
  texture.reset();
  EXPECT_TRUE(drawn.expired()) << "the texture no frame to compare with draws";
  EXPECT_TRUE(second.expired());
}

}  // namespace
}  // namespace platform::gpu
