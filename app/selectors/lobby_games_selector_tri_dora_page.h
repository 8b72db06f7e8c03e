#pragma once

#include <cstdint>
#include <memory>

#include "app/selectors/lobby_games_selector_dynamic_sub_pages_container_page_base.h"

// The lobby's selector page of jackpot sit-and-go games (view type 1): its
// play page (page type 1) is the jackpot play page. The lobby's container
// owns and drives it on the lobby window's message thread.
class CLobbyGamesSelectorTriDoraPage : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
 public:
  static constexpr int32_t kViewType = 1;

  explicit CLobbyGamesSelectorTriDoraPage(STalmirSelectorServices services = TalmirDefaultSelectorServices());

  std::unique_ptr<ILobbyGameSelectorSubPage> CreateSubPage(const __SPageRecord__& record) override;
  int32_t GetMaxPageType() override { return 1; }
};
