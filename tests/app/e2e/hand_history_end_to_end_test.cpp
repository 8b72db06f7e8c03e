#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/bet_amount_entry.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/turn_action_clicker.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/fixed_day.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/replayer_table_lib_base.h"

namespace {

using jsontest::Member;
using jsontest::ParseJson;

constexpr const char* kReplayPath = "kind=http&path=/poker/handhistory/gethandreplay";
// The cash page's history sub-page: the fourth record of its pager strip.
constexpr int32_t kHistoryStripItem = 3;

size_t Count(COperatorDouble& operatorDouble, const std::string& filter) {
  return ParseJson(operatorDouble.Received(filter, 0, 0)).Count();
}

std::string TextOf(libvint::CDisplayObject* object) {
  auto* field =
      object == nullptr ? nullptr : static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField));
  return field == nullptr ? "" : field->GetText().c_str();
}

// The history page's walk in one client run: from the logged-in lobby's cash
// page to its history, the hand's row drawn (and checked), its details, and
// the replayer opened from them at the hand's end with the board drawn. Made
// by the test and stepped at each frame on the client's main thread; true
// once the replayer shows the board, or on a failure.
class CHistoryWalk {
 public:
  CHistoryWalk(CX11ClientRun& run, const std::string& pictureName) : m_run(run), m_pictureName(pictureName) {}

  bool Step(CTalmirLobby* lobby);
  bool Failed() const { return !m_failure.empty(); }
  const std::string& Failure() const { return m_failure; }
  std::string ReplayerInstance() const { return m_replayerInstance; }
  uint64_t ReplayedHand() const { return m_replayedHand; }
  const std::string& DetailsText() const { return m_detailsText; }
  // The total pot the replayer shows at the hand's end.
  const std::string& ReplayedPot() const { return m_replayedPot; }

 private:
  enum EPhase {
    kCashPage,
    kHistory,
    kRowDrawn,
    kDetails,
    kDetailsDrawn,
    kDetailsWheel,
    kDetailsScrolled,
    kReplayer,
    kBoard,
    kDone
  };

  bool Next(EPhase to) {
    m_phase = to;
    m_clicked = false;
    m_deadline.Restart();
    m_waitingFor.clear();
    return false;
  }
  // The phase's one click, once what it aims at shows at rest.
  void ClickOnce(libvint::IStage* main, const char* name, int32_t child = -1) {
    if (!m_clicked) m_clicked = e2etest::CObjectRest::ClickAtRest(m_run, main, name, child);
  }
  bool Fail(const std::string& why) {
    m_failure = "phase " + std::to_string(m_phase) + ": " + why + "; the lobby as shown: " +
                CX11ClientRun::SavePng("failed_" + m_pictureName, m_run.ReadWindow(CLobbyClientRun::MainWindow()));
    return true;
  }
  libvint::CListView* ShownList(libvint::IStage* main) const {
    return dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "historyHandsTabHandsList"));
  }
  // A check of what the window shows: kNotYet while its object is between
  // layouts (any change above it asks for one), then read once.
  enum class ECheck { kNotYet, kFailed, kRead };
  ECheck NotYet(const std::string& why) {
    m_waitingFor = why;
    return ECheck::kNotYet;
  }
  ECheck CheckFails(const std::string& why) {
    Fail(why);
    return ECheck::kFailed;
  }
  // Goes on to `to` once the check has read the window.
  bool After(ECheck check, EPhase to) {
    if (check == ECheck::kNotYet) return false;
    return check == ECheck::kFailed || Next(to);
  }
  ECheck CheckRow(libvint::IStage* main);
  ECheck CheckDetails(libvint::IStage* main);
  ECheck CheckBoard(tndpokerlib::CReplayerTableLibBase& replayer);

  CX11ClientRun& m_run;
  std::string m_pictureName;
  EPhase m_phase = kCashPage;
  bool m_clicked = false;
  e2etest::CStepDeadline m_deadline;
  std::weak_ptr<tndpokerlib::CReplayerTableLibBase> m_replayer;
  std::string m_replayerInstance;
  uint64_t m_replayedHand = 0;
  std::string m_replayedPot;
  platform::SRect m_textArea{};
  std::string m_detailsText;
  std::string m_waitingFor;
  std::string m_failure;
};

