#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/selectors/lobby_selector_services.h"
#include "app/tickets/iticket_details_view.h"

// The makers of the ticket details views, by ticket kind (the category types:
// 1 jackpot sit-and-go, 2 cash games, 3 sit-and-go, 4 tournaments). A kind
// without a maker gives no view: the page's ShowTicketDetails then answers
// false. Filled before the lobby starts, read on the lobby's thread.
//   TalmirGetTicketDetailsViewFactories().Set(2, [](const auto& s) { return std::make_unique<CCashView>(s); });
class CTicketDetailsViewFactories {
 public:
  using TFactory = std::function<std::unique_ptr<ITicketDetailsView>(const STalmirSelectorServices& services)>;

  // Replaces the kind's maker; an empty one removes it. False for a kind outside 1-4.
  bool Set(int32_t kind, TFactory factory);
  // Null for a kind without a maker or whose maker gave nothing.
  std::unique_ptr<ITicketDetailsView> Make(int32_t kind, const STalmirSelectorServices& services) const;

 private:
  std::map<int32_t, TFactory> m_factories;
};

// The process-wide table the category pages read.
CTicketDetailsViewFactories& TalmirGetTicketDetailsViewFactories();
