#pragma once

#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"

// The cash-voucher bundles (category type 5), with the bonus-points text
// and a close button that posts 210311 (the lobby closes the shop).
// Owned by the bonus shop view; called on the lobby window's message thread.
class CCashVoucherBonusShopBundlesViewPage : public CBonusShopBundlesViewPageBase {
 public:
  explicit CCashVoucherBonusShopBundlesViewPage(STalmirSelectorServices services);
  ~CCashVoucherBonusShopBundlesViewPage() override;

 protected:
  std::unique_ptr<SBundleRow> MakeRow(const CTndVariant& bundle, const CTndVariant& firstItem) override;
  std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> MakeProvider() override;
};
