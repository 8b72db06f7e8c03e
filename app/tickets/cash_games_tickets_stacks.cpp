#include "app/tickets/cash_games_tickets_stacks.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "app/tickets/ticket_activity.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using Text = TTndString<char>;
using TStack = CCashGamesTicketsStacks::STicketsStack;
// (stake, flags, the single game's id or 0, state).
using TKey = std::tuple<int64_t, int32_t, uint32_t, int32_t>;

constexpr int32_t kStateActive = 0;
constexpr int32_t kStateExpired = 3;
constexpr int32_t kStateUsed = 4;
constexpr int32_t kStateOther = 5;

uint32_t FlopsLeft(const CCashGamesTicketsStacks::TTicket& ticket) {
  return ticket.flopsAllowed > ticket.flopsPlayed ? ticket.flopsAllowed - ticket.flopsPlayed : 0;
}

bool TextBefore(const Text& a, const Text& b) {
  return std::string_view(a.data(), a.size()) < std::string_view(b.data(), b.size());
}

// A ticket filter value: its text, or empty when it is no text.
Text FilterText(const TndVariantMap& filters, const char* key, bool& present) {
  const auto found = filters.find(key);
  present = found != filters.end();
  if (!present || !found->second) return {};
  return TndRecord::Text(*found->second);
}

bool Covers(const CTndVariant& item, const CCashGamesTicketsStacks::TTicket& ticket) {
  const CTndVariant* filter = TndRecord::MemberPointer(item, "ticketsFilter");
  if (filter == nullptr || !TndRecord::IsMap(*filter)) return true;
  for (const char* key : {"game", "variant"}) {
    const Text& wanted = TndRecord::TextOf(TndRecord::MemberPointer(*filter, key));
    if (wanted.empty()) continue;
    bool present = false;
    const Text held = FilterText(ticket.attributes, key, present);
    if (present && held != wanted) return false;
  }
  return true;
}

// A stack while it is gathered, with the games it lists for lookups without a scan.
struct SGathered {
  TStack stack;
  std::set<uint32_t> games;
};

// The ticket becomes the stack's shown ticket when it expires first.
void TakeWhenEarlier(TStack& stack, const CCashGamesTicketsStacks::TTicket& ticket) {
  const int64_t expiry = TndClampedSigned(ticket.expires);
  if (expiry >= stack.expiry) return;
  stack.expiry = expiry;
  stack.buyInAmount = ticket.amount;
  stack.flopsLeft = FlopsLeft(ticket);
  stack.ticketName = ticket.name;
}

TStack NewStack(const CCashGamesTicketsStacks::TTicket& ticket, int64_t stake, int32_t flags, int32_t state) {
  TStack stack;
  stack.buyInAmount = ticket.amount;
  stack.stake = stake;
  stack.gameTypeFlags = flags;
  stack.flopsLeft = FlopsLeft(ticket);
  stack.expiry = TndClampedSigned(ticket.expires);
  stack.ticketIds.push_back(ticket.id);
  stack.ticketName = ticket.name;
  stack.state = state;
  return stack;
}

int64_t TwiceSaturated(uint64_t value) {
  const int64_t half = TndClampedSigned(value);
  return half > std::numeric_limits<int64_t>::max() / 2 ? std::numeric_limits<int64_t>::max() : half * 2;
}

class CGatherer {
 public:
  explicit CGatherer(const tndpokerlib::CTndPokerCurrencyFormatter* formatter) : m_formatter(formatter) {}

  void AddWithoutGame(const CCashGamesTicketsStacks::TTicket& ticket, int32_t flags, int32_t state) {
    SGathered* gathered = Find({0, flags, 0, state});
    if (gathered == nullptr) {
      Insert({0, flags, 0, state}, NewStack(ticket, TwiceSaturated(ticket.minimumStake), flags, state));
      return;
    }
    TakeWhenEarlier(gathered->stack, ticket);
    gathered->stack.ticketIds.push_back(ticket.id);
  }

  void AddWithGames(const CCashGamesTicketsStacks::TTicket& ticket,
                    const std::vector<tndpokerlib::__SCashGameDBTableRecord__>& games, int32_t flags, int32_t state) {
    // The stacks this ticket joined: a ticket whose games share a stake reaches one stack several times.
    std::vector<const SGathered*> joined;
    for (const auto& game : games) {
      const int64_t stake = TndClampedSigned(game.maximumBuyIn);
      const TKey key{stake, flags, games.size() == 1 ? game.id : 0, state};
      SGathered* gathered = Find(key);
      if (gathered == nullptr) {
        TStack stack = NewStack(ticket, stake, flags, state);
        stack.cashGameIds.push_back(game.id);
        stack.gameName = game.name;
        stack.firstGameLabel = game.type;
        SGathered* made = Insert(key, std::move(stack));
        made->games.insert(game.id);
        joined.push_back(made);
        continue;
      }
      AddGame(*gathered, game);
      TakeWhenEarlier(gathered->stack, ticket);
      if (std::find(joined.begin(), joined.end(), gathered) != joined.end()) continue;
      gathered->stack.ticketIds.push_back(ticket.id);
      joined.push_back(gathered);
    }
  }

