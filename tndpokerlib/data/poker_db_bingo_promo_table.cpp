#include "tndpokerlib/data/poker_db_bingo_promo_table.h"

#include <algorithm>
#include <cstdint>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"

namespace tndpokerlib {

using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

// An id that is not a number names no game.
std::vector<int32_t> IdList(const CTndVariant& array) {
  std::vector<int32_t> ids;
  for (const TndVariantPtr& element : Elements(array)) {
    uint32_t id = 0;
    if (element != nullptr && TndRecord::TryUInt32(*element, id)) ids.push_back(static_cast<int32_t>(id));
  }
  return ids;
}

std::vector<SBingoPromoPrize> PrizeList(const CTndVariant& array) {
  std::vector<SBingoPromoPrize> prizes;
  for (const TndVariantPtr& element : Elements(array)) {
    if (element == nullptr || !element->HasKey("type")) continue;
    SBingoPromoPrize prize;
    prize.type = Member(*element, "type").ToInt32();
    if (element->HasKey("value")) prize.value = Member(*element, "value").ToInt64();
    if (element->HasKey("count")) prize.count = Member(*element, "count").ToInt32();
    prizes.push_back(prize);
  }
  return prizes;
}

}  // namespace

CTndPokerDBBingoPromoTable::CTndPokerDBBingoPromoTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster)
    : CTndPokerDBPromotionBaseTable(store, poster) {
  SetKind("bingopromo");
}

int32_t CTndPokerDBBingoPromoTable::GetTierCount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<int32_t>(m_tiers.size());
}

bool CTndPokerDBBingoPromoTable::HasTier(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  return found != nullptr && found->boardId != 0;
}

int32_t CTndPokerDBBingoPromoTable::FindTierByTridora(int32_t id) {
  return FindTierListing(&SBingoPromoTier::tridoras, id);
}

int32_t CTndPokerDBBingoPromoTable::FindTierByCashGame(int32_t id) {
  return FindTierListing(&SBingoPromoTier::cashGames, id);
}

int32_t CTndPokerDBBingoPromoTable::FindTierBySng(int32_t id) { return FindTierListing(&SBingoPromoTier::sngs, id); }

int32_t CTndPokerDBBingoPromoTable::FindTierByMttTags(const TndVariantVector& tags) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (size_t index = 0; index < m_tiers.size(); ++index) {
    const std::vector<TTndString<char>>& held = m_tiers[index].mttTags;
    for (const TndVariantPtr& tag : tags) {
      const TTndString<char> text = tag ? Text(*tag) : TTndString<char>();
      if (std::find(held.begin(), held.end(), text) != held.end()) return static_cast<int32_t>(index);
    }
  }
  return -1;
}

uint64_t CTndPokerDBBingoPromoTable::GetTierBoardId(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  return found != nullptr ? found->boardId : 0;
}

bool CTndPokerDBBingoPromoTable::GetTierBoard(int32_t tier, std::vector<TTndString<char>>& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  if (found == nullptr) return false;
  out = found->board;
  return true;
}

int32_t CTndPokerDBBingoPromoTable::GetTierCollectedCards(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  return found != nullptr ? found->collectedCards : 0;
}

int32_t CTndPokerDBBingoPromoTable::GetTierHandsLeft(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  if (found == nullptr) return -1;
  // Both come from the server as any int32: the difference may not fit one.
  const int64_t left = int64_t{found->maxHands} - found->handsPlayed;
  return static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

SBingoPromoActiveBoard CTndPokerDBBingoPromoTable::GetTierActiveBoard(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  if (found == nullptr) return {};
  return SBingoPromoActiveBoard{found->activeBoard, found->dailyCap};
}

int32_t CTndPokerDBBingoPromoTable::GetTierPatternCount(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  return found != nullptr ? static_cast<int32_t>(found->patterns.size()) : 0;
}

int32_t CTndPokerDBBingoPromoTable::GetPatternPrizeCount(int32_t tier, int32_t pattern) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  if (found == nullptr || pattern < 0 || static_cast<size_t>(pattern) >= found->patterns.size()) return 0;
  return static_cast<int32_t>(found->patterns[static_cast<size_t>(pattern)].prizes.size());
}

