#pragma once

#include "app/bonusshop/bonus_shop_bundles_list_view_data_provider_base.h"
#include "foundation/string.h"

// The jackpot sit-and-go ticket tiles, three per row (two in portrait): the
// game-type label from the variant flags (bit 1 the "trad" text, bit 2 the
// "lumora" text of "triDoraTicketGameTypeLangidPrefix") and the
// "imageDisabledOverlay" over a bundle the balance does not cover.
// Owned by its page; GetView runs on the thread that lays the list out,
// with the stage locked.
class CTridoraBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProviderBase {
 public:
  CTridoraBonusShopBundlesListViewDataProvider();
  // The "trad" and "lumora" texts from the page's localizer; call with the
  // page locked (the pages do on every show and language load).
  void ResolveGameTypeLabels();

 protected:
  void ReadConfiguration(const CTndVariant& configuration) override;
  void FillTile(libvint::CDisplayObject& tile, const SBundleRow& row, bool affordable) override;

 private:
  TTndString<char> m_gameTypeLangIdPrefix;
  TTndString<char> m_tradText;
  TTndString<char> m_lumoraText;
};
