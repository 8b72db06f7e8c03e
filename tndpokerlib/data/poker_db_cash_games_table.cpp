#include "tndpokerlib/data/poker_db_cash_games_table.h"

#include <algorithm>
#include <set>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

constexpr size_t kRowElements = 12;
constexpr uint32_t kClosedFlag = 1;

TTndString<char> AttributeText(const __SCashGamesTicketDBTableRecord__& ticket, const char* key, bool& present) {
  auto found = ticket.attributes.find(key);
  present = found != ticket.attributes.end();
  return present && found->second ? Text(*found->second) : TTndString<char>();
}

}  // namespace

bool __SCashGameDBTableRecord__::ParseRow(const CTndVariant& row) {
  Clear();
  if (!IsArray(row) || row.Count() < kRowElements) return false;
  id = TndRecord::UInt32(Element(row, 0));
  name = Text(Element(row, 1));
  variant = Text(Element(row, 2));
  game = Text(Element(row, 3));
  type = Text(Element(row, 4));
  smallBlind = Element(row, 5).ToUInt64();
  bigBlind = Element(row, 6).ToUInt64();
  minimumBuyIn = Element(row, 7).ToUInt64();
  maximumBuyIn = Element(row, 8).ToUInt64();
  minimumPlayers = TndRecord::UInt32(Element(row, 9));
  extraText = Text(Element(row, 10));
  flags = static_cast<uint32_t>(Element(row, 11).ToInt32()) & 0xFFFFu;
  return true;
}

bool CTndPokerDBCashGamesTable::HasCashGame(uint32_t id) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_games.count(id) > 0;
}

bool CTndPokerDBCashGamesTable::GetCashGame(uint32_t id, __SCashGameDBTableRecord__& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_games.find(id);
  if (found == m_games.end()) return false;
  out = found->second;
  return true;
}

bool CTndPokerDBCashGamesTable::HasCashGames() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return !m_games.empty();
}

namespace {

bool Matches(const __SCashGameDBTableRecord__& record, const TTndString<char>& game, const TTndString<char>& type,
             const TTndString<char>& variant, uint32_t flags, bool includeClosed) {
  if (!includeClosed && (record.flags & kClosedFlag) != 0) return false;
  if (flags != 0 && (record.flags & flags) == 0) return false;
  return record.game == game && record.variant == variant && record.type == type;
}

}  // namespace

std::vector<__SCashGameDBTableRecord__> CTndPokerDBCashGamesTable::GetCashGames(const TTndString<char>& game,
                                                                                const TTndString<char>& type,
                                                                                const TTndString<char>& variant,
                                                                                uint32_t flags, bool includeClosed) {
  std::vector<__SCashGameDBTableRecord__> games;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, record] : m_games) {
    if (Matches(record, game, type, variant, flags, includeClosed)) games.push_back(record);
  }
  std::sort(games.begin(), games.end(), [](const auto& a, const auto& b) {
    return static_cast<int64_t>(a.smallBlind) < static_cast<int64_t>(b.smallBlind);
  });
  return games;
}

std::vector<__SCashGameDBTableRecord__> CTndPokerDBCashGamesTable::GetCashGamesByFilter(const CTndVariant& filter) {
  return GetCashGames(Text(Member(filter, "game")), Text(Member(filter, "type")), Text(Member(filter, "variant")),
                      TndRecord::UInt32(Member(filter, "flags")), Member(filter, "includeClosed").ToBool());
}

bool CTndPokerDBCashGamesTable::HasMatchingCashGame(const TTndString<char>& game, const TTndString<char>& type,
                                                    const TTndString<char>& variant, uint32_t flags, uint32_t noFlags) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, record] : m_games) {
    if (Matches(record, game, type, variant, flags, false) && (record.flags & noFlags) == 0) return true;
  }
  return false;
}

void CTndPokerDBCashGamesTable::GetCashGamesForTicket(const __SCashGamesTicketDBTableRecord__& ticket,
                                                      std::vector<__SCashGameDBTableRecord__>& out) {
  bool hasVariant = false;
  bool hasGame = false;
  const TTndString<char> variant = AttributeText(ticket, "variant", hasVariant);
  const TTndString<char> game = AttributeText(ticket, "game", hasGame);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, record] : m_games) {
    if ((record.flags & kClosedFlag) != 0) continue;
    const int64_t buyIn = static_cast<int64_t>(record.minimumBuyIn);
    if (buyIn < static_cast<int64_t>(ticket.minimumStake) || buyIn > static_cast<int64_t>(ticket.maximumStake))
      continue;
    if ((hasVariant && variant != record.variant) || (hasGame && game != record.game)) continue;
    out.push_back(record);
  }
}

void CTndPokerDBCashGamesTable::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_games.clear();
}

void CTndPokerDBCashGamesTable::SetChangeMessageIds(int32_t listUpdated, int32_t poolsUpdated) {
  m_listUpdatedId = listUpdated;
  m_poolsUpdatedId = poolsUpdated;
}

bool CTndPokerDBCashGamesTable::AcceptRecord(const __SCashGameDBTableRecord__& record) { return record.id != 0; }

void CTndPokerDBCashGamesTable::ApplyCashGames(const CTndVariant& payload) {
  if (!IsMap(payload) || !payload.HasKey("cashgames")) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant& rows = Member(payload, "cashgames");
  if (!IsArray(rows)) return;
  std::set<uint32_t> stale;
  for (const auto& [id, record] : m_games) stale.insert(id);
  for (const TndVariantPtr& row : rows.GetVector()) {
    if (row == nullptr || !IsArray(*row) || row->Count() == 0) continue;
    __SCashGameDBTableRecord__ parsed;
    parsed.ParseRow(*row);
    if (!AcceptRecord(parsed)) continue;
    m_games[parsed.id] = parsed;
    stale.erase(parsed.id);
  }
  for (uint32_t id : stale) m_games.erase(id);
  Post(m_listUpdatedId, CTndVariant());
}

void CTndPokerDBCashGamesTable::ApplyPoolsUpdate(const CTndVariant& payload) {
  if (!IsArray(payload)) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  CTndVariant changed;
  for (const TndVariantPtr& element : payload.GetVector()) {
    if (element == nullptr || !IsArray(*element) || element->Count() < 5) continue;
    uint32_t id = 0;
    if (!TndRecord::TryUInt32(Element(*element, 0), id)) continue;
    auto found = m_games.find(id);
    if (found == m_games.end()) continue;
    for (size_t pool = 0; pool < 4; ++pool) found->second.pools[pool] = Element(*element, pool + 1).ToInt32();
    changed.PushBack(TndRecord::UInt32Value(id));
  }
  Post(m_poolsUpdatedId, changed);
}

void CTndPokerDBCashGamesTable::Post(int32_t id, const CTndVariant& data) {
  if (id > 0 && m_poster != nullptr) m_poster->PostToAllWindows(static_cast<uint32_t>(id), data);
}

void CTndPokerDBCashGamesTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("getcashgames", "ok", [this](const STndServerMessage& m) { ApplyCashGames(m.payload); });
  routes.OnServerMessage("cgupdate", "pools", [this](const STndServerMessage& m) { ApplyPoolsUpdate(m.payload); });
}

}  // namespace tndpokerlib
