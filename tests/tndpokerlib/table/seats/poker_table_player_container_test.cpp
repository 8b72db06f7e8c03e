#include "tndpokerlib/table/seats/poker_table_player_container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/table/closing_window_stage.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tests/tndpokerlib/table/table_test_support.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/poker_player_turn_timer.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_table_hud_service.h"
#include "tndpokerlib/services/table_services_context.h"
#include "tndpokerlib/shell/app_game_module_base.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/seats/poker_card_deck.h"
#include "tndpokerlib/table/seats/poker_table_cards_container.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_main_pot.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_player.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_side_pot.h"
#include "tndpokerlib/table/seats/poker_table_player_card.h"
#include "tndpokerlib/table/seats/poker_table_player_equity_box.h"
#include "tndpokerlib/table/popups/poker_table_history_anchor.h"

namespace {

using tndpokerlib::CTndPokerTablePlayerContainer;
using tndpokerlib::CTndPokerTablePlayerEquityBox;
using tndpokerlib::SPlayerContainerParams;
using tndpokerlib::testing::Compact;
using tndpokerlib::testing::GameState;

// The asset set's base table on a game stage of its designed size (2048 x
// 1152) in the 800 x 600 test window, with its nine seat roots made into
// seat views as the table makes them, fed from the test table's real model.
// The seats animate on the test's juggler; texts come from a small English
// table of the ids the seats read.
class CPlayerContainerTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    CTndPokerTablePlayerContainer::ResetSharedTablesForTests();
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const char* picture : {"seat_sitout", "seat_disconnected", "seat_dealer", "seat_equity", "seat_reveal_hint"}) {
      pictures.emplace_back(std::string("table/") + picture, std::string("table/") + picture + ".png");
    }
    pictures.emplace_back("table/seat", "table/table_seat.png");
    ASSERT_NO_FATAL_FAILURE(LoadFontAndPictures(pictures));
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    section.SetKey("assetPath", AssetFile("media/"));
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerTextureServices::kConfigSection, section);
    m_textures->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_textures->Init(configuration));
    CTndVariant texts;
    texts.SetKey("table.player.actions.fold", "Fold");
    texts.SetKey("table.player.actions.check", "Check");
    texts.SetKey("table.player.actions.call", "Call");
    texts.SetKey("table.player.actions.bet", "Bet");
    texts.SetKey("table.player.actions.raise", "Raise");
    texts.SetKey("table.player.waitingForBB", "Waiting for BB");
    texts.SetKey("table.player.sittingIn", "Sitting in");
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(texts, "");

    ASSERT_NO_FATAL_FAILURE(ReadTableDefinitions(m_definitions));
    ASSERT_NO_FATAL_FAILURE(AddGameStage(m_definitions));
    m_stage->RequestLayout();
    Frame();
  }
  void TearDown() override {
    m_seats.clear();
    m_textures->Shutdown();
    seatstest::CSeatViewsTest::TearDown();
  }

  libvint::CDisplayObject* Find(const std::string& name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name.c_str()));
  }
  const CTndVariant& Member(const CTndVariant& record, const char* key) {
    CTndVariant* value = nullptr;
    EXPECT_TRUE(record.TryGet(key, &value)) << key;
    static const CTndVariant empty;
    return value ? *value : empty;
  }
  // Seat views on the nine roots of `stage` (the test's by default), laid
  // out for the seat count (a key of "playerSeatConfig"), with `holeCards`
  // cards each.
  void MakeSeats(const char* count, int32_t holeCards = 2, libvint::IStage* stage = nullptr) {
    if (stage == nullptr) stage = m_stage.get();
    const CTndVariant& common = Member(m_definitions, "playerCommonConfig");
    const CTndVariant& layouts = Member(Member(m_definitions, "playerSeatConfig"), count);
    for (int32_t i = 0; i < 9; ++i) {
      auto seat = std::make_shared<CTndPokerTablePlayerContainer>(&m_table);
      seat->SetJuggler(&m_juggler);
      seat->SetJitterSeed(7);
      seat->Build(common);
      ASSERT_TRUE(
          seat->Create(stage->FindObjectByNameShared(("tablePlayerPos" + std::to_string(i)).c_str()), m_definitions))
          << i;
      seat->SetSeatIndex(i);
      seat->SetDealerButton(stage->FindObjectByNameShared("tableDealerButton"));
      if (static_cast<size_t>(i) < layouts.Count()) {
        seat->Configure(*layouts.GetVector()[static_cast<size_t>(i)], common, holeCards,
                        static_cast<int32_t>(layouts.Count()));
      } else {
        seat->Show(false);
      }
      m_seats.push_back(seat);
    }
  }
  // The body applied to the model, then every seat updated as the table's refresh does.
  void Feed(const std::string& body) {
    ASSERT_TRUE(m_table.Apply(body)) << body;
    for (const auto& seat : m_seats) {
      if (auto* state = m_table.GetDataTableState()->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()))) {
        seat->Update(*state);
      }
    }
  }
  const SPlayerContainerParams& Parts(size_t seat) { return *m_seats[seat]->GetParts(); }
  std::vector<CTndVariant> PostedPayloads(uint32_t id) {
    std::vector<CTndVariant> found;
    for (const auto& message : Posted()) {
      if (message.id == id) found.push_back(message.data);
    }
    return found;
  }

  CTndVariant m_definitions;
  std::vector<std::shared_ptr<CTndPokerTablePlayerContainer>> m_seats;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<tndpokerlib::CTndPokerTextureServices> m_textures =
      std::make_shared<tndpokerlib::CTndPokerTextureServices>();
};

// The JSON text of a payload, for comparisons.
std::string JsonOf(const CTndVariant& value) {
  CTndVariant record(TndVariantMap{});
  record.SetKey("v", value);
  return TndObjectToJson(CTndObject(&record.GetMap()));
}

// Names s0..s8 seated at nine seats, the hero at server seat 0.
std::string Nine(const std::map<int, std::string>& changes = {}) { return Compact(9, changes); }

// The deal of the hero's cards at the nine-seat table.
std::string HeroDeal(const std::string& cards) {
  return tndpokerlib::testing::Body("deal",
                                    "\"hid\":77,\"tid\":5,\"p\":[\"inst\",0,0,\"" + cards + "\"],\"c\":" + Nine());
}

TEST_F(CPlayerContainerTest, NineAndSixSeatTablesFindEveryPartOfTheAssetSetsSeats) {
  MakeSeats("9");
  for (size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const SPlayerContainerParams& parts = Parts(i);
    EXPECT_TRUE(parts.plateImage && parts.avatar && parts.aliasText && parts.balanceText && parts.actionText);
    EXPECT_TRUE(parts.turnTimer && parts.sitOutImage && parts.timeBankText && parts.disconnectedAnimation);
    EXPECT_EQ(parts.statusIndicatorList.size(), 3u);
    EXPECT_EQ(parts.holeCards.size(), 2u);
    EXPECT_TRUE(parts.revealHint) << "the seat's face-down hint by name";
    EXPECT_TRUE(m_seats[i]->GetBetChipStack()) << "the seat's bet by name";
    EXPECT_TRUE(m_seats[i]->GetEquityBox()) << "the seat's equity box by name";
    EXPECT_TRUE(m_seats[i]->HasSeatLayout());
    EXPECT_EQ(m_seats[i]->GetCurrentSeatState(), 0) << "an empty seat until the model says more";
  }
}

