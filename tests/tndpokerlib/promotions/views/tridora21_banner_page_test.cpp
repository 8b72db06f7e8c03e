#include "tndpokerlib/promotions/views/tridora21_banner_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "tests/tndpokerlib/promotions/views/views_doubles.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/itridora21_progress_bar_ctrl.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace tndpokerlib {
namespace {

// The token wheel with the multipliers, attempts and eligible games the test sets.
class CBannerWheelItem : public viewstest::TItem<IPromotionProviderItemTridora21> {
 public:
  CBannerWheelItem() : TItem("tridora21", 10, 1700003600) { kindId = kTridora21ItemInterfaceId; }
  bool IsAvailable(const SPromotionTableFilter*) override { return available; }
  SPromotionProgress GetDailyAttempts() override { return attempts; }
  int64_t GetEndingTime() override { return 1700003600; }
  bool HasTier(int32_t) override { return true; }
  int32_t GetTokensAvailable(int32_t) override { return 0; }
  int32_t GetTierCount() override { return 1; }
  std::vector<int32_t> GetRecentMultipliers() override { return multipliers; }
  int32_t GetCollectedMultiplier() override { return 0; }
  bool GetProgressUpdate(uint64_t, STridora21ProgressUpdate&) override { return false; }
  bool NotifyInstanceReady(const TTndString<char>&) override { return false; }
  bool ConsumeProgressUpdate(uint64_t) override { return false; }
  bool HasAttemptsLeft() override { return attempts.done < attempts.total; }
  bool IsGameIncluded(int32_t gameId) override { return eligible.count(gameId) != 0; }

  bool available = true;
  SPromotionProgress attempts{1, 3};
  std::vector<int32_t> multipliers;
  std::set<int32_t> eligible{401, 402};
};

// The jackpot play page as the banner meets it: it answers the banner's
// request for its game (112206) with 112207 and announces every newly
// displayed game with 112205, both through its stage.
class CPlayPageDouble : public libvint::IWindowMessageCallback {
 public:
  explicit CPlayPageDouble(libvint::IStage* stage) : m_stage(stage) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id != VRM_TNDPOKERLIB_TOKEN_PROMO_BANNER_CLICKED) return -1;
    Post(VRM_TNDPOKERLIB_TRIDORA_PLAY_VIEW_TO_BANNER);
    return 0;
  }
  void Display(uint32_t game) {
    selected = game;
    Post(VRM_TNDPOKERLIB_TRIDORA_PLAY_GAME_DISPLAYED);
  }
  uint32_t selected = 306;

 private:
  void Post(uint32_t id) {
    CTndVariant game;
    game.SetUInt32(selected);
    dynamic_cast<libvint::CDisplayObject&>(m_stage->GetStageObject()).PostMessage(id, game);
  }
  libvint::IStage* m_stage;
};

