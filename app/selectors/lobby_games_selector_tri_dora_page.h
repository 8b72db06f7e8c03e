#pragma once

#include <cstdint>
#include <memory>

#include "app/selectors/lobby_games_selector_dynamic_sub_pages_container_page_base.h"

namespace tndpokerlib {
class ITndPokerDBSNGQueuesTable;
}  // namespace tndpokerlib

// The lobby's selector page of jackpot sit-and-go games (view type 1): the
// jackpot play pages (page type 1), the player's tickets (2) with the number
// of matching tournament tickets in its title, and the hand history (3). A
// game selection request (110208) opens the play page whose tags the
// requested queue or request carries. The lobby's container owns and drives
// it on the lobby window's message thread.
class CLobbyGamesSelectorTriDoraPage : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
 public:
  static constexpr int32_t kViewType = 1;

  explicit CLobbyGamesSelectorTriDoraPage(STalmirSelectorServices services = TalmirDefaultSelectorServices());

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void BuildPageRecords() override;
  bool GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) override;
  std::unique_ptr<ILobbyGameSelectorSubPage> CreateSubPage(const __SPageRecord__& record) override;
  virtual void UpdateTicketsCount();

  int32_t GetTicketsCount() const { return TicketsCount(); }

 private:
  void SelectGame(const CTndVariant& data);

  tndpokerlib::ITndPokerDBSNGQueuesTable* m_queues = nullptr;
};
