#include "app/bonusshop/tridora_bonus_shop_bundles_view_page.h"

#include <utility>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/tridora_bonus_shop_bundles_list_view_data_provider.h"
#include "foundation/record_members.h"

CTridoraBonusShopBundlesViewPage::CTridoraBonusShopBundlesViewPage(STalmirSelectorServices services)
    : CBonusShopBundlesViewPageBase(std::move(services), {.needsInclusiveTags = true, .rebuildsOnSameList = true}) {}

CTridoraBonusShopBundlesViewPage::~CTridoraBonusShopBundlesViewPage() { DetachLists(); }

std::unique_ptr<SBundleRow> CTridoraBonusShopBundlesViewPage::MakeRow(const CTndVariant&,
                                                                      const CTndVariant& firstItem) {
  auto row = std::make_unique<SVariantBundleRow>();
  row->variantFlags = ComputeVariantFlags(firstItem);
  return row;
}

std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> CTridoraBonusShopBundlesViewPage::MakeProvider() {
  return std::make_shared<CTridoraBonusShopBundlesListViewDataProvider>();
}

int32_t CTridoraBonusShopBundlesViewPage::ComputeVariantFlags(const CTndVariant& firstItem) const {
  return TaggedVariantFlags(firstItem, "JPSNG");
}

void CTridoraBonusShopBundlesViewPage::ResolveTexts() {
  static_cast<CTridoraBonusShopBundlesListViewDataProvider*>(GetProvider().get())->ResolveGameTypeLabels();
}
