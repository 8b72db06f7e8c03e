#include "libvint/widgets/pager_strip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/libvint/core/test_window.h"
#include "tests/libvint/widgets/list_test_support.h"

namespace {

using libvint::CPagerStrip;
using listtest::CRowsProvider;
using listtest::Pointer;

class CPagerStripTest : public listtest::CListTest {
 protected:
  std::shared_ptr<CPagerStrip> MakeStrip(const CTndVariant& record, int32_t count, int32_t itemWidth) {
    auto strip = std::dynamic_pointer_cast<CPagerStrip>(CPagerStrip::CreateFromDefinition(record));
    m_stage->AddChild(strip);
    strip->SetDataProvider(std::make_shared<CRowsProvider>(count, itemWidth, false));
    Place(*strip, 300, 50);
    return strip;
  }
  static CTndVariant Strip(const char* alignment, int32_t gap, int32_t packingGap, int32_t left = 0) {
    CTndVariant record;
    record.SetKey("type", "pagerstrip");
    record.SetKey("workAreaAlignment", alignment);
    record.SetKey("minItemsOffset", gap);
    record.SetKey("maxItemsOffset", packingGap);
    record.SetKey("workAreaOffsetLeft", left);
    return record;
  }
};

TEST_F(CPagerStripTest, ItemsThatFitAreSpreadOrPacked) {
  struct SCase {
    const char* alignment;
    int32_t gap;
    int32_t packingGap;
    int32_t left;
    int32_t count;
    std::vector<int32_t> lefts;
  };
  const SCase cases[] = {
      {"left", 0, 0, 0, 3, {0, 125, 250}},
      {"left", 10, 5, 0, 3, {0, 125, 250}},
      {"left", 10, 20, 0, 3, {0, 70, 140}},
      {"right", 10, 20, 0, 3, {110, 180, 250}},
      {"center", 10, 20, 0, 3, {55, 125, 195}},
      {"Center", 10, 20, 0, 3, {0, 70, 140}},
      {"left", 0, 0, 30, 1, {30}},
      {"right", 0, 0, 0, 1, {250}},
      {"center", 0, 0, 0, 1, {125}},
  };
  for (const SCase& c : cases) {
    auto strip = MakeStrip(Strip(c.alignment, c.gap, c.packingGap, c.left), c.count, 50);
    EXPECT_EQ(Lefts(*strip), c.lefts) << c.alignment << " " << c.gap << " " << c.packingGap;
  }
}

TEST_F(CPagerStripTest, StripThatOverflowsScrollsWithinTheWorkArea) {
  auto strip = MakeStrip(Strip("left", 10, 0), 20, 50);
  EXPECT_EQ(Lefts(*strip), (std::vector<int32_t>{10, 70, 130, 190, 250}))
      << "the gap comes first without a left offset";
  EXPECT_FALSE(strip->CanScrollHorizontallyBy(3));
  EXPECT_FALSE(strip->CanScrollHorizontallyBy(10));
  EXPECT_TRUE(strip->CanScrollHorizontallyBy(-10));
  strip->ScrollItemsBy(40, true, true);
  EXPECT_EQ(Child(*strip, 0).GetX(), 10);
  strip->ScrollItemsBy(-100000, true, true);
  EXPECT_EQ(strip->GetChildObjectAt(strip->GetNumChildren() - 1)->GetRight(), 300 - 5);
  EXPECT_TRUE(strip->CanScrollHorizontallyBy(10));
}

TEST_F(CPagerStripTest, NavigationObjectsShowAndPageTheStrip) {
  CTndVariant* record = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("strip", &record));
  auto strip = MakeStrip(*record, 20, 50);
  ASSERT_TRUE(strip->GetHeaderNavObject() && strip->GetFooterNavObject());
  EXPECT_FALSE(strip->GetHeaderNavObject()->IsVisible());
  EXPECT_TRUE(strip->GetFooterNavObject()->IsVisible());
  EXPECT_EQ(strip->GetFooterNavObject()->GetX(), 280);

  const int32_t lastShown = strip->GetFirstShownPosition() + strip->GetNumChildren() - 1;
  EXPECT_TRUE(strip->OnTouchBegin(Pointer(290, 25)));
  EXPECT_TRUE(strip->OnTouchEnd(Pointer(290, 25)));
  EXPECT_EQ(strip->GetFirstShownPosition(), lastShown);
  EXPECT_EQ(Child(*strip, 0).GetX(), 0) << "the last item shown moves to the work area's left end";
  EXPECT_EQ(Child(*strip, 1).GetX(), 60);
  EXPECT_TRUE(strip->GetHeaderNavObject()->IsVisible());
  EXPECT_EQ(strip->GetSelectedPosition(), 0) << "paging does not click";

  EXPECT_TRUE(strip->OnTouchBegin(Pointer(10, 25)));
  strip->OnTouchEnd(Pointer(10, 25));
  EXPECT_EQ(strip->GetFirstShownPosition(), 0) << "the header pages back";
  EXPECT_EQ(Child(*strip, 0).GetX(), 0);
  EXPECT_EQ(Child(*strip, lastShown).GetRight(), 290);
  EXPECT_FALSE(strip->GetHeaderNavObject()->IsVisible());

  strip->GetHeaderNavObject()->SetEnabled(false);
  strip->OnTouchBegin(Pointer(10, 25));
  EXPECT_EQ(strip->GetTouchMode(), libvint::CListView::kTouchTapping) << "a disabled object is a normal touch";
  strip->OnTouchEnd(Pointer(10, 25));
}

TEST_F(CPagerStripTest, HoverSetsTheHandCursorOverItems) {
  libvint_test::CFakeApp app;
  auto strip = MakeStrip(Strip("left", 10, 20), 3, 50);
  strip->SetApplication(&app);
  EXPECT_EQ(strip->GetCursor(), 0);
  strip->OnTouchMove(Pointer(20, 25));
  EXPECT_EQ(app.LastCursor(), 3);
  strip->OnTouchMove(Pointer(60, 25));
  EXPECT_EQ(app.LastCursor(), 1);
}

TEST(PagerStripDimension, ParsesUnitsAndPixels) {
  struct SCase {
    CTndVariant value;
    int32_t unit;
    int32_t pixels;
    float fraction;
  };
  const SCase cases[] = {
      {"match_parent", CPagerStrip::kUnitPixels, 0, 0.0f}, {"50%", CPagerStrip::kUnitPercent, 0, 0.5f},
      {" 10vw", CPagerStrip::kUnitViewportWidth, 0, 0.1f}, {"-300vh", CPagerStrip::kUnitViewportHeight, 0, -1.0f},
      {"7px", CPagerStrip::kUnitPixels, 7, 0.0f},          {12, CPagerStrip::kUnitPixels, 12, 0.0f},
  };
  for (const SCase& c : cases) {
    const CPagerStrip::SDimension dimension = CPagerStrip::ParseDimension(c.value);
    EXPECT_EQ(dimension.unit, c.unit) << c.value.ToString();
    EXPECT_EQ(dimension.pixels, c.pixels) << c.value.ToString();
    EXPECT_FLOAT_EQ(dimension.fraction, c.fraction) << c.value.ToString();
  }
}

TEST_F(CPagerStripTest, ViewportUnitsBecomePixelsOfTheStage) {
  CTndVariant record = Strip("left", 0, 0);
  record.SetKey("workAreaOffsetLeft", "2vw");
  auto strip = MakeStrip(record, 1, 50);
  EXPECT_EQ(strip->GetLeftOffset(), 20);
  EXPECT_EQ(Child(*strip, 0).GetX(), 20);
}

}  // namespace
