#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libvint/display/display_objects_creator.h"
#include "libvint/display/frame_layout.h"
#include "libvint/display/image.h"
#include "libvint/display/quad.h"
#include "libvint/display/quad_multi_color.h"
#include "libvint/render/blur_filter.h"
#include "tests/libvint/display/render_fixture.h"

namespace libvint {
namespace {

// Records whether depth testing was on while it drew itself.
class CDepthProbe : public CQuad {
 public:
  void RenderSelf(CRenderSupport* renderSupport, float alpha) override {
    m_depthWhileDrawing = renderSupport->GetVideoDriver()->IsDepthTestEnabled();
    CQuad::RenderSelf(renderSupport, alpha);
  }

  bool m_depthWhileDrawing = false;
};

class DisplayObjectRenderTest : public CStageRenderTest {};

TEST(DrawnTypesTest, TheDefinitionTypesMakeTheDrawnObjects) {
  CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  CTndVariant record;
  record.SetKey("type", "quad");
  EXPECT_NE(dynamic_cast<CQuad*>(creator.CreateFromDefinition(record).get()), nullptr);
  record.SetKey("type", "quadmulticolor");
  EXPECT_NE(dynamic_cast<CQuadMultiColor*>(creator.CreateFromDefinition(record).get()), nullptr);
  record.SetKey("type", "image");
  EXPECT_NE(dynamic_cast<CImage*>(creator.CreateFromDefinition(record).get()), nullptr);
}

TEST_F(DisplayObjectRenderTest, TheStageProjectionSpansTheWholeWindowAtAnyStageSize) {
  // A 64 x 32 stage on a 32 x 16 window: stage units are half pixels, as
  // the window maps its pointer.
  MakeWindow(32, 16, 64, 32);
  m_stage->AddChild(ColouredQuad(16, 8, 32, 16, 0xFFFF0000));
  const auto image = Frame();
  EXPECT_TRUE(AreaIs(image, 8, 4, 24, 12, kRed));
  EXPECT_EQ(CountOf(image, kRed), 16 * 8);
}

TEST_F(DisplayObjectRenderTest, ChildrenDrawInTheirParentsSpaceAboveTheirParent) {
  MakeWindow(32, 16, 32, 16);
  // The parent covers (4, 2)-(20, 10) at scale 2; its child at (1, 1) of
  // size 2 x 2 lands on (6, 4)-(10, 8) and hides the parent there.
  auto parent = ColouredQuad(4, 2, 8, 4, 0xFF0000FF);
  parent->SetScale(2.0f);
  parent->AddChild(ColouredQuad(1, 1, 2, 2, 0xFF00FF00));
  m_stage->AddChild(parent);
  const auto image = Frame();
  EXPECT_TRUE(AreaIs(image, 6, 4, 10, 8, kGreen));
  EXPECT_EQ(CountOf(image, kGreen), 16);
  EXPECT_EQ(CountOf(image, kBlue), 16 * 8 - 16);
  EXPECT_EQ(PixelAt(image, 4, 2), kBlue);
  EXPECT_EQ(PixelAt(image, 19, 9), kBlue);
  EXPECT_EQ(PixelAt(image, 20, 10), kBlack);
}

TEST_F(DisplayObjectRenderTest, LaterChildrenAndHigherZOrdersDrawOnTop) {
  MakeWindow(8, 8, 8, 8);
  auto low = ColouredQuad(0, 0, 8, 8, 0xFFFF0000);
  auto high = ColouredQuad(0, 0, 8, 8, 0xFF00FF00);
  m_stage->AddChildSorted(high, 1);
  m_stage->AddChildSorted(low, 0);
  EXPECT_TRUE(AreaIs(Frame(), 0, 0, 8, 8, kGreen));
}

TEST_F(DisplayObjectRenderTest, AlphaMultipliesDownTheTreeAndHiddenObjectsDrawNothing) {
  MakeWindow(16, 4, 16, 4);
  struct SCase {
    const char* name;
    float parentAlpha;
    float childAlpha;
    uint32_t colour;
    bool visible;
    float scale;
    uint8_t expected;
  };
  const std::vector<SCase> cases = {
      {"opaque", 1.0f, 1.0f, 0xFFFFFFFF, true, 1.0f, 255},
      {"half of half", 0.5f, 0.5f, 0xFFFFFFFF, true, 1.0f, 64},
      {"colour alpha times object alpha", 0.5f, 1.0f, 0x80FFFFFF, true, 1.0f, 64},
      {"parent alpha 0", 0.0f, 1.0f, 0xFFFFFFFF, true, 1.0f, 0},
      {"invisible child", 1.0f, 1.0f, 0xFFFFFFFF, false, 1.0f, 0},
      {"child scaled to nothing", 1.0f, 1.0f, 0xFFFFFFFF, true, 0.0f, 0},
  };
  for (const SCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    m_stage->RemoveChildren();
    auto parent = std::make_shared<CDisplayObject>();
    parent->SetAlpha(entry.parentAlpha);
    auto child = ColouredQuad(0, 0, 16, 4, entry.colour);
    child->SetAlpha(entry.childAlpha);
    child->SetVisible(entry.visible);
    child->SetScale(entry.scale);
    parent->AddChild(child);
    m_stage->AddChild(parent);
    const SPixel pixel = PixelAt(Frame(), 8, 2);
    EXPECT_NEAR(pixel.r, entry.expected, 1);
    EXPECT_NEAR(pixel.g, entry.expected, 1);
  }
}

TEST_F(DisplayObjectRenderTest, VertexColoursBlendAcrossTheQuadUntilSetColorColoursAll) {
  MakeWindow(16, 16, 16, 16);
  auto quad = ColouredQuad(0, 0, 16, 16, 0xFFFFFFFF);
  quad->SetVertexColorBytes(0, 0xFFFF0000);
  quad->SetVertexColorBytes(1, 0xFF00FF00);
  quad->SetVertexColorBytes(2, 0xFF0000FF);
  quad->SetVertexColorBytes(3, 0xFF000000);
  quad->SetVertexColorBytes(4, 0xFFFFFFFF);
  EXPECT_EQ(quad->GetVertexColor(3), 0xFF000000u);
  m_stage->AddChild(quad);
  auto image = Frame();
  // Near each corner the corner's colour dominates.
  const SPixel topLeft = PixelAt(image, 0, 0);
  const SPixel topRight = PixelAt(image, 15, 0);
  const SPixel bottomLeft = PixelAt(image, 0, 15);
  EXPECT_GT(topLeft.r, 220);
  EXPECT_LT(topLeft.g, 30);
  EXPECT_GT(topRight.g, 220);
  EXPECT_LT(topRight.r, 30);
  EXPECT_GT(bottomLeft.b, 220);
  EXPECT_LT(PixelAt(image, 15, 15).r + PixelAt(image, 15, 15).g + PixelAt(image, 15, 15).b, 60);
  // The centre lies on the diagonal the two triangles share, halfway
  // between the top-right and bottom-left colours.
  const SPixel centre = PixelAt(image, 8, 8);
  EXPECT_LT(centre.r, 20);
  EXPECT_NEAR(centre.g, 120, 15);
  EXPECT_NEAR(centre.b, 120, 15);

  quad->SetColor(0xFF00FF00);
  EXPECT_TRUE(AreaIs(Frame(), 0, 0, 16, 16, kGreen));
}

// A shade of a definition darkens what lies under it; a quad without a
// colour stays opaque white.
TEST_F(DisplayObjectRenderTest, AQuadOfADefinitionIsFilledWithItsColour) {
  MakeWindow(16, 4, 16, 4);
  CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  struct SCase {
    const char* name;
    CTndVariant colour;
    SPixel expected;
  };
  const std::vector<SCase> cases = {
      {"translucent black number", CTndVariant().SetInt64(0x78000000), {135, 135, 135, 255}},
      {"opaque red number", CTndVariant().SetInt64(0xFFFF0000), kRed},
      {"number without alpha", CTndVariant().SetInt64(0x0000FF00), kGreen},
      {"no colour", CTndVariant(), kWhite},
  };
  for (const SCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    m_stage->RemoveChildren();
    m_stage->AddChild(ColouredQuad(0, 0, 16, 4, 0xFFFFFFFF));
    CTndVariant record;
    record.SetKey("type", "quad");
    if (entry.colour.GetType() != CTndVariant::TYPE_EMPTY) record.SetKey("color", entry.colour);
    std::shared_ptr<CDisplayObject> shade = creator.CreateFromDefinition(record);
    ASSERT_NE(shade, nullptr);
    shade->SetPosition(0, 0);
    shade->SetSize(16, 4);
    m_stage->AddChild(shade);
    const SPixel pixel = PixelAt(Frame(), 8, 2);
    EXPECT_NEAR(pixel.r, entry.expected.r, 2);
    EXPECT_NEAR(pixel.g, entry.expected.g, 2);
    EXPECT_NEAR(pixel.b, entry.expected.b, 2);
  }
}

TEST_F(DisplayObjectRenderTest, ClipsCutTheObjectAndItsChildren) {
  MakeWindow(32, 16, 32, 16);
  struct SCase {
    const char* name;
    bool hasClipRect;
    SRect clipRect;
    bool ownArea;
    SRectF insets;
    SRect expected;  // in window pixels, right and bottom exclusive; empty: nothing drawn
  };
  // The parent lies at (4, 2), 16 x 8, with a child reaching out to (30, 14).
  const std::vector<SCase> cases = {
      {"no clip", false, {}, false, {}, {4, 2, 30, 14}},
      {"its own area", false, {}, true, {}, {4, 2, 20, 10}},
      {"a clip rectangle", true, {2, 1, 6, 5}, false, {}, {6, 3, 10, 7}},
      {"a clip rectangle within the own area", true, {10, 4, 40, 40}, true, {}, {14, 6, 20, 10}},
      {"the right half cut off", false, {}, false, {0, 0, 0.5f, 0}, {4, 2, 12, 10}},
      {"insets that meet", false, {}, false, {0.5f, 0, 0.5f, 0}, {}},
      {"an empty clip rectangle", true, {3, 3, 3, 8}, false, {}, {}},
  };
  for (const SCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    m_stage->RemoveChildren();
    auto parent = ColouredQuad(4, 2, 16, 8, 0xFFFF0000);
    parent->AddChild(ColouredQuad(0, 0, 26, 12, 0xFFFF0000));
    if (entry.hasClipRect) parent->SetClipRect(entry.clipRect);
    parent->SetClipToOwnArea(entry.ownArea);
    parent->SetClipRectArea(entry.insets);
    m_stage->AddChild(parent);
    // A sibling drawn after the clipped one is not clipped.
    m_stage->AddChild(ColouredQuad(0, 15, 32, 1, 0xFF0000FF));
    const auto image = Frame();
    const SRect& area = entry.expected;
    const int32_t areaPixels = (area.right - area.left) * (area.bottom - area.top);
    EXPECT_EQ(CountOf(image, kRed), areaPixels);
    if (areaPixels > 0) {
      EXPECT_TRUE(AreaIs(image, area.left, area.top, area.right, area.bottom, kRed));
    }
    EXPECT_TRUE(AreaIs(image, 0, 15, 32, 16, kBlue));
  }
}

TEST_F(DisplayObjectRenderTest, AClipIsCarriedIntoStageSpaceByTheTransforms) {
  // Stage 64 x 32 on a 32 x 16 window; a parent at (8, 8) scaled 2 clips
  // to (0, 0)-(8, 4) of its space: stage (8, 8)-(24, 16), pixels (4, 4)-(12, 8).
  MakeWindow(32, 16, 64, 32);
  auto parent = std::make_shared<CDisplayObject>();
  parent->SetPosition(8, 8);
  parent->SetScale(2.0f);
  parent->SetClipRect({0, 0, 8, 4});
  parent->AddChild(ColouredQuad(-4, -4, 40, 40, 0xFF00FF00));
  m_stage->AddChild(parent);
  const auto image = Frame();
  EXPECT_TRUE(AreaIs(image, 4, 4, 12, 8, kGreen));
  EXPECT_EQ(CountOf(image, kGreen), 8 * 4);
}

TEST_F(DisplayObjectRenderTest, AMaskTextureShowsTheObjectOnlyWhereItsAlphaIsHigh) {
  MakeWindow(8, 4, 8, 4);
  // Columns of mask two pixels wide: opaque, transparent, opaque, faint.
  std::vector<uint8_t> mask;
  for (const uint8_t alpha : {255, 255, 0, 0, 255, 255, 20, 20}) {
    mask.insert(mask.end(), {255, 255, 255, alpha});
  }
  auto quad = ColouredQuad(0, 0, 8, 4, 0xFF00FF00);
  quad->SetMaskTexture(Texture(mask, 8, 1));
  quad->AddChild(ColouredQuad(0, 0, 8, 4, 0xFFFF0000));
  m_stage->AddChild(quad);
  const auto image = Frame();
  // The child is masked with its parent; the last colour drawn is red.
  EXPECT_TRUE(AreaIs(image, 0, 0, 2, 4, kRed));
  EXPECT_TRUE(AreaIs(image, 2, 0, 4, 4, kBlack));
  EXPECT_TRUE(AreaIs(image, 4, 0, 6, 4, kRed));
  EXPECT_TRUE(AreaIs(image, 6, 0, 8, 4, kBlack));
}

TEST_F(DisplayObjectRenderTest, ProgramAndBlendFactorsReachTheBatch) {
  MakeWindow(8, 4, 8, 4);
  m_stage->AddChild(ColouredQuad(0, 0, 8, 4, 0xFF800000));
  auto additive = ColouredQuad(0, 0, 8, 4, 0xFF008000);
  additive->SetBlendFunc({770, 1, 770, 1});
  m_stage->AddChild(additive);
  auto image = Frame();
  EXPECT_EQ(PixelAt(image, 3, 1), (SPixel{128, 128, 0, 255}));
  // Two blendings: two batches.
  EXPECT_EQ(m_support->GetFrameBatchQuadCounts(), (std::vector<int32_t>{1, 1}));

  additive->SetGPUProgramName("NoSuchProgram");
  image = Frame();
  EXPECT_EQ(PixelAt(image, 3, 1), (SPixel{128, 0, 0, 255}));
}

TEST_F(DisplayObjectRenderTest, AFilterDrawsTheObjectAndItsChildrenInstead) {
  MakeWindow(32, 16, 32, 16);
  auto quad = ColouredQuad(8, 4, 16, 8, 0xFFFFFFFF);
  quad->AddChild(ColouredQuad(0, 0, 4, 8, 0xFFFF0000));
  m_stage->AddChild(quad);
  auto sharp = Frame();
  EXPECT_EQ(PixelAt(sharp, 7, 8), (SPixel{0, 0, 0, 255}));
  EXPECT_EQ(PixelAt(sharp, 9, 8), kRed);

  quad->SetFilter(CBlurFilter::Create(4.0f, 4.0f));
  auto blurred = Frame();
  // The blur reaches beyond the object's edge, its middle stays bright and
  // the red child is blurred with it.
  EXPECT_GT(PixelAt(blurred, 6, 8).r, 0);
  EXPECT_GT(PixelAt(blurred, 18, 8).g, 200);
  EXPECT_GT(PixelAt(blurred, 9, 8).r, 150);
  EXPECT_GT(PixelAt(blurred, 9, 8).g, 0);

  quad->SetFilter(nullptr);
  EXPECT_EQ(PixelAt(Frame(), 7, 8), (SPixel{0, 0, 0, 255}));
}

TEST_F(DisplayObjectRenderTest, TheDepthFlagTurnsDepthTestingOnForTheObjectsDrawingOnly) {
  MakeWindow(8, 8, 8, 8);
  auto card = std::make_shared<CDepthProbe>();
  card->SetSize(8, 8);
  auto flat = std::make_shared<CDepthProbe>();
  flat->SetSize(8, 8);
  card->SetDepthTest(true);
  m_stage->AddChild(card);
  m_stage->AddChild(flat);
  Frame();
  EXPECT_TRUE(card->m_depthWhileDrawing);
  EXPECT_FALSE(flat->m_depthWhileDrawing);
  EXPECT_FALSE(m_driver->IsDepthTestEnabled());
}

TEST_F(DisplayObjectRenderTest, ALayoutFillsOnlyWithItsBackgroundOrHoverColour) {
  MakeWindow(8, 4, 8, 4);
  auto layout = CFrameLayout::Create();
  layout->SetSize(8, 4);
  m_stage->AddChild(layout);
  // A white layout without a background draws nothing of its own.
  EXPECT_TRUE(AreaIs(Frame(), 0, 0, 8, 4, SPixel{0, 0, 0, 255}));

  CTndVariant record;
  record.SetKey("layout_background", uint32_t{0xFF0000FF});
  record.SetKey("hoveredLayout", true);
  record.SetKey("colorHover", uint32_t{0xFF00FF00});
  layout->LoadDefinition(record);
  layout->SetTouchable(true);
  ASSERT_TRUE(layout->HasBackground());
  EXPECT_TRUE(AreaIs(Frame(), 0, 0, 8, 4, kBlue));
  layout->OnMouseEnter(CTndVariant());
  EXPECT_TRUE(AreaIs(Frame(), 0, 0, 8, 4, kGreen));
  layout->OnMouseLeave(CTndVariant());
  EXPECT_TRUE(AreaIs(Frame(), 0, 0, 8, 4, kBlue));
}

TEST_F(DisplayObjectRenderTest, BandsOfAMultiColourQuadFillTheirShareOfTheObject) {
  MakeWindow(20, 10, 20, 10);
  auto bar = std::make_shared<CQuadMultiColor>();
  bar->SetSize(20, 10);
  bar->AddQuad({0, 0, 25, 100}, {0, 0, 25, 0}, 0xFFFF0000);
  bar->AddQuad({25, 0, 75, 50}, {25, 0, 75, 0}, 0xFF00FF00);
  bar->AddQuad({50, 50, 50, 100}, {}, 0xFF0000FF);
  m_stage->AddChild(bar);
  auto image = Frame();
  EXPECT_TRUE(AreaIs(image, 0, 0, 5, 10, kRed));
  EXPECT_TRUE(AreaIs(image, 5, 0, 15, 5, kGreen));
  EXPECT_TRUE(AreaIs(image, 5, 5, 20, 10, kBlack));
  EXPECT_EQ(CountOf(image, kBlue), 0);

  bar->ClearQuads();
  EXPECT_TRUE(bar->GetQuads().empty());
  EXPECT_EQ(CountOf(Frame(), kBlack), 200);
}

}  // namespace
}  // namespace libvint
