#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/views/ibingo_promo_view_history_list_data_provider.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
}  // namespace libvint

namespace tndpokerlib {

// The bingo page's history: every finished board of the player as a cell
// with its tier and date, its cards (the collected ones highlighted), the
// prizes won and an expired mark, several cells to a list row, in the
// server's order. Reads the page's bingo item and settings through the
// page on every call and keeps no records. Owned by the bingo page; message
// thread, called by the page and its history list.
class CBingoPromoViewHistoryListDataProvider : public IBingoPromoViewHistoryListDataProvider {
 public:
  // The nine parts of a cell; the card image, prize image and prize value
  // are found under a child of their container.
  struct SPatterns {
    TTndString<char> textHeader;
    TTndString<char> containerBoardCardsBackgrounds;
    TTndString<char> containerBoardCards;
    TTndString<char> imagePokerCard;
    TTndString<char> containerPrizeHighlight;
    TTndString<char> containerPrizeTexts;
    TTndString<char> imagePrize;
    TTndString<char> textPrizeValue;
    TTndString<char> containerExpired;
  };

  CBingoPromoViewHistoryListDataProvider() = default;

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;
  // Reads prefix + "DataProviderConfig", "ItemLandscape" and "ItemPortrait"
  // of `params`; false without a page or without them.
  bool Init(const CBingoPromoViewPage* page, const CTndVariant& params, const TTndString<char>& prefix) override;
  // Tells the list only when the orientation changes.
  void SetOrientation(uint32_t orientation) override;
  // Reads the tier names again after a change of language or of the tier count.
  void UpdateTierNames() override;
  virtual int32_t GetItemsPerRow() const;

  const std::vector<TTndString<char>>& GetTierNames() const { return m_tierNames; }
  const SPatterns& GetPatterns(size_t index) const { return m_patterns[index]; }

 private:
  // One cell from history record `index`; hidden without one.
  void FillCell(libvint::CDisplayObject& cell, int32_t index, const TTndString<char>& deck);

  const CBingoPromoViewPage* m_page = nullptr;
  CTndVariant m_landscapeItem;
  CTndVariant m_portraitItem;
  // Portrait first, then landscape.
  int32_t m_itemsPerRow[2] = {3, 3};
  std::vector<TTndString<char>> m_tierNames;
  TTndString<char> m_tierNamesLanguage;
  int32_t m_tierNamesCount = -1;
  uint32_t m_orientation = 2;
  SPatterns m_patterns[2];
  libvint::CLangLocalizer* m_localizer = nullptr;
};

// A bingo cell's date: the record's server seconds in the user's zone,
// "%d-%m-%y %H:%M", a no-break space and the zone's abbreviation.
TTndString<char> TndFormatBingoHistoryDate(uint64_t timestamp);

}  // namespace tndpokerlib
