#include "tests/app/gallery/dealer_play.h"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

#include "tests/app/e2e/listed_modules.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"

namespace {

using jsontest::Member;

constexpr int32_t kMaxSeats = 10;

// The hero's turn answered with the first of the buttons that shows.
bool Act(CGalleryScene& scene, std::initializer_list<const char*> buttons) {
  for (const char* name : buttons) {
    if (scene.TableShown(name) != nullptr) return scene.ClickTable(name);
  }
  return false;
}

}  // namespace

CTndVariant CDealerPlay::Table(CGalleryScene& scene) {
  const CTndVariant dealer = jsontest::ParseJson(scene.Double().Control("GET", "dealer", ""));
  const CTndVariant& tables = Member(dealer, "tables");
  if (tables.GetType() != CTndVariant::TYPE_VECTOR || tables.GetVector().empty()) return CTndVariant();
  return *tables.GetVector().front();
}

void CDealerPlay::Step(CGalleryScene& scene, EStyle style) {
  if (!scene.Every(10)) return;
  const CTndVariant table = Table(scene);
  const CTndVariant& turn = Member(table, "turn");
  if (turn.GetType() == CTndVariant::TYPE_MAP) {
    Answer(scene, turn, style);
    return;
  }
  if (Member(table, "held").ToBool() && scene.Every(60)) scene.Double().Control("POST", "dealer", R"({"deal": true})");
}

void CDealerPlay::Answer(CGalleryScene& scene, const CTndVariant& turn, EStyle style) {
  const int64_t aid = Member(turn, "aid").ToInt64();
  if (aid != m_aid) {
    // The buttons are laid out for the new turn a moment after it opens.
    m_aid = aid;
    m_amountSet = false;
    return;
  }
  if (!scene.Every(30)) return;
  if (style == EStyle::kCheckFold) {
    Act(scene, {"buttonTablePlayerActionCheck", "buttonTablePlayerActionFold"});
    return;
  }
  const bool mayRaise = Member(turn, "raise").GetType() == CTndVariant::TYPE_VECTOR;
  if (mayRaise && !m_amountSet) {
    m_amountSet = scene.ClickTable("betQuickButton3");
    return;
  }
  Act(scene, {"buttonTablePlayerActionRaise", "buttonTablePlayerActionBet", "buttonTablePlayerActionCall",
              "buttonTablePlayerActionCheck"});
}

bool CDealerPlay::AllInShown(CGalleryScene& scene) {
  for (int32_t seat = 0; seat < kMaxSeats; ++seat) {
    if (scene.TableShown("tablePlayerPos" + std::to_string(seat) + "EquityBox") != nullptr) return true;
  }
  return false;
}

bool CDealerPlay::ShowdownShown() {
  const std::shared_ptr<tndpokerlib::CTndPokerTableBase> table =
      e2etest::FirstListedModuleOf<tndpokerlib::CTndPokerTableBase>();
  if (!table) return false;
  const std::lock_guard lock(table->GetModuleMutex());
  tndpokerlib::CTndPokerDataTableState* state = table->GetDataTableState();
  if (state == nullptr) return false;
  for (uint32_t i = 0; i < state->GetPlayerStateCount(); ++i) {
    const tndpokerlib::CTndPokerTableDataPlayerState* seat = state->GetPlayerState(i);
    if (seat != nullptr && !seat->IsHero() && !seat->GetFinishedText().empty()) return true;
  }
  return false;
}

bool CDealerPlay::PlayToAllIn(CGalleryScene& scene) {
  if (AllInShown(scene)) return true;
  Step(scene, EStyle::kAllIn);
  return false;
}

bool CDealerPlay::PlayToShowdown(CGalleryScene& scene) {
  if (ShowdownShown()) return true;
  Step(scene, EStyle::kCheckFold);
  return false;
}
