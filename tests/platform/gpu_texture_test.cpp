#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/gpu/cpu_program_table.h"
#include "platform/gpu/internal/texture_sampler.h"
#include "platform/gpu/texture.h"
#include "tests/platform/gpu_draw_fixture.h"

namespace platform::gpu {
namespace {

void ExpectTexelNear(const SFloat4& actual, const SFloat4& expected, float tolerance = 1e-6f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

SFloat4 Unit(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

// 4 x 2 texels: red rises along x, green along y, blue and alpha vary.
std::vector<uint8_t> GridPixels() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 80), static_cast<uint8_t>(y * 200),
                                   static_cast<uint8_t>(40 + x * 10 + y), static_cast<uint8_t>(255 - x * 60)});
    }
  }
  return pixels;
}

CTextureSampler BindGrid(ETextureFilter filter) {
  const std::vector<uint8_t> pixels = GridPixels();
  CTextureSampler sampler;
  sampler.Bind(CTexture::Create(4, 2, ETextureFormat::RGBA8, pixels.data())->GetImage(), {filter});
  return sampler;
}

SFloat4 GridTexel(int x, int y) {
  return Unit(static_cast<uint8_t>(x * 80), static_cast<uint8_t>(y * 200), static_cast<uint8_t>(40 + x * 10 + y),
              static_cast<uint8_t>(255 - x * 60));
}

TEST(GpuTexture, AcceptsOnlySidesTheDeviceTakes) {
  EXPECT_EQ(CTexture::Create(0, 4, ETextureFormat::RGBA8, nullptr), nullptr);
  EXPECT_EQ(CTexture::Create(4, -1, ETextureFormat::RGBA8, nullptr), nullptr);
  EXPECT_EQ(CTexture::Create(CTexture::kMaxSide + 1, 1, ETextureFormat::A8, nullptr), nullptr);
  const auto empty = CTexture::Create(3, 2, ETextureFormat::BGRA8, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->ReadBack().pixels, std::vector<uint8_t>(24, 0));
  EXPECT_FALSE(empty->Upload(nullptr));
}

