#pragma once

#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"

// The tournament ticket bundles (category types 4 and 8), each shown by its
// "name"; the category needs no "bundleType".
// Owned by the bonus shop view; called on the lobby window's message thread.
class CMttBonusShopBundlesViewPage : public CBonusShopBundlesViewPageBase {
 public:
  explicit CMttBonusShopBundlesViewPage(STalmirSelectorServices services);
  ~CMttBonusShopBundlesViewPage() override;

 protected:
  std::unique_ptr<SBundleRow> MakeRow(const CTndVariant& bundle, const CTndVariant& firstItem) override;
  std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> MakeProvider() override;
};
