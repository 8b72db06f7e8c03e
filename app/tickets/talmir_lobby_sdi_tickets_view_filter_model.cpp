#include "app/tickets/talmir_lobby_sdi_tickets_view_filter_model.h"

#include <limits>
#include <tuple>
#include <utility>

#include "app/tickets/ticket_activity.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using tndpokerlib::__SCashGamesTicketDBTableRecord__;
using tndpokerlib::__STournamentTicketDBTableRecord__;
using Text = TTndString<char>;

constexpr int32_t kStateUsed = 4;
constexpr int32_t kStateOther = 5;
constexpr int32_t kSectionLevel = 0;
constexpr int32_t kItemLevel = 1;
constexpr int32_t kGroupLevel = 2;
constexpr int32_t kEuroPlain = 0;

// The snapshot owns a reference to the cache its pointers point into.
template <class TRecord>
struct SHeldList {
  std::shared_ptr<const std::vector<TRecord>> cache;
  std::vector<const TRecord*> list;
};

template <class TRecord>
std::shared_ptr<const std::vector<const TRecord*>> MakeList(const std::shared_ptr<const std::vector<TRecord>>& cache,
                                                            std::vector<const TRecord*> list) {
  auto held = std::make_shared<SHeldList<TRecord>>();
  held->cache = cache;
  held->list = std::move(list);
  return std::shared_ptr<const std::vector<const TRecord*>>(held, &held->list);
}

template <class TRecord>
std::vector<const TRecord*> PointersInto(const std::vector<TRecord>& records) {
  std::vector<const TRecord*> pointers;
  pointers.reserve(records.size());
  for (const TRecord& record : records) pointers.push_back(&record);
  return pointers;
}

template <class TRecord>
int32_t CountActive(const std::vector<const TRecord*>& tickets, int64_t now) {
  int32_t count = 0;
  for (const TRecord* ticket : tickets)
    if (TndIsTicketActive(ticket->statusCode, ticket->expires, now, false) &&
        count < std::numeric_limits<int32_t>::max())
      ++count;
  return count;
}

CTndVariant TagList(const CTndVariant& creationData, const char* key) {
  const CTndVariant* list = TndRecord::MemberPointer(creationData, key);
  if (list != nullptr && TndRecord::IsArray(*list)) return *list;
  CTndVariant empty;
  empty.SetVector(TndVariantVector{});
  return empty;
}

// A ticket's attribute as the cash-games table reads it: present or not, and its text.
std::pair<bool, Text> Attribute(const __SCashGamesTicketDBTableRecord__& ticket, const char* key) {
  const auto found = ticket.attributes.find(key);
  if (found == ticket.attributes.end()) return {false, Text()};
  return {true, found->second ? TndRecord::Text(*found->second) : Text()};
}

// Tickets of one kind share their valid games: a rebuild asks the table
// once per kind, not once per ticket, so its cost follows the tickets.
class CBuyInAmounts {
 public:
  explicit CBuyInAmounts(const CTalmirLobbySDITicketsViewFilterModel& model) : m_model(model) {}

  int64_t Of(const __SCashGamesTicketDBTableRecord__& ticket) {
    auto key = std::make_tuple(ticket.minimumStake, ticket.maximumStake, Attribute(ticket, "game"),
                               Attribute(ticket, "variant"));
    const auto found = m_amounts.find(key);
    if (found != m_amounts.end()) return found->second;
    const int64_t amount = m_model.GetCashTicketBuyInAmount(ticket);
    m_amounts.emplace(std::move(key), amount);
    return amount;
  }

 private:
  using TKey = std::tuple<uint64_t, uint64_t, std::pair<bool, Text>, std::pair<bool, Text>>;
  const CTalmirLobbySDITicketsViewFilterModel& m_model;
  std::map<TKey, int64_t> m_amounts;
};

// The group of a ticket: its first valid game's stake amount, else twice its
// minimum stake; 0 or below is no group.
int64_t GroupAmount(CBuyInAmounts& amounts, const __SCashGamesTicketDBTableRecord__& ticket) {
  const int64_t amount = amounts.Of(ticket);
  if (amount != 0) return amount;
  const int64_t minimum = TndClampedSigned(ticket.minimumStake);
  return minimum > std::numeric_limits<int64_t>::max() / 2 ? std::numeric_limits<int64_t>::max() : minimum * 2;
}

}  // namespace

