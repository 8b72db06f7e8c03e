#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/display/display_object.h"
#include "platform/gpu/matrix.h"
#include "tests/tndpokerlib/promotions/views/font_views_fixture.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

// The lobby's promotions view as the asset set lays it out in the room the
// lobby leaves it between its bars (the window less 200 px above and 160 px
// below), with its header parts and banner shown or hidden.
class CCombinedViewLayoutTest : public viewstest::CFontViewsTest {
 protected:
  void SetUp() override {
    viewstest::CFontViewsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", m_lobby, {{"fonts", "fonts"}}));
    const CTndVariant* layout = tndpokerlib::TndFindKey(m_lobby, "lobbyCombinedPromotionsViewLandscape");
    ASSERT_NE(layout, nullptr);
    m_view = Creator().CreateFromDefinition(*layout);
    ASSERT_NE(m_view, nullptr);
    m_view->SetVisible(true);
    m_stage->AddChild(m_view);
  }

  libvint::CDisplayObject* Named(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  void LayOut(int32_t width, int32_t height) {
    m_view->Measure(widgettest::Exactly(width), widgettest::Exactly(height));
    m_view->Layout(0, 0, width, height);
  }
  // The object's top and bottom in the view.
  std::pair<int32_t, int32_t> Span(libvint::CDisplayObject* object) {
    int32_t top = 0;
    for (libvint::CDisplayObject* at = object; at != nullptr && at != m_view.get();
         at = dynamic_cast<libvint::CDisplayObject*>(at->GetParent())) {
      top += at->GetY();
    }
    return {top, top + object->GetBottom() - object->GetY()};
  }

  CTndVariant m_lobby;
  std::shared_ptr<libvint::CDisplayObject> m_view;
};

// A game page's three tier rows (44 px apart, 42 high) need 130 px; the
// page gets what the header and banner leave, down to the view's bottom edge.
TEST_F(CCombinedViewLayoutTest, ThePagesKeepAUsableHeightAtTheLobbysSizes) {
  struct SCase {
    const char* what;
    int32_t windowWidth;
    int32_t windowHeight;
    bool subtitle;
    bool banner;
    int32_t atLeast;
  };
  const SCase cases[] = {
      {"small window, title only", 1024, 640, false, false, 130},
      {"small window, subtitle", 1024, 640, true, false, 105},
      {"large window, title only", 1280, 800, false, false, 290},
      {"large window, subtitle and banner", 1280, 800, true, true, 160},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    libvint::CDisplayObject* subtitle = Named("lobbyCombinedPromotionsViewPromotionSubTitleText");
    libvint::CDisplayObject* banner = Named("lobbyCombinedPromotionsViewBannerImage");
    libvint::CDisplayObject* title = Named("lobbyCombinedPromotionsViewPromotionTitleText");
    libvint::CDisplayObject* pages = Named("lobbyCombinedPromotionsViewPagesContainer");
    ASSERT_TRUE(subtitle != nullptr && banner != nullptr && title != nullptr && pages != nullptr);
    subtitle->SetVisible(c.subtitle);
    banner->SetVisible(c.banner);
    const int32_t height = c.windowHeight - 200 - 160;
    LayOut(c.windowWidth, height);
    const auto [pagesTop, pagesBottom] = Span(pages);
    EXPECT_GE(pagesBottom - pagesTop, c.atLeast);
    EXPECT_LE(pagesBottom, height - 8) << "inside the view's frame";
    EXPECT_GE(pagesTop, Span(c.banner ? banner : c.subtitle ? subtitle : title).second) << "below the header";
    EXPECT_EQ(pages->GetRight() - pages->GetX(), c.windowWidth - 32) << "the frame's width";
  }
}

// Where a part of the page lies within it, drawn or not.
void ExpectInside(libvint::CDisplayObject& object, int32_t left, int32_t top, int32_t width, int32_t height,
                  int32_t pageWidth, int32_t pageHeight, const std::string& path) {
  EXPECT_GE(left, 0) << path;
  EXPECT_GE(top, 0) << path;
  EXPECT_LE(left + width, pageWidth) << path;
  EXPECT_LE(top + height, pageHeight) << path;
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    ExpectInside(*child, left + child->GetX(), top + child->GetY(), child->GetWidth(), child->GetHeight(), pageWidth,
                 pageHeight, path + "/" + std::to_string(i));
  }
}

// The token-tier games' page with its three tier rows and the daily
// specials' page with its event and buttons fit the page area the smallest
// lobby leaves below the title, hidden parts included: they show as the
// promotion fills them.
TEST_F(CCombinedViewLayoutTest, ThePagesFitTheSmallestPageArea) {
  const char* const pages[] = {"defGenericPromoGamesPromoViewPageLandscape", "defDailySpecialsPromoViewLandscape"};
  for (const char* name : pages) {
    SCOPED_TRACE(name);
    const CTndVariant* record = tndpokerlib::TndFindKey(m_lobby, name);
    ASSERT_NE(record, nullptr);
    std::shared_ptr<libvint::CDisplayObject> page = Creator().CreateFromDefinition(*record);
    ASSERT_NE(page, nullptr);
    page->Measure(widgettest::Exactly(992), widgettest::Exactly(130));
    page->Layout(0, 0, 992, 130);
    ExpectInside(*page, 0, 0, 992, 130, 992, 130, "");
  }
}

// The strip's page arrows draw within their slots, the previous one turned
// about its middle: turned about its corner it lay above and left of its
// slot, clipped to a stroke.
TEST_F(CCombinedViewLayoutTest, ThePageArrowsDrawInsideTheirSlots) {
  auto provider = std::make_shared<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(&m_hub);
  ASSERT_TRUE(provider->Init("combinedPromoTabs", &m_lobby));
  for (const bool next : {false, true}) {
    SCOPED_TRACE(next ? "next" : "previous");
    std::shared_ptr<libvint::CDisplayObject> arrow = provider->GetPageArrowView(next);
    ASSERT_NE(arrow, nullptr);
    arrow->Measure(widgettest::Exactly(48), widgettest::Exactly(64));
    arrow->Layout(0, 0, 48, 64);
    libvint::CDisplayObject* image = arrow->GetChildObjectAt(0);
    ASSERT_NE(image, nullptr);
    const platform::gpu::SMatrix4& toSlot = image->GetLocalMatrix();
    const float width = static_cast<float>(image->GetWidth());
    const float height = static_cast<float>(image->GetHeight());
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {width, 0.0f}, {0.0f, height}, {width, height}}) {
      const platform::gpu::SFloat4 corner = platform::gpu::MulColumn(toSlot, {x, y, 0.0f, 1.0f});
      EXPECT_GE(corner.x, -0.5f);
      EXPECT_GE(corner.y, -0.5f);
      EXPECT_LE(corner.x, 48.5f);
      EXPECT_LE(corner.y, 64.5f);
    }
  }
}

}  // namespace
