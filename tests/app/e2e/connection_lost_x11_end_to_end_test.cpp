#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/net/xmpp_connection_settings.h"

namespace {

using jsontest::ParseJson;

// A few quick attempts, so that giving up takes a second, not forty.
bool ShortenReconnection() {
  const auto manager = tndpokerlib::TndGetXmppConnectionManager();
  // Settings reach only connections opened after them.
  if (!manager || manager->GetMasterConnection()) return false;
  tndpokerlib::SXmppConnectionSettings settings;
  settings.maxReconnectAttempts = 3;
  settings.reconnectDelayMs = 300;
  manager->SetConnectionSettings(settings);
  return true;
}

std::future<std::string> Control(CX11ClientRun& run, const char* name) {
  // The double answers once prosody stopped or started: off the main thread.
  return std::async(std::launch::async, [&run, name] { return run.Client().Double().Control("POST", name, "{}"); });
}

bool Ready(const std::future<std::string>& reply) {
  return reply.valid() && reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::string BoxText(libvint::IStage* modal) {
  auto* text = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(modal, "appFullScreenMsgBoxText"));
  return text == nullptr ? "" : text->GetText().c_str();
}

int32_t Area(const platform::SRect& rect) { return (rect.right - rect.left) * (rect.bottom - rect.top); }

// The server goes away for longer than the reconnection tries: the lobby
// gives up and says so on a box with a button (not a blank login page); the
// server comes back, the player clicks the button, and the lobby logs in
// again on a fresh connection.
TEST(ConnectionLostX11EndToEndTest, AServerThatStaysAwayShowsTheLostConnectionAndItsButtonLogsInAgain) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kLogin, kStop, kGivingUp, kShown, kStart, kClicked, kDone } phase = kLogin;
  bool shortened = false;
  std::future<std::string> stopped;
  std::future<std::string> started;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage picture;
  std::string text;
  platform::SRect textRect{};
  platform::SRect panelRect{};
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!shortened) shortened = ShortenReconnection();
    if (lobby == nullptr) return false;
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    libvint::IStage* modal = lobby->GetModalStage();
    const int32_t frames = run.Client().Frames();
    switch (phase) {
      case kLogin:
        if (!lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        phase = kStop;
        return false;
      case kStop:
        stopped = Control(run, "stop-xmpp");
        phase = kGivingUp;
        return false;
      case kGivingUp:
        // 108992: the connection gave up (and once more as the lobby closes it).
        if (!Ready(stopped) || lobby->IsLoggedIn() || run.Client().Received(108992) < 1) return false;
        since = frames;
        deadline.Restart();
        phase = kShown;
        return false;
      case kShown:
        // What the player sees once the lobby has settled after giving up.
        if (frames - since < 30 || (!run.ServerShowsTheChange(window) && frames - since < 300)) return false;
        picture = run.ReadWindow(window);
        text = BoxText(modal);
        run.ClientRectOf(modal, "appFullScreenMsgBoxText", textRect);
        run.ClientRectOf(modal, "appFullScreenMsgBoxPanel", panelRect);
        if (text.empty()) return true;
        started = Control(run, "start-xmpp");
        phase = kStart;
        return false;
      case kStart:
        if (!Ready(started)) return false;
        if (!run.ClickShown(modal, "appFullScreenMsgBoxAccept")) return deadline.Passed();
        phase = kClicked;
        return false;
      case kClicked:
        if (!lobby->IsLoggedIn()) return false;
        phase = kDone;
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "after giving up: " << CX11ClientRun::SavePng("connection_lost.png", picture) << "\n";
  EXPECT_TRUE(shortened) << "the reconnection settings came too late";
  ASSERT_GE(phase, kShown) << run.Client().Log();
  ASSERT_FALSE(picture.pixels.empty());
  const platform::SRect whole{0, 0, picture.width, picture.height};
  EXPECT_LT(CountNear(picture, 255, 255, 255, 8, whole), Area(whole) / 2) << "a blank white window";
  EXPECT_EQ(text, "Connection lost. Press the button to try again.") << run.Client().Log();
  ASSERT_GT(Area(textRect), 0);
  const platform::SRect leftOfBox{0, textRect.top, panelRect.left, textRect.bottom};
  const platform::SRect rightOfBox{panelRect.right, textRect.top, picture.width, textRect.bottom};
  EXPECT_EQ(CountNear(picture, 255, 255, 255, 60, leftOfBox) + CountNear(picture, 255, 255, 255, 60, rightOfBox), 0)
      << "the text runs out of its box";
  EXPECT_GT(CountNear(picture, 255, 255, 255, 60, textRect), 100) << "the text is drawn";
  EXPECT_LT(CountNear(picture, 255, 255, 255, 8, panelRect), Area(panelRect) / 4) << "the box is not white";
  ASSERT_TRUE(Ready(started));
  EXPECT_NE(started.get().find("true"), std::string::npos);
  EXPECT_EQ(phase, kDone) << "the button logs in again\n" << run.Client().Log();
  // The new session serves commands: the lobby asked for the profile once in each.
  EXPECT_EQ(ParseJson(run.Client().Double().Received("kind=xmpp&action=getplayerprofile", 2)).Count(), 2u);
}

}  // namespace
