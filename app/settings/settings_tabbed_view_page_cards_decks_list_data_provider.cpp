#include "app/settings/settings_tabbed_view_page_cards_decks_list_data_provider.h"

#include "foundation/record_members.h"

TTndString<char> CSettingsTabbedViewPageCardsDecksListDataProvider::ThumbnailOf(const SItem& item,
                                                                                const CTndVariant& rowTag) {
  return TndRecord::TextMember(rowTag, "cardDecksThumbTexturePrefix", "pokerDeckThumb-") + item.id;
}
