#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/selectors/lobby_games_selector_dynamic_sub_pages_container_page_base.h"
#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/quad.h"
#include "libvint/widgets/ipage_switch.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/page_switch.h"
#include "libvint/widgets/pager_strip.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/promotions/views/ipoker_lobby_promo_banner_page.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"

namespace {

using tndpokerlib::testing::ParseJson;
using Base = CLobbyGamesSelectorDynamicSubPagesContainerPageBase;

// A sub-page that keeps what its page did to it; its root is a frame named
// after the record it was made for, added to the page switch.
class CRecordingSubPage : public ILobbyGameSelectorSubPage {
 public:
  CRecordingSubPage(libvint::CDisplayObjectsCreator& creator, int32_t madeFor)
      : m_creator(creator), m_madeFor(madeFor) {}

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    messages.push_back(id);
    return id == kConsumed ? 0 : -1;
  }
  libvint::IDisplayObject* GetPageObject() override { return m_root.get(); }
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& data) override { pageData = data; }
  void SetPageShowData(const CTndVariant& data) override { showData.push_back(data); }
  bool HasPromoBannersCarousel() override { return hasCarousel; }
  void ShowPromoBannersCarousel(bool show) override { carouselShows.push_back(show); }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant&) override {
    auto* parent = dynamic_cast<libvint::CDisplayObject*>(container.get());
    if (parent == nullptr) return false;
    m_root = m_creator.CreateFromDefinition(
        ParseJson(R"({"type": "framelayout", "layout_width": "match_parent", "layout_height": "match_parent"})"));
    parent->AddChild(m_root);
    return true;
  }
  bool IsShown() override { return shown; }
  bool Show(bool show) override {
    if (show == shown) return false;
    shown = show;
    ++showCalls;
    return true;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }

  static constexpr uint32_t kConsumed = 120777;
  CTndVariant pageData;
  std::vector<CTndVariant> showData;
  std::vector<uint32_t> messages;
  bool shown = false;
  int showCalls = 0;
  bool hasCarousel = false;
  std::vector<bool> carouselShows;

 private:
  libvint::CDisplayObjectsCreator& m_creator;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  int32_t m_madeFor;
};

// The base with recording sub-pages; a maximum page type of 3.
class CTestSelectorPage : public Base {
 public:
  CTestSelectorPage(STalmirSelectorServices services, libvint::CDisplayObjectsCreator& creator)
      : Base(std::move(services)), m_creator(creator) {}

  std::unique_ptr<ILobbyGameSelectorSubPage> CreateSubPage(const __SPageRecord__& record) override {
    auto subPage = std::make_unique<CRecordingSubPage>(m_creator, record.index);
    subPage->hasCarousel = withCarousel.count(record.index) != 0;
    subPage->SetPageData(record.pageCreationData);
    if (!subPage->Create(SubPageContainer(), GetConfig())) return nullptr;
    made.push_back(subPage.get());
    return subPage;
  }
  void PointAt(int32_t index) { SetCurrentPageIndex(index); }
  void SetExternalParams(int32_t record, const CTndVariant& params) { m_records()[record].externalParams = params; }

  std::vector<CRecordingSubPage*> made;
  // The records whose sub-pages have a carousel of their own.
  std::set<int32_t> withCarousel;

 private:
  std::vector<__SPageRecord__>& m_records() { return const_cast<std::vector<__SPageRecord__>&>(GetPageRecords()); }
  libvint::CDisplayObjectsCreator& m_creator;
};

const char* kPageConfig = R"({
  "pagesSetup": {"supportedPages": SUPPORTED, "msgIdPageShow": 210901, "msgIdPageHide": 210902},
  "pageLandscape": {"type": "framelayout", "name": "page", "layout_width": "match_parent",
    "layout_height": "match_parent", "children": [
      {"type": "pagerstrip", "name": "pagePagerStrip", "orientation": "horizontal", "layout_width": "match_parent",
       "layout_height": 40},
      {"type": "pageswitch", "name": "pagePageSwitch", "pageChangeTime": 0, "layout_width": "match_parent",
       "layout_height": "match_parent", "layout_marginTop": 40}]},
  "tabsDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
  "tabsDataProviderItemLandscape": {"type": "framelayout", "layout_width": 100, "layout_height": 40,
    "children": [{"type": "text", "layout_width": "wrap_content", "layout_height": "wrap_content"}]}
})";