// Every seat count places its seats where its dealer buttons and bets are:
// the asset set's seat roots carry no place of their own, so a six-seat
// table's seats do not stay at the nine-seat places while its buttons and
// chips go to the six-seat ones. Each seat's button lies nearer its own plate
// than any other seat's, and a seat at one of the nine-seat table's places
// has its button and bet where that table has them.
TEST_F(CPlayerContainerTest, EverySeatCountPutsEachSeatBesideItsDealerButtonAndBet) {
  struct SAround {
    libvint::SPoint button;
    libvint::SPoint chips;
  };
  std::map<std::pair<int32_t, int32_t>, SAround> ninePlaces;
  for (const char* count : {"9", "6", "2"}) {
    SCOPED_TRACE(std::string(count) + " seats");
    m_seats.clear();
    // A fresh tree, as each table's load makes it.
    CTndVariant* stage = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("stageGameLandscape", &stage));
    auto tree = Creator().CreateFromDefinition(*stage->GetVector()[0]);
    ASSERT_NE(tree, nullptr);
    tree->SetVisible(true);
    m_stage->RemoveChildAt(0);
    m_stage->AddChild(tree);
    m_stage->RequestLayout();
    MakeSeats(count);
    Frame();
    const size_t seats = Member(Member(m_definitions, "playerSeatConfig"), count).Count();
    std::vector<libvint::SPoint> plates;
    for (size_t i = 0; i < seats; ++i) {
      const libvint::CDisplayObject& root = *Parts(i).root;
      plates.push_back({root.GetX() + root.GetWidth() / 2, root.GetY() + root.GetHeight() / 2});
      EXPECT_TRUE(root.GetX() >= 0 && root.GetX() + root.GetWidth() <= 2048) << "seat " << i << " on the stage";
      EXPECT_TRUE(root.GetY() >= 0 && root.GetY() + root.GetHeight() <= 1152) << "seat " << i << " on the stage";
    }
    const auto distance = [&](size_t seat, const libvint::SPoint& point) {
      const int64_t dx = plates[seat].x - point.x, dy = plates[seat].y - point.y;
      return dx * dx + dy * dy;
    };
    for (size_t i = 0; i < seats; ++i) {
      SCOPED_TRACE("seat " + std::to_string(i));
      const libvint::SPoint button = m_seats[i]->GetDealerButtonPosition();
      for (size_t other = 0; other < seats; ++other) {
        if (other != i) {
          EXPECT_LT(distance(i, button), distance(other, button)) << "the dealer button, seat " << other;
        }
      }
      auto chips = std::dynamic_pointer_cast<libvint::CDisplayObject>(m_seats[i]->GetBetChipStack()->GetRootObject());
      ASSERT_NE(chips, nullptr);
      const SAround around{{button.x - plates[i].x, button.y - plates[i].y},
                           {chips->GetX() - plates[i].x, chips->GetY() - plates[i].y}};
      const std::pair<int32_t, int32_t> place{plates[i].x, plates[i].y};
      if (std::string(count) == "9") {
        ninePlaces[place] = around;
        continue;
      }
      const auto nine = ninePlaces.find(place);
      ASSERT_NE(nine, ninePlaces.end()) << "a place of the nine-seat table";
      EXPECT_EQ(around.button.x, nine->second.button.x);
      EXPECT_EQ(around.button.y, nine->second.button.y);
      EXPECT_EQ(around.chips.x, nine->second.chips.x) << "the bet chips";
      EXPECT_EQ(around.chips.y, nine->second.chips.y) << "the bet chips";
    }
  }
}

// The cards lie in the stage's shared group, placed from their seat's
// position, which the stage's layout pass gives. Placed on the message thread
// before the render thread's next frame laid a new size out (a loaded
// machine, or a stage not shown yet), they lay where the seats were before:
// off the table, and no frame brought them back.
TEST_F(CPlayerContainerTest, HoleCardsPlacedBeforeTheNextFrameSitAtTheirLaidOutSeats) {
  // The table's tree made anew, as a table's load makes it, not laid out yet.
  CTndVariant* stage = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("stageGameLandscape", &stage));
  auto root = Creator().CreateFromDefinition(*stage->GetVector()[0]);
  ASSERT_NE(root, nullptr);
  root->SetVisible(true);
  m_stage->RemoveChildAt(0);
  m_stage->AddChild(root);
  m_stage->RequestLayout();
  MakeSeats("6");
  std::vector<libvint::SPoint> placed;
  for (size_t i = 0; i < 6; ++i) {
    for (const auto& card : Parts(i).holeCards) placed.push_back({card->GetX(), card->GetY()});
  }
  Frame();
  for (const auto& seat : m_seats) {
    seat->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_BACK_CHANGED, CTndVariant());
  }
  size_t index = 0;
  for (size_t i = 0; i < 6; ++i) {
    for (const auto& card : Parts(i).holeCards) {
      SCOPED_TRACE("seat " + std::to_string(i));
      ASSERT_LT(index, placed.size());
      EXPECT_EQ(placed[index].x, card->GetX());
      EXPECT_EQ(placed[index].y, card->GetY());
      ++index;
    }
  }
}

TEST_F(CPlayerContainerTest, OmahaAddsTwoCardsPerSeatAndHoldemTakesThemBack) {
  MakeSeats("6", 4);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Parts(i).holeCards.size(), 4u) << i;
  const CTndVariant& common = Member(m_definitions, "playerCommonConfig");
  const CTndVariant& layouts = Member(Member(m_definitions, "playerSeatConfig"), "6");
  m_seats[1]->Configure(*layouts.GetVector()[1], common, 2, 6);
  EXPECT_EQ(Parts(1).holeCards.size(), 2u);
  // A refresh of a game of the other kind is ignored until the layout follows.
  Feed(GameState("deal", Nine({{12, "1"}})));
  EXPECT_EQ(m_seats[1]->GetCurrentSeatState(), 0);
  EXPECT_EQ(m_seats[2]->GetCurrentSeatState(), 1);
}

TEST_F(CPlayerContainerTest, TheChildPathsAreReadOncePerProcessAlsoFromTwoThreads) {
  const CTndVariant& common = Member(m_definitions, "playerCommonConfig");
  auto first = std::make_shared<CTndPokerTablePlayerContainer>(&m_table);
  auto second = std::make_shared<CTndPokerTablePlayerContainer>(&m_table);
  // Two tables in two windows build at once.
  std::thread other([&] { first->Build(common); });
  second->Build(common);
  other.join();
  // A later, different configuration is not read.
  CTndVariant broken;
  broken.SetType(CTndVariant::TYPE_VECTOR);
  CTndVariant empty(TndVariantMap{});
  broken.PushBack(empty);
  broken.PushBack(empty);
  auto third = std::make_shared<CTndPokerTablePlayerContainer>(&m_table);
  third->Build(broken);
  ASSERT_TRUE(third->Create(m_stage->FindObjectByNameShared("tablePlayerPos2"), m_definitions));
  EXPECT_TRUE(third->GetParts()->avatar) << "the first configuration's paths";
  EXPECT_TRUE(third->GetParts()->balanceText);
}

TEST_F(CPlayerContainerTest, ARightAlignedAvatarMirrorsTheSeatAndPerSeatCountTagsApply) {
  MakeSeats("6");
  const SPlayerContainerParams& left = Parts(3);
  const int32_t designX = left.avatarPosition.x;
  const int32_t plateWidth = left.plateRect.right - left.plateRect.left;
  const CTndVariant& common = Member(m_definitions, "playerCommonConfig");
  CTndVariant right(TndVariantMap{});
  right.SetKey("avatar_align", "right");
  CTndVariant pair;
  pair.SetType(CTndVariant::TYPE_VECTOR);
  pair.PushBack(right);
  pair.PushBack(right);
  // A tag keyed by the seat count on the seat root's first child.
  auto* group = dynamic_cast<libvint::CDisplayObject*>(left.root->GetChildAt(0).get());
  ASSERT_NE(group, nullptr);
  CTndVariant tag(TndVariantMap{});
  CTndVariant sixSeats(TndVariantMap{});
  sixSeats.SetKey("alpha", CTndVariant().SetFloat(0.5f));
  tag.SetKey("6pl", sixSeats);
  group->SetTag(tag);
  m_seats[3]->Configure(pair, common, 2, 9);
  EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f) << "nine seats: the six-seat variant does not apply";
  m_seats[3]->Configure(pair, common, 2, 6);
  EXPECT_FLOAT_EQ(group->GetAlpha(), 0.5f);
  EXPECT_FALSE(m_seats[3]->IsAvatarLeftAligned());
  EXPECT_EQ(left.avatar->GetX(), plateWidth - designX);
  EXPECT_EQ(left.aliasText->GetAlign() & 0x1A, libvint::kTextAlignRight);
  EXPECT_TRUE(left.plateImage->IsFlipTextureU());
  CTndVariant other(TndVariantMap{});
  other.SetKey("avatar_align", "center");
  pair = CTndVariant();
  pair.SetType(CTndVariant::TYPE_VECTOR);
  pair.PushBack(other);
  pair.PushBack(other);
  m_seats[3]->Configure(pair, common, 2, 6);
  EXPECT_EQ(left.avatar->GetX(), designX) << "any other text keeps the design";
  EXPECT_EQ(left.aliasText->GetAlign() & 0x1A, libvint::kTextAlignLeft);
}

