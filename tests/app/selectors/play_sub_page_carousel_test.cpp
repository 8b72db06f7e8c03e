#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_game_selector_cash_games_play_sub_page.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/quad.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/promotions/views/ipoker_lobby_promo_banner_page.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"

namespace {

using TndRecord::Member;

constexpr int32_t kCarouselBannerType = 91;
constexpr const char* kContainer = "lobbyPromoBannersCarouselContainer";

// One banner of the test's type.
class CCarouselBannerService : public tndpokerlib::ITndPokerPromoBannersService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  tndpokerlib::ITndPokerPromoBannersProvider* GetProvider(const TTndString<char>&) override { return nullptr; }
  bool GetBanners(const TTndString<char>&, bool, std::vector<tndpokerlib::SPromoBannerEntry>& out) override {
    tndpokerlib::SPromoBannerEntry entry;
    entry.name = "one";
    entry.type = kCarouselBannerType;
    out.push_back(entry);
    return true;
  }
  tndpokerlib::ITndPokerPromoBannersProvider* CreateProvider(const TTndString<char>&, const CTndVariant&) override {
    return nullptr;
  }
};

// A banner page of one quad.
class CCarouselBannerPage : public tndpokerlib::ITndPokerLobbyPromoBannerPage {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  libvint::IDisplayObject* GetPageObject() override { return m_root.get(); }
  void SetPageData(const CTndVariant&) override {}
  void SetPageShowData(const CTndVariant&) override {}
  void SetParentObject(libvint::IDisplayObject*) override {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>&, const CTndVariant&) override {
    m_root = libvint::CQuad::Create();
    return true;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override { return m_shown = show, true; }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }

 private:
  std::shared_ptr<libvint::CDisplayObject> m_root;
  bool m_shown = false;
};

// The Hold'em NL play page of the asset set's records, its layout given a
// carousel container of its own when the test asks, on a test window.
class PlaySubPageCarouselTest : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    libvint::RegisterScrollAndPageCreators(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/cashSelector.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_config = CTndVariant(definition.GetEntries());
    m_config.SetKey("testCarouselPages", tndpokerlib::testing::ParseJson(
                                             R"({"supportedBanners": [{"bannerType": 91, "pageCreationData": {}}]})"));
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_savedCreators = tndpokerlib::TndGetPromoBannerPageCreators();
    tndpokerlib::TndGetPromoBannerPageCreators()[kCarouselBannerType] = [] {
      return std::make_shared<CCarouselBannerPage>();
    };
  }
  void TearDown() override {
    m_stage->Lock();
    m_page.reset();
    m_stage->Unlock();
    tndpokerlib::TndGetPromoBannerPageCreators() = m_savedCreators;
    CLobbyWindowTest::TearDown();
  }
  // The play page's landscape layout with a carousel container beside its list.
  void AddContainerToLayout() {
    CTndVariant* layout = m_config.GetOrAdd("cashPlayPageLandscape");
    layout->GetOrAdd("children")->PushBack(tndpokerlib::testing::ParseJson(std::string(R"({
      "type": "framelayout", "name": ")") + kContainer + R"(", "visible": false,
      "layout_width": 240, "layout_height": 128, "tag": {"pagesSetupDataSectionId": "testCarouselPages"},
      "children": [
        {"type": "pageswitch", "name": "lobbyPromoBannersCarouselContainerPageSwitch",
         "layout_width": "match_parent", "layout_height": 116},
        {"type": "pageindicator", "name": "lobbyPromoBannersCarouselContainerPageIndicator",
         "layout_width": "wrap_content", "layout_height": 12}]})"));
  }
  void MakePage(bool withCarousels) {
    auto container = Add(R"({"type": "framelayout", "name": "lobbySDIContainerFrame",
                             "layout_width": "match_parent", "layout_height": "match_parent"})");
    const CTndVariant& record = *Member(Member(m_config, "cashSelectorPagesSetup"), "supportedPages").GetVector()[0];
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.deviceOrientation = [] { return 2; };
    if (withCarousels) {
      services.makeCarousel = [this] {
        tndpokerlib::CTndPokerLobbyPromoBannersCarousel::SContext context;
        context.service = &m_banners;
        context.configValue = [](const char*, CTndVariant&) { return false; };
        return std::make_shared<tndpokerlib::CTndPokerLobbyPromoBannersCarousel>(context);
      };
    }
    m_page = std::make_unique<CLobbyGameSelectorCashGamesPlaySubPage>(services);
    m_page->SetPageData(Member(record, "pageCreationData"));
    m_stage->Lock();
    ASSERT_TRUE(m_page->Create(container, m_config));
    m_page->SetPageShowData(Member(record, "pageShowData"));
    ASSERT_TRUE(m_page->Show(true));
    m_stage->Unlock();
  }
  bool CarouselShows() {
    auto* container = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(kContainer));
    return container != nullptr && container->IsVisible();
  }

  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  libvint::CLangLocalizer m_texts;
  CTndVariant m_config;
  CCarouselBannerService m_banners;
  std::map<int32_t, tndpokerlib::TPromoBannerPageCreator> m_savedCreators;
  std::unique_ptr<CLobbyGameSelectorCashGamesPlaySubPage> m_page;
};

// The play page's own carousel lives on its layout's container and follows
// the page and its selector page's ShowPromoBannersCarousel.
TEST_F(PlaySubPageCarouselTest, ThePageWithAContainerHasItsOwnCarouselAndShowsItWithItself) {
  AddContainerToLayout();
  ASSERT_NO_FATAL_FAILURE(MakePage(true));
  EXPECT_TRUE(m_page->HasPromoBannersCarousel());
  EXPECT_TRUE(CarouselShows()) << "shown with the page, its one banner in view";
  m_page->ShowPromoBannersCarousel(false);
  EXPECT_FALSE(CarouselShows()) << "the selector page shows its own instead";
  m_page->ShowPromoBannersCarousel(true);
  EXPECT_TRUE(CarouselShows());
  m_stage->Lock();
  ASSERT_TRUE(m_page->Show(false));
  m_stage->Unlock();
  EXPECT_FALSE(CarouselShows()) << "hidden with the page";
  EXPECT_TRUE(m_page->HasPromoBannersCarousel()) << "kept for the next showing";
}

TEST_F(PlaySubPageCarouselTest, WithoutAContainerOrACarouselMakerThePageHasNone) {
  struct SCase {
    const char* name;
    bool container;
    bool maker;
  };
  for (const SCase& c :
       {SCase{"the asset set's layout, no container", false, true}, SCase{"no carousel maker", true, false}}) {
    SCOPED_TRACE(c.name);
    if (c.container) AddContainerToLayout();
    ASSERT_NO_FATAL_FAILURE(MakePage(c.maker));
    EXPECT_FALSE(m_page->HasPromoBannersCarousel());
    m_page->ShowPromoBannersCarousel(true);
    EXPECT_FALSE(CarouselShows());
    m_stage->Lock();
    m_page.reset();
    m_stage->Unlock();
  }
}

}  // namespace
