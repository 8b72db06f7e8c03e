#pragma once

#include "app/bonusshop/bonus_shop_bundles_list_view_data_provider_base.h"

// The tournament ticket tiles, three per row (two in portrait): the bundle's
// name and the "imageDisabledOverlay" over a bundle the balance does not cover.
// Owned by its page; GetView runs on the thread that lays the list out,
// with the stage locked.
class CMttBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProviderBase {
 public:
  CMttBonusShopBundlesListViewDataProvider();

 protected:
  void FillTile(libvint::CDisplayObject& tile, const SBundleRow& row, bool affordable) override;
};
