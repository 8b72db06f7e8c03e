#pragma once

#include "app/bonusshop/bonus_shop_bundles_list_view_data_provider_base.h"
#include "foundation/string.h"

// The cash-game ticket tiles, three per row (two in portrait): the game
// label with its picture "imageCashGameLabel" (or the second name), the
// flops left ("langIdFlopsLeft", "{0}" = the required flops) and the
// "imageDisabledOverlay" over a bundle the balance does not cover.
// Owned by its page; GetView runs on the thread that lays the list out,
// with the stage locked.
class CCashGamesBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProviderBase {
 public:
  CCashGamesBonusShopBundlesListViewDataProvider();
  // Resolves the flops-left text again before telling the lists.
  void NotifyDataSetChanged() override;

 protected:
  void ReadConfiguration(const CTndVariant& configuration) override;
  void FillTile(libvint::CDisplayObject& tile, const SBundleRow& row, bool affordable) override;

 private:
  void ResolveFlopsLeftText();

  TTndString<char> m_flopsLeftLangId;
  TTndString<char> m_flopsLeftText;
};