const char* kThreePlays = R"([
  {"pageType": 1, "settingsStoreValue": "a", "pageShowData": {"n": 0}},
  {"pageType": 1, "settingsStoreValue": "b", "pageShowData": {"n": 1}},
  {"pageType": 1, "settingsStoreValue": "c", "pageShowData": {"n": 2}}])";

// One banner of a type whose page is a quad.
constexpr int32_t kQuadBannerType = 92;

class COneBannerService : public tndpokerlib::ITndPokerPromoBannersService {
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
    entry.type = kQuadBannerType;
    out.push_back(entry);
    return true;
  }
  tndpokerlib::ITndPokerPromoBannersProvider* CreateProvider(const TTndString<char>&, const CTndVariant&) override {
    return nullptr;
  }
};

class CQuadBannerPage : public tndpokerlib::ITndPokerLobbyPromoBannerPage {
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

class SelectorPageBaseTest : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    libvint::RegisterScrollAndPageCreators(m_creator);
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_container = Add(R"({"type": "framelayout", "name": "lobbySDIContainerFrame", "layout_width": "match_parent",
                          "layout_height": "match_parent"})");
  }
  void TearDown() override {
    m_page.reset();
    CLobbyWindowTest::TearDown();
  }

  STalmirSelectorServices Services(const std::string& launchTarget = "") {
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.creator = &m_creator;
    services.deviceOrientation = [] { return 2; };
    services.makeCarousel = m_makeCarousel;
    services.launchParameter = [launchTarget](const char* name) {
      return std::string(name) == "targetLobbySubPage" ? TTndString<char>(launchTarget) : TTndString<char>();
    };
    services.evaluateFilters = [](const CTndVariant& filter, bool all) {
      EXPECT_TRUE(all);
      return TndRecord::Member(filter, "pass").ToBool();
    };
    return services;
  }
  bool Make(const std::string& supported, const std::string& launchTarget = "",
            const char* creation = R"({"pageContainerDefPrefix": "page", "pagerStripDataProviderSuffix": "tabs",
                                       "pagesSetupDataSectionId": "pagesSetup",
                                       "keyInSettingsToStoreLastVisitedPage": "lastPage"})") {
    std::string config = kPageConfig;
    config.replace(config.find("SUPPORTED"), 9, supported);
    m_config = ParseJson(config);
    m_page = std::make_unique<CTestSelectorPage>(Services(launchTarget), m_creator);
    m_page->SetViewCreationData(ParseJson(creation));
    m_stage->Lock();
    const bool created = m_page->Create(m_container, m_config);
    m_stage->Unlock();
    return created;
  }
  libvint::CPageSwitch* Switch() { return m_page->GetCurrentPagerObjects()->pageSwitch; }
  libvint::IPageSwitchAdapter* Adapter() { return Switch()->GetAdapter().get(); }
  // The page switch reports the page it moved to.
  void Reached(int32_t index) {
    ASSERT_EQ(0, m_page->OnMessage(Switch(), libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(index)));
  }
  // The page's own posts (the widgets post theirs too), once `count` came.
  std::vector<uint32_t> PagePosts(size_t count) {
    std::vector<uint32_t> ids;
    for (size_t seen = 1; ids.size() < count && m_recorder->WaitFor(seen); ++seen) {
      ids.clear();
      for (uint32_t id : m_recorder->Ids())
        if (id >= 210000) ids.push_back(id);
    }
    return ids;
  }
  std::string Stored(const char* key) {
    CTndVariant value;
    auto* settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
        m_store.get(), tndpokerlib::kUserSettingsTableGuid);
    return settings->GetValue(key, value) ? value.ToString().c_str() : "<none>";
  }

  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::shared_ptr<libvint::CDisplayObject> m_container;
  CTndVariant m_config;
  std::unique_ptr<CTestSelectorPage> m_page;
  std::function<std::shared_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel>()> m_makeCarousel;
};