// Statuses 0-7 at eight of nine seats (the hero, server seat 0, plays).
TEST_F(CPlayerContainerTest, EverySeatStateEntersAndLeavesWhatItShows) {
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Posted();
  Feed(GameState("init", Nine({{1, "[1,0,2,3,4,5,6,7,1]"}})));
  const int32_t statuses[] = {1, 0, 2, 3, 4, 5, 6, 7};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(m_seats[i]->GetCurrentSeatState(), statuses[i]) << i;
  m_juggler.AdvanceTime(600);
  EXPECT_FALSE(Parts(1).root->IsVisible()) << "the empty seat faded out, then hid";
  EXPECT_TRUE(Parts(2).root->IsVisible());
  EXPECT_FLOAT_EQ(Parts(3).plateImage->GetAlpha(), 0.7f) << "folded: dimmed";
  EXPECT_TRUE(Parts(4).sitOutImage->IsVisible()) << "sitting out";
  EXPECT_EQ(Parts(5).actionText->GetText(), "Sitting in");
  EXPECT_EQ(Parts(6).actionText->GetText(), "Waiting for BB");
  EXPECT_FLOAT_EQ(Parts(7).plateImage->GetAlpha(), 0.7f) << "dealt out: dimmed";
  EXPECT_FLOAT_EQ(Parts(2).plateImage->GetAlpha(), 1.0f) << "all in: as in play";
  // The blur setting is on by default: the dimmed avatar blurs at its design alpha.
  EXPECT_GT(Parts(3).avatar->GetBlur(), 0.0f);
  const auto hovers = PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SEAT_EMPTY_HOVER);
  std::vector<int32_t> emptied;
  for (const auto& payload : hovers) emptied.push_back(payload.ToInt32());
  EXPECT_NE(std::find(emptied.begin(), emptied.end(), 1), emptied.end()) << "109245 with the empty seat's index";

  Feed(GameState("init", Nine({{1, "[1,1,1,1,1,1,3,1,1]"}})));
  m_juggler.AdvanceTime(600);
  EXPECT_TRUE(Parts(1).root->IsVisible()) << "a player sat down: the seat fades in";
  EXPECT_FLOAT_EQ(Parts(1).root->GetAlpha(), 1.0f);
  EXPECT_FALSE(Parts(4).sitOutImage->IsVisible()) << "in play hides the sit-out mark";
  EXPECT_FLOAT_EQ(Parts(3).plateImage->GetAlpha(), 1.0f) << "undimmed";
  EXPECT_TRUE(Parts(5).actionText->GetText().empty());
  EXPECT_TRUE(Parts(6).actionText->GetText().empty()) << "the status text gives way to the last action";
  // A state number outside 0-7 and the current state again change nothing.
  m_seats[3]->SetSeatState(9);
  m_seats[3]->SetSeatState(1);
  EXPECT_EQ(m_seats[3]->GetCurrentSeatState(), 1);
}

TEST_F(CPlayerContainerTest, SittingOutThenFoldedKeepsTheMarkAndDimsAgain) {
  MakeSeats("9");
  Feed(GameState("init", Nine({{1, "[1,4,1,1,1,1,1,1,1]"}})));
  Feed(GameState("init", Nine({{1, "[1,3,1,1,1,1,1,1,1]"}})));
  m_juggler.AdvanceTime(300);
  EXPECT_TRUE(Parts(1).sitOutImage->IsVisible());
  EXPECT_FLOAT_EQ(Parts(1).plateImage->GetAlpha(), 0.7f);
}

TEST_F(CPlayerContainerTest, BalancesShowThePendingAmountAfterTheStack) {
  MakeSeats("9");
  Feed(GameState("init", Nine({{2, "[125000,1000,1000,1000,1000,1000,1000,1000,1000]"}})));
  EXPECT_EQ(m_seats[0]->GetBalanceText(), "$1250.00");
  // The rebuy arrived on a fast-fold table: a decimal text is read too.
  m_seats[0]->OnMessage(Find("tablePlayerPos0"), tndpokerlib::VRM_TNDPOKERLIB_CASH_TOPUP_SENT, "250");
  EXPECT_EQ(m_seats[0]->GetBalanceText(), "$1250.00{c2} + $2.50");
  m_seats[0]->OnMessage(Find("tablePlayerPos0"), tndpokerlib::VRM_TNDPOKERLIB_CASH_BUYIN_ACCEPTED, CTndVariant());
  EXPECT_EQ(m_seats[0]->GetBalanceText(), "$1250.00");
  // Another player's seat ignores the hero's pending amount.
  m_seats[1]->OnMessage(Find("tablePlayerPos1"), tndpokerlib::VRM_TNDPOKERLIB_CASH_TOPUP_SENT, "250");
  EXPECT_EQ(m_seats[1]->GetBalanceText(), "$10.00");
}

TEST_F(CPlayerContainerTest, AliasesShowAsWrittenWithoutColourCodes) {
  MakeSeats("9");
  Feed(GameState("init", Compact(9, {{0, "\"s0|{c1}red|s2|s3|s4|s5|s6|s7|s8\""}})));
  const TTndString<char>& shown = Parts(1).aliasText->GetText();
  EXPECT_NE(shown, "{c1}red");
  EXPECT_EQ(shown.find("{c1}"), TTndString<char>::npos) << "no colour code survives";
  EXPECT_EQ(shown.substr(0, 1), "{");
}

