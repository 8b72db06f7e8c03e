#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_system.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/picture_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/replayer_table_lib_base.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"

namespace {

// The texts of the stage's text fields that show (they and every parent visible).
void CollectShownTexts(libvint::IDisplayObject& object, std::vector<std::string>& texts) {
  if (!object.IsVisible()) return;
  if (auto* field = dynamic_cast<libvint::CTextField*>(&object); field != nullptr && !field->GetText().empty()) {
    texts.emplace_back(field->GetText().c_str());
  }
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    if (const std::shared_ptr<libvint::IDisplayObject> child = object.GetChildAt(i)) CollectShownTexts(*child, texts);
  }
}

std::vector<std::string> ShownTexts(libvint::IGameModule& module) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  std::vector<std::string> texts;
  for (libvint::IStage* stage : stages) {
    if (stage == nullptr || !stage->IsActive()) continue;
    stage->GetStageObject().Lock();
    CollectShownTexts(stage->GetStageObject(), texts);
    stage->GetStageObject().Unlock();
  }
  return texts;
}

// Shown texts that are language ids rather than texts ("table.dialogs.leaveConfirmation").
std::vector<std::string> RawIds(const std::vector<std::string>& texts) {
  static const std::regex id(R"(^[a-z][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+$)");
  std::vector<std::string> raw;
  for (const std::string& text : texts) {
    if (std::regex_match(text, id)) raw.push_back(text);
  }
  return raw;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += "\n  \"" + text + "\"";
  return joined;
}

libvint::IDisplayObject* ShownTextUnder(libvint::IDisplayObject& object, const std::string& text) {
  if (!object.IsVisible()) return nullptr;
  if (auto* field = dynamic_cast<libvint::CTextField*>(&object); field != nullptr && field->GetText() == text.c_str()) {
    return &object;
  }
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    const std::shared_ptr<libvint::IDisplayObject> child = object.GetChildAt(i);
    if (libvint::IDisplayObject* found = child ? ShownTextUnder(*child, text) : nullptr) return found;
  }
  return nullptr;
}

// The shown text field of the module that reads `text`, with its stage.
CX11ClientRun::SShown FindShownText(libvint::IGameModule& module, const std::string& text) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage == nullptr || !stage->IsActive()) continue;
    stage->GetStageObject().Lock();
    libvint::IDisplayObject* found = ShownTextUnder(stage->GetStageObject(), text);
    stage->GetStageObject().Unlock();
    if (found != nullptr) return {stage, found};
  }
  return {};
}

// A run of one player's road through the lobby under Xvfb: its phase, one
// click per phase on what shows at rest, and the guard that ends the run
// with the log's tail when a phase overstays.
class CPlayerRoad {
 public:
  explicit CPlayerRoad(CX11ClientRun& run, std::chrono::seconds limit = e2etest::CStepDeadline::kHang)
      : m_run(run), m_deadline(limit) {}

  bool Next(int32_t phase) {
    m_phase = phase;
    m_clicked = false;
    m_deadline.Restart();
    return false;
  }
  int32_t Phase() const { return m_phase; }
  bool Overstayed() {
    if (!m_deadline.Passed()) return false;
    m_failure = "phase " + std::to_string(m_phase) + " overstayed";
    return true;
  }
  bool Fail(const std::string& why) {
    m_failure = why;
    return true;
  }
  std::string Failure() const {
    if (m_failure.empty()) return "";
    const std::string log = m_run.Client().Log();
    return m_failure + "\n" + log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  }
  // Clicks the main menu's entry at `index` once the lobby is logged in; false until then.
  bool OpenMainMenuEntry(CTalmirLobby* lobby, int32_t index) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !m_run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    auto* menu =
        dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
    return menu != nullptr && e2etest::CObjectRest::ClickAtRest(m_run, main, "lobbyMainSDIContainerMainMenu",
                                                                index - menu->GetFirstShownPosition());
  }
  // The phase's one click, once what it aims at shows at rest; whether it was made.
  bool ClickOnce(libvint::IStage* stage, const std::string& name, int32_t child = -1) {
    if (!m_clicked) m_clicked = e2etest::CObjectRest::ClickAtRest(m_run, stage, name, child);
    return m_clicked;
  }
  bool ClickOnceOn(libvint::IGameModule& module, const std::string& name) {
    if (!m_clicked) m_clicked = e2etest::CObjectRest::ClickAtRest(m_run, module, name);
    return m_clicked;
  }

 private:
  CX11ClientRun& m_run;
  int32_t m_phase = 0;
  bool m_clicked = false;
  e2etest::CStepDeadline m_deadline;
  std::string m_failure;
};

