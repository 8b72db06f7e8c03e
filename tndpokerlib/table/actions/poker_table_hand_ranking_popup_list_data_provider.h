#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

// The rows of the hand-ranking popup: one per entry of
// "defPopupHandRankingListItems" (its "textures" the example cards), made
// from "defPopupHandRankingListItemObjLandscape" or "…Portrait": child "0"
// hidden, child "1" the card images ("<deck>/card-<code>", "back" in black and
// white past the listed cards), child "2" the name
// "handRankingPopup.text.combination%d" counting down to 0 on the last row,
// coloured by its tag's "textColor". A static reference card: no hand is
// evaluated. Owned by its popup; rows are made on the table window's message
// thread, the deck and orientation guarded by the provider's mutex.
class CTndPokerTableHandRankingPopupListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  // False unless the items are a list, the landscape row a record and the
  // portrait row a record or absent.
  virtual bool LoadConfig(const CTndVariant& definitions);
  virtual void SetCardDeck(const TTndString<char>& deckPath);
  virtual void SetOrientation(int32_t orientation);

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

  TTndString<char> GetCardDeck() const;

 private:
  mutable std::recursive_mutex m_mutex;
  CTndVariant m_landscapeRow;
  CTndVariant m_portraitRow;
  CTndVariant m_combinations;
  TTndString<char> m_cardDeck;
  int32_t m_orientation = 2;
};
