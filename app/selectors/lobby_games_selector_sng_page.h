#pragma once

#include <cstdint>
#include <memory>

#include "app/selectors/lobby_games_selector_dynamic_sub_pages_container_page_base.h"

// The lobby's selector page of ordinary sit-and-go games (view type 3): the
// sit-and-go play page (page type 1), the player's tickets (2) and the hand
// history (3), the last two from CLobbyGameSelectorSubPageFactories, with the number of matching tournament tickets in
// the title of the tickets page. The lobby's container owns and drives it on the lobby window's message thread.
class CLobbyGamesSelectorSngPage : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
 public:
  static constexpr int32_t kViewType = 3;

  explicit CLobbyGamesSelectorSngPage(STalmirSelectorServices services = TalmirDefaultSelectorServices());

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void BuildPageRecords() override;
  bool GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) override;
  std::unique_ptr<ILobbyGameSelectorSubPage> CreateSubPage(const __SPageRecord__& record) override;
  virtual void UpdateTicketsCount();

  int32_t GetTicketsCount() const { return TicketsCount(); }
};
