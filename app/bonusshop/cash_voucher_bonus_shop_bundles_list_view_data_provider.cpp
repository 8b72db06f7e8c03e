#include "app/bonusshop/cash_voucher_bonus_shop_bundles_list_view_data_provider.h"

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "libvint/display/display_object.h"

CCashVoucherBonusShopBundlesListViewDataProvider::CCashVoucherBonusShopBundlesListViewDataProvider()
    : CBonusShopBundlesListViewDataProviderBase({"buyInText", "priceText"}, 4, 3) {}

void CCashVoucherBonusShopBundlesListViewDataProvider::ReadConfiguration(const CTndVariant& configuration) {
  ReadFloat(configuration, "enabledImageAlphaValue", m_affordableAlpha);
  ReadFloat(configuration, "disabledImageAlphaValue", m_unaffordableAlpha);
}

void CCashVoucherBonusShopBundlesListViewDataProvider::FillTile(libvint::CDisplayObject& tile, const SBundleRow&,
                                                                bool affordable) {
  tile.SetAlpha(affordable ? m_affordableAlpha : m_unaffordableAlpha);
}
