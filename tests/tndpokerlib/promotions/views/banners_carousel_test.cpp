#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/quad.h"
#include "libvint/widgets/page_indicator.h"
#include "libvint/widgets/page_switch.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"

namespace {

using controlstest::Def;
using tndpokerlib::CTndPokerLobbyPromoBannersCarousel;
using tndpokerlib::SPromoBannerEntry;

// Hands out the entries the test sets, in their order.
class CBannersService : public tndpokerlib::ITndPokerPromoBannersService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  tndpokerlib::ITndPokerPromoBannersProvider* GetProvider(const TTndString<char>&) override { return nullptr; }
  bool GetBanners(const TTndString<char>& category, bool, std::vector<SPromoBannerEntry>& out) override {
    categories.push_back(category.c_str());
    out.insert(out.end(), entries.begin(), entries.end());
    return !out.empty();
  }
  tndpokerlib::ITndPokerPromoBannersProvider* CreateProvider(const TTndString<char>&, const CTndVariant&) override {
    return nullptr;
  }
  void Set(const std::vector<std::pair<std::string, int32_t>>& banners) {
    entries.clear();
    for (const auto& [id, type] : banners) {
      SPromoBannerEntry entry;
      entry.name = id.c_str();
      entry.type = type;
      entry.data.SetKey("id", id.c_str());
      entries.push_back(entry);
    }
  }
  std::vector<SPromoBannerEntry> entries;
  std::vector<std::string> categories;
};

// A banner page of one quad under its parent; logs what the carousel asks.
class CBannerPage : public tndpokerlib::ITndPokerLobbyPromoBannerPage {
 public:
  CBannerPage(int32_t type, std::shared_ptr<std::vector<std::string>> log) : m_type(type), m_log(std::move(log)) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    return id == consumes ? 0 : -1;
  }
  libvint::IDisplayObject* GetPageObject() override { return m_root.get(); }
  void SetPageData(const CTndVariant& data) override { creation = data; }
  void SetPageShowData(const CTndVariant& data) override { shown = data; }
  void SetParentObject(libvint::IDisplayObject* parent) override { m_parent = parent; }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>&, const CTndVariant&) override {
    if (creation.HasKey("fail")) return false;
    m_root = libvint::CQuad::Create();
    m_log->push_back("create " + std::to_string(m_type));
    return true;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    if (show) m_log->push_back("show " + std::to_string(m_type) + " " + shown.GetOrAdd("id")->ToString().c_str());
    m_shown = show;
    return true;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }

  CTndVariant creation;
  CTndVariant shown;
  uint32_t consumes = 0;

 private:
  int32_t m_type;
  std::shared_ptr<std::vector<std::string>> m_log;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  libvint::IDisplayObject* m_parent = nullptr;
  bool m_shown = false;
};

const char* kDefinitions = R"({ bcPages: {
  supportedBanners: [ { bannerType: 1, pageCreationData: { bannerListForHidingBanner: [2] } },
                      { bannerType: 2, pageCreationData: { kind: "bo" } }, { bannerType: 3 }, { bannerType: 4 },
                      { bannerType: 6 }, { bannerType: 6, pageCreationData: { second: true } },
                      { bannerType: 5, pageCreationData: { bannerListForHidingBanner: [5] } } ],
  bannerSwitchDelay: 2500, gameTypeCategory: "section" } })";