int32_t CTndPokerDBBingoPromoTable::GetPatternId(int32_t tier, int32_t pattern) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  if (found == nullptr || pattern < 0 || static_cast<size_t>(pattern) >= found->patterns.size()) return 0;
  return found->patterns[static_cast<size_t>(pattern)].pattern;
}

bool CTndPokerDBBingoPromoTable::GetPatternPrize(int32_t tier, int32_t pattern, int32_t prize, SBingoPromoPrize& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  if (found == nullptr || pattern < 0 || static_cast<size_t>(pattern) >= found->patterns.size()) return false;
  const std::vector<SBingoPromoPrize>& prizes = found->patterns[static_cast<size_t>(pattern)].prizes;
  if (prize < 0 || static_cast<size_t>(prize) >= prizes.size()) return false;
  out = prizes[static_cast<size_t>(prize)];
  return true;
}

int32_t CTndPokerDBBingoPromoTable::GetHistoryCount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<int32_t>(m_history.size());
}

std::shared_ptr<const ITndPokerBingoPromoTable::SBingoPromoHistoryRecord> CTndPokerDBBingoPromoTable::GetHistoryRecord(
    int32_t index) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (index < 0 || static_cast<size_t>(index) >= m_history.size()) return nullptr;
  return m_history[static_cast<size_t>(index)];
}

int32_t CTndPokerDBBingoPromoTable::GetTierFirstTridora(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  return found != nullptr && !found->tridoras.empty() ? found->tridoras.front() : 0;
}

int32_t CTndPokerDBBingoPromoTable::GetTierFirstCashGame(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  return found != nullptr && !found->cashGames.empty() ? found->cashGames.front() : 0;
}

bool CTndPokerDBBingoPromoTable::GetTierFirstMttTag(int32_t tier, TTndString<char>& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SBingoPromoTier* found = Tier(tier);
  if (found == nullptr || found->mttTags.empty()) return false;
  out = found->mttTags.front();
  return true;
}

int CTndPokerDBBingoPromoTable::Reset() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  ResetBase();
  m_tiers.clear();
  m_history.clear();
  return 0;
}

bool CTndPokerDBBingoPromoTable::ApplyServerMessage(const CTndVariant& payload, const TTndString<char>& action) {
  if (action == "bingopromo") return ApplyPromotion(payload);
  if (action == "getbingopromohistory") return ApplyHistory(payload);
  return false;
}

bool CTndPokerDBBingoPromoTable::ApplyPromotion(const CTndVariant& payload) {
  if (GetStartTime() == 0) {
    if (!payload.HasKey("startingTime")) return false;
    SetStartTime(Member(payload, "startingTime").ToUInt64());
  }
  if (CTndPokerDBPromotionBaseTable::GetEndTime() == 0) {
    if (!payload.HasKey("endingTime")) return false;
    SetEndTime(Member(payload, "endingTime").ToUInt64());
  }
  if (CTndPokerDBPromotionBaseTable::GetEndTime() < GetStartTime()) {
    SetStartTime(0);
    SetEndTime(0);
    return false;
  }
  bool changed = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (TndRecord::IsArray(Member(payload, "tiers"))) {
      const TndVariantVector& tiers = Elements(Member(payload, "tiers"));
      m_tiers.resize(tiers.size());
      for (size_t index = 0; index < tiers.size(); ++index) {
        const CTndVariant& element = tiers[index] ? *tiers[index] : TndEmptyVariant();
        if (!element.HasKey("boardId")) continue;
        const uint64_t boardId = Member(element, "boardId").ToUInt64();
        if (boardId == m_tiers[index].boardId) continue;
        changed = true;
        m_tiers[index].boardId = boardId;
        ReadTier(element, m_tiers[index]);
      }
    }
    const TndVariantVector& updates = Elements(Member(Member(payload, "update"), "tiers"));
    if (!m_tiers.empty() && !updates.empty() && updates.size() <= m_tiers.size()) {
      changed = true;
      for (size_t index = 0; index < updates.size(); ++index) {
        const CTndVariant& update = updates[index] ? *updates[index] : TndEmptyVariant();
        SBingoPromoTier& tier = m_tiers[index];
        if (update.HasKey("activeBoard")) tier.activeBoard = Member(update, "activeBoard").ToInt32();
        if (update.HasKey("handsPlayed")) tier.handsPlayed = Member(update, "handsPlayed").ToInt32();
        if (update.HasKey("collectedCards")) tier.collectedCards = Member(update, "collectedCards").ToInt32();
        if (update.HasKey("timestamp")) tier.timestamp = Member(update, "timestamp").ToUInt64();
      }
    }
  }
  if (changed) PostChange(GetChangeMessageId(), CTndVariant());
  return changed;
}