bool CHistoryWalk::Step(CTalmirLobby* lobby) {
  libvint::IStage* main = lobby != nullptr ? lobby->GetMainStage() : nullptr;
  if (m_deadline.Passed()) return Fail("timed out" + (m_waitingFor.empty() ? "" : " waiting for " + m_waitingFor));
  if (main == nullptr || !lobby->IsLoggedIn() || !m_run.Client().StartupDestroyed()) return false;
  switch (m_phase) {
    case kCashPage: {
      // "Cash games" is the main menu's first entry; the cash page may show already.
      auto* strip =
          dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashSelectorPagePagerStrip"));
      if (strip != nullptr) return Next(kHistory);
      auto* menu =
          dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
      if (menu != nullptr) ClickOnce(main, "lobbyMainSDIContainerMainMenu", -menu->GetFirstShownPosition());
      return false;
    }
    case kHistory: {
      // The sub-page's first show lists the day: the row comes with it.
      libvint::CListView* list = ShownList(main);
      if (list != nullptr && list->GetDataProvider() && list->GetDataProvider()->GetCount() > 0 &&
          list->GetNumChildren() > 0)
        return Next(kRowDrawn);
      auto* strip =
          dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashSelectorPagePagerStrip"));
      if (list == nullptr && strip != nullptr)
        ClickOnce(main, "cashSelectorPagePagerStrip", kHistoryStripItem - strip->GetFirstShownPosition());
      return false;
    }
    case kRowDrawn:
      if (!m_run.ServerShowsTheChange(CLobbyClientRun::MainWindow())) return false;
      return After(CheckRow(main), kDetails);
    case kDetails: {
      libvint::IDisplayObject* details = CX11ClientRun::FindShownObject(main, "historyHandsTabHandDetailsView");
      const std::string text = TextOf(
          dynamic_cast<libvint::CDisplayObject*>(main->FindObjectByName("historyHandsTabDetailsViewTextDetails")));
      if (details != nullptr && !text.empty()) {
        m_detailsText = text;
        return Next(kDetailsDrawn);
      }
      ClickOnce(main, "historyHandsTabHandsList", 0);
      return false;
    }
    case kDetailsDrawn: {
      if (!m_run.ServerShowsTheChange(CLobbyClientRun::MainWindow())) return false;
      return After(CheckDetails(main), kDetailsWheel);
    }
    case kDetailsWheel: {
      // The hand's text is longer than the view: the wheel scrolls it up.
      platform::SPoint middle;
      if (!m_run.ClientRectOf(main, "historyHandsTabDetailsViewTextDetails", m_textArea) ||
          !m_run.ScreenPointOf(main, "historyHandsTabHandDetailsView", 0.5f, 0.6f, middle)) {
        m_waitingFor = "the hand's text's layout";
        return false;
      }
      m_run.Wheel(middle, -3);
      return Next(kDetailsScrolled);
    }
    case kDetailsScrolled: {
      platform::SRect area;
      if (!m_run.ClientRectOf(main, "historyHandsTabDetailsViewTextDetails", area) || area.top >= m_textArea.top)
        return false;
      return Next(kReplayer);
    }
    case kReplayer: {
      const auto replayers = e2etest::ListedModulesOf<tndpokerlib::CReplayerTableLibBase>();
      if (!replayers.empty()) {
        m_replayer = replayers.front();
        return Next(kBoard);
      }
      ClickOnce(main, "historyHandsTabDetailsViewButtonOpenReplayer");
      return false;
    }
    case kBoard: {
      const auto replayer = m_replayer.lock();
      if (!replayer) return Fail("the replayer went");
      {
        // The replayer's thread loads the hand and steps to its end under its lock.
        const std::lock_guard lock(replayer->GetModuleMutex());
        const auto bar = replayer->GetReplayBar();
        if (replayer->IsLoading() || !bar || !bar->IsStopped()) return false;
        m_replayerInstance = replayer->GetInstanceId().c_str();
        m_replayedHand = replayer->GetHandId();
        m_replayedPot = TextOf(
            dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownOn(*replayer, "tableTotalPotText").object));
      }
      const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(*replayer, "tableCardsScene");
      if (board.stage == nullptr) return false;
      // Shown a frame before it is laid out.
      platform::SRect laidOut;
      if (!m_run.ClientRectOfObject(board.stage, board.object, laidOut)) return false;
      platform::Windows().Raise(board.stage->GetWindow()->GetNativeHandle(), true);
      if (!m_run.ServerShowsTheChange(board.stage->GetWindow())) return false;
      return After(CheckBoard(*replayer), kDone);
    }
    case kDone:
      return true;
  }
  return false;
}