// The wheel's bar as the page drives it, logging each call.
class CBarDouble : public ITridora21ProgressBarCtrl {
 public:
  explicit CBarDouble(std::vector<std::string>& log) : m_log(log) {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& host, const CTndVariant&) override {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(host.get());
    m_log.push_back("create " + std::string(object != nullptr ? object->GetName().c_str() : "?"));
    return true;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    m_log.push_back(show ? "show" : "hide");
    return m_shown = show, true;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override { return id == 70001 ? 0 : -1; }
  void SetParent(const std::shared_ptr<libvint::IDisplayObject>& parent) override {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(parent.get());
    m_log.push_back("parent " + std::string(object != nullptr ? object->GetName().c_str() : "none"));
  }

 private:
  std::vector<std::string>& m_log;
  bool m_shown = false;
};

// The page made from the lobby carousel's record of the asset set, its
// background loaded beforehand, on a host of the carousel's page size.
class CTridora21BannerPageTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_savedBar = TndGetPromotionDetailFactories().tridora21ProgressBar;
    TndGetPromotionDetailFactories().tridora21ProgressBar = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", m_definitions,
                                                 {{"fonts", "fonts"}, {"textures", "textures"}}));
    CTndVariant background;
    background.SetKey("id", "promotions/banners/tokenWheel");
    background.SetKey("file", AssetFile("promotions/banners/token_wheel_banner.png").c_str());
    CTndVariant textures;
    textures.PushBack(background);
    CTndVariant lists;
    lists.SetKey("textures", textures);
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(m_assets->StartLoading());
    ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
    m_baseline += 1;
    libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    ASSERT_TRUE(texts->LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "en_US", true));
    m_host = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "twHost", layout_width: 240, layout_height: 116 })"));
    m_stage->AddChild(m_host);
    m_item.multipliers = {150, 200, 1250};
    m_play = std::make_unique<CPlayPageDouble>(m_stage.get());
  }
  void TearDown() override {
    m_page.reset();
    TndGetPromotionDetailFactories().tridora21ProgressBar = m_savedBar;
    viewstest::CViewsTest::TearDown();
  }
  // The lobby record's creation data with `extra` configuration keys.
  CTndVariant CreationData(const char* extra = "{}") {
    CTndVariant* section = m_definitions.GetOrAdd("lobbyBannerCarouselPages");
    CTndVariant creation;
    for (const TndVariantPtr& entry : section->GetOrAdd("supportedBanners")->GetVector()) {
      if (entry->GetOrAdd("bannerType")->ToInt32() == 4) creation.DeepCopyFrom(*entry->GetOrAdd("pageCreationData"));
    }
    const CTndVariant keys = widgettest::Def(extra);
    for (const auto& [key, value] : keys.GetMap()) creation.GetOrAdd("configuration")->SetKey(key.c_str(), *value);
    return creation;
  }
  // Shown as the carousel shows it, in `category`.
  void MakePage(const std::string& category, const char* extra = "{}") {
    m_page = std::make_unique<CTridora21BannerPage>(CTridora21BannerPage::SContext{&m_item, nullptr});
    m_page->SetPageData(CreationData(extra));
    m_page->SetParentObject(m_host.get());
    ASSERT_TRUE(m_page->Create(m_host, m_definitions));
    CTndVariant parentData;
    parentData.SetKey("gameTypeCategory", category.c_str());
    CTndVariant showData;
    showData.SetKey("__parentData__", parentData);
    m_page->SetPageShowData(showData);
    ASSERT_TRUE(m_page->Show(true));
  }
  // The posted messages handed to the play page and the banner, as the
  // window does, until none is left; the ids of the banner's exchange with
  // the play page among them.
  std::vector<uint32_t> Deliver() {
    std::vector<uint32_t> ids;
    for (auto posted = PostedMessages(); !posted.empty(); posted = PostedMessages()) {
      for (const auto& message : posted) {
        if (message.id >= VRM_TNDPOKERLIB_TRIDORA_PLAY_GAME_DISPLAYED &&
            message.id <= VRM_TNDPOKERLIB_TRIDORA_PLAY_VIEW_TO_BANNER)
          ids.push_back(message.id);
        m_play->OnMessage(&m_stage->GetStageObject(), message.id, message.data);
        m_page->OnMessage(&m_stage->GetStageObject(), message.id, message.data);
      }
    }
    return ids;
  }
  libvint::CDisplayObject* Object(const std::string& suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("lobbyTokenWheelBanner" + suffix));
  }
  bool Shows(const std::string& suffix) {
    libvint::CDisplayObject* object = Object(suffix);
    return object != nullptr && object->IsVisible();
  }
  bool ShowsProgress() { return Shows("ProgressContainer") && !Shows("StaticInfoContainer"); }
  bool ShowsStaticInfo() { return Shows("StaticInfoContainer") && !Shows("ProgressContainer"); }
  // The multiplier items' texts, "-" for a hidden item.
  std::string Multipliers() {
    std::string texts;
    for (int i = 0; i < 4; ++i) {
      libvint::CDisplayObject* item = Object("RecentMultiplierItem" + std::to_string(i));
      auto* text = item != nullptr ? dynamic_cast<libvint::CTextField*>(item->GetChildAt(1).get()) : nullptr;
      texts += std::string(i ? " " : "") + (item == nullptr || !item->IsVisible() ? "-" : text->GetText().c_str());
    }
    return texts;
  }
  platform::gpu::SRgbaImage Drawn() {
    m_host->Measure(widgettest::Exactly(240), widgettest::Exactly(116));
    m_host->Layout(0, 0, 240, 116);
    return Frame();
  }
  static bool Is(const SPixel& pixel, uint8_t r, uint8_t g, uint8_t b) {
    return pixel.r == r && pixel.g == g && pixel.b == b;
  }
  // The amber pixels where the multiplier chips go, left of the wheel.
  static int32_t AmberInChipRow(const platform::gpu::SRgbaImage& frame) {
    int32_t count = 0;
    for (int32_t y = 56; y < 80; ++y) {
      for (int32_t x = 12; x < 150; ++x) count += Is(PixelAt(frame, x, y), 255, 213, 79) ? 1 : 0;
    }
    return count;
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_host;
  CBannerWheelItem m_item;
  std::unique_ptr<CPlayPageDouble> m_play;
  std::unique_ptr<CTridora21BannerPage> m_page;
  std::function<std::shared_ptr<ITridora21ProgressBarCtrl>()> m_savedBar;
};

