#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/itext_field.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/net/command_senders.h"

namespace {

constexpr platform::SSize kSmallestLobby{1024, 640};
// 123,456,789,012.34 EUR: at the plate's designed font it reaches past the plate.
constexpr const char* kLargeBalance =
    R"({"balance": {"eur": 12345678901234, "native": 12345678901234, "currency": "EUR", "currencyrate": 1}})";
constexpr const char* kLargeText = "€123456789012.34";

std::string Describe(const platform::SRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

std::string TextShown(libvint::IStage* stage, const char* name) {
  auto* field = dynamic_cast<libvint::ITextField*>(CX11ClientRun::FindShownObject(stage, name));
  return field != nullptr ? std::string(field->GetText().c_str()) : std::string();
}

// The lobby at its smallest size shows a balance far larger than usual: the
// amount, in the plate's amber, stays on the plate and clear of its arrow.
TEST(LobbyBalanceX11EndToEndTest, ALargeBalanceStaysInsideItsPlateAt1024x640) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kLogin, kSizing, kAsking, kShowing, kDone } phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::future<std::string> balanceSet;
  platform::SRect plate{};
  platform::SRect text{};
  platform::SRect arrow{};
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    libvint::IStage* main = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const int32_t waited = frames - since;
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
      return false;
    };
    switch (phase) {
      case kLogin:
        // The login's own balance push comes first: the large one replaces it.
        if (TextShown(main, "lobbyBalanceWidgetBalanceText").empty()) return deadline.Passed();
        run.ResizeOnServer(window, kSmallestLobby);
        balanceSet = std::async(std::launch::async,
                                [&run] { return run.Client().Double().Control("POST", "balance", kLargeBalance); });
        return next(kSizing);
      case kSizing:
        if (run.ServerClientSize(window) != kSmallestLobby || window->GetClientWidth() != kSmallestLobby.width ||
            balanceSet.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
          return deadline.Passed();
        balanceSet.get();
        tndpokerlib::TndSendGetBalance();
        return next(kAsking);
      case kAsking:
        if (TextShown(main, "lobbyBalanceWidgetBalanceText") != kLargeText) return deadline.Passed();
        return next(kShowing);
      case kShowing:
        // Laid out at the new font size and on the server.
        if (waited < 30 || !run.ServerShowsTheChange(window)) return deadline.Passed();
        if (!run.ClientRectOf(main, "lobbyBalanceWidget", plate) ||
            !run.ClientRectOf(main, "lobbyBalanceWidgetBalanceText", text) ||
            !run.ClientRectOf(main, "lobbyBalanceWidgetOpenedIndicator", arrow))
          return deadline.Passed();
        picture = run.ReadWindow(window);
        phase = kDone;
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone) << run.Client().Log();
  std::cout << "the lobby's balance at 1024 x 640: " << CX11ClientRun::SavePng("lobby_large_balance.png", picture)
            << "\n";
  const std::string where = "plate " + Describe(plate) + ", text " + Describe(text) + ", arrow " + Describe(arrow);
  EXPECT_GE(text.left, plate.left) << where;
  EXPECT_LE(text.right, arrow.left) << where;
  // The amount's amber is on the plate, and none of it past the arrow or the plate.
  constexpr int32_t kTolerance = 24;
  const platform::SRect onPlate{plate.left, plate.top, arrow.left, plate.bottom};
  const platform::SRect beyond{arrow.left, plate.top, plate.right + 80, plate.bottom};
  EXPECT_GT(CountNear(picture, 255, 193, 7, kTolerance, onPlate), 200) << where;
  EXPECT_EQ(CountNear(picture, 255, 193, 7, kTolerance, beyond), 0) << where;
}

// The balance dropdown answers the clicks its parts take: the eye hides the
// amounts and shows them again, and the header closes the dropdown.
TEST(LobbyBalanceX11EndToEndTest, TheDropdownsEyeHidesTheBalanceAndItsHeaderClosesIt) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kOpening, kHiding, kShowing, kClosing, kDone } phase = kOpening;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage shown;
  platform::gpu::SRgbaImage hidden;
  const auto shows = [](libvint::IStage* stage, const char* name) {
    return CX11ClientRun::FindShownObject(stage, name) != nullptr;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    libvint::IStage* modal = lobby->GetModalStage();
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    const int32_t frames = run.Client().Frames();
    const int32_t waited = frames - since;
    // Clicks a second apart: a control pressed before it took its state does nothing.
    const bool again = waited % 30 == 29;
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
      return false;
    };
    switch (phase) {
      case kOpening:
        if (!shows(modal, "lobbyBalanceWidgetPopupBalanceText")) {
          if (again) run.ClickShown(main, "lobbyBalanceWidget");
          return deadline.Passed();
        }
        if (waited < 45 || !run.ServerShowsTheChange(window)) return false;
        shown = run.ReadWindow(window);
        return next(kHiding);
      case kHiding:
        if (shows(modal, "lobbyBalanceWidgetPopupBalanceText") && waited < 600) {
          if (again) run.ClickShown(modal, "lobbyBalanceWidgetPopupBalanceVisibilityContainer");
          return false;
        }
        // What the eye's clicks left, hidden or not.
        if (!run.ServerShowsTheChange(window)) return deadline.Passed();
        hidden = run.ReadWindow(window);
        if (!shows(modal, "lobbyBalanceWidgetPopupBalanceHiddenIndicator")) return true;
        return next(kShowing);
      case kShowing:
        if (!shows(modal, "lobbyBalanceWidgetPopupBalanceText")) {
          if (again) run.ClickShown(modal, "lobbyBalanceWidgetPopupShowBalanceButton");
          return deadline.Passed();
        }
        return next(kClosing);
      case kClosing:
        if (shows(modal, "lobbyBalanceWidgetPopup")) {
          if (again) run.ClickShown(modal, "lobbyBalanceWidgetPopupHeaderContainer", -1);
          return deadline.Passed();
        }
        phase = kDone;
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "the balance dropdown: " << CX11ClientRun::SavePng("lobby_balance_dropdown.png", shown)
            << ", after the eye's clicks: " << CX11ClientRun::SavePng("lobby_balance_dropdown_eye.png", hidden) << "\n";
  EXPECT_EQ(phase, kDone) << "stopped at step " << phase << "\n" << run.Client().Log();
}

}  // namespace
