#pragma once

#include "app/bonusshop/bonus_shop_bundles_list_view_data_provider_base.h"

// The sit-and-go ticket tiles, three per row (two in portrait): the variant
// pictures "imageGameVariant0" (bit 1), "imageGameVariant1" (bit 2), their
// separator when both show, and the "imageDisabledOverlay" over a bundle
// the balance does not cover.
// Owned by its page; GetView runs on the thread that lays the list out,
// with the stage locked.
class CSngBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProviderBase {
 public:
  CSngBonusShopBundlesListViewDataProvider();

 protected:
  void FillTile(libvint::CDisplayObject& tile, const SBundleRow& row, bool affordable) override;
};
