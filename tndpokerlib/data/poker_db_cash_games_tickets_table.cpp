#include "tndpokerlib/data/poker_db_cash_games_tickets_table.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/internal/ticket_notices.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

constexpr size_t kTicketElements = 12;

// The ticket's attribute as text; false when the ticket has no such attribute.
bool Attribute(const __SCashGamesTicketDBTableRecord__& ticket, const char* key, TTndString<char>& out) {
  auto found = ticket.attributes.find(key);
  if (found == ticket.attributes.end()) return false;
  out = found->second ? Text(*found->second) : TTndString<char>();
  return true;
}

struct STicketFilter {
  explicit STicketFilter(const CTndVariant& filter)
      : game(Text(Member(filter, "game"))),
        variant(Text(Member(filter, "variant"))),
        activeOnly(!filter.HasKey("activeOnly") || Member(filter, "activeOnly").ToBool()) {}

  TTndString<char> game;
  TTndString<char> variant;
  bool activeOnly;
};

}  // namespace

bool TndParseCashGameTicket(const CTndVariant& element, __SCashGamesTicketDBTableRecord__& out) {
  if (!IsArray(element) || element.Count() < kTicketElements) return false;
  __SCashGamesTicketDBTableRecord__ ticket;
  if (!TndRecord::TryUInt32(Element(element, 0), ticket.id)) return false;
  ticket.name = Text(Element(element, 1));
  ticket.minimumStake = Element(element, 2).ToUInt64();
  ticket.maximumStake = Element(element, 3).ToUInt64();
  ticket.expires = Element(element, 4).ToUInt64();
  ticket.amount = Element(element, 5).ToInt64();
  ticket.flopsPlayed = TndRecord::UInt32(Element(element, 6));
  ticket.flopsAllowed = TndRecord::UInt32(Element(element, 7));
  if (IsMap(Element(element, 8))) ticket.attributes = Element(element, 8).GetMap();
  ticket.statusText = Text(Element(element, 9));
  ticket.statusCode = tickets::TicketStatusCode(ticket.statusText);
  ticket.created = Element(element, 10).ToUInt64();
  ticket.furtherNumber = Element(element, 11).ToUInt64();
  if (element.Count() >= 13) ticket.extraText = Text(Element(element, 12));
  out = std::move(ticket);
  return true;
}

CTndPokerDBCashGamesTicketsTable::CTndPokerDBCashGamesTicketsTable(ITndNetMessagePoster* poster,
                                                                   std::function<int64_t()> serverNow)
    : m_poster(poster), m_serverNow(std::move(serverNow)) {}

bool CTndPokerDBCashGamesTicketsTable::GetTicket(int32_t id, __SCashGamesTicketDBTableRecord__& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_tickets.find(static_cast<uint32_t>(id));
  if (found == m_tickets.end()) return false;
  out = found->second;
  return true;
}

bool CTndPokerDBCashGamesTicketsTable::GetActiveTicketsSummary(int32_t& count, uint64_t& amount) {
  const int64_t now = Now();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, ticket] : m_tickets) {
    if (ticket.statusCode != 0 || static_cast<int64_t>(ticket.expires) < now) continue;
    ++count;
    amount += static_cast<uint64_t>(ticket.amount);
  }
  return true;
}

uint32_t CTndPokerDBCashGamesTicketsTable::CountTicketsByFilter(int64_t stake, const CTndVariant& filter) {
  const STicketFilter parsed(filter);
  return CountTickets(stake, parsed.game, parsed.variant, parsed.activeOnly);
}

uint32_t CTndPokerDBCashGamesTicketsTable::CountTickets(int64_t stake, const TTndString<char>& game,
                                                        const TTndString<char>& variant, bool activeOnly) {
  const int64_t now = Now();
  uint32_t count = 0;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, ticket] : m_tickets)
    if (Fits(ticket, stake, game, variant, activeOnly, now)) ++count;
  return count;
}

bool CTndPokerDBCashGamesTicketsTable::GetTicketsByFilter(std::vector<__SCashGamesTicketDBTableRecord__>& out,
                                                          int64_t stake, const CTndVariant& filter) {
  const STicketFilter parsed(filter);
  return GetTickets(out, stake, parsed.game, parsed.variant, parsed.activeOnly);
}