  std::vector<TStack> Take() {
    std::vector<TStack> stacks;
    stacks.reserve(m_byKey.size());
    for (auto& [key, gathered] : m_byKey) stacks.push_back(std::move(gathered.stack));
    return stacks;
  }

 private:
  SGathered* Find(const TKey& key) {
    const auto found = m_byKey.find(key);
    return found != m_byKey.end() ? &found->second : nullptr;
  }
  SGathered* Insert(const TKey& key, TStack stack) {
    SGathered& gathered = m_byKey[key];
    gathered.stack = std::move(stack);
    return &gathered;
  }

  // A game new to the stack joins its list and its title: "<stake> <first label>", then "/<label>" for each new label.
  void AddGame(SGathered& gathered, const tndpokerlib::__SCashGameDBTableRecord__& game) {
    if (!gathered.games.insert(game.id).second) return;
    TStack& stack = gathered.stack;
    stack.cashGameIds.push_back(game.id);
    if (stack.gameName.empty()) return;
    if (stack.cashGameIds.size() == 2) {
      const Text stake =
          m_formatter != nullptr ? m_formatter->FormatEuro(TndClampedSigned(game.maximumBuyIn), 0) : Text();
      stack.gameName = stake + " " + stack.firstGameLabel;
    }
    if (stack.gameName.find(game.type) == Text::npos) stack.gameName += "/" + game.type;
  }

  const tndpokerlib::CTndPokerCurrencyFormatter* m_formatter;
  std::map<TKey, SGathered> m_byKey;
};

}  // namespace

void CCashGamesTicketsStacks::SetFilterItems(const TndVariantVector& items) { m_filterItems = items; }

int32_t CCashGamesTicketsStacks::GetTicketFilterMask(const TTicket& ticket) const {
  int32_t flags = 0;
  for (const TndVariantPtr& item : m_filterItems)
    if (item && Covers(*item, ticket)) flags |= TndRecord::Int32Member(*item, "internalValue");
  return flags;
}

std::vector<CCashGamesTicketsStacks::STicketsStack> CCashGamesTicketsStacks::Build(
    const std::vector<const TTicket*>& tickets, tndpokerlib::ITndPokerDBCashGamesTable& games,
    const tndpokerlib::CTndPokerCurrencyFormatter* formatter, int64_t now) const {
  CGatherer gatherer(formatter);
  std::vector<tndpokerlib::__SCashGameDBTableRecord__> found;
  for (const TTicket* ticket : tickets) {
    if (ticket == nullptr) continue;
    int32_t state = ticket->statusCode;
    if (state == kStateUsed || state == kStateOther || state < 0 || state > kStateOther) continue;
    if (state == kStateActive && !TndIsTicketActive(state, ticket->expires, now, false)) state = kStateExpired;
    found.clear();
    games.GetCashGamesForTicket(*ticket, found);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    const int32_t flags = GetTicketFilterMask(*ticket);
    if (found.empty())
      gatherer.AddWithoutGame(*ticket, flags, state);
    else
      gatherer.AddWithGames(*ticket, found, flags, state);
  }
  std::vector<STicketsStack> stacks = gatherer.Take();
  std::stable_sort(stacks.begin(), stacks.end(), Before);
  return stacks;
}

std::vector<CCashGamesTicketsStacks::STicketsStack> CCashGamesTicketsStacks::Expand(
    const STicketsStack& stack, tndpokerlib::ITndPokerDBCashGamesTicketsTable* table) {
  std::vector<STicketsStack> cards;
  if (stack.ticketIds.size() < 2) return cards;
  for (const uint64_t id : stack.ticketIds) {
    STicketsStack card;
    card.ticketIds = {id};
    card.state = stack.state;
    card.gameTypeFlags = stack.gameTypeFlags;
    card.stake = stack.stake;
    card.gameName = stack.gameName;
    card.cashGameIds = stack.cashGameIds;
    card.firstGameLabel = stack.firstGameLabel;
    uint32_t narrow = 0;
    TTicket ticket;
    if (table != nullptr && TndNarrowTicketId(id, narrow) && table->GetTicket(static_cast<int32_t>(narrow), ticket)) {
      card.buyInAmount = ticket.amount;
      card.ticketName = ticket.name;
      card.expiry = TndClampedSigned(ticket.expires);
      card.flopsLeft = FlopsLeft(ticket);
    }
    cards.push_back(std::move(card));
  }
  return cards;
}

bool CCashGamesTicketsStacks::Before(const STicketsStack& a, const STicketsStack& b) {
  if (a.state != b.state) return a.state < b.state;
  const bool aStaked = a.stake > 0;
  const bool bStaked = b.stake > 0;
  if (aStaked != bStaked) return aStaked;
  if (!aStaked) return TextBefore(a.ticketName, b.ticketName);
  if (a.stake != b.stake) return a.stake < b.stake;
  if (a.gameTypeFlags != b.gameTypeFlags) return a.gameTypeFlags < b.gameTypeFlags;
  return TextBefore(a.gameName, b.gameName);
}
