#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_view_doubles.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/poker_card_deck.h"
#include "tndpokerlib/table/seats/poker_table_cards_container.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_pot_base.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_player.h"
#include "tndpokerlib/table/seats/poker_table_player_card.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/seat_view_factories.h"

namespace {

using tndpokerlib::CTndPokerTableCardsContainer;
using tndpokerlib::CTndPokerTableChipStackPotBase;
using tndpokerlib::testing::kHandJid;
using tndpokerlib::testing::kTableJid;
using tndpokerlib::testing::ReadTableScript;
using tndpokerlib::testing::STableScriptLine;

// The table core playing the scripted cash hand with this folder's board and
// pot views in place of the recording doubles (the seats and the action
// controls stay doubles): after each drain the board deals the model's streets and the pots show
// what the model says.
class CTableHandViewsTest : public tabletest::CTableHandTest {
 protected:
  void SetUp() override {
    tabletest::CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::STndTableControlFactories views;
    tndpokerlib::TndRegisterSeatViewFactories(views);
    factories.cardsContainer = [this](tndpokerlib::ITndPokerTable& table) {
      auto board = std::make_shared<CTndPokerTableCardsContainer>(&table);
      m_board = board;
      return board;
    };
    factories.chipStackPot = views.chipStackPot;
    tndpokerlib::TndSetTableControlFactories(factories);
  }

  void ExpectViewsShowTheModel(tabletest::CHandTable& table, const std::string& where) {
    SCOPED_TRACE(where);
    const std::lock_guard lock(table.GetModuleMutex());
    tndpokerlib::CTndPokerDataTableState* model = table.GetDataTableState();
    ASSERT_NE(model, nullptr);
    for (size_t i = 0; i < table.PotViews().size(); ++i) {
      auto pot = std::dynamic_pointer_cast<CTndPokerTableChipStackPotBase>(table.PotViews()[i]);
      ASSERT_TRUE(pot) << "pot " << i << " is this folder's";
      const int64_t expected = i < model->GetPots().size() ? model->GetPotAmount(i) : 0;
      EXPECT_EQ(pot->GetTargetAmount(), expected) << "pot " << i;
    }
    const std::shared_ptr<CTndPokerTableCardsContainer> board = m_board.lock();
    ASSERT_TRUE(board) << "the table made the board";
    // The pile is hidden: the cards shown are the board's, dealt or on their way.
    size_t shown = 0;
    for (int32_t k = 0; k < 5; ++k) {
      const CTndPokerPlayingCard3D* card = board->GetDeck()->GetBoardCard(k);
      shown += card != nullptr && card->IsVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, model->GetBoardCards().size());
  }

  std::weak_ptr<CTndPokerTableCardsContainer> m_board;
};

TEST_F(CTableHandViewsTest, TheScriptedHandDrivesTheBoardAndThePots) {
  std::shared_ptr<tabletest::CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  ASSERT_EQ(table->PotViews().size(), 9u);
  const std::vector<STableScriptLine> lines = ReadTableScript("cash_hand.jsonl");
  ASSERT_FALSE(lines.empty());
  std::vector<std::pair<std::string, std::string>> pending;
  int drains = 0;
  for (const STableScriptLine& line : lines) {
    if (line.body.empty()) continue;
    pending.emplace_back(line.from == "table" ? kTableJid : kHandJid, line.body);
    if (line.body.find("\"tags\":[\"act\"]") == std::string::npos) continue;
    const int refreshes = table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST);
    Deliver(*table, pending);
    pending.clear();
    ASSERT_TRUE(
        PassUntil([&] { return table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST) > refreshes; }));
    ExpectViewsShowTheModel(*table, "drain " + std::to_string(++drains));
  }
  EXPECT_GT(drains, 3);
}

}  // namespace