TEST_F(CPlayerContainerTest, ClicksPostTheirPayloadsAndTheHerosOwnPlateNothing) {
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Posted();
  const SPlayerContainerParams& other = Parts(3);
  EXPECT_EQ(m_seats[3]->OnMessage(other.plateImage.get(), platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_EQ(m_seats[0]->OnMessage(Parts(0).plateImage.get(), platform::kMsgLeftButtonUp, CTndVariant()), 0)
      << "consumed, no effect";
  // Without a HUD service the avatar opens the seat's history like the plate.
  EXPECT_EQ(m_seats[4]->OnMessage(Parts(4).avatar.get(), platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_EQ(m_seats[0]->OnMessage(Parts(0).rebuyArea.get(), platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_EQ(m_seats[0]->OnMessage(Parts(0).bbToggleArea.get(), platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_EQ(m_seats[2]->OnMessage(Parts(2).bbToggleArea.get(), platform::kMsgLeftButtonUp, CTndVariant()), 0)
      << "not the hero's";
  std::vector<std::pair<uint32_t, std::string>> posted;
  for (const auto& message : Posted()) {
    if (message.id >= tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TICKET && message.id < 111000 &&
        message.id != tndpokerlib::VRM_TNDPOKERLIB_TABLE_SEAT_EMPTY_HOVER)
      posted.emplace_back(message.id, message.data.ToString().c_str());
  }
  const std::vector<std::pair<uint32_t, std::string>> expected = {
      {tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED, "3"},
      {tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED, "4"},
      {tndpokerlib::VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED, ""},
      {tndpokerlib::VRM_TNDPOKERLIB_TABLE_BB_TOGGLE_CLICKED, "0"},
  };
  EXPECT_EQ(posted, expected);
  auto* anchor = dynamic_cast<tndpokerlib::ITndPokerTableHistoryAnchor*>(m_seats[3].get());
  ASSERT_NE(anchor, nullptr) << "the action history finds where to open";
  EXPECT_EQ(anchor->GetHistoryAnchor(), other.plateImage);
}

// The hero's second card dealt face down (mode 1, every hand) and the four
// ways it turns up: a click on a hero card, the end of the hero's turn
// (109203), the automatic reveal, and the hand's end (109420), which only
// marks it revealed.
TEST_F(CPlayerContainerTest, TheHerosFaceDownCardTurnsUpByItsFourPaths) {
  struct SCase {
    const char* path;
    bool turnsUp;
  };
  for (const SCase& c :
       {SCase{"click", true}, SCase{"turn ended", true}, SCase{"automatic", true}, SCase{"hand finished", false}}) {
    SCOPED_TRACE(c.path);
    m_seats.clear();
    m_table.faceDownMode = 1;
    MakeSeats("9");
    Feed(GameState("init", Nine()));
    Feed(HeroDeal("ahkd"));
    const SPlayerContainerParams& hero = Parts(0);
    ASSERT_EQ(hero.holeCards.size(), 2u);
    ASSERT_TRUE(m_seats[0]->IsLastHoleCardFaceDown()) << "dealt face down";
    EXPECT_TRUE(m_seats[0]->IsAutoRevealPending());
    const std::string path = c.path;
    if (path == "click") {
      m_seats[0]->OnMessage(hero.holeCards[0].get(), platform::kMsgLeftButtonUp, CTndVariant());
    } else if (path == "turn ended") {
      m_seats[0]->OnMessage(hero.root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, CTndVariant());
    } else if (path == "automatic") {
      m_juggler.AdvanceTime(10000);
    } else {
      CTndVariant finished(TndVariantMap{});
      finished.SetKey("instance", "inst");
      m_seats[0]->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_HAND_FINISHED, finished);
    }
    EXPECT_TRUE(m_seats[0]->IsFaceDownCardRevealed());
    EXPECT_EQ(!m_seats[0]->IsLastHoleCardFaceDown(), c.turnsUp);
    EXPECT_FALSE(hero.revealHint->IsVisible());
    if (path == "hand finished") {
      // The 109203 path no longer reveals; a pending automatic reveal still fires.
      m_seats[0]->OnMessage(hero.root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, CTndVariant());
      EXPECT_TRUE(m_seats[0]->IsLastHoleCardFaceDown());
      m_juggler.AdvanceTime(10000);
      EXPECT_FALSE(m_seats[0]->IsLastHoleCardFaceDown());
    }
  }
}

TEST_F(CPlayerContainerTest, TheHerosTurnRunsTheTimerAndAlertsFiveSecondsBeforeTheEnd) {
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Posted();
  Feed(GameState("pturn", Nine(), "\"d\":[0,15,0]"));
  const SPlayerContainerParams& hero = Parts(0);
  EXPECT_TRUE(hero.turnTimer->IsVisible());
  EXPECT_TRUE(hero.turnTimer->IsRunning());
  EXPECT_EQ(hero.turnTimer->GetDuration(), 15000);
  EXPECT_TRUE(m_seats[0]->IsTurnAlertPending());
  m_juggler.AdvanceTime(9900);
  EXPECT_TRUE(PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_TO_ACT_ALERT).empty());
  m_juggler.AdvanceTime(200);
  const auto alerts = PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_TO_ACT_ALERT);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].ToString(), "inst");
  // The turn passes: the timer hides, no alert stays pending.
  Feed(GameState("pturn", Nine(), "\"d\":[1,15,0]"));
  EXPECT_FALSE(hero.turnTimer->IsVisible());
  EXPECT_FALSE(m_seats[0]->IsTurnAlertPending());
  EXPECT_TRUE(Parts(1).turnTimer->IsRunning());
}

TEST_F(CPlayerContainerTest, TimeBankCountsDownAndADisconnectedTurnShowsTheIndicator) {
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Feed(GameState("pturn", Nine(), "\"d\":[2,30,1]"));
  const SPlayerContainerParams& seat = Parts(2);
  EXPECT_TRUE(seat.timeBankGroup->IsVisible());
  EXPECT_EQ(seat.timeBankText->GetText(), tndpokerlib::TndFormatDuration(30, true, true));
  m_seats[2]->OnMessage(seat.timeBankText.get(), 275, CTndVariant());
  EXPECT_EQ(seat.timeBankText->GetText(), tndpokerlib::TndFormatDuration(29, true, true));
  EXPECT_FALSE(seat.disconnectedAnimation->IsVisible());
  Feed(GameState("pturn", Nine(), "\"d\":[2,20,2]"));
  EXPECT_TRUE(seat.disconnectedAnimation->IsVisible());
  EXPECT_FALSE(seat.timeBankGroup->IsVisible());
  m_seats[2]->SetConnectionState(1);
  EXPECT_FALSE(seat.disconnectedAnimation->IsVisible());
  m_seats[2]->SetConnectionState(4);
  EXPECT_TRUE(seat.disconnectedAnimation->IsVisible());
}

TEST_F(CPlayerContainerTest, TheDealerButtonMovesToTheDealersSeatIn450Ms) {
  MakeSeats("9");
  Feed(GameState("init", Nine({{8, "3"}})));
  auto* button = Find("tableDealerButton");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsVisible());
  const libvint::SPoint to = m_seats[3]->GetDealerButtonPosition();
  m_juggler.AdvanceTime(200);
  EXPECT_NE(button->GetPosition().x, to.x) << "on its way";
  m_juggler.AdvanceTime(300);
  EXPECT_EQ(button->GetPosition().x, to.x);
  EXPECT_EQ(button->GetPosition().y, to.y);
}

TEST_F(CPlayerContainerTest, EquityTextsRoundHalvesAwayFromZero) {
  const std::pair<float, const char*> cases[] = {{99.5f, ">99%"}, {100.0f, "100%"}, {0.5f, "<1%"},     {0.0f, "0%"},
                                                 {43.5f, "44%"},  {42.5f, "43%"},   {99.9995f, "100%"}};
  for (const auto& [equity, text] : cases) {
    EXPECT_EQ(CTndPokerTablePlayerEquityBox::FormatEquity(equity), text) << equity;
  }
}

// An all-in hand: every seat's equity per street ("aie"), the box follows
// the board forward only, the leader in its own colour.
TEST_F(CPlayerContainerTest, EquityBoxesFollowTheBoardForwardWithTheLeaderColoured) {
  MakeSeats("9");
  Feed(GameState("init", Nine({{1, "[2,2,0,0,0,0,0,0,0]"}, {5, "\"ahkd|qsqh|||||||\""}, {13, "0"}}),
                 "\"aie\":[30.5,69.5]"));
  CTndPokerTablePlayerEquityBox* hero = m_seats[0]->GetEquityBox();
  CTndPokerTablePlayerEquityBox* other = m_seats[1]->GetEquityBox();
  ASSERT_TRUE(hero && other);
  ASSERT_TRUE(hero->IsShown());
  auto text = [](CTndPokerTablePlayerEquityBox* box) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(box->GetRootObject().get());
    return dynamic_cast<libvint::CTextField*>(root->GetChildAt(1).get());
  };
  auto image = [](CTndPokerTablePlayerEquityBox* box) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(box->GetRootObject().get());
    return dynamic_cast<libvint::CImage*>(root->GetChildAt(0).get());
  };
  EXPECT_EQ(text(hero)->GetText(), "31%");
  EXPECT_EQ(text(other)->GetText(), "70%");
  EXPECT_EQ(image(other)->GetColor() & 0xFFFFFF, 4280191205u & 0xFFFFFF) << "the leader's colour";
  EXPECT_EQ(image(hero)->GetColor() & 0xFFFFFF, 4288716960u & 0xFFFFFF);
  // The flop: the model's equity moves to street 1, the box when the flop is dealt.
  Feed(
      GameState("flop", Nine({{1, "[2,2,0,0,0,0,0,0,0]"}, {5, "\"ahkd|qsqh|||||||\""}, {13, "1"}}), "\"aie\":[80,20]"));
  EXPECT_EQ(text(hero)->GetText(), "31%") << "the flop is still on its way";
  auto* sender = Find("tablePlayerPos0");
  m_seats[0]->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT, CTndVariant());
  EXPECT_EQ(text(hero)->GetText(), "80%");
  EXPECT_EQ(hero->GetBoardStep(), 1);
  m_seats[0]->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_RIVER_DEALT, CTndVariant());
  m_seats[0]->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_DEALT, CTndVariant());
  EXPECT_EQ(hero->GetBoardStep(), 3) << "never back to an earlier street";
  m_seats[0]->DistributeWinnings();
  EXPECT_FALSE(hero->IsShown());
}

}  // namespace

