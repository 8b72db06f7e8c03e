#include "tests/app/gallery/replayer_route.h"

#include <memory>
#include <mutex>

#include "libvint/display/display_object.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"
#include "tndpokerlib/table/variants/replayer_table_lib_base.h"

namespace {

using tndpokerlib::CReplayerTableLibBase;

// The play again dialog's "Replay the last hand".
constexpr const char* kReplay = "tridoraPlayAgainPopupReplayerContainer";
constexpr const char* kToEnd = "tableReplayUIButtonGotoEnd";

// The replayer loaded with its hand on the felt; false before.
bool ReplayerShows(const std::shared_ptr<CReplayerTableLibBase>& replayer) {
  if (!replayer) return false;
  {
    const std::lock_guard lock(replayer->GetModuleMutex());
    if (replayer->IsLoading() || replayer->GetHandId() == 0) return false;
  }
  return CX11ClientRun::FindShownOn(*replayer, "tableCardsScene").object != nullptr;
}

// From the lobby's jackpot page through its buy-in to the table's result,
// whose replay opens the replayer.
bool Replayer(CGalleryScene& scene) {
  const auto replayer = e2etest::FirstListedModuleOf<CReplayerTableLibBase>();
  if (replayer) return ReplayerShows(replayer);
  if (CGalleryScene::TableWindow() != nullptr) {
    if (scene.Every(30)) scene.ClickTable(kReplay);
    return false;
  }
  if (scene.Shown(scene.Modal(), "tridoraBuyInPopupButtonPlay")) {
    if (scene.Every(30)) scene.Click(scene.Modal(), "tridoraBuyInPopupButtonPlay");
    return false;
  }
  if (scene.OpenMenuEntry(4, "tridoraPlayPageButtonPlay") && scene.Every(30))
    scene.Click(scene.Main(), "tridoraPlayPageButtonPlay");
  return false;
}

// The hand played to its end, where the bar's "to the end" is disabled; a
// bar stopped elsewhere is taken there.
bool HandEnd(CGalleryScene& scene) {
  const auto replayer = e2etest::FirstListedModuleOf<CReplayerTableLibBase>();
  if (!ReplayerShows(replayer)) return false;
  const auto bar = replayer->GetReplayBar();
  if (!bar || !bar->IsStopped()) return false;
  auto* toEnd = dynamic_cast<libvint::CDisplayObject*>(scene.TableShown(kToEnd));
  if (toEnd == nullptr || !toEnd->IsEnabled()) return true;
  if (scene.Every(30)) scene.ClickTable(kToEnd);
  return false;
}

}  // namespace

SGalleryRoute ReplayerRoute() {
  return {"replayer",
          {"--tournaments", "0", "--jackpot-start-delay", "0.5"},
          {
              {"replayer", EGalleryWindow::kTable, Replayer},
              {"replayer-hand-end", EGalleryWindow::kTable, HandEnd},
          },
          nullptr};
}
