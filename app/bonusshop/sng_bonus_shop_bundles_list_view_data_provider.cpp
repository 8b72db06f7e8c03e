#include "app/bonusshop/sng_bonus_shop_bundles_list_view_data_provider.h"

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "libvint/display/display_object.h"

CSngBonusShopBundlesListViewDataProvider::CSngBonusShopBundlesListViewDataProvider()
    : CBonusShopBundlesListViewDataProviderBase({"buyInText", "priceText", "imageGameVariant0", "imageGameVariant1",
                                                 "objGameVariantsSeparator", "imageDisabledOverlay"},
                                                3, 2) {}

void CSngBonusShopBundlesListViewDataProvider::FillTile(libvint::CDisplayObject& tile, const SBundleRow& row,
                                                        bool affordable) {
  const auto* variant = dynamic_cast<const SVariantBundleRow*>(&row);
  const int32_t flags = variant ? variant->variantFlags : 0;
  SetPartVisible(tile, "imageGameVariant0", (flags & 1) != 0);
  SetPartVisible(tile, "imageGameVariant1", (flags & 2) != 0);
  SetPartVisible(tile, "objGameVariantsSeparator", (flags & 3) == 3);
  SetPartVisible(tile, "imageDisabledOverlay", !affordable);
}
