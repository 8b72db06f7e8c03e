#include "app/bonusshop/bonus_shop_bundles_view_pages.h"

#include <utility>

#include "app/bonusshop/cash_games_bonus_shop_bundles_view_page.h"
#include "app/bonusshop/cash_voucher_bonus_shop_bundles_view_page.h"
#include "app/bonusshop/mtt_bonus_shop_bundles_view_page.h"
#include "app/bonusshop/play_bonus_bonus_shop_bundles_view_page.h"
#include "app/bonusshop/sng_bonus_shop_bundles_view_page.h"
#include "app/bonusshop/tridora_bonus_shop_bundles_view_page.h"

std::unique_ptr<CBonusShopBundlesViewPageBase> TalmirMakeBonusShopBundlesPage(int32_t categoryType,
                                                                              STalmirSelectorServices services) {
  switch (categoryType) {
    case 1:
      return std::make_unique<CTridoraBonusShopBundlesViewPage>(std::move(services));
    case 2:
    case 7:
      return std::make_unique<CCashGamesBonusShopBundlesViewPage>(std::move(services));
    case 3:
      return std::make_unique<CSngBonusShopBundlesViewPage>(std::move(services));
    case 4:
    case 8:
      return std::make_unique<CMttBonusShopBundlesViewPage>(std::move(services));
    case 5:
      return std::make_unique<CCashVoucherBonusShopBundlesViewPage>(std::move(services));
    case 6:
      return std::make_unique<CPlayBonusBonusShopBundlesViewPage>(std::move(services));
    default:
      return nullptr;
  }
}
