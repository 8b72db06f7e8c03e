#include "app/dashboard/dashboard_widget_provider_tickets_to_expire.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/dashboard/dashboard_values.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/poker_message_ids.h"

CDashboardWidgetProviderTicketsToExpire::CDashboardWidgetProviderTicketsToExpire(STndDashboardContext context)
    : CDashboardWidgetProviderBase(std::move(context)) {
  m_tournamentTickets = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(
      Store(), tndpokerlib::kTournamentTicketsTableGuid);
  m_cashGamesTicketsTable = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTicketsTable>(
      Store(), tndpokerlib::kCashGamesTicketsTableGuid);
  m_cashGames =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(Store(), tndpokerlib::kCashGamesTableGuid);
}

bool CDashboardWidgetProviderTicketsToExpire::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderTicketsToExpireInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderTicketsToExpire*>(this);
    return true;
  }
  return CDashboardWidgetProviderBase::QueryInterface(interfaceId, out);
}

bool CDashboardWidgetProviderTicketsToExpire::LoadSpecificConfig(const CTndVariant& entry) {
  m_cashGamesTickets = TndRecord::Member(entry, "cashGamesTickets").ToBool();
  m_requestDataOnStartup = TndRecord::Member(entry, "requestDataOnStartup").ToBool();
  // Configured hours can be any number: the window saturates.
  m_expiryWindow = TndDashboardSaturatingProduct(TndRecord::Member(entry, "hoursToExpire").ToInt64(), 3600);
  if (!m_cashGamesTickets) {
    m_tagsToInclude = TndRecord::MemberPointer(entry, "tagsToInclude");
    m_tagsToExclude = TndRecord::MemberPointer(entry, "tagsToExclude");
  }
  return true;
}

bool CDashboardWidgetProviderTicketsToExpire::IsTableLoaded() {
  if (m_cashGamesTickets) return m_cashGamesTicketsTable != nullptr && m_cashGamesTicketsTable->IsLoaded();
  return m_tournamentTickets != nullptr && m_tournamentTickets->IsLoaded();
}

bool CDashboardWidgetProviderTicketsToExpire::OnStart() {
  m_waitingForData = true;
  if ((m_cashGamesTickets ? static_cast<void*>(m_cashGamesTicketsTable) : m_tournamentTickets) == nullptr) return true;
  if (IsTableLoaded()) {
    m_waitingForData = false;
    Refresh();
    NotifyReady();
    return true;
  }
  if (m_requestDataOnStartup) {
    const auto& send = m_cashGamesTickets ? Context().sendGetCgTickets : Context().sendGetTourTickets;
    if (send) send();
  }
  return true;
}

void CDashboardWidgetProviderTicketsToExpire::OnStop() {
  m_cashTicket = tndpokerlib::__SCashGamesTicketDBTableRecord__();
  m_tournamentTicket = tndpokerlib::__STournamentTicketDBTableRecord__();
}

int32_t CDashboardWidgetProviderTicketsToExpire::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (!IsActive()) return -1;
  const uint32_t watched = m_cashGamesTickets ? tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED
                                              : tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED;
  if (id != watched) return -1;
  if (m_waitingForData) {
    m_waitingForData = false;
    NotifyReady();
  }
  Refresh();
  return -1;
}

bool CDashboardWidgetProviderTicketsToExpire::IsReady() { return IsTableLoaded() && IsVisible(); }

bool CDashboardWidgetProviderTicketsToExpire::IsVisible() {
  return IsActive() && (m_cashGamesTickets ? m_cashTicket.id : m_tournamentTicket.id) != 0;
}

int64_t CDashboardWidgetProviderTicketsToExpire::Deadline() const {
  const int64_t now = Context().serverTimeSeconds ? Context().serverTimeSeconds() : 0;
  return TndDashboardSaturatingSum(now, m_expiryWindow);
}

void CDashboardWidgetProviderTicketsToExpire::Refresh() {
  if (m_cashGamesTickets) {
    RefreshCashTicket();
  } else {
    RefreshTournamentTicket();
  }
}

namespace {

// An unsigned expiry against a signed deadline, without wrapping either.
bool ExpiresBy(uint64_t expires, int64_t deadline) {
  return deadline >= 0 && expires <= static_cast<uint64_t>(deadline);
}

}  // namespace

void CDashboardWidgetProviderTicketsToExpire::RefreshCashTicket() {
  if (m_cashGamesTicketsTable == nullptr) return;
  const uint32_t old = m_cashTicket.id;
  m_cashTicket = tndpokerlib::__SCashGamesTicketDBTableRecord__();
  std::vector<tndpokerlib::__SCashGamesTicketDBTableRecord__> tickets;
  m_cashGamesTicketsTable->GetTickets(tickets, 0, "", "", true);
  if (!tickets.empty()) {
    const auto first = std::min_element(tickets.begin(), tickets.end(), [](const auto& a, const auto& b) {
      return a.expires != b.expires ? a.expires < b.expires : a.amount < b.amount;
    });
    if (ExpiresBy(first->expires, Deadline())) {
      tndpokerlib::__SCashGamesTicketDBTableRecord__ chosen = *first;
      std::vector<tndpokerlib::__SCashGameDBTableRecord__> games;
      if (m_cashGames != nullptr) m_cashGames->GetCashGamesForTicket(chosen, games);
      if (!games.empty()) chosen.name = games.front().name;
      m_cashTicket = std::move(chosen);
    }
  }
  if (m_cashTicket.id != old) NotifyDataChanged();
}

void CDashboardWidgetProviderTicketsToExpire::RefreshTournamentTicket() {
  if (m_tournamentTickets == nullptr) return;
  const uint32_t old = m_tournamentTicket.id;
  m_tournamentTicket = tndpokerlib::__STournamentTicketDBTableRecord__();
  CTndVariant none;
  none.SetVector({});
  std::vector<tndpokerlib::__STournamentTicketDBTableRecord__> tickets;
  m_tournamentTickets->GetTicketsByTags(tickets, m_tagsToInclude != nullptr ? *m_tagsToInclude : none,
                                        m_tagsToExclude != nullptr ? *m_tagsToExclude : none, true);
  if (!tickets.empty()) {
    const auto first = std::min_element(tickets.begin(), tickets.end(), [](const auto& a, const auto& b) {
      return a.expires != b.expires ? a.expires < b.expires : a.amount < b.amount;
    });
    if (ExpiresBy(first->expires, Deadline())) m_tournamentTicket = *first;
  }
  if (m_tournamentTicket.id != old) NotifyDataChanged();
}

int32_t CDashboardWidgetProviderTicketsToExpire::GetCashGamesTicket(
    tndpokerlib::__SCashGamesTicketDBTableRecord__& out) {
  if (!m_cashGamesTickets || m_cashGamesTicketsTable == nullptr) return -1;
  if (m_cashTicket.id == 0) return 1;
  out = m_cashTicket;
  return 0;
}

int32_t CDashboardWidgetProviderTicketsToExpire::GetTournamentTicket(
    tndpokerlib::__STournamentTicketDBTableRecord__& out) {
  if (m_cashGamesTickets || m_tournamentTickets == nullptr) return -1;
  if (m_tournamentTicket.id == 0) return 1;
  out = m_tournamentTicket;
  return 0;
}