CTalmirLobbySDITicketsViewFilterModel::CTalmirLobbySDITicketsViewFilterModel(SSources sources)
    : m_sources(std::move(sources)) {}

void CTalmirLobbySDITicketsViewFilterModel::Clear() {
  m_rows.clear();
  m_ids.clear();
  m_sections.clear();
  m_tournamentCache.clear();
  m_cashCache.clear();
  m_nextId = 0;
}

STicketsFilterEntry* CTalmirLobbySDITicketsViewFilterModel::NewEntry(STicketsFilterEntry* parent, int32_t level,
                                                                     int32_t categoryType, bool tagBased) {
  auto entry = std::make_unique<STicketsFilterEntry>();
  entry->id = ++m_nextId;
  entry->parent = parent;
  entry->level = level;
  entry->categoryType = categoryType;
  entry->tagBased = tagBased;
  STicketsFilterEntry* added = entry.get();
  m_ids[added->id] = added;
  (parent != nullptr ? parent->children : m_sections).push_back(std::move(entry));
  return added;
}

void CTalmirLobbySDITicketsViewFilterModel::Rebuild(const std::vector<STicketsCategory>& categories) {
  // Pages keep the old lists alive through their snapshots; the old ids go.
  Clear();
  const int64_t now = m_sources.now ? m_sources.now() : 0;
  for (const STicketsCategory& category : categories) {
    const bool tagBased = category.IsTagBased();
    STicketsFilterEntry* section = NewEntry(nullptr, kSectionLevel, category.type, tagBased);
    section->langId = category.titleLangId;
    if (tagBased) {
      BuildTagSection(category, *section, now);
    } else {
      BuildCashSection(category, *section, now);
    }
  }
  UpdateFilterSelection(-1, -1, false);
}

STicketsFilterEntry* CTalmirLobbySDITicketsViewFilterModel::NewFilterItem(const CTndVariant& record,
                                                                          STicketsFilterEntry& section) {
  const CTndVariant* availability = TndRecord::MemberPointer(record, "availabilityFilter");
  if (availability != nullptr && m_sources.isAvailable && !m_sources.isAvailable(*availability)) return nullptr;
  STicketsFilterEntry* item = NewEntry(&section, kItemLevel, section.categoryType, section.tagBased);
  if (const CTndVariant* langId = TndRecord::MemberPointer(record, "langId")) {
    item->langId = TndRecord::TextOf(langId);
  } else {
    item->text = TndRecord::TextMember(record, "text");
  }
  return item;
}

void CTalmirLobbySDITicketsViewFilterModel::BuildTagSection(const STicketsCategory& category,
                                                            STicketsFilterEntry& section, int64_t now) {
  auto cache = std::make_shared<std::vector<__STournamentTicketDBTableRecord__>>();
  if (m_sources.tournamentTickets != nullptr)
    m_sources.tournamentTickets->GetTicketsByTags(*cache, TagList(category.creationData, "ticketsInclusiveTags"),
                                                  TagList(category.creationData, "ticketsExclusiveTags"), false);
  m_tournamentCache[category.type] = cache;
  const std::vector<const __STournamentTicketDBTableRecord__*> all = PointersInto(*cache);
  section.activeCount = CountActive(all, now);
  section.tournamentTickets = MakeList<__STournamentTicketDBTableRecord__>(cache, all);
  if (cache->empty()) return;
  for (const TndVariantPtr& record : TndRecord::ListMember(category.creationData, "ticketsFilterItems")) {
    if (!record) continue;
    STicketsFilterEntry* item = NewFilterItem(*record, section);
    if (item == nullptr) continue;
    std::vector<const __STournamentTicketDBTableRecord__*> selected;
    if (const CTndVariant* tags = TndRecord::MemberPointer(*record, "ticketsInclusiveTags"))
      SelectTicketsByTags(all, *tags, selected);
    item->activeCount = CountActive(selected, now);
    item->tournamentTickets = MakeList<__STournamentTicketDBTableRecord__>(cache, std::move(selected));
  }
}

