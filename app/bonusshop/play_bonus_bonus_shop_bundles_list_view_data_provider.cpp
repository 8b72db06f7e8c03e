#include "app/bonusshop/play_bonus_bonus_shop_bundles_list_view_data_provider.h"

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "libvint/display/display_object.h"

CPlayBonusBonusShopBundlesListViewDataProvider::CPlayBonusBonusShopBundlesListViewDataProvider()
    : CBonusShopBundlesListViewDataProviderBase({"buyInText", "priceText"}, 4, 3) {}

void CPlayBonusBonusShopBundlesListViewDataProvider::ReadConfiguration(const CTndVariant& configuration) {
  ReadFloat(configuration, "alphaContainerActive", m_affordableAlpha);
  ReadFloat(configuration, "alphaContainerNonActive", m_unaffordableAlpha);
}

void CPlayBonusBonusShopBundlesListViewDataProvider::FillTile(libvint::CDisplayObject& tile, const SBundleRow&,
                                                              bool affordable) {
  tile.SetAlpha(affordable ? m_affordableAlpha : m_unaffordableAlpha);
}
