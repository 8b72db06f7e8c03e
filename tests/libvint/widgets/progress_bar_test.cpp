#include "libvint/widgets/progress_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/quad.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "tests/libvint/display/render_fixture.h"
#include "tests/libvint/widgets/widget_test_support.h"

namespace libvint {
namespace {

const SPixel kRed{255, 0, 0, 255};
const SPixel kGreen{0, 255, 0, 255};
const SPixel kBlack{0, 0, 0, 255};

using widgettest::Def;

// A quad's edges and texture range: left, top, right, bottom, u0, v0, u1, v1.
struct SBox {
  float left, top, right, bottom, u0, v0, u1, v1;
};

// Every corner of the single quad, not only two of them, must sit on the box.
void ExpectSingleQuad(const CVertexData2D& vertices, const SBox& box) {
  ASSERT_EQ(vertices.GetNumQuads(), 1);
  const SRenderVertex expected[4] = {
      {box.left, box.top, 1, 1, 1, 1, box.u0, box.v0},
      {box.right, box.top, 1, 1, 1, 1, box.u1, box.v0},
      {box.left, box.bottom, 1, 1, 1, 1, box.u0, box.v1},
      {box.right, box.bottom, 1, 1, 1, 1, box.u1, box.v1},
  };
  for (int32_t corner = 0; corner < 4; ++corner) {
    SCOPED_TRACE(testing::Message() << "corner " << corner);
    const SRenderVertex actual = vertices.GetVertex(corner);
    const SRenderVertex& want = expected[corner];
    EXPECT_NEAR(actual.x, want.x, 1e-4);
    EXPECT_NEAR(actual.y, want.y, 1e-4);
    EXPECT_NEAR(actual.u, want.u, 1e-4);
    EXPECT_NEAR(actual.v, want.v, 1e-4);
  }
}

class ProgressBarTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(16, 16, 16, 16);
  }

  std::shared_ptr<ITexture> Solid(int32_t width, int32_t height, const SPixel& colour) {
    std::vector<uint8_t> pixels;
    for (int32_t i = 0; i < width * height; ++i) {
      pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    }
    return Texture(pixels, width, height);
  }

  std::shared_ptr<CProgressBar> Bar(int32_t width, int32_t height) {
    std::shared_ptr<CProgressBar> bar = CProgressBar::Create();
    EXPECT_TRUE(bar);
    bar->SetTexture(Solid(8, 8, kRed));
    bar->SetScaleType(kScaleFitXY);
    bar->SetSize(width, height);
    return bar;
  }
};

TEST_F(ProgressBarTest, APlainBarMovesTheEdgeItFillsTowardsAndCropsTheTextureWhenAsked) {
  struct SCase {
    int32_t orientation;
    bool reversed;
    bool resize;
    int32_t width;
    int32_t height;
    float ratio;
    SBox expected;
  };
  const std::vector<SCase> cases = {
      {CProgressBar::kHorizontal, false, true, 200, 20, 0.25f, {0, 0, 50, 20, 0, 0, 1, 1}},
      {CProgressBar::kHorizontal, false, false, 200, 20, 0.25f, {0, 0, 50, 20, 0, 0, 0.25f, 1}},
      {CProgressBar::kHorizontal, true, true, 200, 20, 0.25f, {150, 0, 200, 20, 0, 0, 1, 1}},
      {CProgressBar::kHorizontal, true, false, 200, 20, 0.25f, {150, 0, 200, 20, 0.75f, 0, 1, 1}},
      {CProgressBar::kVertical, false, true, 20, 100, 0.3f, {0, 0, 20, 30, 0, 0, 1, 1}},
      {CProgressBar::kVertical, false, false, 20, 100, 0.3f, {0, 0, 20, 30, 0, 0, 1, 0.3f}},
      {CProgressBar::kVertical, true, false, 20, 100, 0.3f, {0, 70, 20, 100, 0, 0.7f, 1, 1}},
      {CProgressBar::kHorizontal, false, false, 200, 20, 0.0f, {0, 0, 0, 20, 0, 0, 0, 1}},
      {CProgressBar::kVertical, true, false, 20, 100, 1.0f, {0, 0, 20, 100, 0, 0, 1, 1}},
  };
  for (const SCase& entry : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << entry.orientation << " reversed " << entry.reversed
                                    << " resize " << entry.resize << " ratio " << entry.ratio);
    auto bar = Bar(entry.width, entry.height);
    bar->SetOrientation(entry.orientation);
    bar->SetReversed(entry.reversed);
    bar->SetResizeTexture(entry.resize);
    // A larger ratio first: the cut starts from the whole picture each time.
    bar->SetRatio(0.9f);
    bar->GetBarVertices();
    bar->SetRatio(entry.ratio);
    ExpectSingleQuad(bar->GetBarVertices(), entry.expected);
  }
}

