#include "app/tickets/tournament_tickets_stacks.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "app/tickets/ticket_activity.h"
#include "foundation/record_members.h"

namespace {

using Text = TTndString<char>;
using TStack = CTournamentTicketsStacks::STicketsStack;
// (value, name, flags, state); the name stays empty but on the tournament page.
using TKey = std::tuple<int64_t, Text, int32_t, int32_t>;

constexpr int32_t kStateActive = 0;
constexpr int32_t kStateExpired = 3;
constexpr int32_t kStateUsed = 4;
constexpr int32_t kStateOther = 5;

}  // namespace

void CTournamentTicketsStacks::SetFilterItems(const TndVariantVector& items) { m_filterItems = items; }

int32_t CTournamentTicketsStacks::GetTicketFlags(const std::vector<Text>& tags) const {
  if (tags.empty() || m_filterItems.empty()) return 0;
  std::vector<const Text*> sorted;
  sorted.reserve(tags.size());
  for (const Text& tag : tags) sorted.push_back(&tag);
  std::sort(sorted.begin(), sorted.end(), [](const Text* a, const Text* b) { return *a < *b; });
  int32_t every = 0;
  for (const TndVariantPtr& item : m_filterItems)
    if (item) every |= TndRecord::Int32Member(*item, "internalValue");
  int32_t flags = 0;
  for (const Text* tag : sorted) {
    bool claimed = false;
    for (const TndVariantPtr& item : m_filterItems) {
      if (!item || !TndRecord::ArrayHoldsText(TndRecord::Member(*item, "ticketsInclusiveTags"), *tag)) continue;
      claimed = true;
      const int32_t value = TndRecord::Int32Member(*item, "internalValue");
      if (value > 0) flags |= value;
    }
    if (claimed) continue;
    return m_kind == EKind::JackpotOrSitAndGo ? every : flags;
  }
  return flags;
}

std::vector<CTournamentTicketsStacks::STicketsStack> CTournamentTicketsStacks::Build(
    const std::vector<const TTicket*>& tickets, int64_t now) const {
  std::map<TKey, TStack> byKey;
  const bool byName = m_kind == EKind::Tournament;
  for (const TTicket* ticket : tickets) {
    if (ticket == nullptr) continue;
    int32_t state = ticket->statusCode;
    if (state == kStateUsed || state == kStateOther || state < 0 || state > kStateOther) continue;
    if (state == kStateActive && !TndIsTicketActive(state, ticket->expires, now, true)) state = kStateExpired;
    const int32_t flags = GetTicketFlags(ticket->tags);
    const int64_t expiry = TndClampedSigned(ticket->expires);
    const auto [found, made] = byKey.try_emplace(TKey{ticket->amount, byName ? ticket->name : Text(), flags, state});
    TStack& stack = found->second;
    if (made) {
      stack.buyInAmount = ticket->amount;
      stack.gameTypeFlags = flags;
      stack.expiry = expiry;
      stack.ticketId = ticket->id;
      if (byName) stack.name = ticket->name;
      stack.state = state;
    } else if (expiry < stack.expiry) {
      stack.expiry = expiry;
      stack.ticketId = ticket->id;
    }
    ++stack.ticketCount;
    stack.ticketIds.push_back(ticket->id);
  }
  std::vector<STicketsStack> stacks;
  stacks.reserve(byKey.size());
  for (auto& [key, stack] : byKey) stacks.push_back(std::move(stack));
  std::stable_sort(stacks.begin(), stacks.end(), Before);
  return stacks;
}

std::vector<CTournamentTicketsStacks::STicketsStack> CTournamentTicketsStacks::Expand(
    const STicketsStack& stack, tndpokerlib::ITndPokerDBTournamentTicketsTable* table) const {
  std::vector<STicketsStack> cards;
  if (stack.ticketIds.size() < 2) return cards;
  for (const uint64_t id : stack.ticketIds) {
    STicketsStack card;
    card.ticketCount = 1;
    card.ticketIds = {id};
    card.ticketId = id;
    card.buyInAmount = stack.buyInAmount;
    card.gameTypeFlags = stack.gameTypeFlags;
    card.state = stack.state;
    uint32_t narrow = 0;
    TTicket ticket;
    if (table != nullptr && TndNarrowTicketId(id, narrow) && table->GetTicket(narrow, ticket)) {
      card.expiry = TndClampedSigned(ticket.expires);
      if (m_kind == EKind::Tournament) card.name = ticket.name;
    }
    cards.push_back(std::move(card));
  }
  std::sort(cards.begin(), cards.end(), [](const STicketsStack& a, const STicketsStack& b) {
    if (a.expiry != b.expiry) return static_cast<uint64_t>(a.expiry) < static_cast<uint64_t>(b.expiry);
    return a.ticketId < b.ticketId;
  });
  return cards;
}

bool CTournamentTicketsStacks::Before(const STicketsStack& a, const STicketsStack& b) {
  if (a.state != b.state) return a.state < b.state;
  if (a.buyInAmount != b.buyInAmount) return a.buyInAmount < b.buyInAmount;
  return a.gameTypeFlags < b.gameTypeFlags;
}
