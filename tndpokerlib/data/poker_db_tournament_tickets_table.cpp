#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/internal/ticket_notices.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

constexpr size_t kTicketElements = 7;

bool Holds(const std::vector<TTndString<char>>& texts, const TTndString<char>& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

bool TndParseTournamentTicket(const CTndVariant& element, __STournamentTicketDBTableRecord__& out) {
  if (!IsArray(element) || element.Count() < kTicketElements) return false;
  __STournamentTicketDBTableRecord__ ticket;
  if (!TndRecord::TryUInt32(Element(element, 0), ticket.id)) return false;
  ticket.name = Text(Element(element, 1));
  ticket.expires = Element(element, 2).ToUInt64();
  ticket.amount = Element(element, 3).ToInt64();
  const CTndVariant& details = Element(element, 4);
  if (IsMap(details)) {
    // Tournament ids are 64-bit: a cut id could never match a tournament's
    // "trid". An unreadable id stays as 0, so the ticket keeps its id list.
    for (const TndVariantPtr& id : Elements(Member(details, "trnids"))) {
      if (id == nullptr) continue;
      uint64_t value = 0;
      TndRecord::ReadNumber(id.get(), value);
      ticket.tournamentIds.push_back(value);
    }
    ticket.tags = TndRecord::Texts(Member(details, "tags"));
    std::sort(ticket.tags.begin(), ticket.tags.end());
  }
  ticket.statusText = Text(Element(element, 5));
  ticket.created = Element(element, 6).ToUInt64();
  ticket.active = ticket.statusText == "active";
  ticket.statusCode = tickets::TicketStatusCode(ticket.statusText);
  if (element.Count() >= 8) ticket.extraText = Text(Element(element, 7));
  out = std::move(ticket);
  return true;
}

CTndPokerDBTournamentTicketsTable::CTndPokerDBTournamentTicketsTable(ITndNetMessagePoster* poster,
                                                                     std::function<int64_t()> serverNow)
    : m_poster(poster), m_serverNow(std::move(serverNow)) {}

bool CTndPokerDBTournamentTicketsTable::GetTicket(uint32_t id, __STournamentTicketDBTableRecord__& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_tickets.find(id);
  if (found == m_tickets.end()) return false;
  out = found->second;
  return true;
}

std::vector<__STournamentTicketDBTableRecord__> CTndPokerDBTournamentTicketsTable::GetTickets(
    uint64_t tournamentId, int64_t amount, const CTndVariant& tags, bool activeOnly, bool excludeMarked) {
  const std::vector<TTndString<char>> tagTexts = TndRecord::Texts(tags);
  const int64_t now = Now();
  std::vector<__STournamentTicketDBTableRecord__> tickets;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, ticket] : m_tickets)
    if (Fits(ticket, tournamentId, amount, tagTexts, activeOnly, excludeMarked, now)) tickets.push_back(ticket);
  std::sort(tickets.begin(), tickets.end(), [](const auto& a, const auto& b) { return a.expires < b.expires; });
  return tickets;
}

uint32_t CTndPokerDBTournamentTicketsTable::CountTickets(uint64_t tournamentId, int64_t amount, const CTndVariant& tags,
                                                         bool activeOnly, bool excludeMarked, bool stopAtFirst) {
  return CountTickets(tournamentId, amount, TndRecord::Texts(tags), activeOnly, excludeMarked, stopAtFirst);
}

uint32_t CTndPokerDBTournamentTicketsTable::CountTickets(uint64_t tournamentId, int64_t amount,
                                                         const std::vector<TTndString<char>>& tagTexts, bool activeOnly,
                                                         bool excludeMarked, bool stopAtFirst) {
  const int64_t now = Now();
  uint32_t count = 0;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, ticket] : m_tickets) {
    if (!Fits(ticket, tournamentId, amount, tagTexts, activeOnly, excludeMarked, now)) continue;
    ++count;
    if (stopAtFirst) return 1;
  }
  return count;
}

void CTndPokerDBTournamentTicketsTable::MarkTicket(int32_t id, const TTndString<char>& key) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [marked, markedKey] : m_marked)
    if (marked == id) return;
  m_marked.emplace_back(id, key);
  Post(m_changeMessageId, CTndVariant());
}

void CTndPokerDBTournamentTicketsTable::UnmarkTicket(const TTndString<char>& key) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = std::find_if(m_marked.begin(), m_marked.end(), [&](const auto& entry) { return entry.second == key; });
  if (found == m_marked.end()) return;
  m_marked.erase(found);
  Post(m_changeMessageId, CTndVariant());
}

bool CTndPokerDBTournamentTicketsTable::HasTickets() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return !m_tickets.empty();
}

bool CTndPokerDBTournamentTicketsTable::GetActiveTicketsSummary(int32_t& count, uint64_t& amount) {
  const int64_t now = Now();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, ticket] : m_tickets) {
    if (ticket.statusText != "active" || static_cast<int64_t>(ticket.expires) < now) continue;
    ++count;
    amount += static_cast<uint64_t>(ticket.amount);
  }
  return true;
}