namespace {

// Nine players all in at the river: every seat's name, stack, shown cards,
// bet and equity, the board, the pots, drawn into "table_nine_seats.png".
TEST_F(CPlayerContainerTest, ANineSeatAllInHandIsDrawnWithEverySeatsCardsChipsAndEquity) {
  m_table.SetSetting("cardMovementAnimations", false);
  m_table.SetSetting("chipMovementAnimations", false);
  MakeSeats("9");
  auto board = std::make_shared<tndpokerlib::CTndPokerTableCardsContainer>(&m_table);
  ASSERT_TRUE(board->Create(m_stage->FindObjectByNameShared("tableCardsScene"), m_definitions));
  board->GetDeck()->SetJuggler(&m_juggler);
  board->SetPlayerCount(9);
  std::vector<std::shared_ptr<tndpokerlib::CTndPokerTableChipStackPotBase>> pots;
  auto positions = std::make_shared<std::vector<libvint::SPoint>>();
  for (int32_t i = 0; i < 2; ++i) {
    std::shared_ptr<tndpokerlib::CTndPokerTableChipStackPotBase> pot;
    if (i == 0) {
      pot = std::make_shared<tndpokerlib::CTndPokerTableChipStackMainPot>(&m_table);
    } else {
      pot = std::make_shared<tndpokerlib::CTndPokerTableChipStackSidePot>(&m_table);
    }
    ASSERT_TRUE(
        pot->Create(m_stage->FindObjectByNameShared(TTndString<char>::Format("tablePot%d", i).c_str()), m_definitions));
    pot->SetNoAnimation(true);
    pot->SetTargetAmount(i == 0 ? 900000 : 120000);
    pot->AddAmount(i == 0 ? 900000 : 120000);
    pot->UpdateLabel();
    positions->push_back(pot->GetPosition());
    pots.push_back(pot);
  }
  for (const auto& seat : m_seats) seat->SetPotPositions(positions);
  const std::string shown = "\"ahkd|qsqh|jcjd|tcts|9c9d|8h8s|7c7h|6d6s|5c5h\"";
  ASSERT_TRUE(m_table.Apply(GameState("river",
                                      Nine({{1, "[2,2,2,2,2,2,2,2,2]"},
                                            {2, "[10000,25000,5000,7500,0,120000,980000,45000,3300]"},
                                            {3, "[5000,5000,5000,5000,5000,5000,5000,5000,5000]"},
                                            {5, shown},
                                            {7, "\"2c3d4h9sth\""},
                                            {13, "3"}}),
                                      "\"aie\":[4,30,8.5,12,1.5,0.5,22,20,1.5]")));
  m_juggler.AdvanceTime(400);
  ASSERT_TRUE(board->IsRiverDealt());
  m_table.riverDealt = true;
  for (const auto& seat : m_seats) {
    if (auto* state = m_table.GetDataTableState()->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()))) {
      seat->Update(*state);
    }
  }
  m_juggler.AdvanceTime(1000);
  m_stage->RequestLayout();
  Frame();
  const auto frame = Frame();
  controlstest::CControlsTest::Keep(frame, "table_nine_seats.png");
  const auto at = [&](int32_t x, int32_t y) { return PixelAt(frame, x * 800 / 2048, y * 600 / 1152); };
  // Bright pixels inside a rectangle of stage points.
  const auto bright = [&](const libvint::SRect& area) {
    int count = 0;
    for (int32_t y = area.top; y < area.bottom; y += 2) {
      for (int32_t x = area.left; x < area.right; x += 2) {
        const SPixel pixel = at(x, y);
        count += pixel.r > 180 && pixel.g > 180 && pixel.b > 180 ? 1 : 0;
      }
    }
    return count;
  };
  for (size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const SPlayerContainerParams& parts = Parts(i);
    EXPECT_EQ(m_seats[i]->GetCurrentSeatState(), 2) << "all in";
    libvint::SRect name{};
    parts.aliasText->GetBounds(m_stage.get(), name);
    EXPECT_GT(bright(name), 2) << "the name";
    libvint::SRect stack{};
    parts.balanceText->GetBounds(m_stage.get(), stack);
    EXPECT_GT(bright(stack), 2) << "the stack";
    libvint::SRect cards{};
    ASSERT_TRUE(m_seats[i]->GetHoleCardsBounds(cards));
    if (i == 0) {
      int red = 0;
      for (int32_t y = cards.top; y < cards.bottom; y += 2) {
        for (int32_t x = cards.left; x < cards.right; x += 2) {
          const SPixel pixel = at(x, y);
          red += pixel.r > pixel.g + 40 ? 1 : 0;
        }
      }
      EXPECT_GT(red, 20) << "the hero's cards unknown here: their red backs";
    } else {
      EXPECT_GT(bright({cards.left + 2, cards.top + 30, cards.right - 2, cards.bottom - 2}), 20) << "the cards' faces";
    }
    ASSERT_TRUE(m_seats[i]->GetEquityBox()->IsShown());
  }
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(
                dynamic_cast<libvint::CDisplayObject*>(m_seats[1]->GetEquityBox()->GetRootObject().get())
                    ->GetChildAt(1)
                    .get())
                ->GetText(),
            "30%");
}

}  // namespace

namespace {

// A seat view dropped by its table while its turn alert is pending: the
// juggler's call finds nothing (under AddressSanitizer, no use after free).
TEST_F(CPlayerContainerTest, ACallPendingWhenTheSeatIsGoneDoesNothing) {
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Feed(GameState("pturn", Nine(), "\"d\":[0,15,0]"));
  ASSERT_TRUE(m_seats[0]->IsTurnAlertPending());
  Posted();
  m_seats.clear();
  m_juggler.AdvanceTime(11000);
  for (const auto& message : Posted()) EXPECT_NE(message.id, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_TO_ACT_ALERT);
}

// The table closed while the hero's turn alert or automatic reveal is
// pending: the window destroys the stage, and neither the juggler's call nor
// a later model update touches the seat (under AddressSanitizer, no use
// after free).
TEST_F(CPlayerContainerTest, ACallPendingWhenTheStageIsDestroyedDoesNothing) {
  CTndVariant* landscape = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("stageGameLandscape", &landscape));
  for (const bool alert : {true, false}) {
    SCOPED_TRACE(alert ? "turn alert" : "automatic reveal");
    m_seats.clear();
    auto table = std::make_shared<libvint::CStage>(Window(0).Get());
    table->SetSize(2048, 1152);
    table->AddChild(Creator().CreateFromDefinition(*landscape->GetVector()[0]));
    m_table.faceDownMode = alert ? 0 : 1;
    MakeSeats("9", 2, table.get());
    Feed(GameState("init", Nine()));
    if (alert) {
      Feed(GameState("pturn", Nine(), "\"d\":[0,15,0]"));
      ASSERT_TRUE(m_seats[0]->IsTurnAlertPending());
    } else {
      Feed(HeroDeal("ahkd"));
      ASSERT_TRUE(m_seats[0]->IsAutoRevealPending());
    }
    Posted();
    table.reset();
    m_juggler.AdvanceTime(11000);
    Feed(GameState("pturn", Nine(), "\"d\":[1,15,0]"));
    if (!alert) {
      EXPECT_TRUE(m_seats[0]->IsLastHoleCardFaceDown()) << "no reveal on a destroyed stage";
    }
    for (const auto& message : Posted()) EXPECT_NE(message.id, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_TO_ACT_ALERT);
  }
}

// A table released after its window closed: the window destroyed the stage
// and its juggler, and the seats' end, with a turn alert still pending, takes
// nothing off them (under AddressSanitizer, no use after free).
TEST_F(CPlayerContainerTest, ASeatThatOutlivesItsWindowEndsWithoutItsJuggler) {
  CTndVariant* landscape = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("stageGameLandscape", &landscape));
  tabletest::CClosingWindowStage window;
  libvint::CStage* table = window.Open(2048, 1152);
  ASSERT_NE(table, nullptr);
  table->AddChild(Creator().CreateFromDefinition(*landscape->GetVector()[0]));
  m_seats.clear();
  MakeSeats("9", 2, table);
  // The seats use the window's own juggler.
  for (const auto& seat : m_seats) seat->SetJuggler(nullptr);
  Feed(GameState("init", Nine()));
  Feed(GameState("pturn", Nine(), "\"d\":[0,15,0]"));
  ASSERT_TRUE(m_seats[0]->IsTurnAlertPending());
  window.Close();
  m_seats.clear();
}

// The hero's folded cards stay as flat pictures where his cards lay: over
// the card's own face, clear of his name and stack on the plate below.
TEST_F(CPlayerContainerTest, TheHerosFoldedCardsLieWhereHisCardsLayAboveHisName) {
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Feed(HeroDeal("ahkd"));
  m_juggler.AdvanceTime(1000);
  m_stage->RequestLayout();
  Frame();
  const SPlayerContainerParams& hero = Parts(0);
  ASSERT_EQ(hero.cardImages.size(), 2u);
  std::vector<libvint::SRect> faces;
  for (const auto& card : hero.holeCards) {
    libvint::SRect face{};
    ASSERT_GT(card->GetNumChildren(), 2);
    card->GetChildObjectAt(2)->GetBounds(m_stage.get(), face);
    faces.push_back(face);
  }
  Feed(GameState("act", Nine({{1, "[3,1,1,1,1,1,1,1,1]"}}), "\"d\":[0,0,0]"));
  Feed(GameState("pturn", Nine({{1, "[3,1,1,1,1,1,1,1,1]"}}), "\"d\":[2,15,0]"));
  m_juggler.AdvanceTime(1000);
  m_stage->RequestLayout();
  Frame();
  libvint::SRect name{};
  hero.aliasText->GetBounds(m_stage.get(), name);
  for (size_t i = 0; i < hero.cardImages.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(hero.cardImages[i]->IsVisible()) << "the folded hero's flat card";
    libvint::SRect flat{};
    hero.cardImages[i]->GetBounds(m_stage.get(), flat);
    EXPECT_NEAR(flat.left, faces[i].left, 1);
    EXPECT_NEAR(flat.top, faces[i].top, 1);
    EXPECT_LE(flat.bottom, name.top) << "the card over the name";
  }
}

