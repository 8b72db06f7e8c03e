#include "tndpokerlib/controls/poker_control_programs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "libvint/render/gpu_buffer_object.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/texture.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"

namespace {

using tndpokerlib::STndHelperVertex;

constexpr int32_t kSize = 800;
constexpr int32_t kHeight = 600;

template <class T>
std::shared_ptr<libvint::IGPUBufferObject> MakeBuffer(libvint::IVideoDriver& driver, int32_t kind,
                                                      const std::vector<T>& values) {
  return driver.CreateBuffer(values.data(), kind, libvint::kGPUBufferStatic,
                             static_cast<uint32_t>(values.size() * sizeof(T)), sizeof(T), 0);
}

// The three programs drawn straight through the driver over the whole
// target, with helper points (-1, -1) to (1, 1) across it (y up) or, for the
// avatar, 0 at the top edge to 1 at the bottom, a flat texture of one colour
// and blending that writes what the program outputs, so that read-back
// pixels are the program's results (a discarded pixel keeps the black clear).
class CPokerControlProgramsTest : public controlstest::CControlsTest {
 protected:
  platform::gpu::SRgbaImage Draw(const char* name, const platform::gpu::SFloat4& colour, uint8_t textureAlpha,
                                 bool unitHelpers, const std::function<void(libvint::IGPUProgram&)>& uniforms,
                                 bool bindTexture = true) {
    libvint::IGPUProgram* program = m_driver.GetGPUProgram(name);
    EXPECT_NE(program, nullptr) << name;
    if (!program) return {};
    const std::vector<uint8_t> texels(4 * 4, 0xFF);
    std::vector<uint8_t> pixels = texels;
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = textureAlpha;
    const std::shared_ptr<libvint::ITexture> texture = m_driver.CreateTexture(pixels.data(), 2, 2, 5);
    const float top = unitHelpers ? 0.0f : 1.0f;
    const float bottom = unitHelpers ? 1.0f : -1.0f;
    const float left = unitHelpers ? 0.0f : -1.0f;
    const std::vector<STndHelperVertex> quad = {{{-1.0f, 1.0f, 0.0f}, colour, {0.0f, 0.0f}, {left, top}},
                                                {{1.0f, 1.0f, 0.0f}, colour, {1.0f, 0.0f}, {1.0f, top}},
                                                {{-1.0f, -1.0f, 0.0f}, colour, {0.0f, 1.0f}, {left, bottom}},
                                                {{1.0f, -1.0f, 0.0f}, colour, {1.0f, 1.0f}, {1.0f, bottom}}};
    auto vertices = MakeBuffer(m_driver, libvint::kGPUBufferVertex, quad);
    auto indices = MakeBuffer(m_driver, libvint::kGPUBufferIndex, kQuadIndices);
    m_driver.BeginFrame(true, true, true);
    m_driver.SetBlendFactors(1, 0);
    program->Begin();
    vertices->Bind();
    indices->Bind();
    m_driver.SetTexture(0, bindTexture ? texture.get() : nullptr);
    uniforms(*program);
    program->Apply();
    m_driver.DrawIndexed(6);
    program->End();
    m_driver.SetTexture(0, nullptr);
    return m_driver.GetDevice()->GetBackBuffer().ReadBack();
  }
  // The pixel whose helper point lies nearest (hx, hy) of the centred square.
  static SPixel AtHelper(const platform::gpu::SRgbaImage& frame, float hx, float hy) {
    const auto x = static_cast<int32_t>((hx + 1.0f) / 2.0f * kSize);
    const auto y = static_cast<int32_t>((1.0f - hy) / 2.0f * kHeight);
    return PixelAt(frame, std::clamp(x, 0, kSize - 1), std::clamp(y, 0, kHeight - 1));
  }
  // The helper point at `turn` turns clockwise from 12 o'clock, radius r.
  static SPixel AtTurn(const platform::gpu::SRgbaImage& frame, float turn, float r = 0.8f) {
    return AtHelper(frame, r * std::sin(turn * 2 * std::numbers::pi_v<float>),
                    r * std::cos(turn * 2 * std::numbers::pi_v<float>));
  }
};

constexpr platform::gpu::SFloat4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

TEST_F(CPokerControlProgramsTest, CircleProgramDrawsClockwiseFromTwelveUpToTheRatio) {
  struct SCase {
    float ratio;
    float hx;
    float hy;
    bool drawn;
  };
  const SCase cases[] = {
      {0.005f, 0.01f, 1.0f, true},   // straight up is angle 0: drawn from the smallest ratio
      {0.004f, 0.01f, 1.0f, false},  // below 0.005 nothing at all
      {0.004f, 0.7f, 0.7f, false},  {0.5f, 0.9f, 0.0f, true},    {0.5f, -0.05f, -0.9f, false},
      {0.5f, -0.9f, 0.0f, false},   {0.76f, -0.99f, 0.0f, true},  // the left edge is 0.75
      {0.74f, -0.99f, 0.0f, false}, {1.0f, -0.5f, 0.5f, true},
  };
  for (const SCase& c : cases) {
    const auto frame = Draw(tndpokerlib::kCircleProgressBarShader, kWhite, 255, false,
                            [&](libvint::IGPUProgram& p) { p.SetUniformFloat("u_ratio", c.ratio); });
    const SPixel pixel = AtHelper(frame, c.hx, c.hy);
    // The Direct3D form writes transparent black where the GL text discards.
    EXPECT_EQ(pixel.a == 255 && pixel.r == 255, c.drawn)
        << "ratio " << c.ratio << " at (" << c.hx << ", " << c.hy << ")";
  }
}

TEST_F(CPokerControlProgramsTest, AvatarProgramFadesBelowTheFadedPartAndDiscardsTheFaint) {
  // Texture alpha 0.5: alpha = 0.5 x fade; rows fading below 0.1 fall under 0.05 and are not drawn.
  const auto frame = Draw(tndpokerlib::kTableAvatarShader, kWhite, 128, true,
                          [](libvint::IGPUProgram& p) { p.SetUniformFloat("u_fadedBottomPart", 0.6f); });
  const auto alphaAtRow = [&](float h) { return PixelAt(frame, 400, static_cast<int32_t>(h * kHeight)).a; };
  EXPECT_NEAR(alphaAtRow(0.1f), 128, 1);
  EXPECT_NEAR(alphaAtRow(0.59f), 128, 1);
  EXPECT_NEAR(alphaAtRow(0.8f), 64, 2) << "halfway down the fading part";
  EXPECT_NEAR(alphaAtRow(0.9f), 32, 2);
  const SPixel faint = PixelAt(frame, 400, kHeight - 5);
  EXPECT_TRUE(IsBlack(faint) && faint.a == 255) << "discarded: the clear colour stays";

  const auto unfaded = Draw(tndpokerlib::kTableAvatarShader, kWhite, 255, true,
                            [](libvint::IGPUProgram& p) { p.SetUniformFloat("u_fadedBottomPart", 1.0f); });
  EXPECT_EQ(PixelAt(unfaded, 400, kHeight - 1).a, 255) << "1 fades nothing";
  const auto transparent = Draw(tndpokerlib::kTableAvatarShader, kWhite, 10, true,
                                [](libvint::IGPUProgram& p) { p.SetUniformFloat("u_fadedBottomPart", 1.0f); });
  EXPECT_TRUE(IsBlack(PixelAt(transparent, 400, 10))) << "texture alpha below 0.05 is never drawn";
}

TEST_F(CPokerControlProgramsTest, GradientProgramBlendsFromTheStartOfTheArc) {
  const platform::gpu::SFloat4 red{1.0f, 0.0f, 0.0f, 1.0f};
  const platform::gpu::SFloat4 blue{0.0f, 0.0f, 1.0f, 1.0f};
  const auto draw = [&](float ratio, float startDegrees, float endDegrees) {
    return Draw(
        tndpokerlib::kCircleFreeShapeGradientProgressBarShader, blue, 255, false,
        [&](libvint::IGPUProgram& p) {
          const float gradient[4] = {red.x, red.y, red.z, red.w};
          p.SetUniformVector4("u_ColorGradient", gradient);
          p.SetUniformFloat("u_ratio", ratio);
          p.SetUniformFloat("u_angleStart", startDegrees * 2 * std::numbers::pi_v<float> / 360.0f);
          p.SetUniformFloat("u_angleEnd", endDegrees * 2 * std::numbers::pi_v<float> / 360.0f);
          p.SetUniformFloat("u_useTextureColor", 0.0f);
        },
        false);
  };
  struct SCase {
    const char* what;
    float ratio;
    float start;
    float end;
    float turn;
    int red;  // -1: not drawn
    int blue;
  };
  const SCase cases[] = {
      {"start 0: the gradient colour at the start", 0.25f, 0.0f, 360.0f, 0.01f, 245, 10},
      {"start 0: half way", 0.25f, 0.0f, 360.0f, 0.125f, 128, 128},
      {"start 0: past the arc", 0.25f, 0.0f, 360.0f, 0.3f, -1, -1},
      {"start 90: half way blends from the start", 0.5f, 90.0f, 360.0f, 0.4375f, 128, 128},
      {"start 90: before the start", 0.5f, 90.0f, 360.0f, 0.2f, -1, -1},
      {"counter-clockwise from 12: half way to 9", 0.25f, 360.0f, 0.0f, 0.875f, 128, 128},
      {"counter-clockwise: not clockwise", 0.25f, 360.0f, 0.0f, 0.125f, -1, -1},
      {"both angles 0: no sweep", 1.0f, 0.0f, 0.0f, 0.25f, -1, -1},
      {"ratio below 0.005", 0.004f, 0.0f, 360.0f, 0.001f, -1, -1},
  };
  for (const SCase& c : cases) {
    const SPixel pixel = AtTurn(draw(c.ratio, c.start, c.end), c.turn);
    if (c.red < 0) {
      EXPECT_EQ(pixel.a, 0) << c.what;
      continue;
    }
    EXPECT_NEAR(pixel.r, c.red, 6) << c.what;
    EXPECT_NEAR(pixel.b, c.blue, 6) << c.what;
    EXPECT_EQ(pixel.a, 255) << c.what;
  }
}

}  // namespace
