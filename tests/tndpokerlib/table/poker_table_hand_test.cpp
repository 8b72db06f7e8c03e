#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_table_hud_service.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"

namespace tabletest {
namespace {

using tndpokerlib::CTndPokerDataTableState;
using tndpokerlib::testing::kHandJid;
using tndpokerlib::testing::kTableJid;
using tndpokerlib::testing::ReadTableScript;
using tndpokerlib::testing::STableScriptLine;

class PokerTableHandTest : public CTableHandTest {
 protected:
  // After a refresh every seat, pot and board double shows what the model says.
  void ExpectViewsShowTheModel(CHandTable& table, const std::string& where) {
    SCOPED_TRACE(where);
    // The views and the model belong to the table's message thread.
    const std::lock_guard lock(table.GetModuleMutex());
    CTndPokerDataTableState* model = table.GetDataTableState();
    ASSERT_NE(model, nullptr);
    for (const auto& view : table.SeatViews()) {
      auto seat = std::dynamic_pointer_cast<CRecordingSeatView>(view);
      ASSERT_TRUE(seat);
      if (seat->GetSeatIndex() >= static_cast<int32_t>(model->GetSeatCount())) continue;
      const auto* state = model->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()));
      ASSERT_NE(state, nullptr);
      EXPECT_EQ(seat->name, state->GetName()) << "seat " << seat->GetSeatIndex();
      EXPECT_EQ(seat->stack, state->GetStack()) << "seat " << seat->GetSeatIndex();
      EXPECT_EQ(seat->bet, state->GetBet()) << "seat " << seat->GetSeatIndex();
      EXPECT_EQ(seat->status, state->GetStatus()) << "seat " << seat->GetSeatIndex();
      EXPECT_EQ(seat->dealer, state->IsDealer()) << "seat " << seat->GetSeatIndex();
      EXPECT_EQ(seat->cards, (std::vector<std::string>{state->GetHoleCard(0), state->GetHoleCard(1)}));
    }
    int64_t total = 0;
    for (size_t i = 0; i < table.PotViews().size(); ++i) {
      auto pot = std::dynamic_pointer_cast<CRecordingPot>(table.PotViews()[i]);
      const int64_t expected = i < model->GetPots().size() ? model->GetPotAmount(i) : 0;
      EXPECT_EQ(pot->target, expected) << "pot " << i;
      total += expected;
    }
    std::vector<std::string> board(model->GetBoardCards().begin(), model->GetBoardCards().end());
    EXPECT_EQ(m_doubles->board->cards, board);
    // The total-pot label: the pots and the bets in front of the seats.
    libvint::IStage* stage = table.GetCurrentGameStage();
    auto* label = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("tableTotalPotTextLabel"));
    auto* text = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("tableTotalPotText"));
    ASSERT_TRUE(label != nullptr && text != nullptr);
    const int64_t shown = total + model->GetTotalBets();
    EXPECT_EQ(label->IsVisible(), shown > 0);
    if (shown > 0) {
      auto* field = static_cast<libvint::ITextField*>(text->QueryKind(libvint::kQueryKindTextField));
      EXPECT_EQ(field->GetText(), std::to_string(shown));
    }
  }

  // The refresh requests one drain of these bodies posts: the first game
  // message asks for one; "blinds" refreshes at once, so the message after it
  // asks again.
  static int RefreshRequestsOf(const std::vector<std::pair<std::string, std::string>>& bodies) {
    int requests = 0;
    bool pending = false;
    for (const auto& [from, body] : bodies) {
      if (from != kHandJid) continue;
      if (body.find("\"tags\":[\"blinds\"]") != std::string::npos) {
        pending = false;
      } else if (!pending) {
        pending = true;
        ++requests;
      }
    }
    return requests;
  }

  // The message an action control posts for the expected command.
  static std::pair<uint32_t, CTndVariant> ActionMessage(const CTndVariant& expect) {
    CTndVariant* action = nullptr;
    CTndVariant* params = nullptr;
    expect.TryGet("action", &action);
    expect.TryGet("params", &params);
    CTndVariant* cost = nullptr;
    const int64_t amount = params->TryGet("cost", &cost) ? cost->ToInt64() : 0;
    const std::string name = action->GetStringRef();
    CTndVariant value;
    value.SetInt64(amount);
    if (name == "check") return {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_CHECK, CTndVariant()};
    if (name == "call") return {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_CALL, value};
    if (name == "bet") return {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_BET, value};
    return {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, CTndVariant()};
  }

  // Plays a script against the table: the server's lines are delivered in
  // one drain up to the next command the client owes; at a hand command the
  // action controls' message is injected.
  void Play(CHandTable& table, const std::string& script, CFakeClock& clock) {
    const std::vector<STableScriptLine> lines = ReadTableScript(script);
    ASSERT_FALSE(lines.empty());
    std::vector<std::pair<std::string, std::string>> pending;
    int refreshes = table.Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST);
    int drains = 0;
    bool pinged = false;
    for (const STableScriptLine& line : lines) {
      // The server spaces the players' actions: each action ends a drain.
      const bool act = line.body.find("\"tags\":[\"act\"]") != std::string::npos;
      if (!line.body.empty()) pending.emplace_back(line.from == "table" ? kTableJid : kHandJid, line.body);
      if (!line.body.empty() && !act) continue;
      if (!pending.empty()) {
        const int requests = RefreshRequestsOf(pending);
        Deliver(table, pending);
        ++drains;
        // Handled, not only begun: the views are checked next.
        ASSERT_TRUE(PassUntil([&] {
          return table.Returned(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST) >= refreshes + requests;
        }));
        EXPECT_EQ(table.Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST), refreshes + requests)
            << "drain " << drains;
        if (requests > 0) ExpectViewsShowTheModel(table, script + " drain " + std::to_string(drains));
        refreshes = table.Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST);
        pending.clear();
      }
      if (act) continue;
      CTndVariant* to = nullptr;
      CTndVariant* action = nullptr;
      CTndVariant* params = nullptr;
      ASSERT_TRUE(line.expect.TryGet("to", &to) && line.expect.TryGet("action", &action) &&
                  line.expect.TryGet("params", &params));
      const std::string name = action->GetStringRef();
      if (to->GetStringRef() == "hand") {
        {
          const std::lock_guard lock(table.GetModuleMutex());
          ASSERT_TRUE(m_doubles->actions->heroTurn) << name << ": the controls were offered the hero's turn";
        }
        if (!pinged) {
          // The hand's ping, five seconds into the hand on the frame clock.
          const size_t pings = SentOf("ping").size();
          libvint::IJuggler* juggler = m_window->GetJuggler();
          const int64_t before = juggler->GetElapsedTime();
          clock.AdvanceMs(5000);
          ASSERT_TRUE(PassUntil([&] { return SentOf("ping").size() > pings; }));
          // The frames take the jump in steps: later delays start after it.
          ASSERT_TRUE(PassUntil([&] { return juggler->GetElapsedTime() >= before + 5000; }));
          EXPECT_EQ(SentOf("ping").back().address, kHandJid);
          EXPECT_EQ(JsonOf(SentOf("ping").back().params), "{\"v\":{\"hid\":9001}}");
          pinged = true;
        }
        const auto [id, data] = ActionMessage(line.expect);
        const size_t before = SentOf(name).size();
        const int hidden = m_doubles->actions->hidden;
        m_window->PostMessage(nullptr, id, data);
        ASSERT_TRUE(PassUntil([&] { return SentOf(name).size() > before; })) << name;
        const auto sent = SentOf(name).back();
        EXPECT_EQ(sent.address, kHandJid) << name;
        EXPECT_EQ(JsonOf(sent.params), JsonOf(*params)) << name;
        // The table hides its controls just after the command leaves.
        EXPECT_TRUE(PassUntil([&] { return m_doubles->actions->hidden == hidden + 1; }))
            << "the controls hide after " << name;
        continue;
      }
      ASSERT_TRUE(PassUntil([&] { return !SentOf(name).empty(); })) << name;
      const auto sent = SentOf(name).back();
      for (const char* key : {"tid", "instance", "games", "onestep", "capas"}) {
        CTndVariant* want = nullptr;
        CTndVariant* got = nullptr;
        if (!params->TryGet(key, &want)) continue;
        ASSERT_TRUE(sent.params.TryGet(key, &got)) << name << " " << key;
        EXPECT_EQ(JsonOf(*got), JsonOf(*want)) << name << " " << key;
      }
      if (to->GetStringRef() == "table") {
        EXPECT_EQ(sent.address, kTableJid) << name;
      }
    }
    if (!pending.empty()) {
      const int requests = RefreshRequestsOf(pending);
      Deliver(table, pending);
      ASSERT_TRUE(PassUntil(
          [&] { return table.Returned(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST) >= refreshes + requests; }));
      EXPECT_EQ(table.Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST), refreshes + requests);
      ExpectViewsShowTheModel(table, script + " last drain");
    }
  }
};

