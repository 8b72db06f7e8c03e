#include "app/shell/cash_game_table.h"

#include "app/settings/settings_tabbed_view.h"
#include "app/shell/table_settings_popup.h"

void CCashGameTable::BuildUIStage(libvint::IStage* stage) {
  CCashGameTableLibBase::BuildUIStage(stage);
  CreateCombinedPromotionsView();
}

bool CCashGameTable::OnOpenSettings(const CTndVariant& data) {
  return TalmirOpenTableSettings(*this, DefinitionVariant(), m_settingsPopup, data);
}
