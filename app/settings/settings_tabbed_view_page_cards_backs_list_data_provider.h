#pragma once

#include "app/settings/settings_tabbed_view_page_cards_grid_data_provider.h"

// The cards page's grid of the current deck's card backs, four to a row,
// each shown by its thumbnail in the deck's atlas. Owned by the cards page;
// threads as its base.
class CSettingsTabbedViewPageCardsBacksListDataProvider : public CSettingsTabbedViewPageCardsGridDataProvider {
 public:
  static constexpr int32_t kColumns = 4;

  CSettingsTabbedViewPageCardsBacksListDataProvider() : CSettingsTabbedViewPageCardsGridDataProvider(kColumns) {}
};