TEST_F(SelectorPageBaseTest, CreateNeedsTheContainerThePrefixAndTheStripProvider) {
  struct SCase {
    const char* name;
    const char* creation;
    bool created;
  };
  const SCase cases[] = {
      {"complete", R"({"pageContainerDefPrefix": "page", "pagerStripDataProviderSuffix": "tabs"})", true},
      {"no prefix", R"({"pagerStripDataProviderSuffix": "tabs"})", false},
      {"empty prefix", R"({"pageContainerDefPrefix": "", "pagerStripDataProviderSuffix": "tabs"})", false},
      {"no strip provider name", R"({"pageContainerDefPrefix": "page"})", false},
      {"a strip provider without records", R"({"pageContainerDefPrefix": "page",
        "pagerStripDataProviderSuffix": "missing"})",
       false},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.created, Make("[]", "", c.creation)) << c.name;
  ASSERT_TRUE(Make("[]"));
  EXPECT_FALSE(m_page->Create(m_container, m_config)) << "a second Create";
}

TEST_F(SelectorPageBaseTest, SupportedPagesBecomeRecordsByFilterAndPageType) {
  struct SCase {
    const char* name;
    const char* supported;
    std::vector<int32_t> indices;
  };
  const SCase cases[] = {
      {"absent", R"(null)", {}},
      {"not a list", R"({"pageType": 1})", {}},
      {"types 1 to 3 kept", R"([{"pageType": 1}, {"pageType": 2}, {"pageType": 3}])", {0, 1, 2}},
      {"above the maximum, 0, negative, a word, none skipped; the rest keep their positions",
       R"([{"pageType": 4}, {"pageType": 2}, {"pageType": 0}, {"pageType": -1}, {"pageType": "x"}, {},
           {"pageType": "3"}, {"pageType": 2.9}])",
       {1, 6, 7}},
      {"availability filter",
       R"([{"pageType": 1, "availabilityFilter": {"pass": false}},
           {"pageType": 1, "availabilityFilter": {"pass": true}}])",
       {1}},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(Make(c.supported)) << c.name;
    ASSERT_TRUE(m_page->Show(true)) << c.name;
    std::vector<int32_t> indices;
    for (const auto& record : m_page->GetPageRecords()) indices.push_back(record.index);
    EXPECT_EQ(c.indices, indices) << c.name;
    EXPECT_EQ(static_cast<int32_t>(c.indices.size()), Switch()->GetAdapter()->GetPageCount()) << c.name;
    if (c.indices.empty()) {
      EXPECT_TRUE(m_page->made.empty()) << c.name << ": nothing selected";
    }
  }
  ASSERT_TRUE(Make(R"([{"pageType": 2, "menuHighlightColor": 4294901760, "menuTitleLangId": "t"}, {"pageType": 1}])"));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(4294901760u, m_page->GetPageRecords()[0].menuHighlightColor);
  EXPECT_EQ(0xFFFFFFFFu, m_page->GetPageRecords()[1].menuHighlightColor) << "opaque white when absent";
}

