#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/promotions/views/font_views_fixture.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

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

// Two tier rows of a game page (62 px apart, 60 high) and its end date need
// this much; the page gets what the header and banner leave, down to the
// view's bottom edge.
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

}  // namespace
