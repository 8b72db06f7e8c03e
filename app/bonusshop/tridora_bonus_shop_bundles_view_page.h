#pragma once

#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"

// The jackpot sit-and-go ticket bundles (category type 1): variant flags from
// the bundles' tags and the "JPSNG" queues of their value, the game-type
// label resolved on every show and language load.
// Owned by the bonus shop view; called on the lobby window's message thread.
class CTridoraBonusShopBundlesViewPage : public CBonusShopBundlesViewPageBase {
 public:
  explicit CTridoraBonusShopBundlesViewPage(STalmirSelectorServices services);
  ~CTridoraBonusShopBundlesViewPage() override;
  // The bits of the "bundlesFilterItems" entries whose tags and queues fit the bundle.
  int32_t ComputeVariantFlags(const CTndVariant& firstItem) const;

 protected:
  std::unique_ptr<SBundleRow> MakeRow(const CTndVariant& bundle, const CTndVariant& firstItem) override;
  std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> MakeProvider() override;
  void ResolveTexts() override;
};