TEST(GpuTexture, KeepsEveryFormatAsRgba) {
  const uint8_t bgra[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const uint8_t alpha[] = {9, 200};
  const auto fromBgra = CTexture::Create(2, 1, ETextureFormat::BGRA8, bgra);
  const auto fromRgba = CTexture::Create(2, 1, ETextureFormat::RGBA8, bgra);
  const auto fromAlpha = CTexture::Create(2, 1, ETextureFormat::A8, alpha);
  EXPECT_EQ(fromBgra->ReadBack().pixels, (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
  EXPECT_EQ(fromRgba->ReadBack().pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(fromAlpha->ReadBack().pixels, (std::vector<uint8_t>{255, 255, 255, 9, 255, 255, 255, 200}));

  const uint8_t next[] = {10, 20, 30, 40, 50, 60, 70, 80};
  ASSERT_TRUE(fromBgra->Upload(next));
  EXPECT_EQ(fromBgra->ReadBack().pixels, (std::vector<uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));
  EXPECT_EQ(fromBgra->GetFormat(), ETextureFormat::BGRA8);
}

// A decoded picture's bytes become the image itself: the same buffer, read
// back as a copy of them would be; a buffer of the wrong size or a
// side out of range makes no texture.
TEST(GpuTexture, AdoptsRgbaBytesOfItsSizeWithoutACopy) {
  std::vector<uint8_t> pixels = GridPixels();
  const uint8_t* buffer = pixels.data();
  const auto adopted = CTexture::CreateRgba(4, 2, std::move(pixels));
  ASSERT_NE(adopted, nullptr);
  EXPECT_EQ(adopted->GetImage()->texels.data(), buffer);
  EXPECT_EQ(adopted->GetFormat(), ETextureFormat::RGBA8);
  EXPECT_EQ(adopted->ReadBack().pixels, GridPixels());

  EXPECT_EQ(CTexture::CreateRgba(4, 2, std::vector<uint8_t>(31)), nullptr);
  EXPECT_EQ(CTexture::CreateRgba(4, 2, std::vector<uint8_t>(33)), nullptr);
  EXPECT_EQ(CTexture::CreateRgba(0, 2, {}), nullptr);
  EXPECT_EQ(CTexture::CreateRgba(CTexture::kMaxSide + 1, 1, std::vector<uint8_t>((CTexture::kMaxSide + 1) * 4)),
            nullptr);
}

TEST(GpuTexture, AnEditChangesACopySoThatAnImageHeldByADrawKeepsItsBytes) {
  const std::vector<uint8_t> alpha = {1, 2, 3, 4, 5, 6, 7, 8};
  const auto texture = CTexture::Create(4, 2, ETextureFormat::A8, alpha.data());
  ASSERT_NE(texture, nullptr);
  const std::shared_ptr<const STextureImage> held = texture->GetImage();
  ASSERT_TRUE(texture->Edit([](std::vector<uint8_t>& texels) {
    ASSERT_EQ(texels.size(), 8u) << "one byte a texel";
    texels[5] = 200;
  }));
  EXPECT_EQ(held->texels, alpha) << "the draw's image never changes under it";
  EXPECT_TRUE(texture->GetImage()->alphaOnly);
  std::vector<uint8_t> edited = alpha;
  edited[5] = 200;
  EXPECT_EQ(texture->GetImage()->texels, edited);
}

TEST(GpuTexture, TakesTheColourOfASurfaceOfItsSize) {
  CSurface surface;
  ASSERT_TRUE(surface.Resize(2, 1));
  surface.ClearColour(Unit(10, 20, 30, 40));
  const auto texture = CTexture::Create(2, 1, ETextureFormat::RGBA8, nullptr);
  const auto alpha = CTexture::Create(2, 1, ETextureFormat::A8, nullptr);
  const auto other = CTexture::Create(1, 2, ETextureFormat::RGBA8, nullptr);
  ASSERT_TRUE(texture->CopyFrom(surface));
  ASSERT_TRUE(alpha->CopyFrom(surface));
  EXPECT_FALSE(other->CopyFrom(surface));
  EXPECT_EQ(texture->ReadBack().pixels, surface.GetColourBytes());
  EXPECT_EQ(alpha->ReadBack().pixels, (std::vector<uint8_t>{255, 255, 255, 40, 255, 255, 255, 40}));
  EXPECT_EQ(other->ReadBack().pixels, std::vector<uint8_t>(8, 0));
}

// A surface copied into a texture lends it its bytes: whatever the surface
// does next (read, drawn into, cleared, resized, copied again), it and every
// image taken from it hold the bytes they would hold had the copy been made.
TEST(GpuTexture, ASurfaceCopiedIntoATextureAndTheImagesTakenKeepTheirBytes) {
  enum class ENext { Read, Draw, Clear, Resize, CopyAgain, CopyIntoAnother, DrawWhileImageHeld };
  for (const ENext next : {ENext::Read, ENext::Draw, ENext::Clear, ENext::Resize, ENext::CopyAgain,
                           ENext::CopyIntoAnother, ENext::DrawWhileImageHeld}) {
    SCOPED_TRACE(static_cast<int>(next));
    CSurface surface;
    ASSERT_TRUE(surface.Resize(3, 2));
    const auto texture = CTexture::Create(3, 2, ETextureFormat::RGBA8, nullptr);
    const auto another = CTexture::Create(3, 2, ETextureFormat::BGRA8, nullptr);
    // Frames that clear, draw a pixel and copy, so that buffers go round.
    for (uint8_t frame = 1; frame <= 4; ++frame) {
      surface.ClearColour(Unit(frame, 2 * frame, 3 * frame, 255));
      surface.GetColourData()[5] = static_cast<uint8_t>(100 + frame);
      const std::vector<uint8_t> drawn = surface.GetColourBytes();
      ASSERT_TRUE(texture->CopyFrom(surface));
      const std::shared_ptr<const STextureImage> held = texture->GetImage();
      std::vector<uint8_t> expected = drawn;
      switch (next) {
        case ENext::Read:
          break;
        case ENext::Draw:
          surface.GetColourData()[0] = 7;
          expected[0] = 7;
          break;
        case ENext::Clear:
          surface.ClearColour(Unit(9, 9, 9, 9));
          expected.assign(expected.size(), 9);
          break;
        case ENext::Resize:
          ASSERT_TRUE(surface.Resize(3, 2));
          expected.assign(expected.size(), 0);
          break;
        case ENext::CopyAgain:
          ASSERT_TRUE(texture->CopyFrom(surface));
          break;
        case ENext::CopyIntoAnother:
          ASSERT_TRUE(another->CopyFrom(surface));
          EXPECT_EQ(another->ReadBack().pixels, drawn);
          break;
        case ENext::DrawWhileImageHeld:
          surface.GetColourData()[1] = 8;
          expected[1] = 8;
          ASSERT_TRUE(texture->CopyFrom(surface));
          EXPECT_EQ(texture->GetImage()->texels, expected);
          break;
      }
      EXPECT_EQ(surface.GetColourBytes(), expected) << "frame " << int{frame};
      EXPECT_EQ(held->texels, drawn) << "frame " << int{frame};
      if (next != ENext::DrawWhileImageHeld) {
        EXPECT_EQ(texture->ReadBack().pixels, drawn) << "frame " << int{frame};
      }
    }
  }
}

TEST(GpuTextureSampler, NearestPicksTheTexelUnderTheCoordinateAndClampsAtTheEdges) {
  const CTextureSampler sampler = BindGrid(ETextureFilter::Nearest);
  struct SCase {
    SFloat2 uv;
    int x;
    int y;
  };
  const SCase cases[] = {
      {{0.125f, 0.25f}, 0, 0}, {{0.375f, 0.75f}, 1, 1}, {{0.24f, 0.49f}, 0, 0},
      {{0.26f, 0.51f}, 1, 1},  {{0.0f, 0.0f}, 0, 0},    {{1.0f, 1.0f}, 3, 1},
      {{-3.0f, 0.25f}, 0, 0},  {{7.0f, -1.0f}, 3, 0},   {{NAN, NAN}, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uv.x << "," << c.uv.y);
    ExpectTexelNear(sampler.Sample(c.uv), GridTexel(c.x, c.y));
  }
}

TEST(GpuTextureSampler, BilinearIsExactAtTexelCentresAndWeighsItsNeighboursBetween) {
  const CTextureSampler sampler = BindGrid(ETextureFilter::Bilinear);
  const auto mix = [](const SFloat4& a, const SFloat4& b, float t) {
    return SFloat4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  };
  // Centres.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      ExpectTexelNear(sampler.Sample({(x + 0.5f) / 4, (y + 0.5f) / 2}), GridTexel(x, y));
    }
  }
  // Half and a quarter of the way to the right-hand neighbour.
  ExpectTexelNear(sampler.Sample({0.25f, 0.25f}), mix(GridTexel(0, 0), GridTexel(1, 0), 0.5f));
  ExpectTexelNear(sampler.Sample({0.1875f, 0.25f}), mix(GridTexel(0, 0), GridTexel(1, 0), 0.25f));
  // The middle of four texels.
  ExpectTexelNear(sampler.Sample({0.5f, 0.5f}),
                  mix(mix(GridTexel(1, 0), GridTexel(2, 0), 0.5f), mix(GridTexel(1, 1), GridTexel(2, 1), 0.5f), 0.5f));
  // The texture's edges and beyond: the outer texels, clamped.
  ExpectTexelNear(sampler.Sample({0.0f, 0.25f}), GridTexel(0, 0));
  ExpectTexelNear(sampler.Sample({1.0f, 0.75f}), GridTexel(3, 1));
  ExpectTexelNear(sampler.Sample({-5.0f, 9.0f}), GridTexel(0, 1));
  ExpectTexelNear(sampler.Sample({0.0f, 0.0f}), GridTexel(0, 0));
}

TEST(GpuTextureSampler, LoadsTexelsUnfilteredAndTellsItsSize) {
  const CTextureSampler sampler = BindGrid(ETextureFilter::Bilinear);
  EXPECT_EQ(sampler.GetWidth(), 4);
  EXPECT_EQ(sampler.GetHeight(), 2);
  ExpectTexelNear(sampler.Load(2, 1), GridTexel(2, 1));
  for (const auto& [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 2}, {0, -1}}) {
    EXPECT_EQ(sampler.Load(x, y), SFloat4{}) << x << "," << y;
  }
  const uint8_t alpha[] = {51, 255};
  CTextureSampler alphaOnly;
  alphaOnly.Bind(CTexture::Create(2, 1, ETextureFormat::A8, alpha)->GetImage(), {});
  ExpectTexelNear(alphaOnly.Sample({0.5f, 0.5f}), {1, 1, 1, (51 + 255) / 2.0f / 255.0f});
  ExpectTexelNear(alphaOnly.Load(0, 0), {1, 1, 1, 0.2f});
  CTextureSampler unbound;
  EXPECT_EQ(unbound.Sample({0.5f, 0.5f}), SFloat4{});
  EXPECT_EQ(unbound.GetWidth(), 0);
}

class GpuTextureDraw : public CGpuDrawTest {
 protected:
  // A sprite quad over pixels [x0, x1) x [y0, y1) reading uv0..uv1, with a colour and texture slot.
  static void AddSprite(std::vector<SSpriteVertex>* out, const SFloat4 corners[4], SFloat2 uv0, SFloat2 uv1,
                        const SFloat4& colour, float slot) {
    const SSpriteVertex tl{{corners[0].x, corners[0].y, 0}, colour, {uv0.x, uv0.y}, slot};
    const SSpriteVertex tr{{corners[1].x, corners[1].y, 0}, colour, {uv1.x, uv0.y}, slot};
    const SSpriteVertex br{{corners[2].x, corners[2].y, 0}, colour, {uv1.x, uv1.y}, slot};
    const SSpriteVertex bl{{corners[3].x, corners[3].y, 0}, colour, {uv0.x, uv1.y}, slot};
    out->insert(out->end(), {tl, tr, br, tl, br, bl});
  }

  void DrawSprites(const SCpuProgram* program, const std::vector<SSpriteVertex>& vertices) {
    m_device.SetProgram(program);
    m_device.SetVertexBuffer(vertices.data(), vertices.size() * sizeof(SSpriteVertex), sizeof(SSpriteVertex));
    m_device.DrawTriangles(0, static_cast<uint32_t>(vertices.size()));
  }
};

TEST_F(GpuTextureDraw, EachSpriteReadsTheUnitItsVerticesName) {
  MakeTarget(16, 2);
  std::vector<SSpriteVertex> vertices;
  for (uint32_t unit = 0; unit < kTextureUnitCount; ++unit) {
    const uint8_t texel[] = {static_cast<uint8_t>(unit * 16), 7, 9, 255};
    m_device.SetTexture(unit, CTexture::Create(1, 1, ETextureFormat::RGBA8, texel));
    const SFloat4 corners[4] = {At(unit, 0), At(unit + 1, 0), At(unit + 1, 2), At(unit, 2)};
    AddSprite(&vertices, corners, {0, 0}, {1, 1}, {1, 1, 1, 1}, static_cast<float>(unit));
  }
  DrawSprites(CCpuProgramTable::GetInstance().Find("ShaderSprite2D"), vertices);
  for (int32_t unit = 0; unit < 16; ++unit) {
    EXPECT_EQ(Pixel(unit, 1), (std::array<uint8_t, 4>{static_cast<uint8_t>(unit * 16), 7, 9, 255})) << unit;
  }
}

// ShaderSprite2D without its fast path: every pixel goes through the pixel stage.
const SCpuProgram& SlowSprite() {
  static const SCpuProgram program = MakeCpuProgram<SSpriteVertex, SSpriteVaryings>(
      [](const SSpriteVertex& v, const SShaderResources&) { return ShaderSprite2DVertex(v); },
      [](const SSpriteVaryings& v, const SShaderResources& r) { return ShaderSprite2DPixel(v, r.textures); });
  return program;
}

TEST_F(GpuTextureDraw, SpecialisedSpansDrawWhatThePixelStageDraws) {
  // 5 x 3 texels of assorted colours, drawn in ways that take each fast path.
  std::vector<uint8_t> rgba;
  std::vector<uint8_t> alpha;
  for (int i = 0; i < 15; ++i) {
    rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i * 13),
                             static_cast<uint8_t>((i * 71) % 256), static_cast<uint8_t>(40 + i * 14)});
    alpha.push_back(static_cast<uint8_t>((i * 97) % 256));
  }
  struct SCase {
    const char* name;
    SFloat4 corners[4];  // pixel coordinates in x, y
    SFloat2 uv0;
    SFloat2 uv1;
    SFloat4 colour;
    bool exact;  // one texel per pixel on texel centres, unmodulated
  };
  const SCase cases[] = {
      {"one to one", {{3, 2}, {8, 2}, {8, 5}, {3, 5}}, {0, 0}, {1, 1}, {1, 1, 1, 1}, true},
      {"one to one, tinted", {{3, 2}, {8, 2}, {8, 5}, {3, 5}}, {0, 0}, {1, 1}, {0.5f, 1, 0.25f, 0.8f}, false},
      {"one to one, clamped", {{0, 0}, {9, 0}, {9, 6}, {0, 6}}, {-0.4f, -0.5f}, {1.4f, 1.5f}, {1, 1, 1, 1}, false},
      {"magnified", {{1, 1}, {18, 1}, {18, 12}, {1, 12}}, {0, 0}, {1, 1}, {1, 1, 1, 1}, false},
      {"magnified, tinted", {{0, 0}, {19, 0}, {19, 14}, {0, 14}}, {0, 0}, {1, 1}, {0.7f, 0.2f, 1.0f, 0.6f}, false},
      {"minified, tinted",
       {{2, 3}, {5.5f, 3}, {5.5f, 4.75f}, {2, 4.75f}},
       {0, 0},
       {1, 1},
       {0.9f, 0.3f, 0.6f, 0.5f},
       false},
      {"rotated", {{10, 1}, {19, 6}, {13, 14}, {4, 9}}, {0.1f, 0}, {0.9f, 1.2f}, {1, 1, 1, 1}, false},
  };
  MakeTarget(20, 15);
  for (const ETextureFormat format : {ETextureFormat::RGBA8, ETextureFormat::A8}) {
    for (const ETextureFilter filter : {ETextureFilter::Nearest, ETextureFilter::Bilinear}) {
      for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (format == ETextureFormat::A8 ? " A8" : " RGBA8")
                                        << (filter == ETextureFilter::Nearest ? " nearest" : " bilinear"));
        const auto texture = CTexture::Create(5, 3, format, format == ETextureFormat::A8 ? alpha.data() : rgba.data());
        std::vector<SSpriteVertex> vertices;
        SFloat4 corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = At(c.corners[i].x, c.corners[i].y);
        AddSprite(&vertices, corners, c.uv0, c.uv1, c.colour, 0.0f);
        std::vector<uint8_t> frames[2];
        for (int slow = 0; slow < 2; ++slow) {
          MakeTarget(20, 15);
          m_device.SetTexture(0, texture);
          m_device.SetSampler(0, {filter});
          DrawSprites(slow ? &SlowSprite() : CCpuProgramTable::GetInstance().Find("ShaderSprite2D"), vertices);
          frames[slow] = m_device.GetRenderTarget().GetColourBytes();
        }
        int drawn = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) {
          drawn += frames[1][i] != 0;
          if (c.exact) {
            ASSERT_EQ(frames[0][i], frames[1][i]) << "byte " << i;
          } else {
            ASSERT_NEAR(frames[0][i], frames[1][i], 1) << "byte " << i;
          }
        }
        EXPECT_GE(drawn, 4);
      }
    }
  }
}

