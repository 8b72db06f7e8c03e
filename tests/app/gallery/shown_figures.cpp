#include "tests/app/gallery/shown_figures.h"

#include <memory>
#include <mutex>
#include <string>

#include "app/selectors/lobby_games_selector_mtt_list_data_provider.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/gallery/dealer_play.h"
#include "tests/app/gallery/figure_check.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"

namespace {

using jsontest::Member;

// The kinds of the client's amounts: an amount as the lobby's balance and a
// buy-in show it, a prize pool's, and the bonus shop's points.
constexpr int32_t kAmountKind = 0;
constexpr int32_t kPrizePoolKind = 1;
constexpr int32_t kPointsKind = 10;

// The my-tickets view's category rows by their captions, with the double's
// kind of tickets each counts; a sub-category's row shows only under its
// category's page.
struct STicketRow {
  const char* caption;
  const char* kind;
  bool subCategory;
};
constexpr STicketRow kTicketRows[] = {
    {"Cash games", "cash", false}, {"Jackpot sit-and-go", "jackpot", false},
    {"Sit-and-go", "sng", false},  {"Regular", "regular", true},
    {"Turbo", "turbo", true},      {"Tournaments", "tournaments", false},
};
constexpr const char* kTicketList = "ticketsViewFilterList";
// Rows beyond the categories the view lists.
constexpr int32_t kMostTicketRows = 16;

CTndVariant Figures(CGalleryScene& scene, const std::string& query = "") {
  return jsontest::ParseJson(scene.Double().Control("GET", "figures" + query, ""));
}

std::string Euro(int64_t cents, int32_t kind) {
  const tndpokerlib::CTndPokerCurrencyFormatter* formatter = tndpokerlib::TndGetCurrencyFormatter();
  return formatter == nullptr ? std::to_string(cents) : formatter->FormatEuro(cents, kind).c_str();
}

void ExpectBalance(CGalleryScene& scene, CFigureCheck& check, const CTndVariant& figures) {
  check.Expect(scene.Main(), "lobbyBalanceWidgetBalanceText", Euro(Member(figures, "balance").ToInt64(), kAmountKind));
}

// The object's path from its nearest named parent (itself when named), as
// the layout check names an unnamed child: "tablePlayerPos0/#0/#2/#1". The stage locked.
std::string PathOf(const libvint::CDisplayObject& object) {
  std::string path;
  const libvint::CDisplayObject* node = &object;
  while (node != nullptr && node->GetName().empty()) {
    const auto* parent = dynamic_cast<const libvint::CDisplayObject*>(node->GetParent());
    if (parent == nullptr) return "";
    int32_t index = 0;
    while (index < parent->GetNumChildren() && parent->GetChildObjectAt(index) != node) ++index;
    path = "/#" + std::to_string(index) + path;
    node = parent;
  }
  return node == nullptr ? "" : node->GetName().c_str() + path;
}

// The seat view of the server seat, or null.
tndpokerlib::CTndPokerTablePlayerContainer* SeatOf(tndpokerlib::CTndPokerTableBase& table, int32_t seat) {
  for (uint32_t i = 0; i < table.GetSeatViewCount(); ++i) {
    std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> view;
    if (!table.GetPlayerContainer(static_cast<int32_t>(i), view) || !view) continue;
    auto* container = dynamic_cast<tndpokerlib::CTndPokerTablePlayerContainer*>(view.get());
    if (container != nullptr && container->GetPlayerIndex() == seat) return container;
  }
  return nullptr;
}

// The schedule's expanded tournament, 0 while none is; its list may be
// hidden under the tournament's lobby.
uint64_t ExpandedTournament(libvint::IStage* stage) {
  if (stage == nullptr) return 0;
  const tndpokerlib::CTndStageLock lock(stage);
  auto* list = dynamic_cast<libvint::CListView*>(stage->FindObjectByName("mttScheduleListView"));
  auto* rows =
      list == nullptr ? nullptr : dynamic_cast<CLobbyGamesSelectorMttListDataProvider*>(list->GetDataProvider().get());
  return rows == nullptr ? 0 : rows->GetExpandedTournamentId();
}

}  // namespace

void ExpectLobbyBalance(CGalleryScene& scene, CFigureCheck& check) { ExpectBalance(scene, check, Figures(scene)); }