// The container "bc" (its page switch and indicator) in a parent group, the
// service double and pages made by the registered creators.
class CBannersCarouselTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterScrollAndPageCreators(Creator());
    m_savedCreators = tndpokerlib::TndGetPromoBannerPageCreators();
    for (int32_t type = 1; type <= 6; ++type) {
      tndpokerlib::TndGetPromoBannerPageCreators()[type] = [this, type] {
        auto page = std::make_shared<CBannerPage>(type, m_log);
        m_pages.push_back(page);
        return page;
      };
    }
  }
  void TearDown() override {
    m_carousel.reset();
    tndpokerlib::TndGetPromoBannerPageCreators() = m_savedCreators;
    controlstest::CControlsTest::TearDown();
  }
  // The carousel created on the layout whose root carries `tag`; `delay` is
  // the configuration's switch delay, absent when negative.
  bool MakeCarousel(const std::string& tag = "{ pagesSetupDataSectionId: \"bcPages\" }", int64_t delay = -1) {
    m_parent = Creator().CreateFromDefinition(Def(R"({ type: "group", name: "bcParent", children: [
      { type: "framelayout", name: "bc", width: 640, height: 240, tag: )" +
                                                  tag + R"(, children: [
        { type: "pageswitch", name: "bcPageSwitch", pageChangeTime: 100, width: 640, height: 240 },
        { type: "pageindicator", name: "bcPageIndicator", item_normal: { type: "quad", width: 8, height: 8 } } ] } ] })"));
    if (!m_parent) return false;
    m_stage->AddChild(m_parent);
    CTndPokerLobbyPromoBannersCarousel::SContext context;
    context.service = &m_service;
    context.configValue = [delay](const char* key, CTndVariant& value) {
      if (delay < 0 || std::string(key) != "lobbyBannerCarouselSwitchDelay") return false;
      value.SetInt64(delay);
      return true;
    };
    m_carousel = std::make_shared<CTndPokerLobbyPromoBannersCarousel>(context);
    m_carousel->SetParentObject(m_parent.get());
    return m_carousel->Create(m_stage->FindObjectByNameShared("bc"), Def(kDefinitions));
  }
  libvint::CPageSwitch* Switch() {
    return dynamic_cast<libvint::CPageSwitch*>(m_stage->FindObjectByName("bcPageSwitch"));
  }
  libvint::CPageIndicator* Indicator() {
    return dynamic_cast<libvint::CPageIndicator*>(m_stage->FindObjectByName("bcPageIndicator"));
  }
  libvint::CDisplayObject* Root() { return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("bc")); }
  // The switch's change finished and reported, as the window delivers it.
  void Settle() {
    Switch()->AdvanceTime(1000);
    for (const auto& message : PostedMessages()) {
      if (message.id == libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED)
        m_carousel->OnMessage(Switch(), message.id, message.data);
    }
  }
  void Tick() {
    m_carousel->OnMessage(Root(), 275, CTndVariant());
    Settle();
  }
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const auto& record : m_carousel->GetBannerList()) ids.push_back(record.bannerId.c_str());
    return ids;
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> log;
    log.swap(*m_log);
    return log;
  }

  CBannersService m_service;
  std::shared_ptr<libvint::CDisplayObject> m_parent;
  std::shared_ptr<CTndPokerLobbyPromoBannersCarousel> m_carousel;
  std::shared_ptr<std::vector<std::string>> m_log = std::make_shared<std::vector<std::string>>();
  std::vector<std::shared_ptr<CBannerPage>> m_pages;
  std::map<int32_t, tndpokerlib::TPromoBannerPageCreator> m_savedCreators;
};

TEST_F(CBannersCarouselTest, TheSwitchDelayTakesTheConfigurationThenTheSectionWithinBounds) {
  struct SCase {
    const char* section;
    int64_t configured;
    int64_t expected;
  };
  const SCase cases[] = {
      {"{ supportedBanners: [] }", -1, 5000},
      {"{ bannerSwitchDelay: 2500 }", 3, 3000},
      {"{ bannerSwitchDelay: 500 }", -1, 1000},
      {"{ bannerSwitchDelay: \"7000ms\" }", -1, 7000},
      {"{ }", 0, 1000},
      // Seconds that overflow 32 bits once in milliseconds stop at a day.
      {"{ }", 4000000000LL, 24LL * 3600 * 1000},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.section);
    CTndPokerLobbyPromoBannersCarousel::SContext context;
    context.service = &m_service;
    const int64_t configured = c.configured;
    context.configValue = [configured](const char*, CTndVariant& value) {
      if (configured < 0) return false;
      value.SetInt64(configured);
      return true;
    };
    auto parent = Creator().CreateFromDefinition(Def(
        R"({ type: "group", children: [ { type: "framelayout", name: "dl", tag: { pagesSetupDataSectionId: "s" } } ] })"));
    m_stage->AddChild(parent);
    CTndVariant definitions;
    definitions.SetKey("s", Def(c.section));
    CTndPokerLobbyPromoBannersCarousel carousel(context);
    carousel.SetParentObject(parent.get());
    ASSERT_TRUE(carousel.Create(parent->GetChildAt(0), definitions));
    EXPECT_EQ(carousel.GetSwitchDelay(), c.expected);
    m_stage->RemoveChild(parent.get());
  }
}