TEST_F(ProgressBarTest, ACroppedAtlasStyleRangeKeepsItsOwnTextureCoordinates) {
  // A flipped picture runs u from 1 to 0: cropping takes the share of that
  // range, not of 0-1.
  auto bar = Bar(200, 20);
  bar->SetFlipTextureU(true);
  bar->SetResizeTexture(false);
  bar->SetRatio(0.25f);
  ExpectSingleQuad(bar->GetBarVertices(), {0, 0, 50, 20, 1, 0, 0.75f, 1});
}

TEST_F(ProgressBarTest, TheRatioIsClampedAndAnUnchangedValueDoesNothing) {
  struct SCase {
    float given;
    float stored;
  };
  const std::vector<SCase> cases = {
      {1.5f, 1.0f},
      {-2.0f, 0.0f},
      {0.4f, 0.4f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f},
  };
  auto bar = Bar(200, 20);
  for (const SCase& entry : cases) {
    SCOPED_TRACE(entry.given);
    bar->SetRatio(0.5f);
    EXPECT_TRUE(bar->SetRatio(entry.given));
    EXPECT_EQ(bar->GetRatio(), entry.stored);
  }

  bar->SetRatio(0.5f);
  bar->ClearInvalidated();
  EXPECT_TRUE(bar->SetRatio(0.5f));
  EXPECT_FALSE(bar->IsInvalidated());
  bar->SetRatio(0.6f);
  EXPECT_TRUE(bar->IsInvalidated());
}

TEST_F(ProgressBarTest, TweensReadAndWriteTheRatioAsAProperty) {
  auto bar = Bar(200, 20);
  CTndVariant value;
  value.SetFloat(0.75f);
  EXPECT_TRUE(bar->SetProperty("ratio", value));
  EXPECT_EQ(bar->GetRatio(), 0.75f);
  ExpectSingleQuad(bar->GetBarVertices(), {0, 0, 150, 20, 0, 0, 1, 1});

  CTndVariant read;
  ASSERT_TRUE(bar->GetProperty("ratio", read));
  EXPECT_EQ(read.GetType(), CTndVariant::TYPE_FLOAT);
  EXPECT_EQ(read.ToFloat(), 0.75f);

  // The name is case-sensitive; other names reach the display object.
  value.SetFloat(0.1f);
  bar->SetProperty("Ratio", value);
  EXPECT_EQ(bar->GetRatio(), 0.75f);
  value.SetFloat(0.5f);
  EXPECT_TRUE(bar->SetProperty("alpha", value));
  ASSERT_TRUE(bar->GetProperty("alpha", read));
  EXPECT_NEAR(read.ToFloat(), 0.5f, 1e-4);
}

TEST_F(ProgressBarTest, ANinePatchBarTakesItsShareOfTheMeasuredSize) {
  auto bar = Bar(0, 0);
  bar->SetScaleArea(2, 2, 6, 6);
  bar->SetReversed(true);
  bar->SetRatio(0.5f);
  bar->Measure(MeasureSpec::MakeMeasureSpec(300, MeasureSpec::EXACTLY),
               MeasureSpec::MakeMeasureSpec(20, MeasureSpec::EXACTLY));
  bar->Layout(10, 5, 310, 25);
  EXPECT_EQ(bar->GetWidth(), 150);
  EXPECT_EQ(bar->GetX(), 160);
  EXPECT_EQ(bar->GetHeight(), 20);
  EXPECT_EQ(bar->GetY(), 5);
  // The picture itself stays a nine-patch over the cut size.
  EXPECT_EQ(bar->GetBarVertices().GetNumQuads(), 9);

  // A ratio set between passes keeps the bar in its layout box.
  bar->SetRatio(0.2f);
  EXPECT_EQ(bar->GetWidth(), 60);
  EXPECT_EQ(bar->GetX(), 250);

  // The next pass starts again from the full measured size.
  bar->SetReversed(false);
  bar->Layout(10, 5, 310, 25);
  EXPECT_EQ(bar->GetWidth(), 60);
  EXPECT_EQ(bar->GetX(), 10);
}