TEST_F(GpuTextureDraw, ImagesUploadedWhileDrawingAreNeverSeenTorn) {
  MakeTarget(32, 32);
  const auto uniform = [](uint8_t value) { return std::vector<uint8_t>(32 * 32 * 4, value); };
  const std::vector<uint8_t> first = uniform(0);
  const auto texture = CTexture::Create(32, 32, ETextureFormat::RGBA8, first.data());
  m_device.SetTexture(0, texture);
  std::vector<SSpriteVertex> vertices;
  const SFloat4 corners[4] = {At(0, 0), At(32, 0), At(32, 32), At(0, 32)};
  AddSprite(&vertices, corners, {0, 0}, {1, 1}, {1, 1, 1, 1}, 0.0f);

  constexpr int kUploads = 200;
  std::atomic<bool> uploaded{false};
  std::thread loader([&] {
    for (int k = 1; k <= kUploads; ++k) {
      const std::vector<uint8_t> pixels = uniform(static_cast<uint8_t>(k));
      texture->Upload(pixels.data());
    }
    uploaded = true;
  });
  int frames = 0;
  uint8_t last = 0;
  bool torn = false;
  bool backwards = false;
  while (!uploaded.load() || frames < 20) {
    DrawSprites(CCpuProgramTable::GetInstance().Find("ShaderSprite2D"), vertices);
    const std::vector<uint8_t>& bytes = m_device.GetRenderTarget().GetColourBytes();
    const uint8_t seen = bytes[0];
    torn = torn || std::any_of(bytes.begin(), bytes.end(), [&](uint8_t b) { return b != seen; });
    backwards = backwards || seen < last;
    last = seen;
    ++frames;
  }
  loader.join();
  EXPECT_FALSE(torn);
  EXPECT_FALSE(backwards);
  DrawSprites(CCpuProgramTable::GetInstance().Find("ShaderSprite2D"), vertices);
  EXPECT_EQ(Pixel(31, 31)[0], kUploads);
}

}  // namespace
}  // namespace platform::gpu