TEST_F(SelectorPageBaseTest, ThreeRecordsOfOneTypeAreServedByTwoSubPages) {
  ASSERT_TRUE(Make(kThreePlays));
  ASSERT_TRUE(m_page->Show(true));
  ASSERT_EQ(1u, m_page->made.size()) << "the first record's sub-page, shown at once";
  Reached(0);
  CRecordingSubPage* first = m_page->made[0];
  Adapter()->GetPage(1);
  ASSERT_EQ(2u, m_page->made.size()) << "the current page's sub-page is not taken";
  CRecordingSubPage* second = m_page->made[1];
  Reached(1);
  Adapter()->GetPage(0);
  EXPECT_EQ(2u, m_page->made.size()) << "back to the first: its sub-page still serves it";
  EXPECT_EQ(0, TndRecord::Member(first->showData.back(), "n").ToInt32());
  Adapter()->GetPage(2);
  EXPECT_EQ(2u, m_page->made.size()) << "the third re-targets the first record's sub-page";
  EXPECT_EQ(2, TndRecord::Member(first->showData.back(), "n").ToInt32());
  EXPECT_EQ(1u, second->showData.size());
  EXPECT_EQ(nullptr, Adapter()->GetPage(3));
  EXPECT_EQ(nullptr, Adapter()->GetPage(-1));
}

TEST_F(SelectorPageBaseTest, LastVisitedPageAndTheLaunchTargetOnTheFirstShowingOnly) {
  ASSERT_TRUE(Make(kThreePlays, "c"));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ("c", Stored("lastPage")) << "the launch target is written to the setting";
  EXPECT_EQ(2, Switch()->GetCurrentPage());
  Reached(2);
  // The player moves to the second page; hiding remembers it.
  Switch()->SetCurrentPage(1);
  Reached(1);
  EXPECT_EQ("b", Stored("lastPage"));
  ASSERT_TRUE(m_page->Show(false));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(1, Switch()->GetCurrentPage()) << "later showings follow the setting only";

  struct SCase {
    const char* name;
    const char* stored;
    const char* launch;
    int32_t opened;
  };
  const SCase cases[] = {
      {"a stored page", "b", "", 1},
      {"a stored page matching no record opens the first", "zz", "", 0},
      {"a launch target matching no record keeps the stored page", "c", "zz", 2},
      {"a launch target wins over the stored page", "a", "c", 2},
  };
  for (const SCase& c : cases) {
    auto* settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
        m_store.get(), tndpokerlib::kUserSettingsTableGuid);
    CTndVariant value;
    value.SetString(c.stored);
    settings->SetValue("lastPage", value);
    ASSERT_TRUE(Make(kThreePlays, c.launch)) << c.name;
    ASSERT_TRUE(m_page->Show(true)) << c.name;
    EXPECT_EQ(c.opened, Switch()->GetCurrentPage()) << c.name;
  }
}

TEST_F(SelectorPageBaseTest, ExternalParamsReachTheSubPageOnce) {
  ASSERT_TRUE(Make(kThreePlays));
  m_page->PointAt(1);
  ASSERT_TRUE(m_page->Show(true));
  ASSERT_TRUE(m_page->Show(false));
  m_page->SetExternalParams(1, ParseJson(R"({"gameId": 303})"));
  m_page->PointAt(1);
  ASSERT_TRUE(m_page->Show(true));
  ASSERT_EQ(1u, m_page->made.size());
  const CTndVariant& given = m_page->made[0]->showData.back();
  EXPECT_EQ(R"({"externalParams":{"gameId":303},"n":1})", tndpokerlib::testing::ToJson(given));
  Reached(1);
  Adapter()->GetPage(1);
  EXPECT_EQ(R"({"n":1})", tndpokerlib::testing::ToJson(m_page->made[0]->showData.back())) << "once only";
}

TEST_F(SelectorPageBaseTest, DisconnectionDropsTheRecordsAndTheNextShowingReusesTheSubPages) {
  ASSERT_TRUE(Make(kThreePlays));
  ASSERT_TRUE(m_page->Show(true));
  Reached(0);
  Adapter()->GetPage(1);
  ASSERT_EQ(2u, m_page->made.size());
  EXPECT_EQ(-1, m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()));
  EXPECT_TRUE(m_page->GetPageRecords().empty());
  EXPECT_EQ(nullptr, Switch()->GetAdapter()) << "the page switch is detached";
  ASSERT_TRUE(m_page->Show(false));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(3u, m_page->GetPageRecords().size());
  Reached(0);
  Adapter()->GetPage(1);
  Adapter()->GetPage(2);
  EXPECT_EQ(2u, m_page->made.size()) << "the freed sub-pages serve the rebuilt records";
  for (CRecordingSubPage* made : m_page->made) {
    EXPECT_EQ(tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, made->messages.back()) << "every sub-page saw it";
  }
  EXPECT_EQ(0, m_page->OnMessage(nullptr, CRecordingSubPage::kConsumed, CTndVariant()));
  EXPECT_EQ(1u, m_page->made[0]->messages.size() - 1) << "one message after the disconnection";
}