TEST_F(ProgressBarTest, AVerticalNinePatchBarTakesItsShareOfTheMeasuredHeight) {
  auto bar = Bar(0, 0);
  bar->SetScaleArea(2, 2, 6, 6);
  bar->SetOrientation(CProgressBar::kVertical);
  bar->SetReversed(true);
  bar->SetRatio(0.25f);
  bar->Measure(MeasureSpec::MakeMeasureSpec(30, MeasureSpec::EXACTLY),
               MeasureSpec::MakeMeasureSpec(101, MeasureSpec::EXACTLY));
  bar->Layout(0, 10, 30, 111);
  // trunc(101 * 0.25) = 25.
  EXPECT_EQ(bar->GetHeight(), 25);
  EXPECT_EQ(bar->GetY(), 10 + 101 - 25);
  EXPECT_EQ(bar->GetWidth(), 30);
}

TEST_F(ProgressBarTest, ChildrenArePlacedInTheBarsFullBoxWhateverTheRatio) {
  auto bar = Bar(0, 0);
  bar->SetScaleArea(2, 2, 6, 6);
  bar->SetReversed(true);
  bar->SetRatio(0.5f);
  std::shared_ptr<CQuad> child = CQuad::Create();
  child->Measure(MeasureSpec::MakeMeasureSpec(10, MeasureSpec::EXACTLY),
                 MeasureSpec::MakeMeasureSpec(8, MeasureSpec::EXACTLY));
  bar->AddChild(child);
  bar->Measure(MeasureSpec::MakeMeasureSpec(300, MeasureSpec::EXACTLY),
               MeasureSpec::MakeMeasureSpec(20, MeasureSpec::EXACTLY));
  bar->Layout(10, 5, 310, 25);
  EXPECT_EQ(child->GetWidth(), 10);
  EXPECT_EQ(child->GetHeight(), 8);
  EXPECT_EQ(child->GetX(), 0);
  EXPECT_EQ(child->GetY(), 0);
}

TEST_F(ProgressBarTest, TheDefinitionSetsTheBarsKeysAndUnknownWordsSelectTheDefaults) {
  CDisplayObjectsCreator creator;
  RegisterScrollAndPageCreators(creator);
  auto bar = std::dynamic_pointer_cast<CProgressBar>(
      creator.CreateFromDefinition(Def("{type: progressbar, orientation: vertical, direction: from_bottom, "
                                       "resize_texture: false, ratio: 1.25}")));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetOrientation(), CProgressBar::kVertical);
  EXPECT_TRUE(bar->IsReversed());
  EXPECT_FALSE(bar->IsResizeTexture());
  EXPECT_EQ(bar->GetRatio(), 1.0f);

  // Either word reverses whatever the orientation; other words do not.
  bar->LoadDefinition(Def("{orientation: Vertical, direction: from_right}"));
  EXPECT_EQ(bar->GetOrientation(), CProgressBar::kHorizontal);
  EXPECT_TRUE(bar->IsReversed());
  bar->LoadDefinition(Def("{direction: from_left}"));
  EXPECT_FALSE(bar->IsReversed());

  auto plain = CProgressBar::CreateFromDefinition(CTndVariant("not a map"));
  auto plainBar = std::dynamic_pointer_cast<CProgressBar>(plain);
  ASSERT_TRUE(plainBar);
  EXPECT_EQ(plainBar->GetRatio(), 0.0f);
  EXPECT_EQ(plainBar->GetOrientation(), CProgressBar::kHorizontal);
  EXPECT_TRUE(plainBar->IsResizeTexture());
}