// The jackpot selector's carousel ("tridora"): the banner asks the play page
// for its game; the static view while that game is not the wheel's, the
// multipliers newest first once the page displays one that is.
TEST_F(CTridora21BannerPageTest, ThePlayPagesGameDecidesTheViewAndTheMultipliersShowNewestFirst) {
  ASSERT_NO_FATAL_FAILURE(MakePage("tridora"));
  EXPECT_TRUE(ShowsStaticInfo()) << "before the play page answers";
  const std::vector<uint32_t> asked = Deliver();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], VRM_TNDPOKERLIB_TOKEN_PROMO_BANNER_CLICKED);
  EXPECT_EQ(asked[1], VRM_TNDPOKERLIB_TRIDORA_PLAY_VIEW_TO_BANNER);
  EXPECT_TRUE(ShowsStaticInfo()) << "306 is no game of the wheel";
  EXPECT_FALSE(m_page->SelectedGameEligible());
  platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "token_wheel_banner_static.png");
  EXPECT_EQ(AmberInChipRow(frame), 0) << "no multiplier chips";
  EXPECT_TRUE(Is(PixelAt(frame, 220, 110), 0, 96, 100)) << "the teal background";
  EXPECT_TRUE(Is(PixelAt(frame, 230, 58), 255, 213, 79)) << "the wheel's rim";

  m_play->Display(401);
  Deliver();
  EXPECT_TRUE(m_page->SelectedGameEligible());
  ASSERT_TRUE(ShowsProgress());
  EXPECT_TRUE(Shows("RecentMultipliersContainer"));
  EXPECT_EQ(Multipliers(), "12.5x 2x 1.5x -");
  frame = Drawn();
  Keep(frame, "token_wheel_banner_page.png");
  EXPECT_TRUE(Is(PixelAt(frame, 14, 60), 255, 213, 79)) << "the newest multiplier's chip at the left";
  EXPECT_GT(AmberInChipRow(frame), 3 * 30 * 20) << "three chips";
  EXPECT_TRUE(Is(PixelAt(frame, 130, 60), 0, 96, 100)) << "no fourth chip";

  // A newer spin: the items follow; all used up today: the static view.
  m_item.multipliers = {150, 200, 1250, 300, 350};
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant());
  EXPECT_EQ(Multipliers(), "3.5x 3x 12.5x 2x");
  m_item.attempts = {3, 3};
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant());
  EXPECT_TRUE(ShowsStaticInfo());
  m_item.attempts = {1, 3};
  m_play->Display(402);
  Deliver();
  EXPECT_TRUE(ShowsProgress());
  m_play->Display(306);
  Deliver();
  EXPECT_TRUE(ShowsStaticInfo());

  // A click opens the promotion.
  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(m_page->GetPageObject(), 514, CTndVariant()), 0);
  const auto posted = PostedMessages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM_REQUEST);
  EXPECT_EQ(posted[0].data.ToString(), "tridora21");
}

TEST_F(CTridora21BannerPageTest, WhereTheBannerStandsDecidesWhetherItAsksAndShowsProgress) {
  struct SCase {
    const char* name;
    std::string category;
    const char* configuration;
    bool canPlay;
    bool progress;
    bool asks;
  };
  const SCase cases[] = {
      {"the lobby's carousel", "", "{}", true, false, true},
      {"the jackpot selector, no attempts left", "tridora", "{}", false, false, true},
      {"a dashboard banner", "", "{ dashboardBanner: true }", true, true, false},
      {"a dashboard banner in another category", "cash", "{ dashboardBanner: true }", true, true, false},
      {"a dashboard banner, no attempts left", "", "{ dashboardBanner: true }", false, false, false},
      {"a combined view banner", "", "{ cpViewBanner: true }", true, true, false},
  };
  m_play->selected = 401;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_item.attempts = c.canPlay ? SPromotionProgress{0, 3} : SPromotionProgress{3, 3};
    ASSERT_NO_FATAL_FAILURE(MakePage(c.category, c.configuration));
    const std::vector<uint32_t> ids = Deliver();
    EXPECT_EQ(!ids.empty() && ids[0] == VRM_TNDPOKERLIB_TOKEN_PROMO_BANNER_CLICKED, c.asks);
    EXPECT_EQ(ShowsProgress(), c.progress);
    EXPECT_EQ(ShowsStaticInfo(), !c.progress);
    m_page.reset();
    m_host->RemoveChildren();
  }
}

