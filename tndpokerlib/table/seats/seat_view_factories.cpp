#include "tndpokerlib/table/seats/seat_view_factories.h"

#include <memory>

#include "tndpokerlib/table/seats/poker_table_background_ctrl.h"
#include "tndpokerlib/table/seats/poker_table_cards_container.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_main_pot.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_side_pot.h"
#include "tndpokerlib/table/seats/poker_table_hand_strength_ctrl.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/poker_table_players_waiting_screen.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

void TndRegisterSeatViewFactories(STndTableControlFactories& factories) {
  factories.cardsContainer = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerTableCardsContainer>(&table);
  };
  factories.chipStackPot = [](ITndPokerTable& table, bool mainPot) -> std::shared_ptr<ITndPokerTableChipStackPot> {
    if (mainPot) return std::make_shared<CTndPokerTableChipStackMainPot>(&table);
    return std::make_shared<CTndPokerTableChipStackSidePot>(&table);
  };
  factories.background = [](ITndPokerTable&) { return std::make_shared<CTndPokerTableBackgroundCtrl>(); };
  factories.handStrength = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerTableHandStrengthCtrl>(&table);
  };
  factories.playerContainer = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerTablePlayerContainer>(&table);
  };
  factories.playersWaitingScreen = [](ITndPokerTable&) {
    return std::make_shared<CTndPokerTablePlayersWaitingScreen>();
  };
}

}  // namespace tndpokerlib