// The table's window on top with the lobby's moved off it, as a player
// looks at it: the X server reads a window's covered parts from what covers
// them.
void Uncover(libvint::IWindow* window) {
  platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0}, std::nullopt);
  platform::Windows().Raise(window->GetNativeHandle(), true);
}

// Whether the table has taken its hand's first message, which seats the players.
bool HandBegun(tndpokerlib::CTndPokerTableBase& table) {
  const std::lock_guard lock(table.GetModuleMutex());
  const tndpokerlib::CTndPokerDataTableState* state = table.GetDataTableState();
  return state != nullptr && state->GetHandId() != 0;
}

// The player opens the double's first cash game from the lobby's cash page
// and, seated, presses the table's exit button: the table asks whether to
// leave, in words, over the table still seen behind the question.
TEST(PlayerTextsEndToEndTest, TheCashTablesLeaveQuestionIsWrittenOutOverTheTable) {
  CX11ClientRun run({"--tournaments", "0", "--cash-buyin", "seated", "--cash-seat-delay", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  CPlayerRoad road(run);
  enum { kLogin, kCashRow, kCashPlay, kGreeted, kSeated, kExit, kLeave, kQuestion, kDone };
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  std::vector<std::string> texts;
  std::string question;
  platform::gpu::SRgbaImage seatedPicture;
  platform::gpu::SRgbaImage questionPicture;
  e2etest::CPictureRest rest(run);
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (road.Overstayed()) return true;
    libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
    const auto table = tableModule.lock();
    switch (road.Phase()) {
      case kLogin:
        // "Cash games" is the main menu's first entry.
        return road.OpenMainMenuEntry(lobby, 0) && road.Next(kCashRow);
      case kCashRow: {
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashPlayPageGamesListView"));
        if (list == nullptr || !list->GetDataProvider() || list->GetDataProvider()->GetCount() < 1) return false;
        if (list->GetSelectedPosition() == 0) return road.Next(kCashPlay);
        road.ClickOnce(main, "cashPlayPageGamesListView", -list->GetFirstShownPosition());
        return false;
      }
      case kCashPlay: {
        const auto tables = e2etest::ListedModulesOf<tndpokerlib::CCashGameTableLibBase>();
        if (!tables.empty()) {
          tableModule = tables.front();
          return road.Next(kGreeted);
        }
        road.ClickOnce(main, "cashPlayPageButtonPlay");
        return false;
      }
      case kGreeted: {
        if (!table) return road.Fail("the table went");
        if (table->IsLoading()) return false;
        const CX11ClientRun::SShown exit = CX11ClientRun::FindShownOn(*table, "tndPokerTableExitButton");
        const CTndVariant hellos = jsontest::ParseJson(run.Client().Double().Received("kind=xmpp&action=hello", 0, 0));
        // Seated by the hand's first message, a moment after the greeting.
        if (exit.object == nullptr || hellos.Count() == 0 || !HandBegun(*table)) return false;
        Uncover(exit.stage->GetWindow());
        return road.Next(kSeated);
      }
      case kSeated: {
        if (!table) return road.Fail("the table went");
        const CX11ClientRun::SShown exit = CX11ClientRun::FindShownOn(*table, "tndPokerTableExitButton");
        if (exit.stage == nullptr || !rest.Step(exit.stage->GetWindow())) return false;
        seatedPicture = rest.Picture();
        rest.Reset();
        return road.Next(kExit);
      }
      case kExit:
        // The exit button opens the leave and sit-out popup, whose "Leave table" asks.
        if (!table) return road.Fail("the table went");
        return road.ClickOnceOn(*table, "tndPokerTableExitButton") ? road.Next(kLeave) : false;
      case kLeave: {
        if (!table) return road.Fail("the table went");
        // The popup slides down: its last row, "Leave table", is clicked once the window's picture rests.
        const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(*table, "tableLeaveSitOutPopupList");
        auto* list = dynamic_cast<libvint::CListView*>(menu.object);
        if (list == nullptr || !list->GetDataProvider() || FindShownText(*table, "Leave table").object == nullptr ||
            !rest.Step(menu.stage->GetWindow()))
          return false;
        const int32_t leave = static_cast<int32_t>(list->GetDataProvider()->GetCount()) - 1;
        return road.ClickOnce(menu.stage, "tableLeaveSitOutPopupList", leave - list->GetFirstShownPosition())
                   ? road.Next(kQuestion)
                   : false;
      }
      case kQuestion: {
        if (!table) return road.Fail("the table went");
        // The question drawn and shown by the server.
        const CX11ClientRun::SShown box = CX11ClientRun::FindShownOn(*table, "tableMsgBoxText");
        if (box.object == nullptr || !e2etest::CObjectRest::AtRest(box.stage, box.object) ||
            !run.ServerShowsTheChange(box.stage->GetWindow()))
          return false;
        box.stage->GetStageObject().Lock();
        if (auto* field = dynamic_cast<libvint::CTextField*>(box.object)) question = field->GetText().c_str();
        box.stage->GetStageObject().Unlock();
        texts = ShownTexts(*table);
        questionPicture = run.ReadWindow(box.stage->GetWindow());
        road.Next(kDone);
        return true;
      }
      default:
        return true;
    }
  });
  ASSERT_EQ(road.Failure(), "");
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(road.Phase(), kDone);
  std::cout << "cash table's leave question: " << CX11ClientRun::SavePng("leave_question_x11.png", questionPicture)
            << "\n";
  EXPECT_EQ(question, "Do you want to leave the table?");
  EXPECT_EQ(RawIds(texts), std::vector<std::string>()) << Joined(texts);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Hand 9001"), texts.end())
      << "the hand's number apart" << Joined(texts);
  // The table behind the question: dimmed, not blacked out.
  ASSERT_EQ(questionPicture.width, seatedPicture.width);
  const int32_t area = questionPicture.width * questionPicture.height;
  EXPECT_LT(CountNear(seatedPicture, 0, 0, 0, 3), area / 4) << "the seated table";
  EXPECT_LT(CountNear(questionPicture, 0, 0, 0, 3), area / 2) << "the table seen behind the question";
}

