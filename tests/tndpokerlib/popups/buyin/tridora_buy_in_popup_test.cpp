#include "tndpokerlib/popups/buyin/tridora_buy_in_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tests/tndpokerlib/popups/buyin/tables_manager_double.h"
#include "tndpokerlib/popups/buyin/tridora_buy_in_popup_game_type_selector_data_provider.h"

namespace buyintest {
namespace {

using tndpokerlib::CTridoraBuyInPopup;

// Hold'em jackpot queues at 5.00 and 9.00; "x10" ones at 1.00, 2.50, 10.00.
constexpr const char* kQueues = R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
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

class CTridoraBuyInTest : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/tridoraBuyInPopup.rdf.bin");
    if (HasFatalFailure()) return;
    Feed(kQueues);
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

}  // namespace
}  // namespace buyintest
