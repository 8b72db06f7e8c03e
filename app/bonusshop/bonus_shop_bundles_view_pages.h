#pragma once

#include <cstdint>
#include <memory>

#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"

// The page of a bonus shop category type: 1 jackpot sit-and-go tickets,
// 2 and 7 cash-game tickets, 3 sit-and-go tickets, 4 and 8 tournament
// tickets, 5 cash vouchers, 6 play bonuses; null for any other type.
std::unique_ptr<CBonusShopBundlesViewPageBase> TalmirMakeBonusShopBundlesPage(int32_t categoryType,
                                                                              STalmirSelectorServices services);
