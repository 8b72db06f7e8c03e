#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/selectors/lobby_selector_services.h"
#include "app/tickets/itickets_category_view.h"

// The makers of the my-tickets view's category pages, by category type (1
// jackpot sit-and-go, 2 cash games, 3 sit-and-go, 4 tournaments). The pages'
// subsystem fills them at start-up; a type without a maker gives no page,
// and the view then shows none for it. Filled before the lobby starts, read
// on the lobby's thread.
//   TalmirGetTicketsCategoryPageFactories().Set(2, [](const auto& s) { return std::make_unique<CCashPage>(s); });
class CTicketsCategoryPageFactories {
 public:
  using TFactory = std::function<std::unique_ptr<ITicketsCategoryView>(const STalmirSelectorServices& services)>;

  // Replaces the type's maker; an empty one removes it. False for a type outside 1-4.
  bool Set(int32_t categoryType, TFactory factory);
  // Null for a type without a maker or whose maker gave nothing.
  std::unique_ptr<ITicketsCategoryView> Make(int32_t categoryType, const STalmirSelectorServices& services) const;

 private:
  std::map<int32_t, TFactory> m_factories;
};

// The process-wide table the tickets views read.
CTicketsCategoryPageFactories& TalmirGetTicketsCategoryPageFactories();
