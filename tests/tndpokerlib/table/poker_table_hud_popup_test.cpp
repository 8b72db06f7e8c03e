#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/tndpokerlib/table/seats/hud_service_double.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/hud_view_factories.h"
#include "tndpokerlib/table/seats/poker_table_hud_stats_popup.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/table/seats/seat_view_factories.h"

namespace tabletest {
namespace {

// A headless table with the real seat views and HUD views, on a HUD-service
// double: a click on a seat's avatar reaches the table as the seat view's
// 109242, and the table opens the statistics popup on that seat's player.
class PokerTableHudPopupTest : public CTableHandTest {
 protected:
  void SetUp() override {
    CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    m_savedSeatFactories = tndpokerlib::TndGetSeatChildFactories();
    libvint::RegisterWidgetCreators(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
    tndpokerlib::TndRegisterPokerControlTypes(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
    m_hud->everyTable = true;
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
    factories.hudStatsPopup = [this, make = views.hudStatsPopup](tndpokerlib::ITndPokerTable& table) {
      auto popup = make(table);
      m_popup = std::dynamic_pointer_cast<tndpokerlib::CTndPokerTableHUDStatsPopup>(popup);
      return popup;
    };
    factories.hudHoverPopup = views.hudHoverPopup;
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    m_popup.reset();
    m_seats.clear();
    CTableHandTest::TearDown();
    tndpokerlib::TndSetSeatChildFactories(m_savedSeatFactories);
    tndpokerlib::TndReleasePokerServiceContainer();
  }

  std::shared_ptr<seatstest::CHUDServiceDouble> m_hud = std::make_shared<seatstest::CHUDServiceDouble>();
  std::vector<std::shared_ptr<tndpokerlib::CTndPokerTablePlayerContainer>> m_seats;
  std::shared_ptr<tndpokerlib::CTndPokerTableHUDStatsPopup> m_popup;
  tndpokerlib::STndSeatChildFactories m_savedSeatFactories;
};

TEST_F(PokerTableHudPopupTest, AnAvatarClickOpensThePopupOnThatSeatsPlayer) {
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  DeliverScriptUntil(*table, "cash_hand.jsonl", "flop");
  std::shared_ptr<libvint::CDisplayObject> avatar;
  TTndString<char> alias;
  {
    const std::lock_guard lock(table->GetModuleMutex());
    // The first seated opponent.
    for (const auto& seat : m_seats) {
      const auto* state = table->GetDataTableState()->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()));
      if (state == nullptr || state->GetName().empty() || state->IsHero() || seat->GetParts() == nullptr) continue;
      avatar = seat->GetParts()->avatar;
      alias = state->GetName();
      break;
    }
    EXPECT_FALSE(table->IsHudPopupShown());
    tndpokerlib::SHUDPlayerStats stats;
    stats.vpip = 31.0f;
    m_hud->stats[{table->GetParameters()->tableId, alias.c_str()}] = stats;
  }
  ASSERT_TRUE(avatar);
  ASSERT_FALSE(alias.empty());
  // The release on the avatar as the engine sends it, from the avatar
  // through the table's window to its seat; the seat's 109242 then travels
  // through the window to the table.
  m_window->PostMessage(avatar, 514, CTndVariant());
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(table->GetModuleMutex());
    return table->IsHudPopupShown();
  }));
  const std::lock_guard lock(table->GetModuleMutex());
  ASSERT_TRUE(m_popup);
  const auto* parts = m_popup->GetCurrentParts();
  ASSERT_NE(parts, nullptr);
  ASSERT_NE(parts->aliasText, nullptr);
  EXPECT_EQ(std::string(parts->aliasText->GetText().c_str()), alias.c_str());
  EXPECT_EQ(m_popup->GetPage(), 0) << "a live table opens the statistics page";
  EXPECT_EQ(m_hud->level2Requests, std::vector<std::string>{alias.c_str()});
  EXPECT_FALSE(table->IsNoteEditorFocused());
}

}  // namespace
}  // namespace tabletest
