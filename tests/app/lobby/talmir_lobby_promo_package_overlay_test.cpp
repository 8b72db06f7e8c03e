#include "app/lobby/talmir_lobby_promo_package_overlay_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "foundation/server_clock.h"
#include "libvint/animation/juggler.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tests/app/lobby/promo_package_doubles.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using lobbytest::kPackageDay;
using lobbytest::kPackageStart;
using tndpokerlib::testing::ParseJson;

// The texture filter opened up for a table of entries.
class CFilteringOverlay : public CTalmirLobbyPromoPackageOverlayView {
 public:
  std::vector<std::string> Kept(const std::string& entries) {
    CTndVariant list;
    list.SetVector({});
    AddTextures(ParseJson(entries), list);
    std::vector<std::string> ids;
    for (const TndVariantPtr& entry : list.GetVector()) {
      CTndVariant* id = nullptr;
      CTndVariant* group = nullptr;
      if (entry->TryGet("id", &id)) ids.push_back(id->ToString().c_str());
      if (entry->TryGet("group", &group)) ids.back() += "@" + std::string(group->ToString().c_str());
    }
    return ids;
  }
};

// The overlay on a test window's stage under the container's page object,
// with the package of the asset set's records (two promotions over ten days
// from kPackageStart, three tiles), a hub whose "freerolls" the test switches, a
// data store holding the session's jurisdiction and country, a driven
// juggler for the tweens and the server clock at kPackageStart + 5 days.
class PromoPackageOverlayTest : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    platform::clock::UseWallSourceForTests([this] { return m_now; });
    TndServerClockOffset = 0;
    m_definitions = lobbytest::PromoPackageDefinitions();
    ASSERT_EQ(m_definitions.GetType(), CTndVariant::TYPE_MAP) << "build the assets target first";
    lobbytest::FillPackage(*m_packages, m_definitions, kPackageStart);
    ASSERT_TRUE(m_texts.LoadFile(
        (platform::folders::ExecutableDirectory() + "/assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_container->store = &m_store;
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsPackageServiceGuid, m_packages));
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    m_store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                      ParseJson(R"({"jurisdiction": "fr", "country": "FR"})"));
    m_stage->Lock();
    m_parent = Add(R"({"type": "framelayout", "name": "lobbyMainSDIContainerPageView",
                      "layout_width": "match_parent", "layout_height": "match_parent"})");
    m_stage->Unlock();
  }
  void TearDown() override {
    m_view.reset();
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
    m_installed.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    platform::clock::UseSystemWallSource();
    CLobbyWindowTest::TearDown();
  }

  template <class TView = CTalmirLobbyPromoPackageOverlayView>
  std::shared_ptr<TView> Make() {
    auto view = std::make_shared<TView>();
    view->SetCreator(&m_creator);
    view->SetJugglers(&m_tweens, &m_tweens);
    CTndVariant* creation = nullptr;
    EXPECT_TRUE(m_definitions.TryGet("promoPackageOverlayCreationData", &creation));
    if (creation != nullptr) view->SetViewCreationData(*creation);
    EXPECT_TRUE(view->Create(m_parent, m_definitions));
    return view;
  }
  void Open() {
    m_view = Make();
    m_stage->Lock();
    ASSERT_TRUE(m_view->Show(true));
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  libvint::CDisplayObject* Part(const std::string& suffix) { return Named(("promoPackageOverlay" + suffix).c_str()); }
  std::string Text(const std::string& suffix) {
    auto* field = dynamic_cast<libvint::CTextField*>(Part(suffix));
    return field != nullptr ? std::string(field->GetText().c_str()) : "<none>";
  }
  int32_t Click(const std::string& suffix) { return m_view->OnMessage(Part(suffix), 514, CTndVariant()); }
  // The messages of these ids the stage posted, in order, once `count` arrived.
  std::vector<uint32_t> Posted(size_t count, const std::vector<uint32_t>& ids) {
    std::vector<uint32_t> seen;
    EXPECT_TRUE(m_recorder->WaitFor(count));
    for (uint32_t id : m_recorder->Ids())
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) seen.push_back(id);
    return seen;
  }

  int64_t m_now = static_cast<int64_t>(kPackageStart + 5 * kPackageDay);
  libvint::CLangLocalizer m_texts;
  CTndVariant m_definitions;
  std::shared_ptr<lobbytest::CPackageServiceDouble> m_packages = std::make_shared<lobbytest::CPackageServiceDouble>();
  std::shared_ptr<lobbytest::CHubDouble> m_hub = std::make_shared<lobbytest::CHubDouble>();
  tndpokerlib::testing::CDataStoreHarness m_harness;
  tndpokerlib::CTalmirDB m_store{m_harness.Context()};
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  std::shared_ptr<libvint::CDisplayObject> m_parent;
  libvint::CJuggler m_tweens;
  std::shared_ptr<CTalmirLobbyPromoPackageOverlayView> m_view;
};

