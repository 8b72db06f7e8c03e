#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/dashboard/dashboard_widget_control_banner.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "tests/app/dashboard/dashboard_view_fixture.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_provider.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_service.h"
#include "tndpokerlib/promotions/views/ipoker_lobby_promo_banner_page.h"
#include "tndpokerlib/promotions/views/lobby_single_static_promo_banner_page.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"

namespace dashboardviewtest {
namespace {

// The banner tile over the real banner service with its fixed banner, the
// carousel's real page switch and the fixed banner's real page.
class DashboardBannerControlTest : public DashboardViewTest {
 protected:
  void SetUp() override {
    DashboardViewTest::SetUp();
    libvint::RegisterScrollAndPageCreators(m_creator);
    m_savedCreators = tndpokerlib::TndGetPromoBannerPageCreators();
    tndpokerlib::TndGetPromoBannerPageCreators()[tndpokerlib::kPromoBannerTypeStaticSingle] = [] {
      return std::make_shared<tndpokerlib::CLobbySingleStaticPromoBannerPage>();
    };
    ASSERT_TRUE(m_service.Init(ParseJson(R"({"promoBannersService": {"providers": [{"id": "singleStatic"}]}})")));
    ASSERT_TRUE(m_service.Start());
    m_definitions.SetKey("tilePages", ParseJson(R"({"supportedBanners": [{"bannerType": 1, "pageCreationData":
        {"pageContainerDefPrefix": "tileStatic", "configuration": {}}}]})"));
    m_definitions.SetKey("tileStaticLandscape", ParseJson(Frame("tileStatic", R"(, "children": [{"type": "image",
                                                       "name": "tileStaticImageBackground"}])")));
    m_definitions.SetKey(
        "bannerTileLandscape",
        ParseJson(Frame("bannerTile", R"(, "children": [)" +
                                          Frame("bannerTileCarouselContainer",
                                                R"(, "tag": {"pagesSetupDataSectionId": "tilePages"}, "children": [
                                                  {"type": "pageswitch", "name": "bannerTileCarouselContainerPageSwitch",
                                                   "pageChangeTime": 0, "layout_width": 180, "layout_height": 100}])") +
                                          "]")));
    m_definitions.SetKey("plainTileLandscape", ParseJson(Frame("plainTile")));
  }
  void TearDown() override {
    m_control.reset();
    tndpokerlib::TndGetPromoBannerPageCreators() = m_savedCreators;
    DashboardViewTest::TearDown();
  }
  // The control on the test's parent, shown, for the definition prefix.
  bool MakeControl(const std::string& prefix) {
    m_control = std::make_shared<CDashboardWidgetControlBanner>([this] {
      tndpokerlib::CTndPokerLobbyPromoBannersCarousel::SContext context;
      context.service = &m_service;
      return std::make_unique<tndpokerlib::CTndPokerLobbyPromoBannersCarousel>(context);
    });
    m_control->SetCreator(&m_creator);
    m_provider = Provider(1, 1, 1, R"({"pageContainerDefPrefix": ")" + prefix + R"(", "clickMessageId": 110255})");
    m_control->SetProvider(m_provider.get());
    m_stage->Lock();
    const bool made = m_control->Create(m_parent, m_definitions);
    m_stage->Unlock();
    return made && m_control->Show(true);
  }
  int32_t Deliver(libvint::IDisplayObject* sender, uint32_t id) {
    m_stage->Lock();
    const int32_t result = m_control->OnMessage(sender, id, CTndVariant());
    m_stage->Unlock();
    return result;
  }

  tndpokerlib::CTndPokerPromoBannersService m_service{tndpokerlib::STndClientServicesContext{}};
  std::map<int32_t, tndpokerlib::TPromoBannerPageCreator> m_savedCreators;
  std::shared_ptr<CTestProvider> m_provider;
  std::shared_ptr<CDashboardWidgetControlBanner> m_control;
};

TEST_F(DashboardBannerControlTest, TheTileShowsTheCarouselsBannerWhileShown) {
  ASSERT_TRUE(MakeControl("bannerTile"));
  ASSERT_NE(m_control->GetCarousel(), nullptr);
  ASSERT_EQ(m_control->GetCarousel()->GetBannerList().size(), 1u) << "the fixed banner";
  ASSERT_TRUE(PassUntil([&] { return Visible("tileStatic"); })) << "its page in the tile's carousel";
  EXPECT_TRUE(Visible("bannerTileCarouselContainer"));
  EXPECT_EQ(m_provider->shown, 1);

  ASSERT_TRUE(m_control->Show(false));
  EXPECT_FALSE(Visible("bannerTile"));
  EXPECT_FALSE(m_control->GetCarousel()->IsShown()) << "hidden with the tile";
  ASSERT_TRUE(m_control->Show(true));
  EXPECT_TRUE(m_control->GetCarousel()->IsShown()) << "the same carousel again";
}

TEST_F(DashboardBannerControlTest, AClickTheCarouselLeavesReachesTheTile) {
  for (const char* prefix : {"bannerTile", "plainTile"}) {
    SCOPED_TRACE(prefix);
    ASSERT_TRUE(MakeControl(prefix)) << "a tile without a carousel container still shows";
    EXPECT_EQ(m_control->GetCarousel() != nullptr, std::string(prefix) == "bannerTile");
    const size_t before = Posted(110255).size();
    EXPECT_EQ(Deliver(Object(prefix), kClick), 0);
    EXPECT_EQ(Posted(110255, before), std::vector<std::string>{"none -"}) << "the definition's message";
  }
}

}  // namespace
}  // namespace dashboardviewtest
