#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/perspective_text_field.h"
#include "libvint/display/query_kind.h"
#include "tests/libvint/display/text_field_fixture.h"

namespace libvint {
namespace {

// A 64 x 64 window; in the scene a 90 degree field of view puts the camera
// 32 pixels in front of the plane z = 0.
constexpr int32_t kWindowSide = 64;
constexpr double kWindowCameraDistance = 32.0;
constexpr char kFullBlocks[] = "\u2588\u2588\u2588\u2588";

class CPerspectiveTextFieldTest : public CTextFieldTest {
 protected:
  CPerspectiveTextFieldTest() {
    m_windowWidth = kWindowSide;
    m_windowHeight = kWindowSide;
  }

  std::shared_ptr<CPerspectiveTextField> PerspectiveField(const char* text) {
    auto field = std::make_shared<CPerspectiveTextField>();
    field->SetFont("mono");
    field->SetFontSize(kSize);
    field->SetText(text);
    return field;
  }
};

// The field's own x (from its pivot) that shows at screen x (a pixel centre)
// on the middle row once it is turned by the angle about y: a point at X
// lies at (32 + X cos, 32, -X sin) in the scene, which the camera shows at
// 32 + X cos d / (d - X sin).
double LocalXAt(double screenX, double degrees) {
  const double c = std::cos(degrees * std::numbers::pi / 180.0);
  const double s = std::sin(degrees * std::numbers::pi / 180.0);
  const double offset = screenX - 32.0;
  return offset * kWindowCameraDistance / (c * kWindowCameraDistance + offset * s);
}

TEST_F(CPerspectiveTextFieldTest, TheDefinitionTypeMakesAPerspectiveTextField) {
  CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  CTndVariant record;
  record.SetKey("type", "text_perspective");
  record.SetKey("text", "seat 3");
  record.SetKey("font", "mono");
  const std::shared_ptr<CDisplayObject> made = creator.CreateFromDefinition(record);
  auto* const field = dynamic_cast<CPerspectiveTextField*>(made.get());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetText(), "seat 3");
  EXPECT_EQ(field->GetGPUProgramName(), "ShaderSprite2D_1Tx_MVP");
  EXPECT_NE(made->QueryKind(kQueryKindTextField), nullptr);
}

TEST_F(CPerspectiveTextFieldTest, OnAPlainStageItDrawsAsATextFieldDoes) {
  auto plain = Field("Ag {c1}x");
  plain->SetTextColors({0xFF40C0FF});
  plain->SetPosition(3, 20);
  m_stage->AddChild(plain);
  const platform::gpu::SRgbaImage expected = Frame();
  m_stage->RemoveChild(plain.get());

  auto field = PerspectiveField("Ag {c1}x");
  field->SetTextColors({0xFF40C0FF});
  field->SetPosition(3, 20);
  m_stage->AddChild(field);
  const platform::gpu::SRgbaImage actual = Frame();
  int32_t lit = 0;
  for (int32_t y = 0; y < kWindowSide; ++y) {
    for (int32_t x = 0; x < kWindowSide; ++x) {
      const SPixel a = PixelAt(actual, x, y);
      const SPixel e = PixelAt(expected, x, y);
      ASSERT_LE(std::abs(a.r - e.r) + std::abs(a.g - e.g) + std::abs(a.b - e.b), 3)
          << "pixel (" << x << ", " << y << ")";
      lit += e.r > 0 ? 1 : 0;
    }
  }
  EXPECT_GT(lit, 20);
}

TEST_F(CPerspectiveTextFieldTest, TurnedInASceneTheTextIsForeshortened) {
  auto scene = std::make_shared<C3DSceneDisplayObject>();
  scene->SetSize(kWindowSide, kWindowSide);
  scene->SetFieldOfView(90.0f);
  m_stage->AddChild(scene);
  auto field = PerspectiveField(kFullBlocks);
  const int32_t width = static_cast<int32_t>(std::lround(4 * Advance()));
  field->SetSize(width, LineHeight());
  field->SetPivot(width / 2, LineHeight() / 2);
  field->SetPosition(32, 32);
  const double degrees = 60.0;
  field->SetRotationY(static_cast<float>(degrees));
  scene->AddChild(field);
  const platform::gpu::SRgbaImage frame = Frame();

  // The blocks' pixels on the field's middle row, which shows on row 32.
  const SGlyphBitmap block = RenderGlyph(0x2588);
  const int32_t row = LineHeight() / 2 - (static_cast<int32_t>(std::lround(block.ascender)) - block.top);
  ASSERT_GE(row, 0);
  ASSERT_EQ(block.At(block.width / 2, row), 255);
  // Each block's span in the field's x from the pivot. Its outer columns
  // are partly covered and filtering softens a pixel beside every edge, so
  // only pixels well inside the spans, or well outside all, are checked.
  std::vector<std::pair<double, double>> spans;
  for (int32_t i = 0; i < 4; ++i) {
    const double left = std::lround(i * Advance()) + block.left - width / 2;
    spans.emplace_back(left, left + block.width);
  }
  const auto within = [&](double local, double margin) {
    for (const auto& [left, right] : spans) {
      if (local > left + margin && local < right - margin) return true;
    }
    return false;
  };
  int32_t lit = 0;
  for (int32_t x = 0; x < kWindowSide; ++x) {
    const double local = LocalXAt(x + 0.5, degrees);
    const SPixel pixel = PixelAt(frame, x, 32);
    if (within(local, 2.0)) {
      EXPECT_EQ(pixel, (SPixel{255, 255, 255, 255})) << "x " << x << " local " << local;
      ++lit;
    } else if (!within(local, -1.0)) {
      EXPECT_EQ(pixel.r, 0) << "x " << x << " local " << local;
    }
  }
  // Flat the blocks would light their whole width; turned by 60 degrees
  // they light far fewer pixels.
  EXPECT_GT(lit, 4);
  EXPECT_LT(lit, width * 3 / 4);
}

}  // namespace
}  // namespace libvint