bool CTndPokerDBBingoPromoTable::ApplyHistory(const CTndVariant& payload) {
  if (GetStartTime() == 0 || CTndPokerDBPromotionBaseTable::GetEndTime() == 0 || !payload.HasKey("boards"))
    return false;
  std::vector<std::shared_ptr<const SBingoPromoHistoryRecord>> history;
  for (const TndVariantPtr& element : Elements(Member(payload, "boards"))) {
    const CTndVariant& board = element ? *element : TndEmptyVariant();
    auto record = std::make_shared<SBingoPromoHistoryRecord>();
    record->tier = Member(board, "tier").ToInt32();
    record->timestamp = Member(board, "timestamp").ToUInt64();
    record->collectedCards = Member(board, "collectedCards").ToInt32();
    record->board = TndRecord::Texts(Member(board, "board"));
    record->prizesWon = PrizeList(Member(board, "prizesWon"));
    record->expired = Member(board, "expired").ToBool();
    history.push_back(std::move(record));
  }
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_history.swap(history);
  PostChange(m_secondChangeMessageId, CTndVariant());
  return true;
}

void CTndPokerDBBingoPromoTable::ReadTier(const CTndVariant& element, SBingoPromoTier& tier) {
  if (element.HasKey("maxhands")) tier.maxHands = Member(element, "maxhands").ToInt32();
  if (element.HasKey("dailycap")) tier.dailyCap = Member(element, "dailycap").ToInt32();
  if (element.HasKey("board")) tier.board = TndRecord::Texts(Member(element, "board"));
  tier.patterns.clear();
  for (const TndVariantPtr& pattern : Elements(Member(element, "patterns"))) {
    if (pattern == nullptr || !pattern->HasKey("pattern")) continue;
    tier.patterns.push_back({Member(*pattern, "pattern").ToInt32(), PrizeList(Member(*pattern, "prize"))});
  }
  if (element.HasKey("tridoras")) tier.tridoras = IdList(Member(element, "tridoras"));
  if (element.HasKey("cashgames")) tier.cashGames = IdList(Member(element, "cashgames"));
  if (element.HasKey("sngs")) tier.sngs = IdList(Member(element, "sngs"));
  if (element.HasKey("mtttags")) tier.mttTags = TndRecord::Texts(Member(element, "mtttags"));
}

const CTndPokerDBBingoPromoTable::SBingoPromoTier* CTndPokerDBBingoPromoTable::Tier(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_tiers.size()) return nullptr;
  return &m_tiers[static_cast<size_t>(index)];
}

int32_t CTndPokerDBBingoPromoTable::FindTierListing(std::vector<int32_t> SBingoPromoTier::*list, int32_t id) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (size_t index = 0; index < m_tiers.size(); ++index) {
    const std::vector<int32_t>& ids = m_tiers[index].*list;
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return static_cast<int32_t>(index);
  }
  return -1;
}

void CTndPokerDBBingoPromoTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  for (const char* tag : {"bingopromo", "getbingopromohistory"})
    routes.OnServerMessage(tag, nullptr, [this](const STndServerMessage& m) { ApplyServerMessage(m.payload, m.tag); });
}

}  // namespace tndpokerlib
