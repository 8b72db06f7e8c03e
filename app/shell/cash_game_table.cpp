#include "app/shell/cash_game_table.h"

void CCashGameTable::BuildUIStage(libvint::IStage* stage) {
  CCashGameTableLibBase::BuildUIStage(stage);
  CreateCombinedPromotionsView();
}