struct SHandCase {
  const char* script;
  std::vector<std::string> actions;
  std::vector<std::string> sounds;
  int64_t heroStack;
};

class PokerTableScriptedHandTest : public PokerTableHandTest, public ::testing::WithParamInterface<SHandCase> {};

// The scripted six-max hand, and its variant where the hero calls a turn
// bet and folds to a river bet.
INSTANTIATE_TEST_SUITE_P(Scripts, PokerTableScriptedHandTest,
                         ::testing::Values(SHandCase{"cash_hand.jsonl",
                                                     {"check", "bet", "check", "check"},
                                                     {"alert_short", "check", "call-empty"},
                                                     9700},
                                           SHandCase{"cash_hand_fold.jsonl",
                                                     {"check", "bet", "call", "fold"},
                                                     {"alert_short", "check", "call-empty", "fold"},
                                                     9400}));

TEST_P(PokerTableScriptedHandTest, SendsTheHerosActionsAndShowsTheModel) {
  const SHandCase& c = GetParam();
  {
    m_sentBaseline = m_master->Sent().size();
    // The HUD follows the table's players once the hero plays.
    auto hud = std::make_shared<tndpokerlib::CTndPokerTableHUDService>(tndpokerlib::TndDefaultTableServicesContext({}));
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTableHUDServiceGuid, hud));
    std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->SeatViews().size(), 9u) << "one view per seat place of the definition";
    ASSERT_EQ(table->PotViews().size(), 9u);
    // The juggler's time is read before the fake clock jumps ahead: a frame
    // may take the jump before this thread reads it again.
    libvint::IJuggler* juggler = m_window->GetJuggler();
    const int64_t elapsedBefore = juggler->GetElapsedTime();
    const int64_t realNowNs = platform::clock::MonotonicNs();
    CFakeClock clock;
    clock.AdvanceNs(realNowNs);
    // A resize pauses the window's rendering until its clock moved on 51 ms,
    // and the clock stands still from here: a resize of the opening table
    // coming now would stop the frames. The clock moves on by a millisecond
    // every 20 ms of waiting.
    auto nudged = std::chrono::steady_clock::now();
    ASSERT_TRUE(PassUntil([&] {
      if (juggler->GetElapsedTime() - elapsedBefore > 1'000'000) return true;
      if (std::chrono::steady_clock::now() - nudged > std::chrono::milliseconds(20)) {
        clock.AdvanceMs(1);
        nudged = std::chrono::steady_clock::now();
      }
      return false;
    }));

    Play(*table, c.script, clock);
    if (HasFatalFailure()) return;

    EXPECT_EQ(table->Parameters().tableJid, kTableJid);
    EXPECT_EQ(table->Parameters().handJid, kHandJid);
    EXPECT_EQ(table->Parameters().tableId, 4711u);
    EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ID_CHANGED), 1);
    EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_HELLO_ACKNOWLEDGED), 1) << "the hello was acknowledged";
    EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_NEW_HAND), 1);
    EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED), 1);
    EXPECT_EQ(table->GetSeatViewCount(), 6u);
    std::vector<std::string> actions;
    const auto all = m_master->Sent();
    for (size_t i = m_sentBaseline; i < all.size(); ++i) {
      CTndObject command(all[i].json.c_str());
      TTndString<char> name;
      command.GetString("action", name);
      if (name == "check" || name == "bet" || name == "call" || name == "fold") actions.push_back(name);
    }
    EXPECT_EQ(actions, c.actions);
    const auto subscriptions = SentOf("subscribeToTable");
    ASSERT_EQ(subscriptions.size(), 1u);
    EXPECT_EQ(JsonOf(subscriptions[0].params),
              "{\"v\":{\"aliases\":[\"hero\",\"alice\",\"bob\"],\"gameType\":\"cashTexas\",\"tid\":4711}}")
        << "the players in seat order from the hero";
    const std::vector<std::string> sounds = table->Sounds();
    for (const std::string& sound : c.sounds) {
      EXPECT_NE(std::find(sounds.begin(), sounds.end(), sound), sounds.end()) << sound;
    }
    // Every act amount is the seat's whole bet, so calls and plain bets play
    // "call-empty"; nothing raised; each of the four hero turns alerted once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "raise"), 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "alert_short"), 4);

    // The finished hand: every window hears of it; the winnings move after
    // the distribution delay of the frame clock, and the pings stop.
    EXPECT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_CASH_HOLDEM_HAND_FINISHED));
    EXPECT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_HAND_FINISHED));
    const auto finished = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_TABLE_HAND_FINISHED).back().data;
    EXPECT_EQ(JsonOf(finished), "{\"v\":{\"hid\":9001,\"instance\":\"cg000001\"}}");
    auto hero = std::dynamic_pointer_cast<CRecordingSeatView>(table->SeatViews()[0]);
    EXPECT_EQ(hero->name, "hero");
    EXPECT_EQ(hero->stack, c.heroStack);
    EXPECT_EQ(hero->distributions, 0);
    const int64_t finishedAt = juggler->GetElapsedTime();
    clock.AdvanceMs(999);
    ASSERT_TRUE(PassUntil([&] { return juggler->GetElapsedTime() >= finishedAt + 999; }));
    for (int i = 0; i < 3; ++i) Pass();
    EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_DISTRIBUTE_WINNINGS), 0) << "not before the delay";
    const size_t pings = SentOf("ping").size();
    clock.AdvanceMs(1);
    ASSERT_TRUE(PassUntil([&] {
      const std::lock_guard lock(table->GetModuleMutex());
      return hero->distributions == 1;
    }));
    EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_DISTRIBUTE_WINNINGS), 1);
    {
      const std::lock_guard lock(table->GetModuleMutex());
      for (const auto& pot : table->PotViews()) EXPECT_EQ(std::dynamic_pointer_cast<CRecordingPot>(pot)->amount, 0);
    }
    clock.AdvanceMs(6000);
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_EQ(SentOf("ping").size(), pings) << "no ping after the finished hand";
  }
}

}  // namespace
}  // namespace tabletest
