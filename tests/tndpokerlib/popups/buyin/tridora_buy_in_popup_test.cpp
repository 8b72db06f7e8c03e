#include "tndpokerlib/popups/buyin/tridora_buy_in_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/json_variant.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/data/daily_specials_item_stub.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tests/tndpokerlib/promotions/item_stub.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/itrido_boost_promotion_provider_item.h"
#include "tests/tndpokerlib/popups/buyin/tables_manager_double.h"
#include "tndpokerlib/popups/buyin/tridora_buy_in_popup_game_type_selector_data_provider.h"

namespace buyintest {
namespace {

using tndpokerlib::CTridoraBuyInPopup;

// Hold'em jackpot queues at 5.00 and 9.00; "x10" ones at 1.00, 2.50, 10.00.
constexpr const char* kJackpotQueues = R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
  {"sngid": 611, "playing": 3, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 500, "maxMultiplier": 0, "minimumPlayers": 3, "tournamentTags": ["holdem"], "minStack": 0, "maxStack": 0}},
  {"sngid": 612, "playing": 3, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 900, "maxMultiplier": 0, "minimumPlayers": 3, "tournamentTags": ["holdem"]}},
  {"sngid": 621, "playing": 3, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 100, "maxMultiplier": 10, "minimumPlayers": 3, "tournamentTags": ["x10"]}},
  {"sngid": 622, "playing": 3, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 250, "maxMultiplier": 10, "minimumPlayers": 3, "tournamentTags": ["x10"], "minStack": 1000,
   "maxStack": 3000}},
  {"sngid": 623, "playing": 3, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 1000, "maxMultiplier": 10, "minimumPlayers": 3, "tournamentTags": ["x10"]}}]}})";

class CDailyItem : public tndpokerlib::testing::CDailySpecialsItemStub {
 public:
  const std::shared_ptr<SEvent>& GetCurrentEvent() override { return event; }
  std::shared_ptr<SEvent> event;
};

// The boost promotion: active for the games of `games`.
class CBoostItem : public tndpokerlib::testing::TItemStub<tndpokerlib::ITridoBoostPromotionProviderItem> {
 public:
  bool IsAvailable(const tndpokerlib::SPromotionTableFilter* filter) override {
    return filter != nullptr && filter->gameType == 3 &&
           std::find(games.begin(), games.end(), filter->gameId) != games.end();
  }
  bool IsRunningNow() override { return true; }
  const TTndString<char>& GetThemeId() override { return theme; }
  bool AreAssetsLoaded() override { return true; }
  std::vector<int32_t> games;
  TTndString<char> theme = "gold";
};

class CBoostProvider : public tndpokerlib::IPromotionProvider {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool GetId(TTndString<char>&) override { return false; }
  bool GetIcon(TTndString<char>&) override { return false; }
  bool HasItems(const tndpokerlib::SPromotionTableFilter*) override { return true; }
  bool GetItems(const tndpokerlib::SPromotionTableFilter*, bool,
                std::vector<tndpokerlib::IPromotionProviderItem*>&) override {
    return false;
  }
  tndpokerlib::IPromotionProviderItem* FindItem(const TTndString<char>&) override { return nullptr; }
  bool HasActivatedItems() override { return false; }
  bool GetAllItems(std::vector<tndpokerlib::IPromotionProviderItem*>&) override { return false; }
};

// The promotions hub with the daily specials and, once `boostOn`, the boost.
class CHub : public tndtest::CNullPromotionsHub {
 public:
  bool QueryItemInterface(const char* id, bool, void** out) override {
    if (std::string(id) != tndpokerlib::kDailySpecialsPromotionProviderItemId) return false;
    *out = &daily;
    return true;
  }
  tndpokerlib::IPromotionProvider* GetProvider(const TTndString<char>& id, bool) override {
    return boostOn && id == "tridoboost" ? &provider : nullptr;
  }
  tndpokerlib::IPromotionProviderItem* FindItem(const TTndString<char>& id, bool) override {
    return boostOn && id == "tridoboost" ? &boost : nullptr;
  }