TEST_F(ProgressBarTest, QueryKindAnswersTheBarsInterfaces) {
  auto bar = Bar(10, 10);
  EXPECT_EQ(bar->QueryKind(kQueryKindDisplayObject), static_cast<CDisplayObject*>(bar.get()));
  EXPECT_EQ(bar->QueryKind(kQueryKindQuad), static_cast<CDisplayObject*>(bar.get()));
  EXPECT_EQ(bar->QueryKind(kQueryKindImage), static_cast<IImage*>(bar.get()));
  EXPECT_EQ(bar->QueryKind(kQueryKindProgressBar), static_cast<IProgressBar*>(bar.get()));
  EXPECT_EQ(bar->QueryKind(kQueryKindScrollBar), nullptr);
}

TEST_F(ProgressBarTest, ARenderedBarSqueezesOrCropsItsPicture) {
  // Red, red, green, green across: the left half of the texture is red.
  const std::vector<uint8_t> pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  std::shared_ptr<CProgressBar> bar = CProgressBar::Create();
  bar->SetTexture(Texture(pixels, 4, 1));
  bar->SetScaleType(kScaleFitXY);
  bar->SetSize(16, 16);
  bar->SetRatio(0.5f);
  m_stage->AddChild(bar);

  auto frame = Frame();
  EXPECT_EQ(PixelAt(frame, 1, 8), kRed);
  EXPECT_EQ(PixelAt(frame, 6, 8), kGreen);
  EXPECT_TRUE(AreaIs(frame, 8, 0, 16, 16, kBlack));

  bar->SetResizeTexture(false);
  frame = Frame();
  EXPECT_TRUE(AreaIs(frame, 0, 0, 6, 16, kRed));
  EXPECT_TRUE(AreaIs(frame, 8, 0, 16, 16, kBlack));
}

// A zero-width scale area is a vertical-only nine-patch: across, the picture
// scales as a whole; down, its top and bottom rows stay 4 pixels while the
// middle takes the rest. Rows: red 0-3, green 4-7, blue 8-11 of a 4 x 12
// picture, shown 8 x 16; the bar filling half of it keeps both borders.
TEST_F(ProgressBarTest, AVerticalOnlyNinePatchBarKeepsItsTopAndBottomRows) {
  const SPixel kBlue{0, 0, 255, 255};
  std::vector<uint8_t> pixels;
  for (int32_t row = 0; row < 12; ++row) {
    const SPixel colour = row < 4 ? kRed : row < 8 ? kGreen : kBlue;
    for (int32_t column = 0; column < 4; ++column)
      pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
  }
  std::shared_ptr<CProgressBar> bar = CProgressBar::Create();
  bar->SetTexture(Texture(pixels, 4, 12));
  bar->SetScaleType(kScaleFitXY);
  bar->SetScaleArea(0, 4, 0, 8);
  ASSERT_TRUE(bar->HasScaleArea()) << "an area of zero width is taken";
  bar->SetOrientation(CProgressBar::kVertical);
  bar->SetRatio(1.0f);
  bar->Measure(MeasureSpec::MakeMeasureSpec(8, MeasureSpec::EXACTLY),
               MeasureSpec::MakeMeasureSpec(16, MeasureSpec::EXACTLY));
  bar->Layout(0, 0, 8, 16);
  m_stage->AddChild(bar);

  auto frame = Frame();
  EXPECT_TRUE(AreaIs(frame, 0, 0, 8, 4, kRed));
  EXPECT_TRUE(AreaIs(frame, 0, 4, 8, 12, kGreen));
  EXPECT_TRUE(AreaIs(frame, 0, 12, 8, 16, kBlue));
  EXPECT_TRUE(AreaIs(frame, 8, 0, 16, 16, kBlack));

  bar->SetRatio(0.5f);
  EXPECT_EQ(bar->GetHeight(), 8);
  frame = Frame();
  EXPECT_TRUE(AreaIs(frame, 0, 0, 8, 4, kRed));
  EXPECT_TRUE(AreaIs(frame, 0, 4, 8, 8, kBlue)) << "the middle gave way, the borders stayed";
  EXPECT_TRUE(AreaIs(frame, 0, 8, 16, 16, kBlack));
}

}  // namespace
}  // namespace libvint