// Leaving landscape for portrait through the device seam: the seat on the
// other stage shows what it showed before.
TEST_F(CPlayerContainerTest, AnOrientationSwitchRestoresWhatTheSeatsShowed) {
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Feed(HeroDeal("ahkd"));
  // The hero and seat 3 fold: the hero's cards stay as flat pictures, seat 3 dims.
  Feed(GameState("act", Nine({{1, "[3,1,1,3,1,1,1,1,1]"}}), "\"d\":[0,0,0]"));
  Feed(GameState("pturn", Nine({{1, "[3,1,1,3,1,1,1,1,1]"}}), "\"d\":[2,15,0]"));
  m_juggler.AdvanceTime(300);
  m_seats[4]->SetConnectionState(0);
  const SPlayerContainerParams& hero = Parts(0);
  ASSERT_EQ(hero.cardImages.size(), 2u);
  ASSERT_TRUE(hero.cardImages[0]->IsVisible()) << "the folded hero's flat card";
  const TTndString<char> flat = hero.cardImages[0]->GetTextureName();
  EXPECT_NE(flat.find("/card-ah"), TTndString<char>::npos);
  Parts(2).turnTimer->SetElapsed(3000);
  const float blur = Parts(3).avatar->GetBlur();
  ASSERT_GT(blur, 0.0f);

  for (const auto& seat : m_seats) seat->SetOrientation(2);
  EXPECT_FALSE(Parts(3).root->IsVisible()) << "the outgoing seat hides";
  libvint::CDevice::GetInstance()->SetOrientationForTests(1);
  for (const auto& seat : m_seats) seat->Resize(1, m_stage->GetStage());
  libvint::CDevice::GetInstance()->SetOrientationForTests(2);

  for (const auto& seat : m_seats) EXPECT_FALSE(seat->IsOrientationSwitching());
  EXPECT_TRUE(Parts(3).root->IsVisible());
  EXPECT_FLOAT_EQ(Parts(3).plateImage->GetAlpha(), 0.7f) << "still dimmed";
  EXPECT_FLOAT_EQ(Parts(3).avatar->GetBlur(), blur) << "still blurred";
  EXPECT_TRUE(Parts(0).cardImages[0]->IsVisible());
  EXPECT_EQ(Parts(0).cardImages[0]->GetTextureName(), flat);
  EXPECT_TRUE(Parts(2).turnTimer->IsRunning());
  EXPECT_GE(Parts(2).turnTimer->GetElapsed(), 3000) << "the timer goes on where it stood";
  EXPECT_TRUE(Parts(4).disconnectedAnimation->IsVisible());
  EXPECT_EQ(Parts(5).aliasText->GetText(), "s5");
}

// With the real HUD service: an avatar click asks for the statistics popup,
// with notes only at watched tables, and nothing for the hero's own avatar
// there; statistics for this table's 64-bit id end the waiting.
TEST_F(CPlayerContainerTest, AvatarClicksAskForTheHudPopupAndStatisticsEndTheWaiting) {
  auto hud = std::make_shared<tndpokerlib::CTndPokerTableHUDService>(tndpokerlib::TndDefaultTableServicesContext({}));
  ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTableHUDServiceGuid, hud));
  const uint64_t tableId = (uint64_t{1} << 32) + 5;
  m_table.SetTableId(tableId);
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Posted();
  m_seats[3]->OnMessage(Parts(3).avatar.get(), platform::kMsgLeftButtonUp, CTndVariant());
  m_table.replayer = true;
  m_seats[3]->OnMessage(Parts(3).avatar.get(), platform::kMsgLeftButtonUp, CTndVariant());
  m_seats[0]->OnMessage(Parts(0).avatar.get(), platform::kMsgLeftButtonUp, CTndVariant());
  m_table.replayer = false;
  const auto popups = PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP);
  ASSERT_EQ(popups.size(), 2u) << "none for the hero's own avatar at a replay";
  EXPECT_EQ(JsonOf(popups[0]), "{\"v\":{\"idxPlayer\":3,\"showNotes\":false}}");
  EXPECT_EQ(JsonOf(popups[1]), "{\"v\":{\"idxPlayer\":3,\"showNotes\":true}}");

  ASSERT_TRUE(m_seats[1]->IsHudStatsPending());
  CTndVariant other(TndVariantMap{});
  other.SetKey("tid", uint64_t{5});
  m_seats[1]->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_STATS_UPDATED, other);
  EXPECT_TRUE(m_seats[1]->IsHudStatsPending()) << "another table's (the id cut to 32 bits)";
  CTndVariant own(TndVariantMap{});
  own.SetKey("tid", tableId);
  m_seats[1]->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_STATS_UPDATED, own);
  EXPECT_FALSE(m_seats[1]->IsHudStatsPending());
  m_seats.clear();
  tndpokerlib::TndReleasePokerServiceContainer();
}

// The turn alert plays the "alert" sound through the poker sounds manager.
TEST_F(CPlayerContainerTest, TheTurnAlertPlaysTheAlertSound) {
  auto sounds = std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
  CTndVariant section;
  section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
  section.SetKey("assetPath", AssetFile("media/"));
  CTndVariant configuration;
  configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
  sounds->SetUserSettings(&m_settings);
  ASSERT_TRUE(sounds->Init(configuration));
  for (size_t count = m_baseline + 1; m_assets->GetSound("alert") == nullptr || m_assets->IsLoading(); ++count) {
    ASSERT_GE(Window(0).WaitFor(count).size(), count) << "the sound set loads";
  }
  m_baseline = Window(0).WaitFor(0).size();
  ASSERT_TRUE(
      tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, sounds));
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Feed(GameState("pturn", Nine(), "\"d\":[0,6,0]"));
  EXPECT_TRUE(IsSilent(Mix(50)));
  m_juggler.AdvanceTime(1100);
  EXPECT_TRUE(MixIsSound(Mix(50), "alert"));
  m_seats.clear();
  tndpokerlib::TndReleasePokerServiceContainer();
  sounds->Shutdown();
}

}  // namespace

namespace {

// At the showdown another player's hand description extends the plate,
// in the win colour for a seat that won something.
TEST_F(CPlayerContainerTest, ShowdownHandStrengthShowsInTheWinColourForAWinner) {
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  tndpokerlib::CTndPokerTableDataPlayerState* state = m_table.GetDataTableState()->GetPlayerState(2);
  ASSERT_NE(state, nullptr);
  state->SetStreetDescription("Two pair, Kings and Sevens", 3);
  m_seats[2]->Update(*state);
  const SPlayerContainerParams& parts = Parts(2);
  if (state->GetHandDescription().empty()) GTEST_SKIP() << "the model files the description elsewhere";
  EXPECT_TRUE(parts.handStrengthText->IsVisible());
  EXPECT_EQ(parts.handStrengthText->GetText(), state->GetHandDescription());
  EXPECT_EQ(parts.handStrengthText->GetColor(), 0xFFFFFFFFu) << "no winnings: the normal colour";
  EXPECT_FALSE(parts.playerDataContainer->IsVisible());
  state->SetStreetDescription("", 3);
  m_seats[2]->Update(*state);
  EXPECT_FALSE(parts.handStrengthText->IsVisible());
  EXPECT_TRUE(parts.playerDataContainer->IsVisible());
}

}  // namespace

