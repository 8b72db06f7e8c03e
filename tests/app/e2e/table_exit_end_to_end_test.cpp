#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/replayer_table_lib_base.h"
#include "tests/app/e2e/listed_modules.h"

namespace {

// The client with the double's cash table seating the player at once.
const std::vector<std::string> kSeatedCashTable = {"--tournaments",     "0", "--cash-buyin", "seated",
                                                   "--cash-seat-delay", "0"};

// The first open module of the kind, or null.
template <class TModule>
std::shared_ptr<TModule> FindModule() {
  return e2etest::FirstListedModuleOf<TModule>();
}

std::shared_ptr<tndpokerlib::CCashGameTableLibBase> OpenCashTable() {
  return FindModule<tndpokerlib::CCashGameTableLibBase>();
}

// The lobby logged in and the start-up's window gone: the run can act.
bool LoggedInPastStartup(CX11ClientRun& run, CTalmirLobby* lobby) {
  return lobby != nullptr && lobby->IsLoggedIn() && run.Client().StartupDestroyed();
}

// Opens the double's cash game as the lobby's cash page does.
void PostOpenCashGame(int32_t cashGameId = 101) {
  CTndVariant request(TndVariantMap{});
  request.SetKey("cashGameId", cashGameId);
  CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
}

// Avatars under the object that were given a picture to show (loaded or
// still on its way).
int32_t AvatarsWithPictures(libvint::IDisplayObject& root) {
  int32_t count = 0;
  if (auto* avatar = dynamic_cast<tndpokerlib::CTndPokerAvatar*>(&root)) {
    count += avatar->GetAvatarId() != 0 || avatar->GetPendingId() != 0;
  }
  for (int32_t i = 0; i < root.GetNumChildren(); ++i) {
    if (const std::shared_ptr<libvint::IDisplayObject> child = root.GetChildAt(i)) count += AvatarsWithPictures(*child);
  }
  return count;
}

int32_t TableAvatars(tndpokerlib::CCashGameTableLibBase& table) {
  std::vector<libvint::IStage*> stages;
  table.GetStages(stages);
  int32_t count = 0;
  for (libvint::IStage* stage : stages) {
    if (stage == nullptr) continue;
    stage->GetStageObject().Lock();
    count += AvatarsWithPictures(stage->GetStageObject());
    stage->GetStageObject().Unlock();
  }
  return count;
}

// A press of the shown object as the button's own click posts it: the lobby's
// window may lie under the table's, where a pointer cannot reach it.
void PressShown(libvint::IStage* stage, const char* name) {
  if (stage == nullptr) return;
  stage->GetStageObject().Lock();
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, name))) {
    object->PostMessage(514, CTndVariant());
  }
  stage->GetStageObject().Unlock();
}

// The text's rows between the field's edges and a band past the panel's edges
// (a tenth of the panel wide): a text cut at the field's edges or running past
// them shows there.
std::vector<platform::SRect> BesideTheText(const platform::SRect& panel, const platform::SRect& text) {
  const int32_t band = panel.Width() / 10;
  return {{panel.left - band, text.top, text.left - 1, text.bottom},
          {text.right + 1, text.top, panel.right + band, text.bottom}};
}

// The run's program ended by itself, cleanly.
void ExpectCleanEnd(CX11ClientRun& run, int32_t exitCode, const std::string& log) {
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(run.Client().TimedOut()) << "the program ended by itself";
  EXPECT_NE(log.find("Application terminating"), std::string::npos);
}

