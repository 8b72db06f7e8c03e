#pragma once

#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"

// The sit-and-go ticket bundles (category type 3): variant flags from the
// bundles' tags and the "SNG" queues of their value.
// Owned by the bonus shop view; called on the lobby window's message thread.
class CSngBonusShopBundlesViewPage : public CBonusShopBundlesViewPageBase {
 public:
  explicit CSngBonusShopBundlesViewPage(STalmirSelectorServices services);
  ~CSngBonusShopBundlesViewPage() override;
  // The bits of the "bundlesFilterItems" entries whose tags and queues fit the bundle.
  int32_t ComputeVariantFlags(const CTndVariant& firstItem) const;

 protected:
  std::unique_ptr<SBundleRow> MakeRow(const CTndVariant& bundle, const CTndVariant& firstItem) override;
  std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> MakeProvider() override;
};