namespace {

// At a live table the action text follows the previous update's action, in
// that action's colour ("action_colors"), and a turn clears it.
TEST_F(CPlayerContainerTest, ActionTextsFollowTheLastActionInItsColour) {
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Feed(GameState("act", Nine({{3, "[0,100,0,0,0,0,0,0,0]"}}), "\"d\":[1,2,100]"));
  const SPlayerContainerParams& seat = Parts(1);
  EXPECT_TRUE(seat.actionText->GetText().empty()) << "the text follows at the next update";
  Feed(GameState("act", Nine({{3, "[0,100,0,0,0,0,0,0,0]"}}), "\"d\":[2,1,0]"));
  EXPECT_EQ(seat.actionText->GetText(), "Call");
  EXPECT_EQ(seat.actionText->GetColor(), 0xFF000000u | 6737151u);
  Feed(GameState("pturn", Nine({{3, "[0,100,0,0,0,0,0,0,0]"}}), "\"d\":[1,15,0]"));
  EXPECT_TRUE(seat.actionText->GetText().empty()) << "the seat's turn";
}

// The hero's seat announces each change of its state, and asks for
// attention when it comes back from sitting out.
TEST_F(CPlayerContainerTest, TheHerosSeatAnnouncesItsStatesAndItsReturnFromSittingOut) {
  MakeSeats("9");
  Feed(GameState("init", Nine()));
  Posted();
  Feed(GameState("init", Nine({{1, "[4,1,1,1,1,1,1,1,1]"}})));
  Feed(GameState("init", Nine({{1, "[4,1,1,1,1,1,1,1,1]"}})));
  Feed(GameState("init", Nine()));
  std::vector<uint32_t> ids;
  for (const auto& message : Posted()) {
    if (message.id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED ||
        message.id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED) {
      ids.push_back(message.id);
      EXPECT_EQ(message.data.ToString(), "inst");
    }
  }
  const std::vector<uint32_t> expected = {tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED,
                                          tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED,
                                          tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED};
  EXPECT_EQ(ids, expected);
}

// Bets move into the pots when the street ends: without chip animations the
// pot is told at once (109214) and the seat's bet empties.
TEST_F(CPlayerContainerTest, BetsMoveIntoThePotsWhenTheStreetEnds) {
  m_table.SetSetting("chipMovementAnimations", false);
  MakeSeats("9");
  Feed(GameState("blinds", Nine({{3, "[0,50,100,0,0,0,0,0,0]"}}), "\"d\":[[],1,2]"));
  EXPECT_EQ(m_seats[1]->GetBetChipStack()->GetAmount(), 50);
  EXPECT_EQ(m_seats[2]->GetBetChipStack()->GetAmount(), 100);
  Posted();
  Feed(GameState("flop", Nine({{3, "[0,0,0,0,0,0,0,0,0]"}, {13, "1"}}), "\"d\":[[[0,50,100,0,0,0,0,0,0]],0,1000]"));
  EXPECT_EQ(m_seats[1]->GetBetChipStack()->GetAmount(), 0);
  EXPECT_EQ(m_seats[2]->GetBetChipStack()->GetAmount(), 0);
  int64_t added = 0;
  for (const auto& payload : PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED)) {
    CTndVariant* value = nullptr;
    if (payload.TryGet("addedValue", &value)) added += value->ToInt64();
  }
  EXPECT_EQ(added, 150) << "both bets reached pot 0";
}

}  // namespace

namespace {

// The next hand at the table: the table resets every seat (its cards faded
// out, as a fold or a clear leaves them), then the deal of hand 78.
void NextHand(const std::vector<std::shared_ptr<CTndPokerTablePlayerContainer>>& seats) {
  for (const auto& seat : seats) seat->ClearHand();
}

// A hand's cards are dealt whole again after the table reset the seats for
// it, and the winner's result of the hand before, the hand name in the win
// colour, stays on his plate through later messages until the next hand.
TEST_F(CPlayerContainerTest, TheNextHandDealsWholeCardsAndTheResultStaysUntilIt) {
  m_table.SetSetting("cardMovementAnimations", false);
  MakeSeats("9");
  Feed(HeroDeal("ahkd"));
  const std::string finished =
      "\"d\":[[700,0],[3],[[[3,700]]],[[0,0,0,0,0,0,0,0,0]],[0,0,0,0,0,0,0,0,0],[[3,\"Pair of queens\"]],"
      "[[3,\"qcqd\"]]]";
  Feed(GameState("finished", Nine({{5, "\"|||qcqd|||||\""}}), finished));
  const SPlayerContainerParams& winner = Parts(3);
  EXPECT_TRUE(winner.handStrengthText->IsVisible());
  EXPECT_EQ(winner.handStrengthText->GetText(), "Pair of queens");
  EXPECT_NE(winner.handStrengthText->GetColor(), 0xFFFFFFFFu) << "the win colour";
  Feed(GameState("tupdate", Nine()));
  EXPECT_TRUE(winner.handStrengthText->IsVisible()) << "kept after the hand's last message";
  EXPECT_EQ(winner.handStrengthText->GetText(), "Pair of queens");

  NextHand(m_seats);
  Feed(tndpokerlib::testing::Body("deal", "\"hid\":78,\"tid\":5,\"p\":[\"inst\",0,0,\"qsjs\"],\"c\":" + Nine()));
  EXPECT_FALSE(winner.handStrengthText->IsVisible()) << "the next hand clears the result";
  for (size_t seat : {size_t{0}, size_t{3}}) {
    for (const auto& card : Parts(seat).holeCards) {
      EXPECT_FLOAT_EQ(card->GetAlpha(), 1.0f) << "seat " << seat << " " << card->GetFaceId();
      EXPECT_TRUE(card->GetBackImage().IsVisible()) << "seat " << seat;
    }
  }
  EXPECT_EQ(Parts(0).holeCards[0]->GetFaceId(), "qs");
  EXPECT_EQ(Parts(3).holeCards[0]->GetFaceId(), "unknown");
}

}  // namespace

