#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/controls/repeated_object_layout.h"

namespace {

using tndpokerlib::CRepeatedObjectLayout;

class CRepeatedObjectLayoutTest : public controlstest::CControlsTest {
 protected:
  // A layout of copies of a 20 x 10 quad, laid out at (0, 0) in width x height.
  std::shared_ptr<CRepeatedObjectLayout> Make(const std::string& keys, int32_t width, int32_t height) {
    return Place<CRepeatedObjectLayout>(
        "{ type: \"repeatedobjectlayout\", objectDef: { type: \"quad\", layout_width: 20, layout_height: 10 }" + keys +
            " }",
        0, 0, width, height);
  }
  static std::vector<int32_t> Xs(const CRepeatedObjectLayout& layout) {
    std::vector<int32_t> xs;
    for (const auto& position : layout.GetPositions()) {
      if (position.y == 0) xs.push_back(position.x);
    }
    return xs;
  }
  void Relayout(CRepeatedObjectLayout& layout, int32_t width, int32_t height) {
    layout.Measure(widgettest::Exactly(width), widgettest::Exactly(height));
    layout.Layout(0, 0, width, height);
  }
};

TEST_F(CRepeatedObjectLayoutTest, PlacesTheCopiesOfTheFirstRowByItsRules) {
  struct SCase {
    const char* keys;
    int32_t columns;
    std::vector<int32_t> xs;
  } cases[] = {
      {", dividerSize: [10, 0]", 0, {0, 40, 80}},
      {", dividerSize: [10, 0], justifyObjects: false", 0, {0, 30, 60, 90}},
      {", dividerSize: [10, 0]", 4, {0, 25, 50, 75}},
      {", dividerSize: [10, 0]", 1, {0, 40, 80}},
      {", dividerSize: [\"10px\", 0], justifyObjects: false", 0, {0, 30, 60, 90}},
      // A share of the layout is never turned into pixels: a gap of 0.
      {", dividerSize: [\"50%\", 0], justifyObjects: false", 0, {0, 20, 40, 60, 80}},
      {", dividerSize: [10, 0, 5], justifyObjects: false", 0, {0, 20, 40, 60, 80}},
  };
  for (const SCase& test : cases) {
    auto layout = Make(test.keys, 100, 10);
    ASSERT_NE(layout, nullptr) << test.keys;
    layout->SetColumns(test.columns);
    Relayout(*layout, 100, 10);
    EXPECT_EQ(Xs(*layout), test.xs) << test.keys << " columns " << test.columns;
    m_stage->RemoveChild(layout.get());
  }
}

TEST_F(CRepeatedObjectLayoutTest, FillsRowsDownTheAreaAndHonoursTheRowCount) {
  auto layout = Make(", dividerSize: [10, 5], justifyObjects: false", 100, 40);
  ASSERT_NE(layout, nullptr);
  Relayout(*layout, 100, 40);
  // Rows every 15 px while they start inside: 0, 15, 30.
  EXPECT_EQ(layout->GetPositions().size(), 12u);
  EXPECT_EQ(layout->GetPositions().back().y, 30);
  layout->SetRows(2);
  Relayout(*layout, 100, 40);
  ASSERT_EQ(layout->GetPositions().size(), 8u);
  EXPECT_EQ(layout->GetPositions().back().y, 20) << "rows of 40 / 2";
}

TEST_F(CRepeatedObjectLayoutTest, ResolvesAStageWidthShareAgainstTheStage) {
  m_stage->SetSize(1920, 600);
  auto layout = Make(", dividerSize: [\"2vw\", 0], justifyObjects: false", 200, 10);
  ASSERT_NE(layout, nullptr);
  Relayout(*layout, 200, 10);
  EXPECT_EQ(layout->GetDividerPixels(0), 38);
  EXPECT_EQ(Xs(*layout), (std::vector<int32_t>{0, 58, 116, 174}));
}

TEST_F(CRepeatedObjectLayoutTest, PlacesNothingWithoutAreaAndEndsWithoutAStep) {
  auto layout = Make(", dividerSize: [10, 0]", 0, 10);
  ASSERT_NE(layout, nullptr);
  EXPECT_TRUE(layout->GetPositions().empty()) << "width 0";
  Relayout(*layout, 100, 0);
  EXPECT_TRUE(layout->GetPositions().empty()) << "height 0";
  // A zero-width copy without a gap would never leave the row.
  auto flat = Place<CRepeatedObjectLayout>(
      "{ type: \"repeatedobjectlayout\", justifyObjects: false, dividerSize: [0, -10],"
      " objectDef: { type: \"quad\", layout_width: 0, layout_height: 10 } }",
      0, 0, 100, 100);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->GetPositions().size(), 1u);
}

TEST_F(CRepeatedObjectLayoutTest, RepeatCountSpreadsExactlyThatManyCopiesInOneRow) {
  auto layout = Make(", dividerSize: [10, 0]", 300, 40);
  ASSERT_NE(layout, nullptr);
  layout->SetRepeatCount(10);
  EXPECT_TRUE(layout->IsLayoutRequested());
  Relayout(*layout, 300, 40);
  EXPECT_EQ(Xs(*layout), (std::vector<int32_t>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270}));
  EXPECT_EQ(layout->GetPositions().size(), 10u) << "one row only";
  layout->SetRepeatCount(1);
  Relayout(*layout, 300, 40);
  EXPECT_EQ(Xs(*layout), (std::vector<int32_t>{0}));
  layout->SetRepeatCount(0);
  Relayout(*layout, 300, 40);
  EXPECT_EQ(Xs(*layout).size(), 10u) << "justified again: 300 / 30";
  EXPECT_GT(layout->GetPositions().size(), 10u) << "and rows below";
}

TEST_F(CRepeatedObjectLayoutTest, DrawsOneObjectAtEveryPosition) {
  auto layout = Place<CRepeatedObjectLayout>(
      "{ type: \"repeatedobjectlayout\", dividerSize: [20, 0], justifyObjects: false,"
      " objectDef: { type: \"framelayout\", layout_background: 0xFFFF0000, layout_width: 10, layout_height: 10 } }",
      100, 100, 100, 10);
  ASSERT_NE(layout, nullptr);
  const auto frame = Frame();
  for (int32_t x : {100, 130, 160, 190}) {
    const SPixel copy = PixelAt(frame, x + 5, 105);
    EXPECT_TRUE(copy.r > 200 && copy.g < 50) << x;
  }
  EXPECT_TRUE(IsBlack(PixelAt(frame, 100 + 15, 105))) << "the gap";
}

}  // namespace