TEST_F(CBannersCarouselTest, CreateFailsWithoutServiceRootOrName) {
  CTndPokerLobbyPromoBannersCarousel noService(CTndPokerLobbyPromoBannersCarousel::SContext{});
  ASSERT_TRUE(MakeCarousel());
  EXPECT_FALSE(noService.Create(m_stage->FindObjectByNameShared("bc"), Def(kDefinitions)));
  CTndPokerLobbyPromoBannersCarousel::SContext context;
  context.service = &m_service;
  CTndPokerLobbyPromoBannersCarousel elsewhere(context);
  // A parent under which the container does not live finds no root.
  elsewhere.SetParentObject(Switch());
  EXPECT_FALSE(elsewhere.Create(m_stage->FindObjectByNameShared("bc"), Def(kDefinitions)));
  EXPECT_FALSE(elsewhere.Create(nullptr, Def(kDefinitions)));
  EXPECT_FALSE(Root()->IsVisible());
}

TEST_F(CBannersCarouselTest, TheBannerListFollowsTheServiceAndTheHidingRule) {
  struct SCase {
    const char* name;
    std::vector<std::pair<std::string, int32_t>> banners;
    std::vector<std::string> expected;
  };
  const std::vector<SCase> cases = {
      {"service order wins over the supported order", {{"w", 4}, {"j", 3}, {"s", 1}}, {"w", "j", "s"}},
      {"a type listed twice gives two pages", {{"d", 6}, {"w", 4}}, {"d", "d", "w"}},
      {"unsupported types are dropped", {{"x", 9}, {"s", 1}, {"y", 0}}, {"s"}},
      {"a back-office banner hides the static one", {{"s", 1}, {"b", 2}}, {"b"}},
      {"the static one returns with the back office gone", {{"s", 1}}, {"s"}},
      {"a banner listing its own type never shows", {{"self", 5}, {"b", 2}}, {"b"}},
      {"none", {}, {}},
  };
  ASSERT_TRUE(MakeCarousel());
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_service.Set(c.banners);
    m_carousel->RebuildBannerList();
    EXPECT_EQ(Ids(), c.expected);
  }
  m_service.Set({{"j", 3}, {"d", 6}});
  ASSERT_TRUE(m_carousel->RebuildBannerList());
  EXPECT_EQ(m_carousel->GetBannerList()[0].supportedIndex, 2);
  EXPECT_EQ(m_carousel->GetBannerList()[2].supportedIndex, 5);
  EXPECT_TRUE(m_carousel->GetBannerList()[2].pageCreationData.HasKey("second"));
  // The same ids with new data keep the current records.
  m_service.entries[0].data.SetKey("extra", 1);
  EXPECT_FALSE(m_carousel->RebuildBannerList());
  EXPECT_FALSE(m_carousel->GetBannerList()[0].bannerData.HasKey("extra"));
  EXPECT_EQ(m_service.categories.back(), "section");
}

TEST_F(CBannersCarouselTest, TheTimerAdvancesAndWrapsAndEveryChangeRestartsTheDelay) {
  m_service.Set({{"a", 2}, {"b", 3}, {"c", 4}});
  ASSERT_TRUE(MakeCarousel());
  ASSERT_TRUE(m_carousel->Show(true));
  Settle();
  EXPECT_TRUE(Root()->IsVisible());
  EXPECT_EQ(m_carousel->GetCurrentIndex(), 0);
  EXPECT_EQ(Root()->GetTimerInterval(), 2500);
  EXPECT_TRUE(Indicator()->IsVisible());
  EXPECT_EQ(Indicator()->GetCount(), 3);
  // Picked through the indicator: page 2, then the timer's 3 and 1.
  Indicator()->SetSelected(1);
  Root()->SetTimer(0, false);
  EXPECT_EQ(m_carousel->OnMessage(Indicator(), libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED, CTndVariant(1)), 0);
  Settle();
  EXPECT_EQ(m_carousel->GetCurrentIndex(), 1);
  EXPECT_EQ(Root()->GetTimerInterval(), 2500);
  Tick();
  EXPECT_EQ(m_carousel->GetCurrentIndex(), 2);
  EXPECT_EQ(Indicator()->GetSelected(), 2);
  Tick();
  EXPECT_EQ(m_carousel->GetCurrentIndex(), 0);
  // The page switch holds a page and its neighbour: one page per type here.
  EXPECT_EQ(m_carousel->CachedPageCount(2), 1u);
  EXPECT_EQ(m_pages.size(), 3u);
  EXPECT_EQ(TakeLog().front(), "create 2");
  // Hidden: no timer, and ticks are not handled; nothing of it, its dots included, stays on screen.
  ASSERT_TRUE(m_carousel->Show(false));
  EXPECT_EQ(Root()->GetTimerInterval(), 0);
  EXPECT_FALSE(Root()->IsVisible());
  m_carousel->OnMessage(Root(), 275, CTndVariant());
  EXPECT_EQ(m_carousel->GetCurrentIndex(), -1);
}

