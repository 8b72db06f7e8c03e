#include "tndpokerlib/table/seats/emotion_view_factories.h"

#include <memory>

#include "tndpokerlib/table/seats/poker_table_player_emotion_widget.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"

namespace tndpokerlib {

void TndRegisterEmotionViewFactories() {
  STndSeatChildFactories seats = TndGetSeatChildFactories();
  seats.emotionWidget = [](ITndPokerTable&) -> std::shared_ptr<ITndSeatEmotionWidget> {
    return std::make_shared<CTndPokerTablePlayerEmotionWidget>();
  };
  TndSetSeatChildFactories(seats);
}

}  // namespace tndpokerlib
