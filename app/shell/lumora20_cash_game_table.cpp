#include "app/shell/lumora20_cash_game_table.h"

#include "app/settings/settings_tabbed_view.h"
#include "app/shell/table_settings_popup.h"

CLumora20CashGameTable::~CLumora20CashGameTable() { TalmirReleaseTableSettings(m_settingsPopup); }

bool CLumora20CashGameTable::OnOpenSettings(const CTndVariant& data) {
  return TalmirOpenTableSettings(*this, DefinitionVariant(), m_settingsPopup, data);
}
