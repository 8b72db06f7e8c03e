#include "app/bonusshop/mtt_bonus_shop_bundles_list_view_data_provider.h"

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

CMttBonusShopBundlesListViewDataProvider::CMttBonusShopBundlesListViewDataProvider()
    : CBonusShopBundlesListViewDataProviderBase({"buyInText", "priceText", "bundleNameText", "imageDisabledOverlay"}, 3,
                                                2) {}

void CMttBonusShopBundlesListViewDataProvider::FillTile(libvint::CDisplayObject& tile, const SBundleRow& row,
                                                        bool affordable) {
  if (const auto* named = dynamic_cast<const SNamedBundleRow*>(&row)) SetPartText(tile, "bundleNameText", named->name);
  SetPartVisible(tile, "imageDisabledOverlay", !affordable);
}