void CTalmirLobbySDITicketsViewFilterModel::BuildCashSection(const STicketsCategory& category,
                                                             STicketsFilterEntry& section, int64_t now) {
  std::vector<__SCashGamesTicketDBTableRecord__> listed;
  if (m_sources.cashTickets != nullptr) m_sources.cashTickets->GetTickets(listed, 0, Text(), Text(), false);
  auto cache = std::make_shared<std::vector<__SCashGamesTicketDBTableRecord__>>();
  cache->reserve(listed.size());
  for (__SCashGamesTicketDBTableRecord__& ticket : listed)
    if (ticket.statusCode != kStateUsed && ticket.statusCode != kStateOther) cache->push_back(std::move(ticket));
  m_cashCache[category.type] = cache;
  const std::vector<const __SCashGamesTicketDBTableRecord__*> all = PointersInto(*cache);
  section.activeCount = CountActive(all, now);
  section.cashTickets = MakeList<__SCashGamesTicketDBTableRecord__>(cache, all);
  if (cache->empty()) return;
  CBuyInAmounts amounts(*this);
  for (const TndVariantPtr& record : TndRecord::ListMember(category.creationData, "ticketsFilterItems")) {
    if (!record) continue;
    STicketsFilterEntry* item = NewFilterItem(*record, section);
    if (item == nullptr) continue;
    std::vector<const __SCashGamesTicketDBTableRecord__*> selected;
    if (const CTndVariant* filter = TndRecord::MemberPointer(*record, "ticketsFilter"))
      SelectCashTicketsByFilter(all, *filter, selected);
    item->activeCount = CountActive(selected, now);
    std::map<int64_t, std::vector<const __SCashGamesTicketDBTableRecord__*>> groups;
    for (const __SCashGamesTicketDBTableRecord__* ticket : selected) {
      const int64_t amount = GroupAmount(amounts, *ticket);
      if (amount > 0) groups[amount].push_back(ticket);
    }
    item->cashTickets = MakeList<__SCashGamesTicketDBTableRecord__>(cache, std::move(selected));
    for (auto& [amount, tickets] : groups) {
      STicketsFilterEntry* group = NewEntry(item, kGroupLevel, category.type, false);
      group->text = m_sources.formatter != nullptr ? m_sources.formatter->FormatEuro(amount, kEuroPlain)
                                                   : Text::Format("%lld", static_cast<long long>(amount));
      group->activeCount = CountActive(tickets, now);
      group->cashTickets = MakeList<__SCashGamesTicketDBTableRecord__>(cache, std::move(tickets));
    }
  }
}

int64_t CTalmirLobbySDITicketsViewFilterModel::GetCashTicketBuyInAmount(
    const __SCashGamesTicketDBTableRecord__& ticket) const {
  if (m_sources.cashGames == nullptr) return 0;
  std::vector<tndpokerlib::__SCashGameDBTableRecord__> games;
  m_sources.cashGames->GetCashGamesForTicket(ticket, games);
  const tndpokerlib::__SCashGameDBTableRecord__* lowest = nullptr;
  for (const auto& game : games)
    if (lowest == nullptr || game.id < lowest->id) lowest = &game;
  return lowest != nullptr ? TndClampedSigned(lowest->maximumBuyIn) : 0;
}

void CTalmirLobbySDITicketsViewFilterModel::SelectTicketsByTags(
    const std::vector<const __STournamentTicketDBTableRecord__*>& tickets, const CTndVariant& tags,
    std::vector<const __STournamentTicketDBTableRecord__*>& out) {
  const std::vector<Text> wanted = TndRecord::Texts(tags);
  if (wanted.empty()) return;
  for (const __STournamentTicketDBTableRecord__* ticket : tickets) {
    bool carries = false;
    for (const Text& tag : ticket->tags) {
      for (const Text& each : wanted) carries = carries || each == tag;
      if (carries) break;
    }
    if (carries) out.push_back(ticket);
  }
}