  CDailyItem daily;
  CBoostItem boost;
  CBoostProvider provider;
  bool boostOn = false;
};

class CTridoraBuyInTest : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/tridoraBuyInPopup.rdf.bin");
    if (HasFatalFailure()) return;
    Feed(kJackpotQueues);
    m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  }
  void TearDown() override {
    m_popup.reset();
    CBuyInPopupTest::TearDown();
  }
  void MakePopup() {
    m_popup.reset();
    m_stage->RemoveChildren(0, -1);
    AddScreen();
    m_popup = std::make_shared<CTridoraBuyInPopup>();
    ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameShared("tridoraBuyInPopup"), m_definitions));
  }
  CTndVariant& Configuration() { return *m_definitions.GetOrAdd("tridoraBuyInPopupConfiguration"); }
  std::string Part(const std::string& suffix) const { return TextOf("tridoraBuyInPopup" + suffix); }
  bool Shows(const std::string& suffix) const { return Visible("tridoraBuyInPopup" + suffix); }
  int32_t Choose(int32_t index) {
    return m_popup->OnMessage(Named("tridoraBuyInPopupGameTypeSelector"), 4097,
                              ParseJson("{\"selection\": " + std::to_string(index) + "}"));
  }

  std::shared_ptr<CTablesManagerDouble> m_tables = std::make_shared<CTablesManagerDouble>();
  std::shared_ptr<CTridoraBuyInPopup> m_popup;
};

TEST(TridoraGameTypeSwitch, TheDearestQueueNotDearerThanBeforeElseTheCheapest) {
  using TQueues = std::vector<std::pair<uint32_t, int64_t>>;
  EXPECT_EQ(CTridoraBuyInPopup::PickQueueForGameType(TQueues{{1, 100}, {2, 250}, {3, 1000}}, 500), 2u);
  EXPECT_EQ(CTridoraBuyInPopup::PickQueueForGameType(TQueues{{4, 700}, {5, 1000}}, 500), 4u);
  EXPECT_EQ(CTridoraBuyInPopup::PickQueueForGameType(TQueues{{1, 100}, {2, 250}, {3, 1000}}, 1000), 3u);
  EXPECT_EQ(CTridoraBuyInPopup::PickQueueForGameType(TQueues{{1, 100}, {2, 100}}, 100), 2u);
  EXPECT_EQ(CTridoraBuyInPopup::PickQueueForGameType(TQueues{}, 500), 0u);
}

