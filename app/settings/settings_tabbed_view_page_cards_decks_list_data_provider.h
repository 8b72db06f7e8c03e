#pragma once

#include "app/settings/settings_tabbed_view_page_cards_grid_data_provider.h"

// The cards page's grid of card decks, three to a row; a deck's thumbnail
// is the texture named by the row tag's "cardDecksThumbTexturePrefix"
// (default "pokerDeckThumb-") followed by the deck id. Owned by the cards
// page; threads as its base.
class CSettingsTabbedViewPageCardsDecksListDataProvider : public CSettingsTabbedViewPageCardsGridDataProvider {
 public:
  static constexpr int32_t kColumns = 3;

  CSettingsTabbedViewPageCardsDecksListDataProvider() : CSettingsTabbedViewPageCardsGridDataProvider(kColumns) {}

 protected:
  TTndString<char> ThumbnailOf(const SItem& item, const CTndVariant& rowTag) override;
};
