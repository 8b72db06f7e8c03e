#pragma once

#include "app/bonusshop/bonus_shop_bundles_list_view_data_provider_base.h"

// The play-bonus tiles, four per row (three in portrait); a bundle the
// balance does not cover is drawn at "alphaContainerNonActive" (0.5), the
// others at "alphaContainerActive" (1.0).
// Owned by its page; GetView runs on the thread that lays the list out,
// with the stage locked.
class CPlayBonusBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProviderBase {
 public:
  CPlayBonusBonusShopBundlesListViewDataProvider();

 protected:
  void ReadConfiguration(const CTndVariant& configuration) override;
  void FillTile(libvint::CDisplayObject& tile, const SBundleRow& row, bool affordable) override;

 private:
  float m_affordableAlpha = 1.0f;
  float m_unaffordableAlpha = 0.5f;
};
