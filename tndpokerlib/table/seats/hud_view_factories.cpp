#include "tndpokerlib/table/seats/hud_view_factories.h"

#include <memory>

#include "tndpokerlib/table/seats/poker_table_hud_stats_hover_info_box.h"
#include "tndpokerlib/table/seats/poker_table_hud_stats_popup.h"
#include "tndpokerlib/table/seats/poker_table_player_hud_elements.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

void TndRegisterHUDViewFactories(STndTableControlFactories& factories) {
  STndSeatChildFactories seats = TndGetSeatChildFactories();
  seats.hudElements = [](ITndPokerTable& table, int32_t seatIndex) -> std::shared_ptr<ITndSeatHUDElements> {
    return std::make_shared<CTndPokerTablePlayerHUDElements>(&table, seatIndex);
  };
  TndSetSeatChildFactories(seats);
  factories.hudHoverPopup = [](ITndPokerTable&) { return std::make_shared<CTndPokerTableHUDStatsHoverInfoBox>(); };
  factories.hudStatsPopup = [](ITndPokerTable& table) { return std::make_shared<CTndPokerTableHUDStatsPopup>(&table); };
}

}  // namespace tndpokerlib