TEST_F(CTridoraBuyInTest, TheGameTypePagerMovesToTheClosestBuyInAndAppliesTheSubVariantLayout) {
  CTndVariant filters;
  filters.PushBack(ParseJson(R"({"game": "HoldEm", "tags": ["x10"], "layoutObjectsProperties": {"landscape": [
    {"id": "tridoraBuyInPopupSngGameTypeText", "text": "Times ten"}]}})"));
  Configuration().SetKey("gameFilters", filters);
  MakePopup();
  m_popup->Open(611, 1);
  Lay();
  ASSERT_TRUE(m_popup->IsShown());
  ASSERT_NE(m_popup->GetGameTypeProvider(), nullptr);
  // The Omaha type's filter fails: Hold'em and x10 remain, at least two: the pager shows.
  EXPECT_EQ(m_popup->GetGameTypeProvider()->GetCount(), 2);
  EXPECT_TRUE(m_popup->IsPagerOffered());
  EXPECT_TRUE(Shows("GameTypeSelector"));
  EXPECT_EQ(m_popup->GetGameTypeProvider()->GetSelectedIndex(), 0) << "the queue's own type";
  EXPECT_EQ(Part("PrizepoolValueText"),
            "Win up to \xE2\x82\xAC"
            "5,000");
  EXPECT_EQ(Part("StartingStackValueText"), "500") << "50000 chips in the credits form";
  EXPECT_FALSE(Shows("SelectPrevBuyIn")) << "no buy-in change in the lobby";
  EXPECT_EQ(Choose(1), 0);
  EXPECT_EQ(m_popup->GetSngId(), 622u) << "500 among 100, 250 and 1000 gives 250";
  EXPECT_EQ(Part("BuyInValueText"),
            "\xE2\x82\xAC"
            "2.50");
  EXPECT_EQ(Part("StartingStackValueText"), "10-30");
  EXPECT_EQ(Part("SngGameTypeText"), "Times ten");
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "tridora_buy_in_popup.png");
  EXPECT_GE(Drawn(frame).right, 600);
  // The chosen game type's item in the selected colour, beside the other one.
  bool selectedItem = false;
  for (int32_t y = 200; y < 260; ++y)
    for (int32_t x = 440; x < 560; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      selectedItem = selectedItem || (p.r > 60 && p.r < 80 && p.g > 82 && p.g < 98 && p.b > 92 && p.b < 108);
    }
  EXPECT_TRUE(selectedItem);
  // Two tables in the lobby: two joins of the queue.
  PostedMessages();
  m_popup->OnMessage(Named("tridoraBuyInPopupSelectGames1"), 514, CTndVariant());
  m_popup->OnMessage(Named("tridoraBuyInPopupButtonPlay"), 514, CTndVariant());
  std::vector<uint32_t> joins;
  for (const auto& message : PostedMessages())
    if (message.id == tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG) joins.push_back(message.data.ToUInt32());
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(Setting("jpSNGBuyInPopupNumberOfTables").ToInt32(), 2);
  EXPECT_FALSE(m_popup->IsShown());
}

// A jackpot queue as the demo double lists it: tagged "jackpot" alone, a type
// none of the pager's items names.
constexpr const char* kUntypedQueues = R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
  {"sngid": 631, "playing": 3, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 100, "maxMultiplier": 0, "minimumPlayers": 3, "tournamentTags": ["jackpot"]}}]}})";

// The pager's list reports where the popup put it once it lays out (its
// first item for a queue of no listed type): that report is the popup's own,
// and Play still joins the opened queue. A type without queues turns Play off.
TEST_F(CTridoraBuyInTest, ThePagersOwnReportKeepsTheOpenedQueueAndATypeWithoutQueuesTurnsPlayOff) {
  Feed(kUntypedQueues);
  // A third game type, "turbo", that no queue carries.
  Configuration()
      .GetOrAdd("gameTypePagerConfiguration")
      ->GetOrAdd("items")
      ->PushBack(ParseJson(R"({"gameTags": ["turbo"], "textureLogo": "popups/buyin_coin"})"));
  MakePopup();
  const auto deliverListReports = [&] {
    int32_t reports = 0;
    for (const auto& message : PostedMessages()) {
      if (message.id != 4097) continue;
      ++reports;
      m_popup->OnMessage(Named("tridoraBuyInPopupGameTypeSelector"), message.id, message.data);
    }
    return reports;
  };
  const auto joins = [&] {
    std::vector<uint32_t> ids;
    for (const auto& message : PostedMessages())
      if (message.id == tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG)
        ids.push_back(jsontest::Member(message.data, "id").ToUInt32());
    return ids;
  };
  for (const uint32_t queue : {631u, 611u}) {
    SCOPED_TRACE(queue);
    PostedMessages();
    m_popup->Open(queue, 1);
    ASSERT_TRUE(m_popup->IsPagerOffered());
    Lay();
    EXPECT_EQ(deliverListReports(), 1) << "the list reports its first position once";
    EXPECT_EQ(m_popup->GetSngId(), queue);
    EXPECT_TRUE(Named("tridoraBuyInPopupButtonPlay")->IsEnabled());
    m_popup->OnMessage(Named("tridoraBuyInPopupButtonPlay"), 514, CTndVariant());
    EXPECT_EQ(joins(), std::vector<uint32_t>{queue});
    EXPECT_FALSE(m_popup->IsShown());
  }
  // The player's own choice still moves: to "turbo", which has no queue.
  m_popup->Open(631, 1);
  Lay();
  deliverListReports();
  EXPECT_EQ(Choose(2), 0);
  EXPECT_EQ(m_popup->GetSngId(), 0u);
  EXPECT_FALSE(Named("tridoraBuyInPopupButtonPlay")->IsEnabled()) << "no queue to join";
  m_popup->OnMessage(Named("tridoraBuyInPopupButtonPlay"), 514, CTndVariant());
  EXPECT_EQ(joins(), std::vector<uint32_t>{});
  EXPECT_TRUE(m_popup->IsShown());
  // Back to Hold'em: the dearest queue not dearer than none is the cheapest, and Play is on again.
  EXPECT_EQ(Choose(0), 0);
  EXPECT_EQ(m_popup->GetSngId(), 611u);
  EXPECT_TRUE(Named("tridoraBuyInPopupButtonPlay")->IsEnabled());
}

