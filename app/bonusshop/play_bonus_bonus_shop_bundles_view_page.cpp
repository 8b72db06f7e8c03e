#include "app/bonusshop/play_bonus_bonus_shop_bundles_view_page.h"

#include <utility>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/play_bonus_bonus_shop_bundles_list_view_data_provider.h"
#include "foundation/record_members.h"

CPlayBonusBonusShopBundlesViewPage::CPlayBonusBonusShopBundlesViewPage(STalmirSelectorServices services)
    : CBonusShopBundlesViewPageBase(
          std::move(services),
          {.hasBonusPointsText = true, .handlesBundlesUpdated = false, .dropsBundlesOnHide = true}) {}

CPlayBonusBonusShopBundlesViewPage::~CPlayBonusBonusShopBundlesViewPage() { DetachLists(); }

std::unique_ptr<SBundleRow> CPlayBonusBonusShopBundlesViewPage::MakeRow(const CTndVariant&, const CTndVariant&) {
  return std::make_unique<SBundleRow>();
}

std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> CPlayBonusBonusShopBundlesViewPage::MakeProvider() {
  return std::make_shared<CPlayBonusBonusShopBundlesListViewDataProvider>();
}
