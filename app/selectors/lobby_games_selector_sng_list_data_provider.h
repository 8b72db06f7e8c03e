#pragma once

#include <cstdint>

#include "app/selectors/lobby_games_selector_games_list_data_provider.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"

namespace tndpokerlib {
class ITndPokerDBSNGQueuesTable;
class ITndPokerDBTournamentTicketsTable;
class ITndPokerGamesExclusionByJurisdictionHelperTable;
}  // namespace tndpokerlib

// The rows of the sit-and-go play page: one per "SNG" queue of the page's
// game and table size, in ascending buy-in, with the buy-in as the name, the
// queued players against the players needed and a ticket marker
// ("showAuxImage0") when the player holds a valid ticket for the queue.
// Queues excluded for the player's jurisdiction are left out. Rebuilt on
// every NotifyDataSetChanged, on the lobby window's message thread; the
// rows are swapped in under the base's lock.
class CLobbyGamesSelectorSngListDataProvider : public CLobbyGamesSelectorGamesListDataProvider {
 public:
  static constexpr const char* kTournamentType = "SNG";

  explicit CLobbyGamesSelectorSngListDataProvider(const STalmirSelectorServices& services);

  // Nothing at all without the queues table.
  void NotifyDataSetChanged() override;
  bool GetItemHighlightColor(int32_t index, uint32_t& out) override;
  // Whether the filter changed; `refresh` then rebuilds the rows.
  virtual bool SetGameTypeFilter(const TTndString<char>& gameType, int32_t seats, bool refresh);
  virtual void SetThemeColor(uint32_t color) { m_themeColor = color; }

  const TTndString<char>& GetGameTypeFilter() const { return m_gameTypeFilter; }
  int32_t GetSeatsFilter() const { return m_seatsFilter; }

 private:
  TTndString<char> m_gameTypeFilter;
  int32_t m_seatsFilter = 0;
  tndpokerlib::ITndPokerDBSNGQueuesTable* m_queues = nullptr;
  tndpokerlib::ITndPokerDBTournamentTicketsTable* m_tickets = nullptr;
  tndpokerlib::ITndPokerGamesExclusionByJurisdictionHelperTable* m_exclusions = nullptr;
  uint32_t m_themeColor = 0xFFFFFFFF;
  tndpokerlib::CTndPokerCurrencyFormatter* m_currencyFormatter = nullptr;
};
