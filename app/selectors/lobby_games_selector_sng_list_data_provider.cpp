#include "app/selectors/lobby_games_selector_sng_list_data_provider.h"

#include <memory>
#include <utility>
#include <vector>

#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/ipoker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {
// The exclusion table's kind of sit-and-go games.
constexpr int32_t kSitAndGoGameKind = 2;
}  // namespace

CLobbyGamesSelectorSngListDataProvider::CLobbyGamesSelectorSngListDataProvider(const STalmirSelectorServices& services)
    : m_currencyFormatter(services.currencyFormatter) {
  using tndpokerlib::FindTable;
  m_queues = FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(services.store, tndpokerlib::kSngQueuesTableGuid);
  m_tickets = FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(services.store,
                                                                        tndpokerlib::kTournamentTicketsTableGuid);
  m_exclusions = FindTable<tndpokerlib::ITndPokerGamesExclusionByJurisdictionHelperTable>(
      services.store, tndpokerlib::kGamesExclusionTableGuid);
  if (services.creator != nullptr) SetCreator(services.creator);
  SetInitialOrientation(services.Orientation());
}

void CLobbyGamesSelectorSngListDataProvider::NotifyDataSetChanged() {
  if (m_queues == nullptr) return;
  std::vector<TndVariantPtr> rows;
  for (const tndpokerlib::TndSngQueueRecordPtr& queue :
       m_queues->GetQueues(kTournamentType, m_gameTypeFilter, m_seatsFilter > 0 ? m_seatsFilter : 0)) {
    if (!queue) continue;
    const uint32_t id = queue->GetSngId();
    if (m_exclusions != nullptr && !m_exclusions->IsGameIdAllowed(kSitAndGoGameKind, static_cast<int32_t>(id)))
      continue;
    auto row = std::make_shared<CTndVariant>(TndVariantMap{});
    row->SetKey("id", id);
    const int64_t buyIn = static_cast<int64_t>(queue->GetBuyIn());
    row->SetKey("gameName", m_currencyFormatter != nullptr
                                ? m_currencyFormatter->FormatMoney(buyIn, 0)
                                : TTndString<char>::Format("%lld", static_cast<long long>(buyIn)));
    row->SetKey("players", TTndString<char>::Format("%u/%u", queue->GetQueued(), queue->GetMinimumPlayers()));
    if (m_tickets != nullptr) {
      CTndVariant tags;
      tags.SetVector(queue->GetTournamentTags());
      if (m_tickets->CountTickets(0, buyIn, tags, true, false, true) > 0) row->SetKey("showAuxImage0", true);
    }
    rows.push_back(std::move(row));
  }
  SetRows(std::move(rows));
  CLobbyGamesSelectorGamesListDataProvider::NotifyDataSetChanged();
}

bool CLobbyGamesSelectorSngListDataProvider::GetItemHighlightColor(int32_t, uint32_t& out) {
  out = m_themeColor;
  return true;
}

bool CLobbyGamesSelectorSngListDataProvider::SetGameTypeFilter(const TTndString<char>& gameType, int32_t seats,
                                                               bool refresh) {
  bool changed = false;
  if (gameType != m_gameTypeFilter) {
    m_gameTypeFilter = gameType;
    changed = true;
  }
  if (seats != m_seatsFilter) {
    m_seatsFilter = seats;
    changed = true;
  }
  if (changed && refresh) NotifyDataSetChanged();
  return changed;
}
