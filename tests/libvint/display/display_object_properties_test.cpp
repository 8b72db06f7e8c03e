#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "tests/libvint/display/definition_text.h"

namespace {

using libvint::CDisplayObject;
using libvint::CLayoutParams;

using display_test::Definition;

CTndVariant Float(float value) {
  CTndVariant variant;
  variant.SetFloat(value);
  return variant;
}

TEST(CDisplayObjectPropertyTest, SettersConvertToThePropertyTypeAndGettersReadBack) {
  const struct {
    const char* name;
    CTndVariant written;
    CTndVariant read;
  } cases[] = {
      {"x", Float(12.9f), CTndVariant(12)},
      {"Y", CTndVariant("-7"), CTndVariant(-7)},
      {"width", CTndVariant(30), CTndVariant(30)},
      {"HEIGHT", Float(NAN), CTndVariant(0)},
      {"alpha", CTndVariant(2), Float(1.0f)},
      {"rotation", CTndVariant(45), Float(45.0f)},
      {"scale", Float(0.5f), Float(0.5f)},
      {"scaleY", Float(3.0f), Float(3.0f)},
      {"visible", CTndVariant("false"), CTndVariant(false)},
      {"zorder", CTndVariant(4), CTndVariant(4)},
      {"clipAreaRight", Float(0.25f), Float(0.25f)},
      {"colorRed", Float(127.6f), Float(128.0f)},
      {"colorblue", CTndVariant(-20), Float(0.0f)},
      {"layout_marginTop", CTndVariant(9), CTndVariant(9)},
      {"layout_margintop", CTndVariant(11), CTndVariant(11)},
      {"layout_weight", Float(2.5f), Float(2.5f)},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    CDisplayObject object;
    EXPECT_TRUE(object.SetProperty(entry.name, entry.written));
    CTndVariant value;
    EXPECT_TRUE(object.GetProperty(entry.name, value));
    EXPECT_TRUE(value.Equals(entry.read)) << value.ToString();
    EXPECT_EQ(value.GetType(), entry.read.GetType());
  }
}

TEST(CDisplayObjectPropertyTest, ColourComponentsChangeOnlyTheirByte) {
  CDisplayObject object;
  object.SetColor(0x80102030u);
  object.SetProperty("colorGreen", CTndVariant(255));
  EXPECT_EQ(object.GetColor(), 0x8010FF30u);
  CTndVariant color;
  object.GetProperty("color", color);
  EXPECT_EQ(color.ToInt64(), 0x8010FF30);
}

// Tween keys read a value from whatever object they animate, so a read
// answers even for a name the object does not have.
TEST(CDisplayObjectPropertyTest, UnknownNamesLeaveTheValueButTheReadStillAnswers) {
  CDisplayObject object;
  CTndVariant value("untouched");
  EXPECT_TRUE(object.GetProperty("frame", value));
  EXPECT_TRUE(object.HasProperty("", value));
  EXPECT_EQ(value.GetStringRef(), "untouched");
  EXPECT_FALSE(object.SetProperty("opacity", CTndVariant(0)));
  EXPECT_EQ(object.GetAlpha(), 1.0f);
}

TEST(CDisplayObjectPropertyTest, ALayoutPropertyRequestsALayoutOnlyWhenItChanges) {
  auto parent = std::make_shared<CDisplayObject>();
  auto child = std::make_shared<CDisplayObject>();
  parent->AddChild(child);
  child->SetProperty("layout_marginLeft", CTndVariant(0));
  EXPECT_FALSE(parent->IsLayoutRequested());
  child->SetProperty("layout_marginLeft", CTndVariant(5));
  EXPECT_TRUE(parent->IsLayoutRequested());
}

TEST(CDisplayObjectDefinitionTest, BaseKeysFillTheObjectAndItsLayoutParams) {
  CDisplayObject object;
  object.LoadDefinition(Definition(R"({
      name: "panel", tag: { id: 7 }, gravity: "center", layout_gravity: "bottom|right",
      size_min: [10, "20px"], size_max: [300, 400], padding: 4, paddingLeft: 6,
      layout_width: "match_parent", layout_height: "25%", layout_marginLeft: 3,
      layout_marginTop: "10vh", layout_marginRight: "5%", layout_weight: 2,
      layout_ignore_measure: "1", layout_pivot: [50, 25], cliprectarea: true })"));
  EXPECT_EQ(object.GetName(), "panel");
  EXPECT_EQ(object.GetTag().GetMap().at("id")->ToInt32(), 7);
  EXPECT_EQ(object.GetGravity(), 0x11);
  EXPECT_EQ(object.GetMinWidth(), 10);
  EXPECT_EQ(object.GetMinHeight(), 20);
  EXPECT_EQ(object.GetMaxHeight(), 400);
  EXPECT_EQ(object.GetPaddingLeft(), 6);
  EXPECT_EQ(object.GetPaddingBottom(), 4);
  EXPECT_TRUE(object.IsClipToOwnArea());
  const CLayoutParams& params = *object.GetLayoutParams();
  EXPECT_EQ(params.m_gravity, 0x55);
  EXPECT_EQ(params.m_layoutWidth, libvint::kLayoutMatchParent);
  EXPECT_EQ(params.m_layoutHeight, libvint::kLayoutPercentOfParent);
  EXPECT_FLOAT_EQ(params.m_heightFraction, 0.25f);
  EXPECT_EQ(params.m_leftMargin, 3);
  EXPECT_EQ(params.m_topMarginUnit, libvint::kMarginUnitViewportHeight);
  EXPECT_FLOAT_EQ(params.m_topMarginValue, 0.1f);
  EXPECT_TRUE(params.m_viewportMarginsPending);
  EXPECT_EQ(params.m_rightMarginUnit, libvint::kMarginUnitPercentOfParent);
  EXPECT_FLOAT_EQ(params.m_weight, 2.0f);
  EXPECT_TRUE(params.m_ignoreMeasure);
  EXPECT_FLOAT_EQ(params.m_pivotX, 0.5f);
  EXPECT_TRUE(params.m_changed);
}

TEST(CDisplayObjectDefinitionTest, MalformedValuesAreSkippedAndTheRestStillApplies) {
  CDisplayObject object;
  object.SetMinSize(1, 2);
  object.LoadDefinition(Definition(R"({
      name: 5, size_min: [1, 2, 3], size_max: "big", padding: { all: 1 },
      layout_width: 99999999999, layout_height: [1], layout_marginLeft: { x: 1 },
      layout_pivot: 50, paddingTop: 1e300, layout_marginBottom: 8 })"));
  EXPECT_EQ(object.GetName(), "");
  EXPECT_EQ(object.GetMinWidth(), 1);
  EXPECT_EQ(object.GetMaxWidth(), INT32_MAX);
  EXPECT_EQ(object.GetPaddingLeft(), 0);
  EXPECT_EQ(object.GetPaddingTop(), libvint::MEASURED_SIZE_MASK);
  const CLayoutParams& params = *object.GetLayoutParams();
  EXPECT_EQ(params.m_layoutWidth, 0);
  EXPECT_EQ(params.m_layoutHeight, 0);
  EXPECT_EQ(params.m_leftMargin, 0);
  EXPECT_FLOAT_EQ(params.m_pivotX, 0.0f);
  EXPECT_EQ(params.m_bottomMargin, 8);
  object.LoadDefinition(CTndVariant(3));
  EXPECT_EQ(params.m_bottomMargin, 8);
}

TEST(CDisplayObjectDefinitionTest, VisibleAndTouchableTakeTruthValuesAndNumbersOnly) {
  const struct {
    const char* definition;
    bool visible;
    bool touchable;
  } cases[] = {
      // Absent keys keep what the object had (here: hidden and touchable).
      {"{ name: a }", false, true},
      {"{ visible: true, touchable: false }", true, false},
      {"{ visible: false, touchable: true }", false, true},
      {"{ visible: 1, touchable: 0 }", true, false},
      {"{ visible: 0.0, touchable: 2 }", false, true},
      // Texts, records and lists are not flags: the object keeps its state.
      {R"({ visible: "true", touchable: "false" })", false, true},
      {"{ visible: { on: 1 }, touchable: [0] }", false, true},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.definition);
    CDisplayObject object;
    object.SetVisible(false);
    object.SetTouchable(true);
    object.LoadDefinition(Definition(entry.definition));
    EXPECT_EQ(object.IsVisible(), entry.visible);
    EXPECT_EQ(object.IsTouchable(), entry.touchable);
  }
}

