#include "app/lobby/register_lobby_child_views.h"

#include <memory>

#include "app/lobby/lobby_sdi_container_child_views.h"
#include "app/lobby/talmir_lobby_combined_promo_view.h"
#include "app/lobby/talmir_lobby_identity_create_view.h"
#include "app/lobby/talmir_lobby_promo_package_overlay_view.h"

void TalmirRegisterLobbyChildViews(CLobbySDIContainerChildViews& views) {
  views.Set(CTalmirLobbyIdentityCreateView::kViewType,
            [] { return std::make_shared<CTalmirLobbyIdentityCreateView>(); });
  views.Set(CTalmirLobbyPromoPackageOverlayView::kViewType,
            [] { return std::make_shared<CTalmirLobbyPromoPackageOverlayView>(); });
  views.Set(CTalmirLobbyCombinedPromoView::kViewType, [] { return std::make_shared<CTalmirLobbyCombinedPromoView>(); });
}