CHistoryWalk::ECheck CHistoryWalk::CheckRow(libvint::IStage* main) {
  libvint::CListView* list = ShownList(main);
  libvint::CDisplayObject* row = list != nullptr ? list->GetChildObjectAt(0) : nullptr;
  // The row's cards, pot and winnings (assets/lobby/history_records.rdfi).
  libvint::CDisplayObject* cards = row != nullptr && row->GetNumChildren() > 4 ? row->GetChildObjectAt(2) : nullptr;
  if (cards == nullptr) return CheckFails("the row has no cards");
  platform::SRect cardsArea;
  platform::SRect potArea;
  if (!m_run.ClientRectOfObject(main, cards, cardsArea) ||
      !m_run.ClientRectOfObject(main, row->GetChildObjectAt(3), potArea))
    return NotYet("the row's layout");
  EXPECT_EQ(list->GetDataProvider()->GetCount(), 1) << "today's one hand";
  EXPECT_NE(TextOf(row->GetChildObjectAt(3)).find("7"), std::string::npos)
      << "pot " << TextOf(row->GetChildObjectAt(3));
  // Lost: 3.00 of the 100.00 the hero sat with.
  const std::string winnings = TextOf(row->GetChildObjectAt(4));
  EXPECT_TRUE(winnings.rfind("-", 0) == 0 && winnings.find('3') != std::string::npos) << "winnings " << winnings;
  const platform::gpu::SRgbaImage picture = m_run.ReadWindow(CLobbyClientRun::MainWindow());
  if (picture.width == 0) return CheckFails("the lobby window cannot be read");
  std::cout << "history hands: " << CX11ClientRun::SavePng(m_pictureName, picture) << "\n";
  // The ace of hearts and the king of diamonds (tools/cards/draw_cards.py):
  // white faces with red pips.
  EXPECT_GT(CountNear(picture, 255, 255, 255, 8, cardsArea), 2 * 400) << "two white card faces";
  EXPECT_GT(CountNear(picture, 198, 40, 40, 30, cardsArea), 2 * 20) << "the red suits";
  EXPECT_GT(CountNear(picture, 255, 255, 255, 60, potArea), 20) << "the pot's digits";
  return ECheck::kRead;
}

CHistoryWalk::ECheck CHistoryWalk::CheckDetails(libvint::IStage* main) {
  auto* item = dynamic_cast<libvint::CDisplayObject*>(main->FindObjectByName("historyHandsTabHandItemContainer"));
  libvint::CDisplayObject* cards = item != nullptr && item->GetNumChildren() > 1 ? item->GetChildObjectAt(1) : nullptr;
  if (cards == nullptr) return CheckFails("the details show no hand summary");
  platform::SRect cardsArea;
  if (!m_run.ClientRectOfObject(main, cards, cardsArea)) return NotYet("the hand summary's layout");
  const platform::gpu::SRgbaImage picture = m_run.ReadWindow(CLobbyClientRun::MainWindow());
  if (picture.width == 0) return CheckFails("the lobby window cannot be read");
  std::cout << "hand details: " << CX11ClientRun::SavePng("details_" + m_pictureName, picture) << "\n";
  // The summary's two cards above the hand's text, as on its row.
  EXPECT_GT(CountNear(picture, 255, 255, 255, 8, cardsArea), 2 * 400) << "two white card faces";
  EXPECT_GT(CountNear(picture, 198, 40, 40, 30, cardsArea), 2 * 20) << "the red suits";
  return ECheck::kRead;
}

