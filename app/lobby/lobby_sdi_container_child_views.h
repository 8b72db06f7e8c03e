#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/lobby/lobby_sdi_container_child_view.h"

// The factories of the container's child views, one per view type 1-16:
// 1 jackpot sit-and-go, 2 cash games, 3 sit-and-go, 4 tournaments, 5 fast
// cash selector pages; 6 and 7 profile views, 8 bonus shop, 9 tickets,
// 10 promotions, 11 casino lobby, 12 settings, 13 identity, 14 playthrough
// bonus, 15 dashboard, 16 promotion-package overlay. Each owning subsystem
// fills its types in its Register... function at start-up; a type without a
// factory, or whose factory gives nothing, has no view (the container treats
// it as a view whose Create failed). Filled before the lobby starts, read on
// the lobby's thread.
//   TalmirGetLobbySDIContainerChildViews().Set(2, [] { return std::make_shared<CMyCashGamesPage>(); });
class CLobbySDIContainerChildViews {
 public:
  static constexpr int32_t kFirstViewType = 1;
  static constexpr int32_t kLastViewType = 16;
  static constexpr int32_t kSettingsViewType = 12;
  static constexpr int32_t kDashboardViewType = 15;

  using TView = std::shared_ptr<ILobbySDIContainerChildView>;
  using TFactory = std::function<TView()>;

  static bool IsValidViewType(int32_t viewType) { return viewType >= kFirstViewType && viewType <= kLastViewType; }

  // Replaces the type's factory; an empty one removes it. False (and nothing
  // kept) for a type outside 1-16.
  bool Set(int32_t viewType, TFactory factory);
  bool Has(int32_t viewType) const;
  // Empty for a type outside 1-16, without a factory, or when it gave nothing.
  TView Make(int32_t viewType) const;

 private:
  TFactory m_factories[kLastViewType];
};

// The process-wide table the client's container reads.
CLobbySDIContainerChildViews& TalmirGetLobbySDIContainerChildViews();