// The player opens the jackpot page from the lobby's main menu, plays the
// cheapest queue through the buy-in popup and, once the double's tournament
// has ended in the result dialog, replays its last hand from the dialog: the
// jackpot table is drawn on its own felt, and the replayer plays the stored
// hand with words in every text, no error.
TEST(PlayerTextsEndToEndTest, TheJackpotResultDialogReplaysTheLastHandOnTheTablesFelt) {
  CX11ClientRun run({"--tournaments", "0", "--jackpot-start-delay", "0.5"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  CPlayerRoad road(run, std::chrono::seconds(150));
  enum { kLogin, kJackpotPage, kBuyInPopup, kResult, kResultShown, kReplay, kReplayer, kReplayerShown, kDone };
  std::weak_ptr<tndpokerlib::CTridoraTableLibBase> tableModule;
  std::vector<std::string> resultTexts;
  std::vector<std::string> replayerTexts;
  bool errorShown = false;
  uint64_t replayedHand = 0;
  bool revealUncovered = false;
  e2etest::CPictureRest reveal(run);
  e2etest::CPictureRest rest(run);
  platform::SRect boardArea{};
  platform::gpu::SRgbaImage revealPicture;
  platform::gpu::SRgbaImage resultPicture;
  platform::gpu::SRgbaImage replayerPicture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (road.Overstayed()) return true;
    libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
    libvint::IStage* modal = lobby == nullptr ? nullptr : lobby->GetModalStage();
    const auto table = tableModule.lock();
    switch (road.Phase()) {
      case kLogin:
        // "Tridora" is the main menu's fifth entry.
        return road.OpenMainMenuEntry(lobby, 4) && road.Next(kJackpotPage);
      case kJackpotPage:
        if (CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") != nullptr) {
          return road.Next(kBuyInPopup);
        }
        road.ClickOnce(main, "tridoraPlayPageButtonPlay");
        return false;
      case kBuyInPopup:
        if (const auto opened = e2etest::FirstListedModuleOf<tndpokerlib::CTridoraTableLibBase>()) {
          tableModule = opened;
          return road.Next(kResult);
        }
        road.ClickOnce(modal, "tridoraBuyInPopupButtonPlay");
        return false;
      case kResult: {
        if (!table) return road.Fail("the table went");
        bool dialogShown = false;
        {
          const std::lock_guard lock(table->GetModuleMutex());
          const auto popup = table->GetPlayAgainPopup();
          dialogShown = popup && popup->IsShown();
        }
        // The revealed table's felt, read while its hand is on, once the window's picture rests.
        const CX11ClientRun::SShown felt = CX11ClientRun::FindShownOn(*table, "tableBackground");
        if (revealPicture.width == 0 && !dialogShown && felt.object != nullptr) {
          if (!revealUncovered) Uncover(felt.stage->GetWindow());
          revealUncovered = true;
          if (reveal.Step(felt.stage->GetWindow())) revealPicture = reveal.Picture();
          return false;
        }
        const CX11ClientRun::SShown replay =
            CX11ClientRun::FindShownOn(*table, "tridoraPlayAgainPopupReplayerContainer");
        if (!dialogShown || replay.object == nullptr) return false;
        Uncover(replay.stage->GetWindow());
        return road.Next(kResultShown);
      }
      case kResultShown: {
        if (!table) return road.Fail("the table went");
        // The dialog's frames at rest, the lobby's window out of the way.
        const CX11ClientRun::SShown replay =
            CX11ClientRun::FindShownOn(*table, "tridoraPlayAgainPopupReplayerContainer");
        if (replay.object == nullptr || !rest.Step(replay.stage->GetWindow())) return false;
        resultTexts = ShownTexts(*table);
        resultPicture = rest.Picture();
        rest.Reset();
        return road.Next(kReplay);
      }
      case kReplay: {
        if (!e2etest::ListedModulesOf<tndpokerlib::CReplayerTableLibBase>().empty()) return road.Next(kReplayer);
        if (!table) return road.Fail("the table went before the replay");
        road.ClickOnceOn(*table, "tridoraPlayAgainPopupReplayerContainer");
        return false;
      }
      case kReplayer: {
        const auto replayer = e2etest::FirstListedModuleOf<tndpokerlib::CReplayerTableLibBase>();
        if (!replayer) return road.Fail("the replayer went");
        {
          const std::lock_guard lock(replayer->GetModuleMutex());
          if (replayer->IsLoading()) return false;
          replayedHand = replayer->GetHandId();
        }
        errorShown = CX11ClientRun::FindShownOn(*replayer, "tableMsgBoxText").object != nullptr;
        const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(*replayer, "tableCardsScene");
        const auto bar = replayer->GetReplayBar();
        // The hand played to its end (or the error shown instead).
        if (!errorShown && (board.object == nullptr || !bar || !bar->IsStopped())) return false;
        libvint::IStage* stage =
            board.stage != nullptr ? board.stage : CX11ClientRun::FindShownOn(*replayer, "tableMsgBoxText").stage;
        platform::Windows().Raise(stage->GetWindow()->GetNativeHandle(), true);
        return road.Next(kReplayerShown);
      }
      case kReplayerShown: {
        const auto replayer = e2etest::FirstListedModuleOf<tndpokerlib::CReplayerTableLibBase>();
        if (!replayer) return road.Fail("the replayer went");
        const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(*replayer, "tableCardsScene");
        libvint::IStage* stage =
            board.stage != nullptr ? board.stage : CX11ClientRun::FindShownOn(*replayer, "tableMsgBoxText").stage;
        // Raised, and its picture at rest.
        if (stage == nullptr || !rest.Step(stage->GetWindow())) return false;
        replayerTexts = ShownTexts(*replayer);
        if (board.object != nullptr) run.ClientRectOfObject(board.stage, board.object, boardArea);
        replayerPicture = rest.Picture();
        road.Next(kDone);
        return true;
      }
      default:
        return true;
    }
  });
  ASSERT_EQ(road.Failure(), "");
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(road.Phase(), kDone);
  std::cout << "jackpot result: " << CX11ClientRun::SavePng("jackpot_result_x11.png", resultPicture)
            << "\nreplayer of its last hand: " << CX11ClientRun::SavePng("jackpot_replayer_x11.png", replayerPicture)
            << "\n";
  const std::string log = run.Client().Log();
  // The table's background is the one the draw names, drawn by the asset set.
  EXPECT_EQ(log.find("No file for the asset"), std::string::npos) << log;
  ASSERT_GT(revealPicture.width, 0) << "the revealed table";
  std::cout << "jackpot table's hand: " << CX11ClientRun::SavePng("jackpot_hand_x11.png", revealPicture) << "\n";

  EXPECT_EQ(RawIds(resultTexts), std::vector<std::string>()) << Joined(resultTexts);
  // The replayer has the stored hand of the tournament's one hand and plays it.
  EXPECT_EQ(replayedHand, 9301u);
  EXPECT_FALSE(errorShown) << Joined(replayerTexts);
  EXPECT_EQ(log.find("Refused the stored hand"), std::string::npos);
  EXPECT_EQ(RawIds(replayerTexts), std::vector<std::string>()) << Joined(replayerTexts);
  EXPECT_EQ(std::count(replayerTexts.begin(), replayerTexts.end(), "Tile the table windows"), 0)
      << "no tiling panel opened with the replayer";
  // The hand's five board cards drawn at its end: their white faces.
  ASSERT_GT(boardArea.Width(), 0);
  EXPECT_GT(CountNear(replayerPicture, 255, 255, 255, 20, boardArea), 5 * 1000) << "the board's faces";
  const CTndVariant requests =
      jsontest::ParseJson(run.Client().Double().Received("kind=http&path=/poker/handhistory/gethandreplay", 1, 0));
  ASSERT_EQ(requests.Count(), 1u);
  EXPECT_NE(jsontest::Member(*requests.GetVector()[0], "body").ToString().find("9301"), TTndString<char>::npos);
}