// The program ends (its main loop stopped, as by a second stop signal) while
// a cash table is open in its own X11 window with the seated players'
// avatars asked for and their pictures still on the way: the table and
// every view on it go before the services they use (an avatar gives its
// picture back to the texture services as it goes), and the program exits
// cleanly.
TEST(TableExitEndToEndTest, TheProgramEndsWithATableOpenAndItsAvatarsShown) {
  CX11ClientRun run(kSeatedCashTable);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kLogin, kTable, kAvatars } phase = kLogin;
  int32_t avatars = 0;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    switch (phase) {
      case kLogin: {
        if (!LoggedInPastStartup(run, lobby)) return false;
        PostOpenCashGame();
        phase = kTable;
        return false;
      }
      case kTable: {
        const auto table = OpenCashTable();
        if (!table || table->IsLoading()) return false;
        phase = kAvatars;
        return false;
      }
      case kAvatars: {
        const auto table = OpenCashTable();
        if (!table) return true;
        // Seated by the hand's first message: the players' avatars come with it.
        avatars = TableAvatars(*table);
        return avatars >= 2;
      }
    }
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kAvatars) << run.Client().Log();
  EXPECT_GE(avatars, 2) << "the table ended with its players' avatars shown";
  EXPECT_NE(run.Client().Log().find("Application terminating"), std::string::npos);
}

// The player quits from the lobby while a cash table is open: closing the
// lobby's window asks first, with the question for open tables wrapped
// within its panel; after "yes" the table leaves and the client logs out
// while the connection is up, the table closes, the lobby waits for it and
// closes, and the program ends cleanly by itself.
TEST(TableExitEndToEndTest, QuittingThroughTheLobbysQuestionClosesTheOpenTableAndEnds) {
  CX11ClientRun run(kSeatedCashTable);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  enum { kLogin, kTable, kQuestion, kQuitting } phase = kLogin;
  std::string question;
  platform::gpu::SRgbaImage questionPicture;
  int32_t questionPixels = 0;
  int32_t besideQuestion = 0;
  // The modules in the order the modules manager destroyed them.
  std::mutex destroyedMutex;
  std::vector<int64_t> destroyed;
  int64_t tableId = 0;
  int64_t lobbyId = 0;
  const auto listener =
      libvint::CEventListener::Create(libvint::CGameModulesManager::kEventGameDestroy, [&](libvint::IEvent* event) {
        const auto* id = event != nullptr ? static_cast<const int64_t*>(event->GetData()) : nullptr;
        const std::lock_guard lock(destroyedMutex);
        if (id != nullptr) destroyed.push_back(*id);
      });
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = run.Client().Frames() - since;
    switch (phase) {
      case kLogin: {
        if (!LoggedInPastStartup(run, lobby)) return false;
        PostOpenCashGame();
        phase = kTable;
        return false;
      }
      case kTable: {
        const auto table = OpenCashTable();
        // Seated: the table greeted the double and its hand began.
        if (!table || table->IsLoading() ||
            jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=hello", 0, 0)).Count() == 0 ||
            TableAvatars(*table) < 2) {
          return false;
        }
        tableId = table->GetModuleId();
        lobbyId = lobby != nullptr ? lobby->GetModuleId() : 0;
        libvint::CBoss::GetInstance()->GetGameModulesManager()->AddEventListener(listener);
        // The lobby's window closed as the player closes it.
        platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
        phase = kQuestion;
        since = run.Client().Frames();
        deadline.Restart();
        return false;
      }
      case kQuestion: {
        if (lobby == nullptr) return false;
        libvint::IStage* modal = lobby->GetModalStage();
        if (modal == nullptr || CX11ClientRun::FindShownObject(modal, "appFullScreenMsgBoxAccept") == nullptr) {
          return false;
        }
        platform::SRect text{};
        platform::SRect panel{};
        // A moment for the question to be drawn before it is read.
        if (waited < 60 || !run.ClientRectOf(modal, "appFullScreenMsgBoxText", text) ||
            !run.ClientRectOf(modal, "appFullScreenMsgBoxPanel", panel))
          return deadline.Passed();
        // The lobby's own frame: on the screen the table's window lies over the lobby's.
        if (!run.Client().DrewSinceAsked()) return false;
        questionPicture = run.Client().Picture();
        questionPixels = CountNear(questionPicture, 255, 255, 255, 60, text);
        for (const platform::SRect& beside : BesideTheText(panel, text)) {
          besideQuestion += CountNear(questionPicture, 255, 255, 255, 60, beside);
        }
        modal->GetStageObject().Lock();
        if (auto* field = dynamic_cast<libvint::CTextField*>(modal->FindObjectByName("appFullScreenMsgBoxText"))) {
          question = field->GetText().c_str();
        }
        modal->GetStageObject().Unlock();
        phase = kQuitting;
        since = run.Client().Frames();
        deadline.Restart();
        return false;
      }
      case kQuitting:
        // Pressed again, a second apart, until the answer takes: the program
        // then ends by itself. The table goes before the lobby.
        if (lobby != nullptr && OpenCashTable() != nullptr && waited % 30 == 0)
          PressShown(lobby->GetModalStage(), "appFullScreenMsgBoxAccept");
        return false;
    }
    return false;
  });
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance(); boss != nullptr && boss->GetGameModulesManager()) {
    boss->GetGameModulesManager()->RemoveEventListener(listener);
  }
  const std::string log = run.Client().Log();
  ExpectCleanEnd(run, exitCode, log);
  ASSERT_EQ(phase, kQuitting) << log;
  EXPECT_EQ(question, "You still have tables open. Leave them and quit Morvik Poker?")
      << "the question for open tables";
  if (questionPicture.width > 0)
    std::cout << "the quit question: " << CX11ClientRun::SavePng("quit_question.png", questionPicture) << "\n";
  EXPECT_GT(questionPixels, 400) << "the question shows";
  EXPECT_EQ(besideQuestion, 0) << "the question wraps within its field, nothing cut at its edges";
  {
    const std::lock_guard lock(destroyedMutex);
    const auto table = std::find(destroyed.begin(), destroyed.end(), tableId);
    const auto lobby = std::find(destroyed.begin(), destroyed.end(), lobbyId);
    EXPECT_NE(table, destroyed.end()) << "the table closed";
    EXPECT_LT(table, lobby) << "the lobby waits until the table is gone";
  }
  EXPECT_NE(log.find("[CTalmirLobby::LogOutForExit] Exit confirmed"), std::string::npos);
  // The logout reached the server before the connection closed, and so did
  // the table's leave.
  EXPECT_GE(jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=logout", 1)).Count(), 1u);
  EXPECT_EQ(jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=leave", 1)).Count(), 1u)
      << "the seated table left";
}

libvint::IWindow* WindowOfModule(libvint::IGameModule& module) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage != nullptr && stage->GetWindow() != nullptr) return stage->GetWindow();
  }
  return nullptr;
}