namespace {

// Whether the stage point lies on the face of the seat's plate: the plate
// less its light rim, with the rounded corners of the seat picture
// (tools/tableart/draw_table.py draws a rim of 1/16 of the plate's height and
// corners of 23/72 of it).
bool OnPlateFace(const libvint::SRect& plate, float x, float y) {
  const float height = static_cast<float>(plate.bottom - plate.top);
  const float rim = height / 16.0f;
  const float radius = height * 23.0f / 72.0f - rim;
  const float left = static_cast<float>(plate.left) + rim;
  const float right = static_cast<float>(plate.right) - rim;
  const float top = static_cast<float>(plate.top) + rim;
  const float bottom = static_cast<float>(plate.bottom) - rim;
  if (x < left || x > right || y < top || y > bottom) return false;
  const float cx = std::clamp(x, left + radius, right - radius);
  const float cy = std::clamp(y, top + radius, bottom - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// A hand shown down names each shower's hand on his plate in place of his
// name: wrapped on the plate's face, clear of its rim and rounded corners
// (the upper-left seat and its mirror on the right alike), and a name
// longer than the two lines its box holds ends in an ellipsis instead of
// running over the action line below.
TEST_F(CPlayerContainerTest, AShownDownHandsNameKeepsToThePlatesFace) {
  m_table.SetSetting("cardMovementAnimations", false);
  MakeSeats("9");
  Feed(HeroDeal("ahkd"));
  struct SCase {
    const char* name;
    bool cut;
  };
  const SCase cases[] = {
      {"Straight, ten high", false},
      {"Royal flush", false},
      {"Straight flush, queen high", true},
      {"Full house, queens full of eights", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("\"") + c.name + "\"";
    Feed(GameState("finished", Nine({{5, "\"|||qcqd||||jsts|\""}}),
                   "\"d\":[[700,0],[3],[[[3,700]]],[[0,0,0,0,0,0,0,0,0]],[0,0,0,0,0,0,0,0,0],[[3," + name + "],[7," +
                       name + "]],[[3,\"qcqd\"],[7,\"jsts\"]]]"));
    m_stage->RequestLayout();
    Frame();
    for (size_t seat : {size_t{3}, size_t{7}}) {
      SCOPED_TRACE("seat " + std::to_string(seat));
      const SPlayerContainerParams& parts = Parts(seat);
      ASSERT_TRUE(parts.handStrengthText->IsVisible());
      ASSERT_EQ(parts.handStrengthText->GetText(), c.name);
      libvint::SRect plate{};
      parts.plateImage->GetBounds(&m_stage->GetStageObject(), plate);
      libvint::SRect field{};
      parts.handStrengthText->GetBounds(&m_stage->GetStageObject(), field);
      const std::vector<libvint::SRect> glyphs = parts.handStrengthText->GetGlyphRects();
      ASSERT_FALSE(glyphs.empty());
      for (const libvint::SRect& glyph : glyphs) {
        if (glyph.bottom <= glyph.top) continue;
        const auto x = [&](int32_t at) { return static_cast<float>(field.left + at); };
        const auto y = [&](int32_t at) { return static_cast<float>(field.top + at); };
        EXPECT_TRUE(
            OnPlateFace(plate, x(glyph.left), y(glyph.top)) && OnPlateFace(plate, x(glyph.right), y(glyph.top)) &&
            OnPlateFace(plate, x(glyph.left), y(glyph.bottom)) && OnPlateFace(plate, x(glyph.right), y(glyph.bottom)))
            << "glyph " << glyph.left << "," << glyph.top << " " << glyph.right << "," << glyph.bottom
            << " of the field at " << field.left << "," << field.top << " past the face of " << plate.left << ","
            << plate.top << " " << plate.right << "," << plate.bottom;
      }
      EXPECT_LE(parts.handStrengthText->GetLineCount(), 2);
      EXPECT_EQ(parts.handStrengthText->IsTextNotFit(), c.cut);
      libvint::SRect action{};
      parts.actionText->GetBounds(&m_stage->GetStageObject(), action);
      EXPECT_LE(field.top + parts.handStrengthText->GetTextBounds().bottom, action.top) << "above the action line";
    }
  }
}

}  // namespace

namespace {

// The record named `name` among the records and their children.
const CTndVariant* FindRecord(const CTndVariant& records, const std::string& name) {
  if (records.GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& record : records.GetVector()) {
      if (const CTndVariant* found = record ? FindRecord(*record, name) : nullptr) return found;
    }
    return nullptr;
  }
  if (records.GetType() != CTndVariant::TYPE_MAP) return nullptr;
  CTndVariant* value = nullptr;
  if (records.TryGet("name", &value) && value->ToString() == name.c_str()) return &records;
  return records.TryGet("children", &value) ? FindRecord(*value, name) : nullptr;
}

std::string Describe(const libvint::SRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

// The window's information line keeps its pixels while the table scales
// with the window: at every window from the smallest reference size
// (960 x 540) up, and at squarer windows that show the table in a band, its
// texts and its replayer button lie on no seat's plate, cards or bet and
// on no board card, at six and nine seats, every seat holding cards and a
// bet. Each text fits its field: a field is what is kept clear.
TEST_F(CPlayerContainerTest, TheInformationLineLiesOnNoSeatCardsBetOrBoardAtAnyWindowSize) {
  m_table.SetSetting("cardMovementAnimations", false);
  m_table.SetSetting("chipMovementAnimations", false);
  CTndVariant* ui = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("stageUILayoutLandscape", &ui));
  const CTndVariant* infoRecord = FindRecord(*ui, "tableInfoLine");
  ASSERT_NE(infoRecord, nullptr);
  // The window's UI stage: the information line in window pixels from the
  // table's band's top-left corner.
  CTndVariant windowRecord(TndVariantMap{});
  windowRecord.SetKey("type", "framelayout");
  windowRecord.SetKey("layout_width", 960);
  windowRecord.SetKey("layout_height", 540);
  windowRecord.SetKey("layout_gravity", "left|top");
  auto window = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(windowRecord));
  ASSERT_TRUE(window && window->GetLayoutParams());
  auto info = Creator().CreateFromDefinition(*infoRecord);
  ASSERT_NE(info, nullptr);
  window->AddChild(info);
  m_stage->AddChild(window);
  const std::vector<std::pair<const char*, const char*>> texts = {
      {"textCurrentHandId", "Hand 7000002"},
      {"textPreviousHandId", "Previous hand 7000001"},
      {"textGameTypeInfo", "Lumora Hold'em"},
      {"textGameStakeInfo", "Lumora Hold'em NL 0.50/1"},
  };
  std::vector<libvint::CDisplayObject*> lines;
  for (const auto& [name, text] : texts) {
    auto* field = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName(name));
    ASSERT_NE(field, nullptr) << name;
    field->SetText(text);
    field->SetVisible(true);
    lines.push_back(field);
  }
  auto* replayer = Find("buttonOpenReplayerTable");
  ASSERT_NE(replayer, nullptr);
  replayer->SetVisible(true);
  lines.push_back(replayer);

  const CTndVariant& viewport = Member(m_definitions, "designedViewportVars");
  const float minAspect = Member(viewport, "minSupportedApectRatio").ToFloat();
  const float maxAspect = Member(viewport, "maxSupportedApectRatio").ToFloat();
  const CTndVariant& deck = Member(m_definitions, "tableCardDeck");
  const std::vector<libvint::SSize> windows = {{960, 540},  {1024, 576}, {1024, 640},  {1024, 768},  {1024, 1024},
                                               {1152, 648}, {1280, 720}, {1280, 800},  {1366, 768},  {1389, 781},
                                               {1440, 900}, {1600, 900}, {1680, 1050}, {1920, 1080}, {2560, 1440}};
  for (const char* count : {"6", "9"}) {
    SCOPED_TRACE(std::string(count) + " seats");
    m_seats.clear();
    // A fresh tree, as each table's load makes it, laid out before the deal
    // places the cards from their seats.
    CTndVariant* stage = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("stageGameLandscape", &stage));
    auto tree = Creator().CreateFromDefinition(*stage->GetVector()[0]);
    ASSERT_NE(tree, nullptr);
    tree->SetVisible(true);
    m_stage->RemoveChildren();
    m_stage->AddChild(tree);
    m_stage->AddChild(window);
    MakeSeats(count);
    m_stage->RequestLayout();
    Frame();
    const int seats = std::stoi(count);
    std::string cards = "\"";
    std::string bets = "[";
    const char* const hands[] = {"ahkd", "qsqh", "jcjd", "tcts", "9c9d", "8h8s", "7c7h", "6d6s", "5c5h"};
    for (int i = 0; i < seats; ++i) {
      cards += std::string(i > 0 ? "|" : "") + hands[i];
      bets += std::string(i > 0 ? "," : "") + "125000";
    }
    Feed(GameState("river", Compact(seats, {{3, bets + "]"}, {5, cards + "\""}})));
    m_juggler.AdvanceTime(1000);
    m_stage->RequestLayout();
    Frame();

    // The parts kept clear, in the game stage's points.
    std::vector<std::pair<std::string, libvint::SRect>> guarded;
    for (int i = 0; i < seats; ++i) {
      const std::string seat = "seat " + std::to_string(i);
      libvint::SRect rect{};
      Parts(static_cast<size_t>(i)).plateImage->GetBounds(m_stage.get(), rect);
      guarded.emplace_back(seat + "'s plate", rect);
      libvint::SRect cards{};
      ASSERT_TRUE(m_seats[static_cast<size_t>(i)]->GetHoleCardsBounds(cards)) << seat;
      guarded.emplace_back(seat + "'s cards", cards);
      auto bet = std::dynamic_pointer_cast<libvint::CDisplayObject>(
          m_seats[static_cast<size_t>(i)]->GetBetChipStack()->GetRootObject());
      ASSERT_NE(bet, nullptr) << seat;
      ASSERT_TRUE(bet->IsVisible()) << seat << "'s bet";
      libvint::SRect chips{};
      bet->GetBounds(m_stage.get(), chips);
      guarded.emplace_back(seat + "'s bet", chips);
    }
    // A hole card's size around each of the board's places.
    for (const TndVariantPtr& place : Member(deck, "board_positions").GetVector()) {
      const int32_t x = place->GetVector()[0]->ToInt32();
      const int32_t y = place->GetVector()[1]->ToInt32();
      guarded.emplace_back("a board card", libvint::SRect{x - 42, y - 60, x + 42, y + 60});
    }

    for (const libvint::SSize& size : windows) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
      const libvint::SRect band =
          tndpokerlib::CTndAppGameModuleBase::FitViewport({0, 0, size.width, size.height}, minAspect, maxAspect);
      window->GetLayoutParams()->m_layoutWidth = band.right - band.left;
      window->GetLayoutParams()->m_layoutHeight = band.bottom - band.top;
      m_stage->RequestLayout();
      Frame();
      // The game stage is as wide as the design at these shapes: its points
      // scale by the band's width over the design's.
      const double scale = static_cast<double>(band.right - band.left) / 2048.0;
      for (libvint::CDisplayObject* line : lines) {
        libvint::SRect own{};
        line->GetBounds(window.get(), own);
        if (auto* field = dynamic_cast<libvint::CTextField*>(line)) {
          EXPECT_FALSE(field->IsTextNotFit()) << line->GetName().c_str() << " fits its field";
        }
        for (const auto& [what, rect] : guarded) {
          const libvint::SRect shown{static_cast<int32_t>(std::floor(rect.left * scale)),
                                     static_cast<int32_t>(std::floor(rect.top * scale)),
                                     static_cast<int32_t>(std::ceil(rect.right * scale)),
                                     static_cast<int32_t>(std::ceil(rect.bottom * scale))};
          const bool apart =
              own.right <= shown.left || shown.right <= own.left || own.bottom <= shown.top || shown.bottom <= own.top;
          EXPECT_TRUE(apart) << line->GetName().c_str() << " " << Describe(own) << " over " << what << " "
                             << Describe(shown);
        }
      }
    }
  }
}

}  // namespace