// The player opens the fast cash page from the lobby's main menu and presses
// Play: the fast cash table opens on its waiting screen, which names the
// game in words.
TEST(PlayerTextsEndToEndTest, TheFastCashWaitingScreenNamesItsGame) {
  CX11ClientRun run({"--tournaments", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  // The seat waits until the test saw the waiting screen.
  ASSERT_NE(run.Client().Double().Control("POST", "cash-table", R"({"hold": true})").find("true"), std::string::npos);
  CPlayerRoad road(run);
  enum { kLogin, kFastCashPage, kWaitingScreen, kDone };
  std::vector<std::string> texts;
  platform::gpu::SRgbaImage picture;
  platform::SRect gameInfo{};
  bool uncovered = false;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (road.Overstayed()) return true;
    libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
    const auto table = e2etest::FirstListedModuleOf<tndpokerlib::CLumora20CashGameTableLibBase>();
    switch (road.Phase()) {
      case kLogin:
        // The fast cash page is the main menu's fourth entry.
        return road.OpenMainMenuEntry(lobby, 3) && road.Next(kFastCashPage);
      case kFastCashPage:
        if (table) return road.Next(kWaitingScreen);
        road.ClickOnce(main, "lumora20PlayPageButtonPlay");
        return false;
      case kWaitingScreen: {
        if (!table) return road.Fail("the table went");
        if (table->IsLoading()) return false;
        const CX11ClientRun::SShown info =
            CX11ClientRun::FindShownOn(*table, "tablePlayersWaitingScreenGameInfoContainer");
        if (info.object == nullptr) return false;
        if (!uncovered) Uncover(info.stage->GetWindow());
        uncovered = true;
        if (!run.ClientRectOfObject(info.stage, info.object, gameInfo)) return false;
        // The table draws on its own thread and its frames reach the server
        // later still: read each new frame the server shows until it has the game's lines.
        if (!run.ServerShowsAFrameSince(info.stage->GetWindow())) return false;
        picture = run.ReadWindow(info.stage->GetWindow());
        if (CountNear(picture, 176, 190, 197, 40, gameInfo) <= 200) return false;
        texts = ShownTexts(*table);
        road.Next(kDone);
        return true;
      }
      default:
        return true;
    }
  });
  ASSERT_EQ(road.Failure(), "");
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(road.Phase(), kDone);
  std::cout << "fast cash waiting screen: " << CX11ClientRun::SavePng("fast_cash_waiting_x11.png", picture) << "\n";
  EXPECT_EQ(RawIds(texts), std::vector<std::string>()) << Joined(texts);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Lumora Hold'em"), texts.end()) << Joined(texts);
  // The game's two lines are drawn in the info's grey-blue letters.
  ASSERT_GT(gameInfo.Width(), 0);
  EXPECT_GT(CountNear(picture, 176, 190, 197, 40, gameInfo), 200) << "the game info's letters";
}