namespace {

// The same hand with the real seat views too: each drain's seats show the
// model's players, stacks and statuses; at the end the winner's hand
// strength shows in the win colour and the winnings reach the seat.
class CTableHandSeatsTest : public CTableHandViewsTest {
 protected:
  void SetUp() override {
    CTableHandViewsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::CTndPokerTablePlayerContainer::ResetSharedTablesForTests();
    tndpokerlib::TndRegisterPokerControlTypes(*m_boss->GetDisplayObjectsCreator());
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::STndTableControlFactories views;
    tndpokerlib::TndRegisterSeatViewFactories(views);
    factories.playerContainer = [this, make = views.playerContainer](tndpokerlib::ITndPokerTable& table) {
      // The chips land at once, so that the winnings can be read at the seat.
      CTndVariant still;
      still.SetKey("chipMovementAnimations", false);
      table.GetSettingsCache().Update(&still);
      auto seat = std::dynamic_pointer_cast<tndpokerlib::CTndPokerTablePlayerContainer>(make(table));
      m_seats.push_back(seat);
      return seat;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    m_seats.clear();
    CTableHandViewsTest::TearDown();
  }

  // Whether every seat shows the model's player, status, stack and bet; each
  // difference is described into `why`.
  bool SeatsShowTheModel(tabletest::CHandTable& table, std::string& why) {
    const std::lock_guard lock(table.GetModuleMutex());
    tndpokerlib::CTndPokerDataTableState* model = table.GetDataTableState();
    why.clear();
    for (const auto& view : table.SeatViews()) {
      auto seat = std::dynamic_pointer_cast<tndpokerlib::CTndPokerTablePlayerContainer>(view);
      if (!seat) {
        why += "not a real seat view; ";
        continue;
      }
      const auto* state = model->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()));
      const std::string at = "seat " + std::to_string(seat->GetSeatIndex()) + ": ";
      if (state == nullptr || state->GetStatus() == 0) {
        if (seat->GetCurrentSeatState() != 0) why += at + "not empty; ";
        continue;
      }
      if (seat->GetCurrentSeatState() != state->GetStatus()) why += at + "state; ";
      if (seat->GetParts()->aliasText->GetText() != state->GetAlias()) why += at + "alias; ";
      if (seat->GetBalanceText() != table.FormatAmount(state->GetStack(), 0, 1)) {
        why += at + "balance " + seat->GetBalanceText() + "; ";
      }
      if (seat->GetBetChipStack()->GetAmount() != state->GetBet()) why += at + "bet; ";
    }
    return why.empty();
  }

  std::vector<std::shared_ptr<tndpokerlib::CTndPokerTablePlayerContainer>> m_seats;
};

TEST_F(CTableHandSeatsTest, TheScriptedHandToShowdownDrivesEverySeat) {
  std::shared_ptr<tabletest::CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  ASSERT_EQ(table->SeatViews().size(), 9u);
  const std::vector<STableScriptLine> lines = ReadTableScript("cash_hand.jsonl");
  std::vector<std::pair<std::string, std::string>> pending;
  int drains = 0;
  for (const STableScriptLine& line : lines) {
    if (line.body.empty()) continue;
    pending.emplace_back(line.from == "table" ? kTableJid : kHandJid, line.body);
    const bool last = &line == &lines.back();
    if (line.body.find("\"tags\":[\"act\"]") == std::string::npos && !last) continue;
    const int refreshes = table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST);
    Deliver(*table, pending);
    pending.clear();
    ASSERT_TRUE(
        PassUntil([&] { return table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST) > refreshes; }));
    ++drains;
    std::string why;
    EXPECT_TRUE(PassUntil([&] { return SeatsShowTheModel(*table, why); })) << "drain " << drains << ": " << why;
  }
  // The winnings go to the seats a while after the hand's end.
  ASSERT_TRUE(PassUntil([&] { return table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_DISTRIBUTE_WINNINGS) > 0; }));
  const std::lock_guard lock(table->GetModuleMutex());
  tndpokerlib::CTndPokerDataTableState* model = table->GetDataTableState();
  int64_t won = 0;
  for (const auto& seat : m_seats) {
    const auto* state =
        seat->GetSeatIndex() >= 0 ? model->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex())) : nullptr;
    if (state == nullptr) continue;
    for (const int64_t pot : state->GetPotWins()) won += pot;
  }
  EXPECT_GT(drains, 3);
  // The showdown: bob's winning queens highlighted, nobody else's cards.
  for (const auto& seat : m_seats) {
    if (seat->GetSeatIndex() < 0 || seat->GetParts() == nullptr) continue;
    const auto* state = model->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()));
    for (const auto& card : seat->GetParts()->holeCards) {
      EXPECT_EQ(card->GetHighlightImage().IsVisible(), state != nullptr && state->GetAlias() == "bob")
          << seat->GetSeatIndex() << " " << card->GetFaceId();
    }
  }
  EXPECT_GT(won, 0) << "the pot was awarded";
  for (const auto& seat : m_seats) {
    if (seat->GetSeatIndex() < 0 || seat->GetParts() == nullptr) continue;
    const auto* state = model->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()));
    int64_t wins = 0;
    for (const int64_t pot : state ? state->GetPotWins() : std::vector<int64_t>{}) wins += pot;
    EXPECT_EQ(seat->GetBetChipStack()->GetAmount(), wins) << "the winnings at seat " << seat->GetSeatIndex();
  }
}

}  // namespace
