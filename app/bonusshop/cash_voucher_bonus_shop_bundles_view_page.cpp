#include "app/bonusshop/cash_voucher_bonus_shop_bundles_view_page.h"

#include <utility>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/cash_voucher_bonus_shop_bundles_list_view_data_provider.h"
#include "foundation/record_members.h"

CCashVoucherBonusShopBundlesViewPage::CCashVoucherBonusShopBundlesViewPage(STalmirSelectorServices services)
    : CBonusShopBundlesViewPageBase(std::move(services), {.hasBonusPointsText = true, .hasCloseButton = true}) {}

CCashVoucherBonusShopBundlesViewPage::~CCashVoucherBonusShopBundlesViewPage() { DetachLists(); }

std::unique_ptr<SBundleRow> CCashVoucherBonusShopBundlesViewPage::MakeRow(const CTndVariant&, const CTndVariant&) {
  return std::make_unique<SBundleRow>();
}

std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> CCashVoucherBonusShopBundlesViewPage::MakeProvider() {
  return std::make_shared<CCashVoucherBonusShopBundlesListViewDataProvider>();
}