CHistoryWalk::ECheck CHistoryWalk::CheckBoard(tndpokerlib::CReplayerTableLibBase& replayer) {
  const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(replayer, "tableCardsScene");
  if (board.object == nullptr) return CheckFails("the board went");
  platform::SRect area;
  if (!m_run.ClientRectOfObject(board.stage, board.object, area)) return NotYet("the board's layout");
  const platform::gpu::SRgbaImage picture = m_run.ReadWindow(board.stage->GetWindow());
  if (picture.width == 0) return CheckFails("the replayer's window cannot be read");
  std::cout << "replayed board: " << CX11ClientRun::SavePng("replay_" + m_pictureName, picture) << "\n";
  // The river's board 7c 8d 9h 2s 3c: five white faces, two red suits, three black.
  EXPECT_GT(CountNear(picture, 255, 255, 255, 8, area), 5 * 600) << "five white faces";
  EXPECT_GT(CountNear(picture, 198, 40, 40, 30, area), 2 * 40) << "the red suits";
  EXPECT_GT(CountNear(picture, 17, 17, 17, 30, area), 3 * 40) << "the black suits";
  return ECheck::kRead;
}

// The player plays the scripted cash hand (seated at once: check, a bet of
// 2.00 typed into the amount box, check, check), opens the cash page's
// history by clicks: the hand's row shows its cards, pot and winnings, its
// details the hand's text, and its replay button opens the replayer at the
// hand's end from the local history. After a restart of the client the same
// clicks replay it through the double's "gethandreplay". Real X11 windows
// under Xvfb against the double (which keeps every hand it plays) and prosody.
TEST(HandHistoryEndToEndTest, TheHandJustPlayedIsListedDetailedAndReplayedAlsoAfterARestart) {
  const CFixedDay day;
  CX11ClientRun run(day.DoubleArguments({"--tournaments", "0", "--hand-history", "--cash-buyin", "seated"}));
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());

  enum EPhase {
    kOpening,
    kCheckPreflop,
    kBetFlop,
    kBetSent,
    kCheckTurn,
    kCheckRiver,
    kHandEnds,
    kConfirmLeave,
    kTablesGone,
    kHistory
  };
  EPhase phase = kOpening;
  e2etest::CCashTableOpener opener(run);
  CBetAmountEntry entry(run);
  CHistoryWalk walk(run, "history_hands.png");
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  std::string instance;
  e2etest::CStepDeadline deadline;
  // The action id of the hero's turn last clicked; a click waits for the next one the table shows.
  int32_t clickedTurn = -1;
  bool finishSeen = false;
  bool leaveClicked = false;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = "phase " + std::to_string(phase) + ": " + why + "\n" + operatorDouble.ScriptStatus(0);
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
  const auto acted = [&](const char* action, size_t count) {
    return ParseJson(operatorDouble.Received(std::string("kind=xmpp&action=") + action, 0, 0)).Count() >= count;
  };
  int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> table = tableModule.lock();
    if (phase > kOpening && phase < kConfirmLeave && !table) return fail("the table went");
    // The walk times its own steps.
    const bool late = phase == kOpening ? opener.Late() : deadline.Passed();
    if (late && phase != kHistory) return fail("timed out");
    switch (phase) {
      case kOpening:
        if (!opener.Step(lobby)) return false;
        tableModule = opener.Table();
        instance = opener.Table()->GetInstanceId().c_str();
        return next(kCheckPreflop);
      case kCheckPreflop:
      case kCheckTurn:
      case kCheckRiver: {
        const size_t checks = phase == kCheckPreflop ? 1 : phase == kCheckTurn ? 2 : 3;
        if (acted("check", checks))
          return next(phase == kCheckPreflop ? kBetFlop : phase == kCheckTurn ? kCheckRiver : kHandEnds);
        // A button pressed before the table took the turn does nothing.
        clickTurn(*table, "buttonTablePlayerActionCheck");
        return false;
      }
      case kBetFlop:
        if (CX11ClientRun::FindShownOn(*table, "buttonTablePlayerActionBet").object == nullptr) return false;
        // An entry whose eighth of the range is the script's bet of 2.00.
        entry.Start(CBetAmountEntry::EWay::kAmountBox, {100, 900, 0, 100, {}}, 0);
        return next(kBetSent);
      case kBetSent: {
        if (acted("bet", 1)) return next(kCheckTurn);
        const CBetAmountEntry::EState state = entry.Step(*table);
        if (state == CBetAmountEntry::EState::kFailed) return fail(entry.Failure());
        if (state == CBetAmountEntry::EState::kReady) clickTurn(*table, "buttonTablePlayerActionBet");
        return false;
      }
      case kHandEnds:
        // The script's last line waits for the leave: the hand has ended and is kept.
        if (operatorDouble.ScriptStatus(0).find("\"running\"") == std::string::npos) return fail("the script ended");
        // Once the table has taken the hand's finish, which its history keeps.
        finishSeen = finishSeen || CTurnActionClicker::ShowsFinish(*table);
        if (!finishSeen || CX11ClientRun::FindShownOn(*table, "tableCardsScene").stage == nullptr) return false;
        // The table's window would cover the lobby's: closed as the player
        // closes it, it asks first and leaves once confirmed.
        platform::Windows().Post(
            CX11ClientRun::FindShownOn(*table, "tableCardsScene").stage->GetWindow()->GetNativeHandle(),
            platform::kMsgClose, 0, 0);
        return next(kConfirmLeave);
      case kConfirmLeave:
        if (!table || acted("leave", 1)) return next(kTablesGone);
        if (!leaveClicked) leaveClicked = e2etest::CObjectRest::ClickAtRest(run, *table, "tableMsgBoxButton0");
        return false;
      case kTablesGone:
        if (!e2etest::ListedModulesOf<tndpokerlib::CTndPokerTableBase>().empty()) return false;
        return next(kHistory);
      case kHistory:
        return walk.Step(lobby);
    }
    return false;
  });
  ASSERT_EQ(failure, "") << run.Client().Log();
  ASSERT_FALSE(walk.Failed()) << walk.Failure() << "\n" << run.Client().Log();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(Count(operatorDouble, "kind=xmpp&action=leave"), 1u) << "the table was left as the player leaves it";
  const CTndVariant listings = ParseJson(operatorDouble.Received("kind=http&path=/poker/handhistory/gethands", 0, 0));
  ASSERT_GE(listings.Count(), 1u);
  EXPECT_EQ(Member(ParseJson(Member(*listings.GetVector()[0], "body").ToString().c_str()), "tabletype").ToInt32(), 0)
      << "the cash page lists cash hands";
  EXPECT_EQ(walk.DetailsText().rfind("Hand #9001", 0), 0u) << walk.DetailsText();
  EXPECT_EQ(Count(operatorDouble, "kind=http&path=/poker/handhistory/gethanddetails"), 1u);
  EXPECT_EQ(walk.ReplayedHand(), 9001u);
  EXPECT_NE(walk.ReplayedPot().find('7'), std::string::npos) << walk.ReplayedPot();
  EXPECT_EQ(walk.ReplayerInstance().rfind("rpt", 0), 0u) << walk.ReplayerInstance() << ": from the local history";
  EXPECT_EQ(Count(operatorDouble, kReplayPath), 0u) << "the local history holds the hand just played";

  // The restart: the local history is gone, the double keeps the hand.
  CHistoryWalk again(run, "history_hands_after_restart.png");
  exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) { return again.Step(lobby); });
  ASSERT_FALSE(again.Failed()) << again.Failure() << "\n" << run.Client().Log();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(again.ReplayedHand(), 9001u);
  EXPECT_NE(again.ReplayedPot().find('7'), std::string::npos) << again.ReplayedPot() << ": the hero's bet replayed too";
  EXPECT_EQ(again.ReplayerInstance(), "rp9001") << "not held locally";
  const CTndVariant replays = ParseJson(operatorDouble.Received(kReplayPath, 0, 0));
  ASSERT_EQ(replays.Count(), 1u);
  const CTndVariant asked = ParseJson(Member(*replays.GetVector()[0], "body").ToString().c_str());
  EXPECT_EQ(Member(asked, "hid").ToUInt64(), 9001u);
  EXPECT_EQ(Member(asked, "source").ToString(), "history");
}

}  // namespace