TEST_F(SelectorPageBaseTest, ShowAndHidePostTheirMessagesAndHideEverySubPage) {
  ASSERT_TRUE(Make(kThreePlays));
  EXPECT_FALSE(m_page->Show(false)) << "already hidden";
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_FALSE(m_page->Show(true));
  Reached(0);
  Adapter()->GetPage(1);
  ASSERT_TRUE(m_page->Show(false));
  for (CRecordingSubPage* made : m_page->made) EXPECT_FALSE(made->shown);
  EXPECT_FALSE(m_page->GetCurrentPagerObjects()->root->IsVisible());
  EXPECT_EQ((std::vector<uint32_t>{210901, 210902}), PagePosts(2));

  // Absent ids post nothing.
  ASSERT_TRUE(Make(kThreePlays, "", R"({"pageContainerDefPrefix": "page", "pagerStripDataProviderSuffix": "tabs"})"));
  ASSERT_TRUE(m_page->Show(true));
  ASSERT_TRUE(m_page->Show(false));
  ASSERT_TRUE(Make(kThreePlays));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ((std::vector<uint32_t>{210901, 210902, 210901}), PagePosts(3)) << "none from the page without ids";
}

TEST_F(SelectorPageBaseTest, TheStripSelectsThePageAndTheSwitchMovesTheCurrentIndex) {
  ASSERT_TRUE(Make(kThreePlays));
  ASSERT_TRUE(m_page->Show(true));
  Reached(0);
  libvint::CPagerStrip* strip = m_page->GetCurrentPagerObjects()->pagerStrip;
  ASSERT_NE(nullptr, strip);
  EXPECT_EQ(3, strip->GetCount());
  EXPECT_EQ(0, m_page->OnMessage(strip, libvint::CListView::kMessageSelectedItemClicked,
                                 ParseJson(R"({"selection": 2, "timestamp": 5})")));
  EXPECT_EQ(0, m_page->GetCurrentPageIndex()) << "the index follows the switch's report only";
  Switch()->AdvanceTime(16);
  Reached(2);
  EXPECT_EQ(2, m_page->GetCurrentPageIndex());
  EXPECT_EQ(2, strip->GetSelectedPosition());
  EXPECT_EQ(-1, m_page->OnMessage(nullptr, libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(1)))
      << "without the switch as sender";
  EXPECT_EQ(2, m_page->GetCurrentPageIndex());
}

}  // namespace

namespace {

TEST_F(SelectorPageBaseTest, StripAndSwitchThatOutliveThePageAskItNothing) {
  ASSERT_TRUE(Make(kThreePlays));
  ASSERT_TRUE(m_page->Show(true));
  std::shared_ptr<libvint::IListDataProvider> provider =
      m_page->GetCurrentPagerObjects()->pagerStrip->GetDataProvider();
  std::shared_ptr<libvint::IPageSwitchAdapter> adapter = Switch()->GetAdapter();
  ASSERT_EQ(3, provider->GetCount());
  m_page.reset();
  EXPECT_EQ(0, provider->GetCount());
  EXPECT_EQ(nullptr, provider->GetView(0, nullptr));
  EXPECT_EQ(0, adapter->GetPageCount());
  EXPECT_EQ(nullptr, adapter->GetPage(0));
  adapter->OnPageHidden(0, nullptr);
}

}  // namespace

