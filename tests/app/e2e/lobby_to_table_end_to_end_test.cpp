#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/replayer_table_lib_base.h"
#include "tests/app/e2e/bet_amount_entry.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/turn_action_clicker.h"

namespace {

using jsontest::Member;
using jsontest::ParseJson;

template <class TModule>
std::vector<std::shared_ptr<TModule>> ModulesOf() {
  return e2etest::ListedModulesOf<TModule>();
}

// The double's records of a command, as JSON; `count` of them at least, or
// what came within a moment.
CTndVariant Commands(COperatorDouble& operatorDouble, const std::string& action, int count = 1, int timeoutMs = 0) {
  return ParseJson(operatorDouble.Received("kind=xmpp&action=" + action, count, timeoutMs));
}

CTndVariant ParamsOf(const CTndVariant& records, size_t index) {
  return index < records.Count() ? Member(*records.GetVector()[index], "params") : CTndVariant();
}

// The player opens the double's second cash game from the lobby's cash page
// (XTest clicks on the main menu, the game's row and the play button), waits, buys in through the one-step popup,
// plays the scripted hand with the pointer at each of the hero's turns,
// replays it from the hand history, closes the replayer and the table (which
// asks, then leaves) and quits from the lobby: every step on real X11
// windows under Xvfb against the double and prosody.
TEST(LobbyToTableEndToEndTest, ACashGameOpensSeatsThePlayerPlaysTheHandReplaysItAndLeaves) {
  // The tournament list has a run of its own.
  CX11ClientRun run({"--tournaments", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  // The hand and its replay played in full take about 30 s of frames.
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  // The seat waits until the test saw the waiting screen.
  ASSERT_NE(operatorDouble.Control("POST", "cash-table", R"({"hold": true})").find("true"), std::string::npos);

  enum EPhase {
    kOpening,
    kWaitingScreen,
    kGreeting,
    kBuyIn,
    kCheckPreflop,
    kBetFlop,
    kBetEntered,
    kBetPressed,
    kCheckTurn,
    kCheckRiver,
    kFinished,
    kReplayOpens,
    kReplayPlays,
    kReplayAgain,
    kLeave,
    kReplayerCloses,
    kConfirmLeave,
    kTablesGone,
    kLobbyCloses,
  };
  EPhase phase = kOpening;
  e2etest::CCashTableOpener opener(run);
  e2etest::CStepDeadline deadline;
  CBetAmountEntry entry(run);
  // The action id of the hero's turn last clicked; a click waits for the next one the table shows.
  int32_t clickedTurn = -1;
  bool buyInClicked = false;
  bool playClicked = false;
  bool leaveClicked = false;
  bool quitClicked = false;
  std::string instance;
  // Weak: a module is the modules manager's, destroyed by it alone.
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  std::weak_ptr<tndpokerlib::CReplayerTableLibBase> replayerModule;
  std::string replayerInstance;
  uint64_t replayedHand = 0;
  int32_t endCursor = -1;
  bool playStarted = false;
  int32_t lowestCursor = INT32_MAX;
  int32_t lastCursor = -1;
  int32_t playedToCursor = -1;
  platform::gpu::SRgbaImage waitingPicture;
  platform::gpu::SRgbaImage tablePicture;
  platform::SRect boardArea;
  double betShown = -1;
  bool finishSeen = false;
  int32_t requestsBefore = 0;
  size_t checksSeen = 0;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    // Printed at once: a run that ends with its table open may not get to its report.
    std::cerr << "lobby to table: " << why << "\n" << operatorDouble.ScriptStatus(0) << "\n";
    const auto replayers = ModulesOf<tndpokerlib::CReplayerTableLibBase>();
    std::cerr << "replayers " << replayers.size();
    if (!replayers.empty()) {
      std::cerr << " loading " << replayers.front()->IsLoading() << " bar "
                << (replayers.front()->GetReplayBar() != nullptr) << " stopped "
                << (replayers.front()->GetReplayBar() && replayers.front()->GetReplayBar()->IsStopped());
    }
    const std::string log = run.Client().Log();
    std::cerr << "\n" << log.substr(log.size() > 3000 ? log.size() - 3000 : 0) << "\n";
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };
  // One click on the action button once the table shows a turn of the hero's after the one clicked last.
  const auto clickTurn = [&](tndpokerlib::CCashGameTableLibBase& table, const char* button) {
    const int32_t turn = CTurnActionClicker::ShownHeroTurn(table);
    if (turn < 0 || turn == clickedTurn || !e2etest::CObjectRest::ClickAtRest(run, table, button, 0.2f)) return;
    clickedTurn = turn;
  };

  // What the double and the X server show once the hand is replayed, checked
  // while the run goes on (a void function: its ASSERTs only end it).
  const auto verify = [&] {
    const std::string log = run.Client().Log();
    // The table joined the game's waiting list under a new "cg" instance.
    EXPECT_EQ(instance.rfind("cg", 0), 0u) << instance;
    const CTndVariant joins = Commands(operatorDouble, "jointables");
    ASSERT_GE(joins.Count(), 1u);
    EXPECT_EQ(Member(*joins.GetVector()[0], "to").ToString(), "cgctrl@poker.localhost");
    EXPECT_TRUE(ParamsOf(joins, 0).Equals(ParseJson(R"({"games": [101], "instance": ")" + instance + "\"}")))
        << operatorDouble.Received("kind=xmpp&action=jointables");

    // The greeting as the table protocol has it.
    const CTndVariant hello = ParamsOf(Commands(operatorDouble, "hello"), 0);
    EXPECT_EQ(Member(hello, "tid").ToInt64(), 4711);
    EXPECT_EQ(Member(hello, "instance").ToString(), instance.c_str());
    EXPECT_TRUE(Member(hello, "onestep").ToBool());
    EXPECT_TRUE(Member(hello, "capas").Equals(ParseJson(R"(["manualtb"])")));
    EXPECT_FALSE(Member(hello, "locale").ToString().empty());

    // Bought in through the popup, once; the game recorded as last played once.
    const CTndVariant onestep = Commands(operatorDouble, "onestep");
    ASSERT_EQ(onestep.Count(), 1u);
    EXPECT_EQ(Member(*onestep.GetVector()[0], "to").ToString(), "table-4711@poker.localhost");
    const CTndVariant settings = ParseJson(operatorDouble.Received("kind=http&path=/poker/setsettings"));
    int32_t lastPlayedWrites = 0;
    for (const auto& record : settings.GetVector()) {
      lastPlayedWrites += Member(*record, "body").ToString().find("lastPlayedCG") != TTndString<char>::npos;
    }
    EXPECT_GE(lastPlayedWrites, 1) << "the settings carry the game";

    // The double's script took each action with its exact hand, cost and action ids: it waits
    // at its last line, the leave.
    const std::string status = operatorDouble.ScriptStatus(0);
    EXPECT_NE(status.find("\"position\": 39"), std::string::npos) << status;
    EXPECT_EQ(status.find("\"failed\""), std::string::npos) << status;
    EXPECT_EQ(checksSeen, 3u);
    EXPECT_NEAR(betShown, 2.0, 1e-9);
    // The replay of the hand opened under the table's "rp" instance, once.
    EXPECT_EQ(replayerInstance, "rp" + instance);
    EXPECT_EQ(replayedHand, 9001u);
    EXPECT_EQ(ParseJson(operatorDouble.Received("kind=http&path=/poker/handhistory/gethandreplay")).Count(), 0u)
        << "the hand history holds the hand just played";
    // Opened at the hand's end; Play went back to its start and ran to that end again.
    EXPECT_GT(endCursor, 0);
    EXPECT_LT(lowestCursor, endCursor);
    EXPECT_EQ(playedToCursor, endCursor);
    EXPECT_NE(log.find("[CTalmirLobby::OpenTable] Open kind 101: result 0"), std::string::npos) << log;

    // The waiting screen and the table after "finished", as the X server shows them.
    ASSERT_GT(waitingPicture.width, 0);
    std::cout << "waiting screen: " << CX11ClientRun::SavePng("lobby_to_table_waiting.png", waitingPicture) << "\n";
    ASSERT_GT(tablePicture.width, 0);
    std::cout << "table after the hand: " << CX11ClientRun::SavePng("lobby_to_table_finished.png", tablePicture)
              << "\n";
    // The board's five faces (tools/cards/draw_cards.py): white cards, the
    // diamond and the heart in red, the spade and the clubs in black.
    EXPECT_GT(CountNear(tablePicture, 255, 255, 255, 8, boardArea), 5 * 600) << "five white faces";
    EXPECT_GT(CountNear(tablePicture, 198, 40, 40, 30, boardArea), 2 * 40) << "the red suits";
    EXPECT_GT(CountNear(tablePicture, 17, 17, 17, 30, boardArea), 3 * 40) << "the black suits";

    // No secret in the log.
    const CTndVariant tokens = ParseJson(operatorDouble.Tokens());
    for (const auto& [player, token] : tokens.GetMap()) {
      EXPECT_EQ(log.find(token->ToString().c_str()), std::string::npos) << "the token of " << player.c_str();
    }
    EXPECT_EQ(log.find("ticket=T1"), std::string::npos);
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> table = tableModule.lock();
    const std::shared_ptr<tndpokerlib::CReplayerTableLibBase> replayer = replayerModule.lock();
    if (phase > kOpening && phase < kConfirmLeave && !table) return fail("the table went");
    const bool late = phase == kOpening ? opener.Late() : deadline.Passed();
    if (late) return fail("phase " + std::to_string(phase) + " timed out");
    switch (phase) {
      case kOpening:
        if (!opener.Step(lobby)) return false;
        tableModule = opener.Table();
        instance = opener.Table()->GetInstanceId().c_str();
        return next(kWaitingScreen);
      case kWaitingScreen: {
        const CX11ClientRun::SShown screen = CX11ClientRun::FindShownOn(*table, "tablePlayersWaitingScreen");
        if (screen.object == nullptr || !run.ServerShowsTheChange(screen.stage->GetWindow())) return false;
        waitingPicture = run.ReadWindow(screen.stage->GetWindow());
        operatorDouble.Control("POST", "cash-table", R"({"seat": true})");
        return next(kGreeting);
      }
      case kGreeting:
        if (Commands(operatorDouble, "hello").Count() == 0) return false;
        return next(kBuyIn);
      case kBuyIn:
        // The popup fades in and its button enables once it has its amounts.
        if (Commands(operatorDouble, "onestep").Count() > 0) return next(kCheckPreflop);
        if (!buyInClicked)
          buyInClicked = e2etest::CObjectRest::ClickAtRest(run, *table, "cashGameBuyInPopupButtonBuyIn");
        return false;
      case kCheckPreflop:
        // A button pressed before the table took the turn does nothing.
        if (Commands(operatorDouble, "check").Count() >= 1) return next(kBetFlop);
        clickTurn(*table, "buttonTablePlayerActionCheck");
        return false;
      case kBetFlop:
        if (CX11ClientRun::FindShownOn(*table, "buttonTablePlayerActionBet").object == nullptr) return false;
        // The keypad's digits, an entry whose eighth of the range is the script's bet of 2.00.
        entry.Start(CBetAmountEntry::EWay::kKeypadDigits, {100, 900, 0, 100, {}}, 0);
        return next(kBetEntered);
      case kBetEntered: {
        const CBetAmountEntry::EState state = entry.Step(*table);
        if (state == CBetAmountEntry::EState::kFailed) return fail(entry.Failure());
        if (state != CBetAmountEntry::EState::kReady) return false;
        betShown = static_cast<double>(entry.Shown()) / 100.0;
        return next(kBetPressed);
      }
      case kBetPressed:
        if (Commands(operatorDouble, "bet").Count() >= 1) return next(kCheckTurn);
        clickTurn(*table, "buttonTablePlayerActionBet");
        return false;
      case kCheckTurn:
      case kCheckRiver: {
        const size_t checks = phase == kCheckTurn ? 2 : 3;
        if (Commands(operatorDouble, "check", static_cast<int>(checks)).Count() >= checks) {
          checksSeen = checks;
          return next(phase == kCheckTurn ? kCheckRiver : kFinished);
        }
        clickTurn(*table, "buttonTablePlayerActionCheck");
        return false;
      }
      case kFinished: {
        // The hand's last message, its finish, and the board drawn.
        finishSeen = finishSeen || CTurnActionClicker::ShowsFinish(*table);
        const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(*table, "tableCardsScene");
        if (!finishSeen || board.object == nullptr || !run.ClientRectOfObject(board.stage, board.object, boardArea) ||
            !run.ServerShowsTheChange(board.stage->GetWindow()))
          return false;
        tablePicture = run.ReadWindow(board.stage->GetWindow());
        CTndVariant request(TndVariantMap{});
        CTndVariant hand;
        hand.SetUInt64(9001);
        request.SetKey("handId", hand);
        request.SetKey("instanceId", "rp" + instance);
        request.SetKey("cashgameId", 101);
        CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE, request);
        return next(kReplayOpens);
      }
      case kReplayOpens: {
        const auto replayers = ModulesOf<tndpokerlib::CReplayerTableLibBase>();
        if (replayers.empty()) return false;
        // The replayer's own thread loads it and then steps to the end under
        // its lock: read in between, the cursor would be a step short.
        const std::lock_guard lock(replayers.front()->GetModuleMutex());
        if (replayers.front()->IsLoading()) return false;
        replayerModule = replayers.front();
        replayerInstance = replayers.front()->GetInstanceId().c_str();
        replayedHand = replayers.front()->GetHandId();
        // The hand's end state, the bar stopped there.
        const auto bar = replayers.front()->GetReplayBar();
        if (!bar || !bar->IsStopped()) return false;
        endCursor = replayers.front()->GetCursor();
        return next(kReplayPlays);
      }
      case kReplayPlays: {
        if (!replayer) return fail("the replayer went");
        const auto bar = replayer->GetReplayBar();
        // Play starts over from the first step and runs until it stops at the end again.
        if (!playStarted) {
          if (bar && !bar->IsStopped()) {
            playStarted = true;
          } else if (!playClicked) {
            playClicked = e2etest::CObjectRest::ClickAtRest(run, *replayer, "tableReplayUIButtonPlay");
          }
          return false;
        }
        if (!bar || !bar->IsStopped()) {
          // The replay's own pace (a step each 800 ms, and its drawing) sets
          // its length, some 20 s of frames: the wait ends only when no step
          // came for as long as a phase may take.
          const int32_t cursor = replayer->GetCursor();
          if (cursor != lastCursor) deadline.Restart();
          lastCursor = cursor;
          lowestCursor = std::min(lowestCursor, cursor);
          return false;
        }
        playedToCursor = replayer->GetCursor();
        // A second request for the same instance goes to the open replayer;
        // once the lobby's window has taken a third after it, the second was
        // handled.
        CTndVariant request(TndVariantMap{});
        CTndVariant hand;
        hand.SetUInt64(9001);
        request.SetKey("handId", hand);
        request.SetKey("instanceId", "rp" + instance);
        request.SetKey("cashgameId", 101);
        requestsBefore = run.Client().Received(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE);
        for (int32_t n = 0; n < 2; ++n)
          CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE,
                                                     request);
        return next(kReplayAgain);
      }
      case kReplayAgain:
        if (run.Client().Received(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE) < requestsBefore + 2) return false;
        if (ModulesOf<tndpokerlib::CReplayerTableLibBase>().size() != 1) return fail("a second replayer opened");
        return next(kLeave);
      case kLeave: {
        verify();
        // The replayer's window closed as the player closes it: at once.
        const CX11ClientRun::SShown bar = CX11ClientRun::FindShownOn(*replayer, "tableReplayUI");
        if (bar.stage == nullptr) return fail("the replayer is not shown");
        platform::Windows().Post(bar.stage->GetWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
        return next(kReplayerCloses);
      }
      case kReplayerCloses: {
        if (!ModulesOf<tndpokerlib::CReplayerTableLibBase>().empty()) return false;
        // The table's window brought up and closed as the player would: it
        // asks first, and leaves once confirmed.
        const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(*table, "tableCardsScene");
        if (board.stage == nullptr) return fail("the table is not shown");
        const platform::WindowId window = board.stage->GetWindow()->GetNativeHandle();
        platform::Windows().Raise(window, true);
        platform::Windows().Post(window, platform::kMsgClose, 0, 0);
        return next(kConfirmLeave);
      }
      case kConfirmLeave:
        if (Commands(operatorDouble, "leave").Count() > 0) return next(kTablesGone);
        // A closing table's window frees its stages on its own thread.
        if (table && !table->IsClosing() && !leaveClicked)
          leaveClicked = e2etest::CObjectRest::ClickAtRest(run, *table, "tableMsgBoxButton0");
        return false;
      case kTablesGone:
        if (!ModulesOf<tndpokerlib::CTndPokerTableBase>().empty()) return false;
        platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
        return next(kLobbyCloses);
      case kLobbyCloses:
        // Asked whether to quit; the program ends by itself once confirmed.
        if (lobby != nullptr && !quitClicked)
          quitClicked = e2etest::CObjectRest::ClickAtRest(run, *lobby, "appFullScreenMsgBoxAccept");
        return false;
    }
    return false;
  });
  const std::string log = run.Client().Log();
  ASSERT_EQ(failure, "") << log;
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(phase, kLobbyCloses);
  EXPECT_FALSE(run.Client().TimedOut()) << "the lobby's close ended the program";
}

}  // namespace