TEST_F(PromoPackageOverlayTest, TextureEntriesPassTheMonetaryJurisdictionAndCountryFilters) {
  auto view = Make<CFilteringOverlay>();
  m_stage->Lock();
  ASSERT_TRUE(view->Show(true));  // reads the group name
  m_stage->Unlock();
  struct SCase {
    const char* entry;
    bool monetary;
    bool kept;
  } cases[] = {
      {R"({"id": "plain"})", true, true},
      {R"({"file": "no-id.png"})", true, false},
      {R"({"id": "m", "monetaryOnly": true})", true, true},
      {R"({"id": "m", "monetaryOnly": true})", false, false},
      {R"({"id": "n", "nonMonetaryOnly": true})", true, false},
      {R"({"id": "n", "nonMonetaryOnly": true})", false, true},
      {R"({"id": "both", "monetaryOnly": true, "nonMonetaryOnly": true})", true, true},
      {R"({"id": "both", "monetaryOnly": true, "nonMonetaryOnly": true})", false, true},
      {R"({"id": "j", "jurisdictions": ["es", "fr"]})", true, true},
      {R"({"id": "j", "jurisdictions": ["es"]})", true, false},
      {R"({"id": "j", "jurisdictions": ["FR"]})", true, false},
      {R"({"id": "j", "jurisdictions": ["fr"], "excludeJurisdictions": ["fr"]})", true, true},
      {R"({"id": "j", "excludeJurisdictions": ["fr"]})", true, false},
      {R"({"id": "j", "excludeJurisdictions": ["it"]})", true, true},
      {R"({"id": "c", "countries": ["FR"]})", true, true},
      {R"({"id": "c", "countries": ["fr"]})", true, false},
      {R"({"id": "c", "countries": ["FR"], "excludeCountries": ["FR"]})", true, true},
      {R"({"id": "c", "excludeCountries": ["FR"]})", true, false},
  };
  for (const SCase& c : cases) {
    m_hub->monetary = c.monetary;
    const std::vector<std::string> kept = view->Kept(std::string("[") + c.entry + "]");
    EXPECT_EQ(kept.size(), c.kept ? 1u : 0u) << c.entry << " monetary " << c.monetary;
  }
  m_hub->monetary = true;
  // The group goes on the view's own copy of each entry.
  EXPECT_EQ(view->Kept(R"([{"id": "plain"}])"), std::vector<std::string>{"plain@promoPackageOverlay"});
  CTndVariant* package = nullptr;
  ASSERT_TRUE(m_packages->m_properties->TryGet("lobbyOverlay", &package));
  EXPECT_EQ(tndpokerlib::testing::ToJson(*package).find("\"group\""), std::string::npos)
      << "the service's entries stay as they were";
  m_stage->Lock();
  view->Show(false);
  m_stage->Unlock();
}