bool CTndPokerDBCashGamesTicketsTable::GetTickets(std::vector<__SCashGamesTicketDBTableRecord__>& out, int64_t stake,
                                                  const TTndString<char>& game, const TTndString<char>& variant,
                                                  bool activeOnly) {
  const int64_t now = Now();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, ticket] : m_tickets)
    if (Fits(ticket, stake, game, variant, activeOnly, now)) out.push_back(ticket);
  return true;
}

void CTndPokerDBCashGamesTicketsTable::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_tickets.clear();
  m_loaded = false;
}

void CTndPokerDBCashGamesTicketsTable::SetChangeMessageIds(int32_t listUpdated, int32_t detailsUpdated) {
  m_listUpdatedId = listUpdated;
  m_detailsUpdatedId = detailsUpdated;
}

void CTndPokerDBCashGamesTicketsTable::ApplyTickets(const CTndVariant& payload, bool isUpdate) {
  const CTndVariant& list = Member(payload, "cgtickets");
  if (!IsArray(list)) {
    ApplyBalance(Member(payload, "cgtbalance"));
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_loaded = true;
  if (!isUpdate) m_tickets.clear();
  CTndVariant notices;
  for (const TndVariantPtr& element : list.GetVector()) {
    __SCashGamesTicketDBTableRecord__ ticket;
    if (element == nullptr || !TndParseCashGameTicket(*element, ticket)) continue;
    if (isUpdate && m_tickets.find(ticket.id) == m_tickets.end()) notices.PushBack(tickets::NewTicketNotice(ticket));
    m_tickets[ticket.id] = std::move(ticket);
  }
  Post(m_listUpdatedId, CTndVariant());
  if (notices.Count() > 0) Post(static_cast<int32_t>(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_CHANGED), notices);
}

void CTndPokerDBCashGamesTicketsTable::ApplyBalance(const CTndVariant& balance) {
  if (!IsMap(balance) || !balance.HasKey("ticketid") || !balance.HasKey("cgtbalance")) return;
  uint32_t id = 0;
  if (!TndRecord::TryUInt32(Member(balance, "ticketid"), id)) return;
  const int64_t amount = Member(balance, "cgtbalance").ToInt64();
  bool changed = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto found = m_tickets.find(id);
    if (found != m_tickets.end()) {
      found->second.amount = amount;
      changed = true;
    }
  }
  if (changed) Post(m_detailsUpdatedId, TndRecord::UInt32Value(id));
}

bool CTndPokerDBCashGamesTicketsTable::Fits(const __SCashGamesTicketDBTableRecord__& ticket, int64_t stake,
                                            const TTndString<char>& game, const TTndString<char>& variant,
                                            bool activeOnly, int64_t now) const {
  if (activeOnly && (ticket.statusCode != 0 || static_cast<int64_t>(ticket.expires) < now)) return false;
  if (stake > 0 &&
      (stake < static_cast<int64_t>(ticket.minimumStake) || stake > static_cast<int64_t>(ticket.maximumStake)))
    return false;
  TTndString<char> attribute;
  if (!game.empty() && Attribute(ticket, "game", attribute) && attribute != game) return false;
  return variant.empty() || !Attribute(ticket, "variant", attribute) || attribute == variant;
}

void CTndPokerDBCashGamesTicketsTable::Post(int32_t id, const CTndVariant& data) {
  if (id > 0 && m_poster != nullptr) m_poster->PostToAllWindows(static_cast<uint32_t>(id), data);
}

int64_t CTndPokerDBCashGamesTicketsTable::Now() const { return m_serverNow ? m_serverNow() : TndGetServerTime(); }

void CTndPokerDBCashGamesTicketsTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("getcgtickets", "ok", [this](const STndServerMessage& m) { ApplyTickets(m.payload, false); });
  for (const char* push : {"cgticketupdate", "cgtbalance"})
    routes.OnServerMessage("notify", push, [this](const STndServerMessage& m) { ApplyTickets(m.payload, true); });
}

}  // namespace tndpokerlib