namespace {

// The page's own carousel stands in for the landed sub-page's: shown (and
// the sub-page's hidden) while that sub-page has one, hidden otherwise;
// while the switch slides between two pages with carousels they show their own.
TEST_F(SelectorPageBaseTest, ThePageCarouselStandsInForTheLandedSubPagesOwn) {
  COneBannerService banners;
  const auto savedCreators = tndpokerlib::TndGetPromoBannerPageCreators();
  tndpokerlib::TndGetPromoBannerPageCreators()[kQuadBannerType] = [] { return std::make_shared<CQuadBannerPage>(); };
  m_makeCarousel = [&banners] {
    tndpokerlib::CTndPokerLobbyPromoBannersCarousel::SContext context;
    context.service = &banners;
    context.configValue = [](const char*, CTndVariant&) { return false; };
    return std::make_shared<tndpokerlib::CTndPokerLobbyPromoBannersCarousel>(context);
  };
  std::string config = kPageConfig;
  const std::string switchEnd = R"("layout_height": "match_parent", "layout_marginTop": 40})";
  config.replace(config.find(switchEnd), switchEnd.size(), switchEnd + R"(,
      {"type": "framelayout", "name": "lobbyPromoBannersCarouselContainer", "visible": false, "layout_width": 240,
       "layout_height": 128, "tag": {"pagesSetupDataSectionId": "carouselPages"}, "children": [
        {"type": "pageswitch", "name": "lobbyPromoBannersCarouselContainerPageSwitch", "layout_width": 240,
         "layout_height": 116}]})");
  config.replace(config.find("SUPPORTED"), 9, R"([{"pageType": 1}, {"pageType": 1}, {"pageType": 2}])");
  m_config = ParseJson(config);
  m_config.SetKey("carouselPages", ParseJson(R"({"supportedBanners": [{"bannerType": 92}]})"));
  m_page = std::make_unique<CTestSelectorPage>(Services(), m_creator);
  m_page->withCarousel = {0, 1};
  m_page->SetViewCreationData(ParseJson(R"({"pageContainerDefPrefix": "page", "pagerStripDataProviderSuffix": "tabs",
                                            "pagesSetupDataSectionId": "pagesSetup"})"));
  m_stage->Lock();
  ASSERT_TRUE(m_page->Create(m_container, m_config));
  m_stage->Unlock();
  const auto carouselShows = [&] {
    auto* container =
        dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("lobbyPromoBannersCarouselContainer"));
    return container != nullptr && container->IsVisible();
  };
  ASSERT_TRUE(m_page->Show(true));
  ASSERT_EQ(1u, m_page->made.size());
  CRecordingSubPage* first = m_page->made[0];
  Reached(0);
  EXPECT_TRUE(carouselShows());
  EXPECT_EQ(first->carouselShows, std::vector<bool>{false});

  Adapter()->GetPage(1);
  ASSERT_EQ(2u, m_page->made.size());
  CRecordingSubPage* second = m_page->made[1];
  EXPECT_EQ(first->carouselShows.back(), false);
  EXPECT_EQ(second->carouselShows.back(), false) << "both have one: the page's shows over the slide";
  EXPECT_TRUE(carouselShows());
  Reached(1);
  EXPECT_TRUE(carouselShows());

  Adapter()->GetPage(2);
  ASSERT_EQ(3u, m_page->made.size());
  EXPECT_EQ(second->carouselShows.back(), true) << "towards a page without one, the leaving page shows its own";
  EXPECT_FALSE(carouselShows());
  Reached(2);
  EXPECT_FALSE(carouselShows()) << "the landed page has none";
  EXPECT_TRUE(m_page->made[2]->carouselShows.empty());

  Reached(0);
  EXPECT_TRUE(carouselShows());
  ASSERT_TRUE(m_page->Show(false));
  EXPECT_FALSE(carouselShows()) << "hidden with the page";
  m_page.reset();
  tndpokerlib::TndGetPromoBannerPageCreators() = savedCreators;
}

}  // namespace