TEST_F(PromoPackageOverlayTest, FillsTheTilesAndTheTimelineFromThePackage) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Text("TextHeader"), "Winter package");
  EXPECT_TRUE(Part("PromoItem0")->IsVisible());
  EXPECT_TRUE(Part("PromoItem1")->IsVisible());
  EXPECT_FALSE(Part("PromoItem2")->IsVisible()) << "two promotions, three tiles";
  EXPECT_FALSE(Part("PromoItemTimeline2")->IsVisible());
  const libvint::CLayoutParams* bar = Part("PromoItemTimeline0")->GetLayoutParams();
  EXPECT_FLOAT_EQ(bar->m_leftMarginValue, 0.2f);
  EXPECT_FLOAT_EQ(bar->m_widthFraction, 0.5f);
  EXPECT_FLOAT_EQ(Part("IndicatorPromoEnd0")->GetLayoutParams()->m_leftMarginValue, 0.7f);
  EXPECT_FLOAT_EQ(Part("IndicatorToday")->GetLayoutParams()->m_leftMarginValue, 0.5f);
  EXPECT_TRUE(Part("IndicatorToday")->IsVisible());
  EXPECT_EQ(Text("TextIndicatorPromoStart0"), "Jan 3");
  EXPECT_EQ(Text("TextIndicatorPromoEnd1"), "Jan 11");
  // Both are live at day 5; the timelines and the tip show while nothing is selected.
  EXPECT_TRUE(Part("ContainerTimelines")->IsVisible());
  EXPECT_FALSE(Part("ItemDetailsContainer")->IsVisible());
}

TEST_F(PromoPackageOverlayTest, StatusesFollowTheServerClockWithTheBoundariesLive) {
  struct SCase {
    int64_t now;
    const char* first;
  } cases[] = {{static_cast<int64_t>(kPackageStart + 2 * kPackageDay) - 1, "SOON"},
               {static_cast<int64_t>(kPackageStart + 2 * kPackageDay), "LIVE"},
               {static_cast<int64_t>(kPackageStart + 7 * kPackageDay), "LIVE"},
               {static_cast<int64_t>(kPackageStart + 7 * kPackageDay) + 1, "OVER"}};
  ASSERT_NO_FATAL_FAILURE(Open());
  for (const SCase& c : cases) {
    m_now = c.now;
    m_stage->Lock();
    m_view->Show(false);
    m_view->Show(true);
    m_stage->Unlock();
    auto* header = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndexPath(Part("PromoItem0"), "2").get());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(std::string(header->GetText().c_str()), c.first) << c.now;
  }
  // The offset learnt at login moves "now".
  m_now = static_cast<int64_t>(kPackageStart + 7 * kPackageDay);
  TndServerClockOffset = 1;
  m_stage->Lock();
  m_view->Show(false);
  m_view->Show(true);
  m_stage->Unlock();
  EXPECT_EQ(
      std::string(dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndexPath(Part("PromoItem0"), "2").get())
                      ->GetText()
                      .c_str()),
      "OVER");
  TndServerClockOffset = 0;
}

TEST_F(PromoPackageOverlayTest, AZeroLengthPeriodPlacesNoBarsOrMarkersAndTodayAtZero) {
  m_packages->m_items.clear();
  CTndVariant* items = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("promoPackageOverlayItemProperties", &items));
  m_packages->AddItem(kPackageStart, kPackageStart, "lobbyOverlay", *items->GetVector()[0]);
  m_now = static_cast<int64_t>(kPackageStart);
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(Part("PromoItemTimeline0")->IsVisible());
  EXPECT_FALSE(Part("IndicatorPromoStart0")->IsVisible());
  EXPECT_FALSE(Part("IndicatorPromoEnd0")->IsVisible());
  EXPECT_TRUE(Part("IndicatorToday")->IsVisible());
  EXPECT_EQ(Part("IndicatorToday")->GetLayoutParams()->m_leftMarginValue, 0.0f);
}