void CTalmirLobbySDITicketsViewFilterModel::SelectCashTicketsByFilter(
    const std::vector<const __SCashGamesTicketDBTableRecord__*>& tickets, const CTndVariant& filter,
    std::vector<const __SCashGamesTicketDBTableRecord__*>& out) {
  const bool isRecord = TndRecord::IsMap(filter);
  const Text game = isRecord ? TndRecord::TextMember(filter, "game") : Text();
  const Text variant = isRecord ? TndRecord::TextMember(filter, "variant") : Text();
  const auto differs = [](const __SCashGamesTicketDBTableRecord__& ticket, const char* key, const Text& wanted) {
    if (wanted.empty()) return false;
    const auto [present, value] = Attribute(ticket, key);
    return present && value != wanted;
  };
  for (const __SCashGamesTicketDBTableRecord__* ticket : tickets)
    if (!differs(*ticket, "game", game) && !differs(*ticket, "variant", variant)) out.push_back(ticket);
}

STicketsFilterEntry* CTalmirLobbySDITicketsViewFilterModel::Find(int64_t id) const {
  const auto found = m_ids.find(id);
  return found != m_ids.end() ? found->second : nullptr;
}

const STicketsFilterEntry* CTalmirLobbySDITicketsViewFilterModel::FindEntry(int64_t id) const { return Find(id); }

const STicketsFilterEntry* CTalmirLobbySDITicketsViewFilterModel::GetChosenSection() const {
  for (const STicketsFilterEntry* row : m_rows)
    if (row->level == kSectionLevel && row->IsHighlighted()) return row;
  return nullptr;
}

bool CTalmirLobbySDITicketsViewFilterModel::UpdateFilterSelection(int64_t previousId, int64_t newId, bool force) {
  STicketsFilterEntry* selected = newId > 0 ? Find(newId) : nullptr;
  if (newId > 0 && selected == nullptr) return false;
  for (STicketsFilterEntry* entry = previousId > 0 ? Find(previousId) : nullptr; entry != nullptr;
       entry = entry->parent) {
    if (entry->level == kSectionLevel || entry->id == newId) continue;
    entry->chosen = false;
    entry->open = false;
  }
  if (m_currentCategoryType == -1) m_currentCategoryType = m_defaultCategoryType;
  int64_t parentId = 0;
  if (selected != nullptr) {
    m_currentCategoryType = selected->categoryType;
    parentId = selected->parent != nullptr ? selected->parent->id : 0;
  }
  m_rows.clear();
  int64_t target = newId;
  bool sectionFound = false;
  for (const std::unique_ptr<STicketsFilterEntry>& section : m_sections) {
    m_rows.push_back(section.get());
    if (section->categoryType != m_currentCategoryType) {
      section->chosen = false;
      section->open = false;
      continue;
    }
    sectionFound = true;
    ShowSection(*section, target, parentId, force);
  }
  m_selectedId = sectionFound ? target : -1;
  return true;
}

void CTalmirLobbySDITicketsViewFilterModel::ShowSection(STicketsFilterEntry& section, int64_t& newId, int64_t parentId,
                                                        bool force) {
  if (newId < 0) newId = section.id;
  if (section.id == newId && section.open && !force) {
    section.chosen = true;
    section.open = false;
    return;
  }
  section.open = true;
  for (size_t index = 0; index < section.children.size(); ++index) {
    STicketsFilterEntry& item = *section.children[index];
    item.lastChild = index + 1 == section.children.size();
    m_rows.push_back(&item);
    if (item.id == newId) {
      if (!item.open) {
        ExpandItem(item, newId);
      } else {
        item.chosen = true;
        item.open = false;
      }
    } else if (item.id == parentId) {
      ExpandItem(item, newId);
    } else {
      item.chosen = false;
      item.open = false;
    }
  }
}

void CTalmirLobbySDITicketsViewFilterModel::ExpandItem(STicketsFilterEntry& item, int64_t newId) {
  item.open = true;
  if (!item.children.empty()) item.lastChild = false;
  for (size_t index = 0; index < item.children.size(); ++index) {
    STicketsFilterEntry& group = *item.children[index];
    group.chosen = group.id == newId;
    group.lastChild = index + 1 == item.children.size();
    m_rows.push_back(&group);
  }
}