void ExpectBalancePopup(CGalleryScene& scene, CFigureCheck& check) {
  const CTndVariant figures = Figures(scene);
  ExpectBalance(scene, check, figures);
  constexpr const char* kPopupBalance = "lobbyBalanceWidgetPopupBalanceText";
  libvint::IStage* stage = scene.Shown(scene.Modal(), kPopupBalance) ? scene.Modal() : scene.Main();
  check.Expect(stage, kPopupBalance, Euro(Member(figures, "balance").ToInt64(), kAmountKind));
}

void ExpectBonusPoints(CGalleryScene& scene, CFigureCheck& check) {
  const CTndVariant figures = Figures(scene);
  ExpectBalance(scene, check, figures);
  const tndpokerlib::CTndPokerCurrencyFormatter* formatter = tndpokerlib::TndGetCurrencyFormatter();
  const int64_t points = Member(figures, "bonusPoints").ToInt64();
  check.Expect(scene.Main(), "bonusShopViewTextBonusPointsValue",
               formatter == nullptr ? std::to_string(points) : formatter->FormatCredits(points, kPointsKind).c_str());
}

void ExpectTicketCounts(CGalleryScene& scene, CFigureCheck& check) {
  const CTndVariant figures = Figures(scene);
  ExpectBalance(scene, check, figures);
  for (const STicketRow& row : kTicketRows) {
    const std::string count = std::to_string(Member(Member(figures, "tickets"), row.kind).ToInt64());
    std::string path;
    for (int32_t i = 0; i < kMostTicketRows; ++i) {
      const std::string at = std::string(kTicketList) + "/#" + std::to_string(i) + "/#0";
      if (CFigureCheck::ShownText(scene.Main(), at + "/#1") == row.caption) path = at + "/#2";
    }
    if (path.empty() && row.subCategory) continue;
    check.Expect(scene.Main(), path.empty() ? std::string("the row \"") + row.caption + "\" of " + kTicketList : path,
                 count);
  }
}

void ExpectHeroStack(CGalleryScene& scene, CFigureCheck& check) {
  ExpectLobbyBalance(scene, check);
  const CTndVariant dealer = CDealerPlay::Table(scene);
  const CTndVariant& stacks = Member(dealer, "stacks");
  const int64_t hero = Member(dealer, "heroSeat").ToInt64();
  const auto table = e2etest::FirstListedModuleOf<tndpokerlib::CTndPokerTableBase>();
  if (!table || stacks.GetType() != CTndVariant::TYPE_VECTOR || hero < 0 ||
      static_cast<size_t>(hero) >= stacks.Count()) {
    check.Expect(nullptr, "the hero's seat", "a seat at the dealer's table");
    return;
  }
  std::string figure;
  std::shared_ptr<libvint::CTextField> text;
  libvint::IStage* stage = nullptr;
  {
    const std::lock_guard lock(table->GetModuleMutex());
    figure = table->FormatAmount(stacks.GetVector()[static_cast<size_t>(hero)]->ToInt64(), 0, 1).c_str();
    tndpokerlib::CTndPokerTablePlayerContainer* seat = SeatOf(*table, static_cast<int32_t>(hero));
    const tndpokerlib::SPlayerContainerParams* parts = seat == nullptr ? nullptr : seat->GetParts();
    if (parts != nullptr) {
      text = parts->balanceText;
      stage = parts->stage;
    }
  }
  if (!text || stage == nullptr) {
    check.Expect(nullptr, "the hero's seat", figure);
    return;
  }
  // Not under the module's lock: a thread of the client's taking the two the
  // other way round would wait on this one.
  const tndpokerlib::CTndStageLock stageLock(stage);
  check.Expect(stage, PathOf(*text), figure);
}

void ExpectTournament(CGalleryScene& scene, CFigureCheck& check) {
  const uint64_t trid = ExpandedTournament(scene.Main());
  const CTndVariant figures = Figures(scene, "?trid=" + std::to_string(trid));
  ExpectBalance(scene, check, figures);
  const CTndVariant& tournament = Member(figures, "tournament");
  if (tournament.GetType() != CTndVariant::TYPE_MAP) {
    check.Expect(nullptr, "tournament " + std::to_string(trid), "a tournament of the double's list");
    return;
  }
  const int64_t pool = Member(tournament, "prizePool").ToInt64() + Member(tournament, "bountyPrizes").ToInt64();
  check.Expect(scene.Main(), "mttSpecificLobbyViewTextBuyInValue",
               Euro(Member(tournament, "buyIn").ToInt64(), kAmountKind));
  check.Expect(scene.Main(), "mttSpecificLobbyViewTextPrizePoolValue", Euro(pool, kPrizePoolKind));
}