TEST(CDisplayObjectDefinitionTest, AlphaIsANumberClampedToTheUnitRange) {
  const struct {
    const char* definition;
    float alpha;
  } cases[] = {
      {"{ name: a }", 0.5f},    {"{ alpha: 0.25 }", 0.25f}, {"{ alpha: 0 }", 0.0f},        {"{ alpha: 1 }", 1.0f},
      {"{ alpha: 2.5 }", 1.0f}, {"{ alpha: -1 }", 0.0f},    {R"({ alpha: "0.1" })", 0.5f}, {"{ alpha: [1] }", 0.5f},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.definition);
    CDisplayObject object;
    object.SetAlpha(0.5f);
    object.LoadDefinition(Definition(entry.definition));
    EXPECT_FLOAT_EQ(object.GetAlpha(), entry.alpha);
  }
}

TEST(CDisplayObjectDefinitionTest, RotationXIsAFiniteNumberOfDegrees) {
  const struct {
    const char* definition;
    float degrees;
  } cases[] = {
      {"{ name: a }", 5.0f},          {"{ rotationx: -60 }", -60.0f},
      {"{ rotationx: 12.5 }", 12.5f}, {R"({ rotationx: "30" })", 5.0f},
      {"{ rotationx: [30] }", 5.0f},  {"{ rotationx: 1e300 }", 5.0f},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.definition);
    CDisplayObject object;
    object.SetRotationX(5.0f);
    object.LoadDefinition(Definition(entry.definition));
    EXPECT_FLOAT_EQ(object.GetRotationX(), entry.degrees);
  }
}

