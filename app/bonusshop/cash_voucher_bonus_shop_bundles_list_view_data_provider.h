#pragma once

#include "app/bonusshop/bonus_shop_bundles_list_view_data_provider_base.h"

// The cash-voucher tiles, four per row (three in portrait); a bundle the
// balance does not cover is drawn at "disabledImageAlphaValue" (0.5), the
// others at "enabledImageAlphaValue" (1.0).
// Owned by its page; GetView runs on the thread that lays the list out,
// with the stage locked.
class CCashVoucherBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProviderBase {
 public:
  CCashVoucherBonusShopBundlesListViewDataProvider();

 protected:
  void ReadConfiguration(const CTndVariant& configuration) override;
  void FillTile(libvint::CDisplayObject& tile, const SBundleRow& row, bool affordable) override;

 private:
  float m_affordableAlpha = 1.0f;
  float m_unaffordableAlpha = 0.5f;
};
