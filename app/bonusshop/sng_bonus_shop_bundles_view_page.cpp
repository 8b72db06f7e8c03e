#include "app/bonusshop/sng_bonus_shop_bundles_view_page.h"

#include <utility>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/sng_bonus_shop_bundles_list_view_data_provider.h"
#include "foundation/record_members.h"

CSngBonusShopBundlesViewPage::CSngBonusShopBundlesViewPage(STalmirSelectorServices services)
    : CBonusShopBundlesViewPageBase(std::move(services), {.needsInclusiveTags = true, .rebuildsOnSameList = true}) {}

CSngBonusShopBundlesViewPage::~CSngBonusShopBundlesViewPage() { DetachLists(); }

std::unique_ptr<SBundleRow> CSngBonusShopBundlesViewPage::MakeRow(const CTndVariant&, const CTndVariant& firstItem) {
  auto row = std::make_unique<SVariantBundleRow>();
  row->variantFlags = ComputeVariantFlags(firstItem);
  return row;
}

std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> CSngBonusShopBundlesViewPage::MakeProvider() {
  return std::make_shared<CSngBonusShopBundlesListViewDataProvider>();
}

int32_t CSngBonusShopBundlesViewPage::ComputeVariantFlags(const CTndVariant& firstItem) const {
  return TaggedVariantFlags(firstItem, "SNG");
}