// The demo's lobby, as scripts/run starts it: once the player is connected
// the new-feature balloon points at the promotions button with its text, and
// the player's click on it opens the welcome screen. The login asked for
// the session as the Linux desktop client.
TEST(PlayerTextsEndToEndTest, TheDemoLobbysNewFeatureBalloonPointsAtThePromotionsAndOpensTheWelcomeScreen) {
  CX11ClientRun run({"--tournaments", "0", "--new-feature-balloon"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  CPlayerRoad road(run);
  enum { kLogin, kBalloon, kWelcome, kDone };
  std::string text;
  platform::SRect balloon{};
  platform::SRect promotions{};
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (road.Overstayed()) return true;
    libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
    switch (road.Phase()) {
      case kLogin:
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        return road.Next(kBalloon);
      case kBalloon: {
        auto* root =
            dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(main, "lobbyNewFeatureInfoBalloon"));
        // Placed, and shown whole, after a layout pass.
        if (root == nullptr || !CX11ClientRun::LayoutSettled(main, "lobbyNewFeatureInfoBalloon")) return false;
        main->GetStageObject().Lock();
        const float alpha = root->GetAlpha();
        if (auto* field =
                dynamic_cast<libvint::CTextField*>(main->FindObjectByName("lobbyNewFeatureInfoBalloonTextInfo"))) {
          text = field->GetText().c_str();
        }
        main->GetStageObject().Unlock();
        if (alpha < 1.0f || !e2etest::CObjectRest::AtRest(main, root) || !run.ServerShowsTheChange(main->GetWindow()))
          return false;
        run.ClientRectOf(main, "lobbyNewFeatureInfoBalloon", balloon);
        run.ClientRectOf(main, "lobbyOpenPromotionsButton", promotions);
        picture = run.ReadWindow(main->GetWindow());
        run.ClickShown(main, "lobbyNewFeatureInfoBalloon");
        return road.Next(kWelcome);
      }
      case kWelcome:
        if (CX11ClientRun::FindShownObject(lobby->GetModalStage(), "lobbyWelcomeScreen") == nullptr) return false;
        road.Next(kDone);
        return true;
      default:
        return true;
    }
  });
  ASSERT_EQ(road.Failure(), "");
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(road.Phase(), kDone);
  std::cout << "lobby's new-feature balloon: " << CX11ClientRun::SavePng("new_feature_balloon_x11.png", picture)
            << "\n";
  const std::string log = run.Client().Log();
  EXPECT_EQ(log.find("CTalmirLobbyNewFeatureInfoBalloon is not made"), std::string::npos);
  EXPECT_EQ(text, "New: promotions here");
  // Over the promotions button, its arrow at the button's middle.
  ASSERT_GT(balloon.Width(), 0);
  ASSERT_GT(promotions.Width(), 0);
  EXPECT_LE(balloon.bottom, promotions.top + 2) << "above the button";
  EXPECT_GE(balloon.bottom, promotions.top - 24) << "just above the button";
  EXPECT_NEAR((balloon.left + balloon.right) / 2, (promotions.left + promotions.right) / 2, 4);
  // Its body drawn there: the balloon picture's letters are white on it.
  EXPECT_GT(CountNear(picture, 255, 255, 255, 30, balloon), 200) << "the balloon's text";
  // The login asked as the Linux desktop client.
  const CTndVariant logins =
      jsontest::ParseJson(run.Client().Double().Received("kind=http&path=/poker/gettoken", 1, 0));
  ASSERT_EQ(logins.Count(), 1u);
  const CTndVariant body = jsontest::ParseJson(jsontest::Member(*logins.GetVector()[0], "body").ToString().c_str());
  EXPECT_EQ(jsontest::Member(body, "clientid").ToString(), "zuzoredeve_desktop-linux_3.59.2");
}