// The carousel's category change (110340 from its page switch, the page's
// parent) and a disconnect, which forgets item, category and game until the
// next showing.
TEST_F(CTridora21BannerPageTest, TheCategoryFollowsTheCarouselAndADisconnectForgetsEverything) {
  m_play->selected = 401;
  ASSERT_NO_FATAL_FAILURE(MakePage(""));
  Deliver();
  EXPECT_TRUE(ShowsStaticInfo()) << "an eligible game outside the jackpot category";
  m_page->OnMessage(&m_stage->GetStageObject(), VRM_TNDPOKERLIB_PROMO_BANNER_CAROUSEL_PAGE, CTndVariant("tridora"));
  EXPECT_FALSE(m_page->InJackpotCategory()) << "only the parent tells the category";
  m_page->OnMessage(m_host.get(), VRM_TNDPOKERLIB_PROMO_BANNER_CAROUSEL_PAGE, CTndVariant("tridora"));
  EXPECT_TRUE(m_page->InJackpotCategory());
  EXPECT_TRUE(ShowsProgress());

  EXPECT_EQ(m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()), -1);
  EXPECT_FALSE(m_page->InJackpotCategory() || m_page->SelectedGameEligible() || m_page->IsActive());
  EXPECT_TRUE(ShowsStaticInfo());
  m_play->Display(401);
  Deliver();
  EXPECT_TRUE(ShowsStaticInfo()) << "no item until shown again";
  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(m_page->GetPageObject(), 514, CTndVariant()), 0);
  EXPECT_TRUE(PostedMessages().empty()) << "a click without the item asks for nothing";

  ASSERT_TRUE(m_page->Show(false));
  ASSERT_TRUE(m_page->Show(true));
  Deliver();
  EXPECT_TRUE(ShowsStaticInfo()) << "the lobby's carousel again";
  EXPECT_TRUE(m_page->SelectedGameEligible()) << "the play page answered the new request";
}

// The bar is made once from the factory on the configured host, follows the
// page's showing and gets every message; a message it takes is the page's answer.
TEST_F(CTridora21BannerPageTest, TheProgressBarLivesOnItsHostAndGetsEveryMessage) {
  std::vector<std::string> log;
  TndGetPromotionDetailFactories().tridora21ProgressBar = [&log] { return std::make_shared<CBarDouble>(log); };
  ASSERT_NO_FATAL_FAILURE(MakePage("tridora", R"({ progressCtrlObjectId: "lobbyTokenWheelBannerProgressContainer" })"));
  ASSERT_TRUE(m_page->Show(false));
  ASSERT_TRUE(m_page->Show(true));
  const std::vector<std::string> expected = {"parent lobbyTokenWheelBanner",
                                             "create lobbyTokenWheelBannerProgressContainer",
                                             "parent lobbyTokenWheelBanner",
                                             "show",
                                             "hide",
                                             "parent lobbyTokenWheelBanner",
                                             "show"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(m_page->OnMessage(nullptr, 70001, CTndVariant()), 0);
  EXPECT_EQ(m_page->OnMessage(nullptr, 70002, CTndVariant()), -1);
}

TEST_F(CTridora21BannerPageTest, CreateNeedsAPrefixAndAConfigurationRecord) {
  m_definitions.SetKey("twConfiguration", widgettest::Def("{ hideWhenNotActive: true }"));
  struct SCase {
    const char* creation;
    bool created;
  };
  const SCase cases[] = {
      {"{ configuration: {} }", false},
      {R"({ pageContainerDefPrefix: "lobbyTokenWheelBanner" })", false},
      {R"({ pageContainerDefPrefix: "lobbyTokenWheelBanner", configuration: [1] })", false},
      {R"({ pageContainerDefPrefix: "lobbyTokenWheelBanner", configuration: "twMissing" })", false},
      {R"({ pageContainerDefPrefix: "lobbyTokenWheelBanner", configuration: "twConfiguration" })", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.creation);
    CTridora21BannerPage page(CTridora21BannerPage::SContext{&m_item, nullptr});
    page.SetPageData(widgettest::Def(c.creation));
    EXPECT_EQ(page.Create(m_host, m_definitions), c.created);
    if (!c.created) continue;
    EXPECT_FALSE(page.Create(m_host, m_definitions)) << "created once";
    // The named configuration hides the banner while the wheel is not available.
    m_item.available = false;
    EXPECT_FALSE(page.Show(true));
    EXPECT_FALSE(page.IsShown());
    m_item.available = true;
    EXPECT_TRUE(page.Show(true));
  }
}

}  // namespace
}  // namespace tndpokerlib