void CTndPokerDBTournamentTicketsTable::GetTicketsByTags(std::vector<__STournamentTicketDBTableRecord__>& out,
                                                         const CTndVariant& include, const CTndVariant& exclude,
                                                         bool activeOnly) {
  const std::vector<TTndString<char>> included = TndRecord::Texts(include);
  const std::vector<TTndString<char>> excluded = TndRecord::Texts(exclude);
  if (included.empty() && excluded.empty()) return;
  const int64_t now = Now();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, ticket] : m_tickets)
    if (FitsTagSets(ticket, included, excluded, activeOnly, now)) out.push_back(ticket);
}

uint32_t CTndPokerDBTournamentTicketsTable::CountTicketsByTags(const CTndVariant& include, const CTndVariant& exclude,
                                                               bool activeOnly) {
  const std::vector<TTndString<char>> included = TndRecord::Texts(include);
  const std::vector<TTndString<char>> excluded = TndRecord::Texts(exclude);
  if (included.empty() && excluded.empty()) return 0;
  const int64_t now = Now();
  uint32_t count = 0;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, ticket] : m_tickets)
    if (FitsTagSets(ticket, included, excluded, activeOnly, now)) ++count;
  return count;
}

void CTndPokerDBTournamentTicketsTable::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_tickets.clear();
  m_marked.clear();
  m_loaded = false;
}

void CTndPokerDBTournamentTicketsTable::ApplyTickets(const CTndVariant& payload, bool isUpdate) {
  const CTndVariant& list = Member(payload, "tourtickets");
  if (!IsArray(list)) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!isUpdate) m_tickets.clear();
  m_loaded = true;
  CTndVariant notices;
  for (const TndVariantPtr& element : list.GetVector()) {
    __STournamentTicketDBTableRecord__ ticket;
    if (element == nullptr || !TndParseTournamentTicket(*element, ticket)) continue;
    if (isUpdate && m_tickets.find(ticket.id) == m_tickets.end()) notices.PushBack(tickets::NewTicketNotice(ticket));
    m_tickets[ticket.id] = std::move(ticket);
  }
  Post(m_changeMessageId, CTndVariant());
  if (notices.Count() > 0) Post(VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_CHANGED, notices);
}

bool CTndPokerDBTournamentTicketsTable::Fits(const __STournamentTicketDBTableRecord__& ticket, uint64_t tournamentId,
                                             int64_t amount, const std::vector<TTndString<char>>& tags, bool activeOnly,
                                             bool excludeMarked, int64_t now) const {
  if (tournamentId != 0 && !ticket.tournamentIds.empty() &&
      std::find(ticket.tournamentIds.begin(), ticket.tournamentIds.end(), tournamentId) == ticket.tournamentIds.end())
    return false;
  if (amount >= 0 && amount != ticket.amount) return false;
  if (ticket.tags.empty()) return false;
  for (const TTndString<char>& tag : ticket.tags)
    if (!Holds(tags, tag)) return false;
  if (activeOnly && (!ticket.active || now > static_cast<int64_t>(ticket.expires))) return false;
  return !excludeMarked || !IsMarked(ticket.id);
}

bool CTndPokerDBTournamentTicketsTable::FitsTagSets(const __STournamentTicketDBTableRecord__& ticket,
                                                    const std::vector<TTndString<char>>& include,
                                                    const std::vector<TTndString<char>>& exclude, bool activeOnly,
                                                    int64_t now) const {
  if (ticket.tags.empty()) return false;
  for (const TTndString<char>& tag : ticket.tags) {
    if (!include.empty() && !Holds(include, tag)) return false;
    if (!exclude.empty() && Holds(exclude, tag)) return false;
  }
  return !activeOnly || (ticket.active && static_cast<int64_t>(ticket.expires) >= now);
}

bool CTndPokerDBTournamentTicketsTable::IsMarked(uint32_t id) const {
  for (const auto& [marked, key] : m_marked)
    if (static_cast<uint32_t>(marked) == id) return true;
  return false;
}

void CTndPokerDBTournamentTicketsTable::Post(uint32_t id, const CTndVariant& data) {
  if (id != 0 && m_poster != nullptr) m_poster->PostToAllWindows(id, data);
}

int64_t CTndPokerDBTournamentTicketsTable::Now() const { return m_serverNow ? m_serverNow() : TndGetServerTime(); }

void CTndPokerDBTournamentTicketsTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("gettourtickets", "ok",
                         [this](const STndServerMessage& m) { ApplyTickets(m.payload, false); });
  routes.OnServerMessage("notify", "tourticketupdate",
                         [this](const STndServerMessage& m) { ApplyTickets(m.payload, true); });
}

}  // namespace tndpokerlib