TEST_F(CTridoraBuyInTest, FewerGameTypesThanTheMinimumHideThePager) {
  Configuration().SetKey("minGameTypesNumberToShowPager", 3);
  MakePopup();
  m_popup->Open(611, 1);
  EXPECT_FALSE(m_popup->IsPagerOffered());
  EXPECT_FALSE(Shows("GameTypeSelector"));
  m_popup->Show(false);
  Configuration().SetKey("allowGameTypeChangeInLobby", false);
  Configuration().SetKey("minGameTypesNumberToShowPager", 2);
  MakePopup();
  m_popup->Open(611, 1);
  EXPECT_FALSE(m_popup->IsPagerOffered()) << "no game-type change in the lobby";
  m_popup->Show(false);
  m_popup->Open(611, 0);
  EXPECT_TRUE(m_popup->IsPagerOffered()) << "at a table it may change";
}

TEST_F(CTridoraBuyInTest, DailySpecialExcludesTheOtherQueuesAndTheBoostMarksItsGames) {
  auto hub = std::make_shared<CHub>();
  hub->daily.event = std::make_shared<tndpokerlib::STndPokerDBDailySpecialsPromoEventRecord>();
  hub->daily.event->tableType = 3;
  hub->daily.event->gameTags = {"x10"};
  hub->daily.event->games = {621, 623};
  hub->boost.games = {621};
  m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, hub);
  Configuration().SetKey("excludeNonDailySpecialsGamesOnPromoDays", ParseJson(R"({"x10": true})"));
  MakePopup();
  m_popup->Open(611, 0);
  EXPECT_FALSE(Shows("BoostPromoElement0"));
  // From 5.00 to the x10 type: 2.50 is not the special, so 1.00 is the dearest below.
  EXPECT_EQ(Choose(1), 0);
  EXPECT_EQ(m_popup->GetSngId(), 621u);
  // The steps at a table go through the special's queues only: 1.00, then 10.00.
  m_popup->OnMessage(Named("tridoraBuyInPopupSelectNextBuyIn"), 514, CTndVariant());
  EXPECT_EQ(m_popup->GetSngId(), 623u);
  m_popup->OnMessage(Named("tridoraBuyInPopupSelectPrevBuyIn"), 514, CTndVariant());
  EXPECT_EQ(m_popup->GetSngId(), 621u);
  // The boost starts: 111243 "tridoboost" marks the boosted game; another id changes nothing.
  hub->boostOn = true;
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, ParseJson(R"({"id": "other"})"));
  EXPECT_FALSE(Shows("BoostPromoElement0"));
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED,
                     ParseJson(R"({"id": "tridoboost"})"));
  EXPECT_TRUE(m_popup->IsBoostActive());
  EXPECT_TRUE(Shows("BoostPromoElement0"));
  m_popup->OnMessage(Named("tridoraBuyInPopupSelectNextBuyIn"), 514, CTndVariant());
  EXPECT_EQ(m_popup->GetSngId(), 623u);
  EXPECT_FALSE(Shows("BoostPromoElement0")) << "623 is not boosted";
}

}  // namespace
}  // namespace buyintest
