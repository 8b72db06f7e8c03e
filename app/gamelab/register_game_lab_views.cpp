#include "app/gamelab/register_game_lab_views.h"

#include <memory>

#include "app/gamelab/lobby_player_profile_game_lab_view.h"
#include "app/gamelab/lobby_player_profile_loyalty_fr_view.h"
#include "app/lobby/lobby_sdi_container_child_views.h"

namespace {

constexpr int32_t kLoyaltyViewType = 6;
constexpr int32_t kGameLabViewType = 7;

}  // namespace

void RegisterGameLabViews(CLobbySDIContainerChildViews& views) {
  views.Set(kLoyaltyViewType, [] { return std::make_shared<CLobbyPlayerProfileLoyaltyFrView>(); });
  views.Set(kGameLabViewType, [] { return std::make_shared<CLobbyPlayerProfileGameLabView>(); });
}