TEST(CDisplayObjectDefinitionTest, ColorTakesEveryFormOfTheColourParserAndNothingElse) {
  const struct {
    const char* definition;
    uint32_t color;
  } cases[] = {
      {"{ name: a }", 0x11223344u},
      {"{ color: 0x80102030 }", 0x80102030u},
      {"{ color: 4294967295 }", 0xFFFFFFFFu},
      // An alpha byte of 0 reads as opaque.
      {"{ color: 0x102030 }", 0xFF102030u},
      {"{ color: [16, 32, 48] }", 0xFF102030u},
      {"{ color: [128, 16, 32, 48] }", 0x80102030u},
      {"{ color: [300, -5, 48] }", 0xFFFF0030u},
      // Would read as transparent black: skipped.
      {R"({ color: "red" })", 0x11223344u},
      {"{ color: [1, 2] }", 0x11223344u},
      {"{ color: 0.5 }", 0x11223344u},
      {"{ color: { r: 1 } }", 0x11223344u},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.definition);
    CDisplayObject object;
    object.SetColor(0x11223344u);
    object.LoadDefinition(Definition(entry.definition));
    EXPECT_EQ(object.GetColor(), entry.color);
  }
}

TEST(CLayoutParamsTest, InequalityComparesEveryLayoutFieldButNotTheChangedMark) {
  CLayoutParams a;
  CLayoutParams b;
  b.m_changed = true;
  EXPECT_FALSE(a.IsDifferent(b));
  b.m_bottomMarginValue = 0.5f;
  EXPECT_TRUE(a != b);
  a.CopyFrom(b);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a.m_changed);
  a.m_widthFraction = NAN;
  b.m_widthFraction = NAN;
  EXPECT_TRUE(a.IsDifferent(b));
  a.m_widthFraction = b.m_widthFraction = 0.0f;
  b.m_relativePosition = true;
  EXPECT_TRUE(a != b) << "the relative position's flag is a layout field";
  a.CopyFrom(b);
  b.m_relativeY = 0.5f;
  EXPECT_TRUE(a != b);
}

}  // namespace
