#include "app/bonusshop/register_bonus_shop_views.h"

#include <memory>

#include "app/bonusshop/talmir_lobby_sdi_bonus_shop_view.h"
#include "app/lobby/lobby_sdi_container_child_views.h"

void RegisterBonusShopViews(CLobbySDIContainerChildViews& views) {
  views.Set(CTalmirLobbySDIBonusShopView::kViewType, [] { return std::make_shared<CTalmirLobbySDIBonusShopView>(); });
}
