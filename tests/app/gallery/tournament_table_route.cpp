#include "tests/app/gallery/tournament_table_route.h"

#include <initializer_list>
#include <memory>
#include <mutex>

#include "app/lobby/talmir_lobby.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/schedule_registration.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"

namespace {

using jsontest::Member;
using tndpokerlib::CMttPokerTableLibBase;
using tndpokerlib::CTndPokerTablePlayerContainer;

// The dealer's "Dealer Rebuy": rebuys in its first three levels, the add-on at its first break.
constexpr uint64_t kRebuyTournament = 990002;
constexpr const char* kFold = "buttonTablePlayerActionFold";
constexpr const char* kCheck = "buttonTablePlayerActionCheck";
constexpr const char* kBuyDialog = "mttRebuyAddonPopup";
constexpr const char* kBreakPopup = "mttTableBreakAdvancedPopup";

// What the route's steps keep between frames: made anew at its first step.
struct SRouteState {
  std::unique_ptr<CScheduleRegistration> registration;
  bool registered = false;
};

SRouteState& State() {
  static SRouteState state;
  return state;
}

// The hero's table as the dealer's control reports it; empty before it plays.
CTndVariant DealerTable(CGalleryScene& scene) {
  const CTndVariant dealer = jsontest::ParseJson(scene.Double().Control("GET", "dealer", ""));
  const CTndVariant& tables = Member(dealer, "tables");
  if (tables.GetType() != CTndVariant::TYPE_VECTOR || tables.GetVector().empty()) return CTndVariant();
  return *tables.GetVector().front();
}

void Dealer(CGalleryScene& scene, const char* request) { scene.Double().Control("POST", "dealer", request); }

// The hero's turn answered with the first of the buttons that shows.
bool Act(CGalleryScene& scene, std::initializer_list<const char*> buttons) {
  for (const char* name : buttons) {
    if (scene.TableShown(name) != nullptr) return scene.ClickTable(name);
  }
  return false;
}

// A real click on the rebuy mark of the hero's seat; false while it does not show.
bool ClickRebuyMark(CGalleryScene& scene, int32_t heroSeat) {
  const std::shared_ptr<CMttPokerTableLibBase> table = e2etest::FirstListedModuleOf<CMttPokerTableLibBase>();
  if (!table) return false;
  libvint::IStage* stage = nullptr;
  std::shared_ptr<libvint::CDisplayObject> area;
  {
    const std::lock_guard lock(table->GetModuleMutex());
    for (uint32_t i = 0; i < table->GetSeatViewCount() && !area; ++i) {
      std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> view;
      if (!table->GetPlayerContainer(static_cast<int32_t>(i), view) || !view) continue;
      auto* seat = dynamic_cast<CTndPokerTablePlayerContainer*>(view.get());
      if (seat == nullptr || seat->GetPlayerIndex() != heroSeat || seat->GetParts() == nullptr) continue;
      const tndpokerlib::SPlayerContainerParams& parts = *seat->GetParts();
      if (!parts.rebuyArea || !parts.rebuyArea->IsVisible() || !parts.rebuyImage || !parts.rebuyImage->IsVisible())
        continue;
      stage = parts.stage;
      area = parts.rebuyArea;
    }
  }
  platform::SPoint point;
  if (!area || !scene.Run().ScreenPointOfObject(stage, area.get(), 0.5f, 0.5f, point)) return false;
  scene.Run().Click(point);
  return true;
}

// Registered by clicks, the table opens at the tournament's start and seats
// him; the dealer holds the first hand.
bool Waiting(CGalleryScene& scene) {
  SRouteState& state = State();
  if (scene.First()) state = SRouteState{std::make_unique<CScheduleRegistration>(scene.Run(), kRebuyTournament)};
  if (!state.registered) {
    state.registered = state.registration != nullptr && state.registration->Step(scene.Lobby());
    return false;
  }
  if (scene.TableShown("tableCardsScene") == nullptr || !scene.Every(15)) return false;
  return Member(DealerTable(scene), "heroSeat").GetType() != CTndVariant::TYPE_EMPTY;
}

bool HeroTurn(CGalleryScene& scene) {
  if (scene.First()) Dealer(scene, R"({"deal": true})");
  return scene.TableShown(kFold) != nullptr;
}

// He folds; after the hand, at or under the starting stack, his seat's mark
// opens the rebuy. A hand he won leaves him above it: one more is dealt.
bool RebuyOffer(CGalleryScene& scene) {
  if (scene.TableShown(kBuyDialog) != nullptr) return true;
  if (!scene.Every(30)) return false;
  if (Act(scene, {kFold})) return false;
  const CTndVariant table = DealerTable(scene);
  if (!Member(table, "held").ToBool() || Member(table, "turn").GetType() == CTndVariant::TYPE_MAP) return false;
  if (ClickRebuyMark(scene, Member(table, "heroSeat").ToInt32())) return false;
  if (scene.Every(120)) Dealer(scene, R"({"deal": true})");
  return false;
}

// He takes the rebuy; the table waits for the other tables.
bool Notice(CGalleryScene& scene) {
  if (scene.TableShown("mttNotificationSimplePopup") != nullptr) return true;
  if (!scene.Every(30)) return false;
  if (scene.TableShown(kBuyDialog) != nullptr) {
    scene.ClickTable("mttRebuyAddonPopupButtonBuyIn");
    return false;
  }
  if (scene.Every(60)) Dealer(scene, R"({"notice": "waitforplayers"})");
  return false;
}

// Play goes on, he checks or folds, to the first break, where the add-on is offered.
bool AddOnOffer(CGalleryScene& scene) {
  if (scene.First()) Dealer(scene, R"({"hold": false})");
  if (scene.TableShown(kBuyDialog) != nullptr) {
    const std::shared_ptr<CMttPokerTableLibBase> table = e2etest::FirstListedModuleOf<CMttPokerTableLibBase>();
    const std::lock_guard lock(table->GetModuleMutex());
    if (table->IsAddOnAvailable() && !table->CanRebuy()) return true;
  }
  if (scene.Every(20)) Act(scene, {kCheck, kFold});
  return false;
}

// He takes the add-on: the break popup counts down to play.
bool Break(CGalleryScene& scene) {
  if (scene.TableShown(kBuyDialog) == nullptr) return scene.TableShown(kBreakPopup) != nullptr;
  if (scene.Every(30)) scene.ClickTable("mttRebuyAddonPopupButtonBuyIn");
  return false;
}

}  // namespace

