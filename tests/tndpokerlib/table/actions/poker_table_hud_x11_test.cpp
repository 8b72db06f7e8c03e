#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "tests/support/json_variant.h"
#include "tests/tndpokerlib/table/seats/hud_service_double.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/hud_view_factories.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/poker_table_player_hud_elements.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/table/seats/seat_view_factories.h"

// After the rest: it brings Xlib's macros.
#include "tests/tndpokerlib/table/actions/table_x11_fixture.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace actionstest {
namespace {

using tndpokerlib::CTndPokerTablePlayerHUDElements;

// The table in its X11 window with the real seat views and HUD views on a
// HUD-service double in advanced mode: the pointer moved with XTest over a
// seat's statistic and its notes icon reaches the HUD as the engine's enter
// and leave, and the note shows as the window's tooltip.
class CHudX11Test : public CActionsX11Test {
 protected:
  void SetUp() override {
    CActionsX11Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_savedSeatFactories = tndpokerlib::TndGetSeatChildFactories();
    m_saved = true;
    m_hud->everyTable = true;
    m_hud->mode = 2;
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTableHUDServiceGuid, m_hud));
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::STndTableControlFactories views;
    tndpokerlib::TndRegisterSeatViewFactories(views);
    tndpokerlib::TndRegisterHUDViewFactories(views);
    factories.playerContainer = [this, make = views.playerContainer](tndpokerlib::ITndPokerTable& table) {
      auto seat = make(table);
      m_seats.push_back(std::dynamic_pointer_cast<tndpokerlib::CTndPokerTablePlayerContainer>(seat));
      return seat;
    };
    factories.hudStatsPopup = views.hudStatsPopup;
    factories.hudHoverPopup = views.hudHoverPopup;
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    m_seats.clear();
    CActionsX11Test::TearDown();
    if (m_saved) {
      tndpokerlib::TndSetSeatChildFactories(m_savedSeatFactories);
      tndpokerlib::TndReleasePokerServiceContainer();
    }
  }

  // The first opponent's HUD whose statistic and notes icon the pointer can
  // reach inside the window's client area; null while none can.
  CTndPokerTablePlayerHUDElements* ReachableHud(libvint::IStage* stage, platform::SPoint& statistic,
                                                platform::SPoint& notes) {
    const platform::SRect client = m_x11->Facts(m_window->GetNativeHandle())->client;
    const auto inside = [&](const platform::SPoint& point) {
      return point.x > client.left && point.x < client.right && point.y > client.top && point.y < client.bottom;
    };
    // The table's thread builds a HUD's parts under the stage's lock.
    const tndpokerlib::CTndStageLock lock(stage);
    for (const auto& seat : m_seats) {
      auto* hud = seat ? dynamic_cast<CTndPokerTablePlayerHUDElements*>(seat->GetHUDElements()) : nullptr;
      const auto* parts = hud ? hud->GetCurrentParts() : nullptr;
      if (parts == nullptr || parts->items.empty() || !parts->notes) continue;
      if (!ScreenPointOfObject(stage, parts->items[0].first.get(), 0.5f, 0.5f, statistic) ||
          !ScreenPointOfObject(stage, parts->notes.get(), 0.5f, 0.5f, notes)) {
        continue;
      }
      if (inside(statistic) && inside(notes)) return hud;
    }
    return nullptr;
  }
  // The tooltip window as the X server shows it: mapped or not.
  bool TooltipViewable() {
    const unsigned long xid = m_x11->HintWindow(m_window->GetNativeHandle());
    if (xid == 0) return false;
    m_x11->PointerPosition();
    XSync(m_peer, False);
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_peer, xid, &attributes) != 0 && attributes.map_state == IsViewable;
  }
  static int32_t HoverCount(CActionsTable& table, bool show) {
    int32_t count = 0;
    for (const CTndVariant& data : table.Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER)) {
      if (data.GetType() == CTndVariant::TYPE_MAP && jsontest::Member(data, "show").ToBool() == show) ++count;
    }
    return count;
  }

  std::shared_ptr<seatstest::CHUDServiceDouble> m_hud = std::make_shared<seatstest::CHUDServiceDouble>();
  std::vector<std::shared_ptr<tndpokerlib::CTndPokerTablePlayerContainer>> m_seats;
  tndpokerlib::STndSeatChildFactories m_savedSeatFactories;
  bool m_saved = false;
};

TEST_F(CHudX11Test, ThePointerEntersAndLeavesTheStatisticsAndTheNoteShowsAsTheTooltip) {
  std::shared_ptr<CActionsTable> table = OpenActionsTable(ScriptTable());
  ASSERT_TRUE(table);
  DeliverScriptUntil(*table, "cash_hand.jsonl", "flop");
  {
    const std::lock_guard lock(table->GetModuleMutex());
    const uint64_t tableId = table->GetParameters()->tableId;
    for (uint32_t seat = 0; seat < 10; ++seat) {
      const auto* state = table->GetDataTableState()->GetPlayerState(seat);
      if (state == nullptr || state->GetName().empty() || state->IsHero()) continue;
      tndpokerlib::SHUDPlayerStats stats;
      stats.hands = 40;
      stats.vpip = 31.0f;
      stats.pfr = 12.5f;
      m_hud->stats[{tableId, state->GetName().c_str()}] = stats;
      m_hud->notes[state->GetName().c_str()] = {"limps a lot", 0};
    }
  }
  CTndVariant arrived(TndVariantMap{});
  arrived.SetKey("tid", table->GetParameters()->tableId);
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_STATS_UPDATED, arrived);
  libvint::IStage* stage = table->GetGameStage();
  platform::SPoint statistic{};
  platform::SPoint notes{};
  ASSERT_TRUE(PassUntil([&] { return ReachableHud(stage, statistic, notes) != nullptr; }))
      << "no opponent's HUD inside the window";

  // Resting on a statistic shows the hover box after the delay; leaving it hides the box.
  platform::SPoint away{};
  // The panel shows for the hero's turn once the table handled the flop.
  ASSERT_TRUE(PassUntil([&] { return ScreenPointOf(PanelStage(), "tableActionUI", 0.5f, 0.1f, away); }));
  Move(away);
  // The HUD may still move with the table's layout: pointed at where it is now.
  ASSERT_TRUE(PassUntil([&] {
    if (HoverCount(*table, true) >= 1) return true;
    if (ReachableHud(stage, statistic, notes) != nullptr) Move(statistic);
    return false;
  })) << "the enter reached the HUD";
  const int32_t hides = HoverCount(*table, false);
  Move(away);
  ASSERT_TRUE(PassUntil([&] { return HoverCount(*table, false) > hides; })) << "the leave reached the HUD";

  // The notes icon carries the note as its tooltip, shown by the window while the pointer rests.
  EXPECT_FALSE(TooltipViewable());
  Move(notes);
  EXPECT_TRUE(PassUntil([&] { return TooltipViewable(); })) << "the note as the tooltip";
  Move(away);
  EXPECT_TRUE(PassUntil([&] { return !TooltipViewable(); })) << "leaving hides the tooltip";
}

}  // namespace
}  // namespace actionstest
