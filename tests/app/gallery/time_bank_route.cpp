#include "tests/app/gallery/time_bank_route.h"

#include <memory>

#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/gallery/gallery_scene.h"

namespace {

constexpr const char* kButton = "manualTimebankContainerButton";
constexpr const char* kCountdown = "manualTimebankContainerTimerText";
constexpr const char* kBuyIn = "cashGameBuyInPopupButtonBuyIn";

// What the route's steps keep between frames: made anew before its run.
struct SRouteState {
  std::unique_ptr<e2etest::CCashTableOpener> opener;
};

SRouteState& State() {
  static SRouteState state;
  return state;
}

// The table opened from the lobby by clicks, he buys in and waits for his turn.
bool TimeBankButton(CGalleryScene& scene) {
  SRouteState& state = State();
  if (!state.opener) state.opener = std::make_unique<e2etest::CCashTableOpener>(scene.Run());
  if (!state.opener->Step(scene.Lobby())) return false;
  if (scene.TableShown(kButton) != nullptr) return true;
  if (scene.Every(15)) scene.ClickTable(kBuyIn);
  return false;
}

bool TimeBankCounting(CGalleryScene& scene) {
  if (scene.TableShown(kCountdown) != nullptr) return true;
  if (scene.Every(30)) scene.ClickTable(kButton);
  return false;
}

}  // namespace

// His turn lasts long enough for its pictures, and the bank for its own.
SGalleryRoute TimeBankRoute() {
  return {"time-bank",
          {"--tournaments", "0", "--dealer", "--fast", "--seed", "7", "--cash-seat-delay", "0", "--turn-seconds", "60",
           "--time-bank-seconds", "60"},
          {
              {"table-time-bank", EGalleryWindow::kTable, TimeBankButton},
              {"table-time-bank-counting", EGalleryWindow::kTable, TimeBankCounting},
          },
          [](COperatorDouble&) { State() = SRouteState{}; }};
}