TEST_F(PromoPackageOverlayTest, ClickingTilesSelectsTweensAndGlowsTheBanner) {
  ASSERT_NO_FATAL_FAILURE(Open());
  libvint::CDisplayObject* first = Part("PromoItem0");
  libvint::CDisplayObject* second = Part("PromoItem1");
  auto banner = [](libvint::CDisplayObject* tile) {
    return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(tile, "0").get());
  };
  EXPECT_EQ(Click("PromoItem0"), 0);
  EXPECT_EQ(m_view->GetSelectedItem(), 0);
  EXPECT_FLOAT_EQ(first->GetScaleX(), 1.0f) << "the tween runs on the juggler";
  m_tweens.AdvanceTime(100);
  EXPECT_GT(first->GetScaleX(), 1.0f);
  EXPECT_LT(first->GetScaleX(), 1.1f);
  m_tweens.AdvanceTime(100);
  EXPECT_FLOAT_EQ(first->GetScaleX(), 1.1f);
  EXPECT_EQ(first->GetZOrder(), 5);
  EXPECT_NE(banner(first)->GetFilter(), nullptr) << "the glow";
  EXPECT_TRUE(Part("ItemDetailsContainer")->IsVisible());
  EXPECT_FALSE(Part("ContainerTimelines")->IsVisible());
  EXPECT_EQ(Text("ItemDetailsTextPromoName"), "Bounty week");
  EXPECT_EQ(Text("ItemDetailsTextInfo1"), "Prizes daily.");
  EXPECT_TRUE(Part("ItemDetailsButtonView")->IsVisible());

  // Another tile: the first scales back, loses its glow and its z-order.
  EXPECT_EQ(Click("PromoItem1"), 0);
  m_tweens.AdvanceTime(200);
  EXPECT_FLOAT_EQ(first->GetScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(second->GetScaleX(), 1.1f);
  EXPECT_EQ(first->GetZOrder(), 0);
  EXPECT_EQ(banner(first)->GetFilter(), nullptr);
  EXPECT_NE(banner(second)->GetFilter(), nullptr);
  EXPECT_FALSE(Part("ItemDetailsTextInfo1")->IsVisible()) << "one info line";

  // The selected tile again: nothing selected.
  EXPECT_EQ(Click("PromoItem1"), 0);
  m_tweens.AdvanceTime(200);
  EXPECT_EQ(m_view->GetSelectedItem(), -1);
  EXPECT_FLOAT_EQ(second->GetScaleX(), 1.0f);
  EXPECT_FALSE(Part("ItemDetailsContainer")->IsVisible());
  EXPECT_TRUE(Part("TextInfoTip")->IsVisible());
  EXPECT_EQ(m_view->OnMessage(Part("TextHeader"), 514, CTndVariant()), -1);
}

TEST_F(PromoPackageOverlayTest, TheDetailsActionPostsTheConfiguredMessageOrTheHubItem) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(m_recorder->WaitFor(1));  // shown
  Click("PromoItem0");
  EXPECT_EQ(Click("ItemDetailsButtonView"), 0);  // "messageIdViewDetails" 110311
  Click("PromoItem1");
  EXPECT_TRUE(Part("ItemDetailsButtonView")->IsVisible()) << "the hub has \"freerolls\" available";
  EXPECT_EQ(Click("ItemDetailsButtonView"), 0);  // 110255
  m_hub->item.available = false;
  Click("PromoItem1");
  Click("PromoItem1");
  EXPECT_FALSE(Part("ItemDetailsButtonView")->IsVisible());
  EXPECT_EQ(Click("ItemDetailsButtonView"), 0);  // nothing
  EXPECT_EQ(Click("ButtonClose"), 0);
  EXPECT_EQ(Posted(4, {tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT,
                       tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM, GM_TNDPOKER_PROMO_PACKAGE_OVERLAY_ACTION}),
            (std::vector<uint32_t>{110311, 110255, GM_TNDPOKER_PROMO_PACKAGE_OVERLAY_ACTION}));
  for (const auto& message : m_recorder->Messages()) {
    if (message.id == tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM) {
      EXPECT_EQ(tndpokerlib::testing::ToJson(message.data), R"({"showProviderItem":"freerolls"})");
    }
  }
  EXPECT_TRUE(m_view->IsShown()) << "closing is the container's";
}

}  // namespace
