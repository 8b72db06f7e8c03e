#include "app/bonusshop/mtt_bonus_shop_bundles_view_page.h"

#include <utility>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/mtt_bonus_shop_bundles_list_view_data_provider.h"
#include "foundation/record_members.h"

CMttBonusShopBundlesViewPage::CMttBonusShopBundlesViewPage(STalmirSelectorServices services)
    : CBonusShopBundlesViewPageBase(std::move(services), {.needsBundleType = false, .rebuildsOnSameList = true}) {}

CMttBonusShopBundlesViewPage::~CMttBonusShopBundlesViewPage() { DetachLists(); }

std::unique_ptr<SBundleRow> CMttBonusShopBundlesViewPage::MakeRow(const CTndVariant& bundle, const CTndVariant&) {
  auto row = std::make_unique<SNamedBundleRow>();
  row->name = TndRecord::TextOf(TndRecord::MemberPointer(bundle, "name"));
  return row;
}

std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> CMttBonusShopBundlesViewPage::MakeProvider() {
  return std::make_shared<CMttBonusShopBundlesListViewDataProvider>();
}