// The point of the close button on the window's frame, which openbox's
// title layout puts at the title bar's right end.
platform::SPoint FrameCloseButton(CX11ClientRun& run, libvint::IWindow* window) {
  const platform::SRect outer = run.ServerOuter(window);
  const platform::SSize client = run.ServerClientSize(window);
  const int32_t border = (outer.Width() - client.width) / 2;
  const int32_t title = outer.Height() - client.height - border;
  return {outer.right - border - 10, outer.top + title / 2};
}

// Seated at two cash tables under a window manager, the player quits with
// real clicks: the close button on the lobby's frame, then "yes" on the
// question. Each table leaves before the connection closes: the double
// hears both tables' "leave" ahead of the logout, and the program ends by
// itself.
TEST(TableExitEndToEndTest, QuittingByTheLobbysCloseButtonLeavesEveryOpenTableFirst) {
  CX11ClientRun run(kSeatedCashTable, {1920, 1080, true});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  if (!run.StartWindowManager()) TND_X11_UNAVAILABLE() << "openbox is not installed";
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  enum { kLogin, kFirstTable, kSecondTable, kRaiseLobby, kClose, kQuestion, kQuitting } phase = kLogin;
  std::vector<std::string> instances;
  platform::gpu::SRgbaImage questionPicture;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  const auto next = [&](auto following) {
    phase = following;
    since = run.Client().Frames();
    deadline.Restart();
    return false;
  };
  // The open cash tables seated with their players shown, greeted by the double.
  const auto seatedTables = [&] {
    size_t seated = 0;
    for (const auto& table : e2etest::ListedModulesOf<tndpokerlib::CCashGameTableLibBase>())
      seated += !table->IsLoading() && TableAvatars(*table) >= 2;
    const size_t greeted = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=hello", 0, 0)).Count();
    return std::min(seated, greeted);
  };
  // A point of the lobby's title bar that no table's window covers.
  const auto lobbyTitlePoint = [&](libvint::IWindow* window) {
    std::vector<platform::SRect> covers;
    for (const auto& table : e2etest::ListedModulesOf<tndpokerlib::CCashGameTableLibBase>())
      covers.push_back(run.ServerOuter(WindowOfModule(*table)));
    const platform::SRect outer = run.ServerOuter(window);
    platform::SPoint point{outer.left + 40, FrameCloseButton(run, window).y};
    for (; point.x < outer.right - 80; point.x += 40) {
      if (std::none_of(covers.begin(), covers.end(), [&](const platform::SRect& r) { return r.Contains(point); }))
        break;
    }
    return point;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = run.Client().Frames() - since;
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    switch (phase) {
      case kLogin:
        if (!LoggedInPastStartup(run, lobby)) return false;
        PostOpenCashGame(101);
        return next(kFirstTable);
      case kFirstTable:
        if (seatedTables() < 1) return false;
        PostOpenCashGame(102);
        return next(kSecondTable);
      case kSecondTable:
        if (seatedTables() < 2) return false;
        for (const auto& table : e2etest::ListedModulesOf<tndpokerlib::CCashGameTableLibBase>())
          instances.push_back(table->GetInstanceId().c_str());
        return next(kRaiseLobby);
      case kRaiseLobby:
        // A press on the lobby's title bar brings it in front of the tables.
        if (waited == 1) run.Click(lobbyTitlePoint(window));
        return waited < 30 ? false : next(kClose);
      case kClose:
        run.Click(FrameCloseButton(run, window));
        return next(kQuestion);
      case kQuestion: {
        libvint::IStage* modal = lobby == nullptr ? nullptr : lobby->GetModalStage();
        // A click that did not take is tried again, as a player would.
        if (CX11ClientRun::FindShownObject(modal, "appFullScreenMsgBoxAccept") == nullptr)
          return waited < 60 ? false : next(kRaiseLobby);
        // The lobby's own frame once the question is drawn: a table's window
        // may lie over parts of the lobby's on the screen.
        if (waited < 30 || !run.Client().DrewSinceAsked()) return false;
        questionPicture = run.Client().Picture();
        return next(kQuitting);
      }
      case kQuitting:
        // Clicked again, a second apart, until the answer takes: the program
        // then ends by itself.
        if (lobby != nullptr && waited % 30 == 0) run.ClickShown(lobby->GetModalStage(), "appFullScreenMsgBoxAccept");
        return false;
    }
    return false;
  });
  const std::string log = run.Client().Log();
  if (questionPicture.width > 0)
    std::cout << "the quit question over two tables: " << CX11ClientRun::SavePng("quit_two_tables.png", questionPicture)
              << "\n";
  ExpectCleanEnd(run, exitCode, log);
  ASSERT_EQ(phase, kQuitting) << log;
  ASSERT_EQ(instances.size(), 2u);
  const CTndVariant leaves = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=leave", 2, 5000));
  std::vector<std::string> left;
  for (const auto& record : leaves.GetVector())
    left.push_back(record->GetMap().at("params")->GetMap().at("instance")->ToString().c_str());
  std::sort(left.begin(), left.end());
  std::sort(instances.begin(), instances.end());
  EXPECT_EQ(left, instances) << "each table left once";
  // Both left while the connection was up: before the logout.
  const CTndVariant all = jsontest::ParseJson(operatorDouble.Received("kind=xmpp", 0, 0));
  std::vector<std::string> order;
  for (const auto& record : all.GetVector()) {
    const std::string action = record->GetMap().at("action")->ToString().c_str();
    if (action == "leave" || action == "logout") order.push_back(action);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"leave", "leave", "logout"}));
}

