#include "tests/app/gallery/table_popups_route.h"

#include <memory>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/page_switch.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/popup_steps.h"
#include "tests/support/operator_double.h"

namespace {

constexpr const char* kMenu = "tableMainSlideMenuContainer";
constexpr const char* kRankings = "tableHandRankingPopup";
constexpr const char* kChat = "tableChatPopup";
constexpr const char* kChatGroups = "tableChatPopupListGroups";
constexpr const char* kChatPages = "tableChatPopupPageSwitch";
// The chat opens at its first group that has emotes, "All", after "Recent".
constexpr int32_t kEmotesGroup = 1;
constexpr const char* kBuyIn = "cashGameBuyInPopupButtonBuyIn";
constexpr const char* kLeaveMenu = "tableLeaveSitOutPopup";
constexpr const char* kQuestion = "tableMsgBoxText";

// What the route's steps keep between frames: made anew at its first step.
struct SRouteState {
  std::unique_ptr<e2etest::CCashTableOpener> opener;
};

SRouteState& State() {
  static SRouteState state;
  return state;
}

// A real click on the menu's row; false while its list shows no rows.
bool ClickMenuRow(CGalleryScene& scene, int32_t row) {
  for (libvint::IStage* stage : CGalleryScene::StagesOf(CGalleryScene::TableWindow())) {
    auto* menu = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, kMenu));
    if (menu == nullptr) continue;
    libvint::CDisplayObject* item = nullptr;
    stage->GetStageObject().Lock();
    for (int32_t i = 0; item == nullptr && i < menu->GetNumChildren(); ++i) {
      auto* list = dynamic_cast<libvint::CListView*>(menu->GetChildObjectAt(i));
      const int32_t child = list == nullptr ? -1 : row - list->GetFirstShownPosition();
      if (child >= 0 && child < list->GetNumChildren()) item = list->GetChildObjectAt(child);
    }
    stage->GetStageObject().Unlock();
    platform::SPoint point;
    if (item == nullptr || !scene.Run().ScreenPointOfObject(stage, item, 0.5f, 0.5f, point)) return false;
    scene.Run().Click(point);
    return true;
  }
  return false;
}

// The chat shows its emotes' group, its group row clicked again after a
// click (the crawl's) on another group.
bool ChatShowsEmotes(CGalleryScene& scene) {
  auto* pages = dynamic_cast<libvint::CPageSwitch*>(scene.TableShown(kChatPages));
  if (pages == nullptr) return false;
  if (pages->GetCurrentPage() == kEmotesGroup) return true;
  if (!scene.Every(30)) return false;
  for (libvint::IStage* stage : CGalleryScene::StagesOf(CGalleryScene::TableWindow())) {
    if (scene.Run().ClickShown(stage, kChatGroups, kEmotesGroup)) break;
  }
  return false;
}

bool OpenMenu(CGalleryScene& scene) {
  if (scene.TableShown(kMenu) != nullptr) return true;
  if (scene.Every(45)) scene.ClickTable("tableMainMenuButton");
  return false;
}

// The second cash game by stakes, the double's scripted table, opened from
// the lobby by clicks; its menu opened while he waits for a seat.
bool TableMenu(CGalleryScene& scene) {
  SRouteState& state = State();
  if (!state.opener) state.opener = std::make_unique<e2etest::CCashTableOpener>(scene.Run());
  if (!state.opener || !state.opener->Step(scene.Lobby())) return false;
  if (scene.TableShown("tablePlayersWaitingScreen") == nullptr) return false;
  return OpenMenu(scene);
}

// "Hand rankings" is the menu's first entry.
bool HandRankings(CGalleryScene& scene) {
  if (scene.TableShown(kRankings) != nullptr) return true;
  if (!OpenMenu(scene)) return false;
  if (scene.Every(30)) ClickMenuRow(scene, 0);
  return false;
}

// He takes the seat the double offers and buys in; the chat's button opens it.
bool Chat(CGalleryScene& scene) {
  if (scene.First()) scene.Double().Control("POST", "cash-table", R"({"seat": true})");
  if (!CloseTablePopup(scene, kRankings, "tableHandRankingPopupCloseButton")) return false;
  if (scene.TableShown(kChat) != nullptr) return ChatShowsEmotes(scene);
  if (scene.TableShown(kBuyIn) != nullptr) {
    if (scene.Every(15)) scene.ClickTable(kBuyIn);
    return false;
  }
  if (scene.Every(30)) scene.ClickTable("pokerTableChatOpenButton");
  return false;
}

// The table's exit button offers to leave or to sit out.
bool LeaveMenu(CGalleryScene& scene) {
  if (!CloseTablePopup(scene, kChat, "tableChatPopupButtonClose")) return false;
  if (scene.TableShown(kLeaveMenu) != nullptr) return true;
  if (scene.Every(30)) scene.ClickTable("tndPokerTableExitButton");
  return false;
}

// Closing the table's window, as its frame's close button does, asks first.
bool LeaveQuestion(CGalleryScene& scene) {
  if (!EscapeTablePopup(scene, kLeaveMenu)) return false;
  if (scene.TableShown(kQuestion) != nullptr) return true;
  if (scene.Every(60)) scene.Run().AskToClose(CGalleryScene::TableWindow());
  return false;
}

}  // namespace

SGalleryRoute TablePopupsRoute() {
  return {"table-popups",
          {"--tournaments", "0"},
          {
              {"table-menu", EGalleryWindow::kTable, TableMenu},
              Closing({"table-hand-rankings", EGalleryWindow::kTable, HandRankings},
                      {kRankings, "tableHandRankingPopupCloseButton", true}),
              Closing({"table-chat", EGalleryWindow::kTable, Chat, kChat}, {kChat, "tableChatPopupButtonClose", true}),
              // The leave menu has no close control of its own.
              Closing({"table-leave-menu", EGalleryWindow::kTable, LeaveMenu}, {kLeaveMenu, "", true}),
              {"table-leave-question", EGalleryWindow::kTable, LeaveQuestion, "tableFullScreenMsgBox"},
          },
          [](COperatorDouble& operatorDouble) {
            State() = SRouteState{};
            operatorDouble.Control("POST", "cash-table", R"({"hold": true})");
          }};
}