SGalleryRoute TournamentTableRoute() {
  return {"mtt-table",
          {"--tournaments", "4", "--dealer", "--fast", "--seed", "7", "--mtt-start-delay", "1", "--turn-seconds", "60",
           "--mtt-entrants", "4", "--mtt-break-seconds", "40"},
          {
              {"mtt-table-waiting", EGalleryWindow::kTable, Waiting},
              {"mtt-table-hero-turn", EGalleryWindow::kTable, HeroTurn},
              {"mtt-table-rebuy", EGalleryWindow::kTable, RebuyOffer},
              {"mtt-table-notice", EGalleryWindow::kTable, Notice},
              {"mtt-table-addon", EGalleryWindow::kTable, AddOnOffer},
              {"mtt-table-break", EGalleryWindow::kTable, Break},
          },
          [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "dealer", R"({"hold": true})"); }};
}

SGalleryRoute NineSeatTournamentTableRoute() {
  return {"mtt-nine",
          {"--tournaments", "4", "--dealer", "--fast", "--seed", "7", "--mtt-start-delay", "1", "--turn-seconds", "60",
           "--mtt-entrants", "9", "--mtt-seats", "9"},
          {
              {"mtt-nine-table-waiting", EGalleryWindow::kTable, Waiting},
              {"mtt-nine-table-hero-turn", EGalleryWindow::kTable, HeroTurn},
          },
          [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "dealer", R"({"hold": true})"); }};
}