std::shared_ptr<tndpokerlib::CReplayerTableLibBase> OpenReplayer() {
  return FindModule<tndpokerlib::CReplayerTableLibBase>();
}

// The player closes a replayer's window while it still loads: as soon as the
// window is there (its assets loading or its hand already asked for), and
// once its hand is asked for at the double (the client's history does not
// hold it), with the reply on its way. The replayer and its
// window go, a reply that comes later reaches nobody, and the program quits
// cleanly afterwards.
TEST(TableExitEndToEndTest, AReplayerClosedWhileItLoadsGoesWithItsWindow) {
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "closed once the hand was asked for" : "closed as soon as its window is there");
    CX11ClientRun run({"--tournaments", "0"});
    if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
    COperatorDouble& operatorDouble = run.Client().Double();
    ASSERT_TRUE(operatorDouble.IsRunning());
    // The reply waits at the double until the replayer is gone, so the close
    // lands while it still loads however fast the loaded machine lets it
    // load and parse a reply.
    const auto holdReply = [&](bool hold) {
      const std::string body = std::string(R"({"hid": 31337, "hold": )") + (hold ? "true" : "false") + "}";
      return operatorDouble.Control("POST", "replay", body).find("\"ok\"") != std::string::npos;
    };
    ASSERT_TRUE(holdReply(true)) << "the double holds the hand's reply";
    const auto requests = [&] {
      return jsontest::ParseJson(operatorDouble.Received("kind=http&path=/poker/handhistory/gethandreplay", 0, 0))
          .Count();
    };
    enum { kLogin, kReplayer, kGone, kQuitting } phase = kLogin;
    bool closedLoading = false;
    int32_t since = 0;
    // The guard of each step's wait against a hang.
    e2etest::CStepDeadline deadline;
    const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
      const int32_t waited = run.Client().Frames() - since;
      switch (phase) {
        case kLogin: {
          if (!LoggedInPastStartup(run, lobby)) return false;
          // The double's stored hand.
          CTndVariant request(TndVariantMap{});
          CTndVariant hand;
          hand.SetUInt64(31337);
          request.SetKey("handId", hand);
          request.SetKey("instanceId", "rp31337");
          request.SetKey("cashgameId", 101);
          CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE,
                                                     request);
          phase = kReplayer;
          return false;
        }
        case kReplayer: {
          const auto replayer = OpenReplayer();
          libvint::IStage* stage = replayer ? replayer->GetLandscapeStage() : nullptr;
          if (stage == nullptr || stage->GetWindow() == nullptr) return false;
          if (asked && requests() == 0) return false;
          closedLoading = replayer->IsLoading();
          // Closed as the player closes it: at once.
          platform::Windows().Post(stage->GetWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
          phase = kGone;
          return false;
        }
        case kGone:
          if (OpenReplayer() != nullptr) return false;
          // The reply comes once the replayer is gone and reaches nobody.
          EXPECT_TRUE(holdReply(false));
          platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
          phase = kQuitting;
          since = run.Client().Frames();
          deadline.Restart();
          return false;
        case kQuitting:
          if (lobby != nullptr && waited % 30 == 29) PressShown(lobby->GetModalStage(), "appFullScreenMsgBoxAccept");
          return false;
      }
      return false;
    });
    const std::string log = run.Client().Log();
    ExpectCleanEnd(run, exitCode, log);
    ASSERT_EQ(phase, kQuitting) << log;
    EXPECT_TRUE(closedLoading) << "closed while it loaded";
    // Closed while its assets load, the close may still find the request gone.
    if (asked) {
      EXPECT_GT(requests(), 0u) << "the hand was asked for";
    }
  }
}

}  // namespace