// Avatars under the object that show the picture of their id, with where.
void CollectAvatars(libvint::IDisplayObject& object, std::vector<const tndpokerlib::CTndPokerAvatar*>& found) {
  if (!object.IsVisible()) return;
  if (auto* avatar = dynamic_cast<const tndpokerlib::CTndPokerAvatar*>(&object);
      avatar != nullptr && avatar->GetAvatarId() != 0 && avatar->GetPendingId() == 0) {
    found.push_back(avatar);
  }
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    if (const std::shared_ptr<libvint::IDisplayObject> child = object.GetChildAt(i)) CollectAvatars(*child, found);
  }
}

// Seated at the double's cash table from the lobby's cash page, the player
// sees the other players' avatars: the double serves each one's picture.
TEST(PlayerTextsEndToEndTest, TheCashTableShowsEveryPlayersAvatarFromTheDouble) {
  CX11ClientRun run({"--tournaments", "0", "--cash-buyin", "seated", "--cash-seat-delay", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  CPlayerRoad road(run);
  enum { kLogin, kCashRow, kCashPlay, kAvatars, kDone };
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  // The players' pictures (tools/lobbyart/draw_avatars.py): a disc of the id's hue.
  const std::map<uint32_t, std::array<uint8_t, 3>> kDiscs = {
      {501, {71, 140, 204}}, {502, {135, 71, 204}}, {503, {204, 173, 71}}};
  std::map<uint32_t, int32_t> discPixels;
  platform::gpu::SRgbaImage picture;
  bool uncovered = false;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (road.Overstayed()) return true;
    libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
    switch (road.Phase()) {
      case kLogin:
        return road.OpenMainMenuEntry(lobby, 0) && road.Next(kCashRow);
      case kCashRow: {
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashPlayPageGamesListView"));
        if (list == nullptr || !list->GetDataProvider() || list->GetDataProvider()->GetCount() < 1) return false;
        if (list->GetSelectedPosition() == 0) return road.Next(kCashPlay);
        road.ClickOnce(main, "cashPlayPageGamesListView", -list->GetFirstShownPosition());
        return false;
      }
      case kCashPlay: {
        const auto tables = e2etest::ListedModulesOf<tndpokerlib::CCashGameTableLibBase>();
        if (!tables.empty()) {
          tableModule = tables.front();
          return road.Next(kAvatars);
        }
        road.ClickOnce(main, "cashPlayPageButtonPlay");
        return false;
      }
      case kAvatars: {
        const auto table = tableModule.lock();
        if (!table) return road.Fail("the table went");
        if (table->IsLoading()) return false;
        libvint::IStage* game = table->GetGameStage();
        std::vector<const tndpokerlib::CTndPokerAvatar*> avatars;
        game->GetStageObject().Lock();
        CollectAvatars(game->GetStageObject(), avatars);
        game->GetStageObject().Unlock();
        // The three players seated by the hand's first message, their pictures in.
        if (avatars.size() < 3 || !HandBegun(*table)) return false;
        if (!uncovered) Uncover(game->GetWindow());
        uncovered = true;
        // Read in each new frame the server shows until every disc showed whole: the players' action
        // bubbles come and go over them.
        if (!run.ServerShowsAFrameSince(game->GetWindow())) return false;
        const platform::gpu::SRgbaImage now = run.ReadWindow(game->GetWindow());
        if (picture.width == 0) picture = now;
        int32_t whole = 0;
        for (const tndpokerlib::CTndPokerAvatar* avatar : avatars) {
          const auto disc = kDiscs.find(avatar->GetAvatarId());
          platform::SRect rect{};
          if (disc == kDiscs.end() || !run.ClientRectOfObject(game, avatar, rect)) continue;
          int32_t& best = discPixels[avatar->GetAvatarId()];
          const int32_t pixels = CountNear(now, disc->second[0], disc->second[1], disc->second[2], 24, rect);
          if (pixels > best) {
            best = pixels;
            picture = now;
          }
          whole += best > 20;
        }
        if (whole < 3) return false;
        road.Next(kDone);
        return true;
      }
      default:
        return true;
    }
  });
  ASSERT_EQ(road.Failure(), "");
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(road.Phase(), kDone);
  std::cout << "cash table's avatars: " << CX11ClientRun::SavePng("table_avatars_x11.png", picture) << "\n";
  const CTndVariant requests = jsontest::ParseJson(run.Client().Double().Received("kind=http", 0, 0));
  int32_t avatarRequests = 0;
  std::string paths;
  for (const auto& request : requests.GetVector()) {
    const TTndString<char> path = jsontest::Member(*request, "path").ToString();
    avatarRequests += path.find("/avatars/") == 0;
    paths += std::string(" ") + path.c_str();
  }
  const std::string log = run.Client().Log();
  EXPECT_EQ(log.find("Download of a cached file ended with 404"), std::string::npos) << paths;
  EXPECT_GE(avatarRequests, 3) << "the players' pictures asked of the double";
  // Each player's own picture: the disc of its id's hue.
  ASSERT_EQ(discPixels.size(), 3u);
  for (const auto& [id, pixels] : discPixels) EXPECT_GT(pixels, 20) << "avatar " << id;
}

}  // namespace
