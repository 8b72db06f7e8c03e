#include "tndpokerlib/popups/buyin/buyin_popup_factories.h"

#include <memory>

#include "tndpokerlib/popups/buyin/lumora20_cash_game_buy_in_popup.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"
#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

void TndRegisterBuyInPopupFactories(STndTableControlFactories& factories) {
  factories.cashGameBuyInPopup = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerCashGameBuyInPopup>(&table);
  };
  factories.fastCashBuyInPopup = [](ITndPokerTable& table) {
    return std::make_shared<CLumora20CashGameBuyInPopup>(&table);
  };
  factories.sngBuyInPopup = [](ITndPokerTable&) { return std::make_shared<CTndPokerSngBuyInPopup>(); };
}

}  // namespace tndpokerlib