TEST_F(CBannersCarouselTest, OneBannerHidesTheIndicatorAndNoBannerHidesTheRoot) {
  m_service.Set({{"a", 3}});
  ASSERT_TRUE(MakeCarousel());
  ASSERT_TRUE(m_carousel->Show(true));
  Settle();
  EXPECT_FALSE(Indicator()->IsVisible());
  TakeLog();
  Tick();
  Tick();
  EXPECT_EQ(m_carousel->GetCurrentIndex(), 0);
  EXPECT_TRUE(TakeLog().empty());
  // The page data carries the banner and the carousel's category.
  EXPECT_EQ(m_pages[0]->shown.GetOrAdd("__parentData__")->GetOrAdd("gameTypeCategory")->ToString(), "section");
  m_service.Set({});
  EXPECT_EQ(m_carousel->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED, CTndVariant()), -1);
  EXPECT_FALSE(Root()->IsVisible());
  m_carousel->Show(false);
  m_carousel->Show(true);
  EXPECT_EQ(Root()->GetTimerInterval(), 0);
}

TEST_F(CBannersCarouselTest, ADisconnectionEmptiesTheListAndTheNextChangeRebuildsIt) {
  m_service.Set({{"a", 2}, {"b", 4}});
  ASSERT_TRUE(MakeCarousel());
  ASSERT_TRUE(m_carousel->Show(true));
  Settle();
  EXPECT_EQ(m_carousel->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()), -1);
  EXPECT_TRUE(Ids().empty());
  EXPECT_EQ(Switch()->GetAdapter(), nullptr);
  m_carousel->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED, CTndVariant());
  EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "b"}));
  ASSERT_NE(Switch()->GetAdapter(), nullptr);
  EXPECT_EQ(Switch()->GetAdapter()->GetPageCount(), 2);
  // Pages survive in the cache and answer messages first come first.
  m_pages[0]->consumes = 4242;
  EXPECT_EQ(m_carousel->OnMessage(nullptr, 4242, CTndVariant()), 0);
  // Gone, the carousel leaves the switch nothing to call back.
  m_carousel.reset();
  EXPECT_EQ(Switch()->GetAdapter(), nullptr);
}

TEST_F(CBannersCarouselTest, AResponseOrAListenerChangesTheDynamicCategory) {
  m_service.Set({{"a", 2}});
  ASSERT_TRUE(MakeCarousel(R"({ pagesSetupDataSectionId: "bcPages", gameTypeCategory: "cash",
      dynamicGameTypeCategory: true, msgIdRequestCurrentGameCategory: 90001, msgIdResponseCurrentGameCategory: 90002,
      gameTypeCategoryByResponseMsg: ["", "tridora"],
      dynamicGameTypeCategoryMessageListeners: [ [ [90010, 90011], "sng" ], [ [90011], "never" ] ] })"));
  EXPECT_EQ(m_carousel->GetCategory(), "cash");
  ASSERT_TRUE(m_carousel->Show(true));
  const auto posted = [this](uint32_t id) {
    std::vector<std::string> payloads;
    for (const auto& message : PostedMessages()) {
      if (message.id == id) payloads.push_back(message.data.ToString().c_str());
    }
    return payloads;
  };
  EXPECT_EQ(posted(90001).size(), 1u);
  struct SCase {
    uint32_t id;
    int32_t payload;
    const char* category;
    std::vector<std::string> announced;
  };
  const SCase cases[] = {
      {90002, 1, "tridora", {"tridora"}}, {90002, 1, "tridora", {}}, {90002, 2, "", {""}},
      {90011, 0, "sng", {"sng"}},         {90002, -1, "", {""}},     {90012, 0, "", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(m_carousel->OnMessage(Root(), c.id, CTndVariant(c.payload)), -1);
    EXPECT_EQ(m_carousel->GetCategory(), c.category);
    EXPECT_EQ(m_service.categories.back(), m_carousel->GetCategory().c_str());
    EXPECT_EQ(posted(tndpokerlib::VRM_TNDPOKERLIB_PROMO_BANNER_CAROUSEL_PAGE), c.announced);
  }
  // Messages without a sender never change it.
  m_carousel->OnMessage(nullptr, 90011, CTndVariant());
  EXPECT_EQ(m_carousel->GetCategory(), "");
}

}  // namespace
