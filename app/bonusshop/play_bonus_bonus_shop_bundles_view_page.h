#pragma once

#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"

// The play-bonus bundles (category type 6), with the bonus-points text. It
// leaves 108723 to the view and forgets its snapshot when hidden, so the
// next SetBundles always rebuilds.
// Owned by the bonus shop view; called on the lobby window's message thread.
class CPlayBonusBonusShopBundlesViewPage : public CBonusShopBundlesViewPageBase {
 public:
  explicit CPlayBonusBonusShopBundlesViewPage(STalmirSelectorServices services);
  ~CPlayBonusBonusShopBundlesViewPage() override;

 protected:
  std::unique_ptr<SBundleRow> MakeRow(const CTndVariant& bundle, const CTndVariant& firstItem) override;
  std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> MakeProvider() override;
};
