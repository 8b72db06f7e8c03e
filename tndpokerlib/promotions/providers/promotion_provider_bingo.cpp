#include "tndpokerlib/promotions/providers/promotion_provider_bingo.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_bingo_promo_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/tablecore/poker_table.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int32_t kCashGameKind = 0;
constexpr int32_t kTournamentKind = 1;
constexpr int32_t kSitAndGoKind = 2;
constexpr int32_t kJackpotSitAndGoKind = 3;

}  // namespace

const char* CPromotionProviderBingo::KindInterfaceId() const { return kBingoItemInterfaceId; }

bool CPromotionProviderBingo::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry)) return false;
  m_hub = FindHub();
  if (m_hub == nullptr) return false;
  m_eligibilityTable = FindTable<ITndPokerPromoEligibilityTable>(Store(), kPromoEligibilityTableGuid);
  m_tournaments = FindTable<ITndPokerDBTournamentsDataTable>(Store(), kTournamentsDataTableGuid);
  m_bingo = FindTable<ITndPokerBingoPromoTable>(Store(), kBingoPromoTableGuid);
  m_promotionTable = m_bingo;
  return m_bingo != nullptr;
}

bool CPromotionProviderBingo::Stop() {
  if (!IsActive()) return false;
  {
    const std::lock_guard lock(m_boardsMutex);
    m_tierBoardIds.clear();
  }
  m_boardsChanged = false;
  CPromotionProviderBase::Stop();
  return true;
}

void CPromotionProviderBingo::Shutdown() {
  CPromotionProviderBase::Shutdown();
  m_bingo = nullptr;
  m_promotionTable = nullptr;
  m_hub = nullptr;
}

int32_t CPromotionProviderBingo::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (sender != nullptr) return -1;
  if (CheckStatus(sender, id, m_bingo)) {
    if (LastReportedActive() && !WatchBoards()) return -1;
    if (m_historyWanted.load()) SendHistoryRequest();
  } else if (id == VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED) {
    m_boardsChanged = false;
  }
  return -1;
}

bool CPromotionProviderBingo::WatchBoards() {
  const int32_t count = std::max<int32_t>(0, m_bingo->GetTierCount());
  const std::lock_guard lock(m_boardsMutex);
  if (m_tierBoardIds.size() != static_cast<size_t>(count)) {
    m_tierBoardIds.assign(count, 0);
    for (int32_t tier = 0; tier < count; ++tier) m_tierBoardIds[tier] = m_bingo->GetTierBoardId(tier);
    m_boardsChanged = true;
    return true;
  }
  bool changed = false;
  for (int32_t tier = 0; tier < count; ++tier) {
    const uint64_t board = m_bingo->GetTierBoardId(tier);
    if (board == m_tierBoardIds[tier]) continue;
    m_tierBoardIds[tier] = board;
    changed = true;
  }
  // Raised until the history reply: a later update with the same boards
  // leaves the change unanswered.
  if (changed) m_boardsChanged = true;
  return changed;
}

void CPromotionProviderBingo::SendHistoryRequest() {
  if (!IsActive() || !m_historyWanted.load()) return;
  if (Context().sendGetBingoPromoHistory) Context().sendGetBingoPromoHistory();
}

void CPromotionProviderBingo::RequestHistory() {
  if (!IsActive()) return;
  m_historyWanted = true;
  if (m_boardsChanged.load()) SendHistoryRequest();
}

ITndPokerBingoPromoTable* CPromotionProviderBingo::Active() const { return IsActive() ? m_bingo : nullptr; }

int32_t CPromotionProviderBingo::GetTierCount() {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetTierCount() : 0;
}

bool CPromotionProviderBingo::HasTierBoard(int32_t tier) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr && bingo->HasTierBoard(tier);
}

bool CPromotionProviderBingo::IsJackpotSngInPromotion(int32_t sngId) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr && bingo->IsJackpotSngInPromotion(sngId);
}

bool CPromotionProviderBingo::IsCashGameInPromotion(int32_t cashGameId) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr && bingo->IsCashGameInPromotion(cashGameId);
}

bool CPromotionProviderBingo::IsSngInPromotion(int32_t sngId) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr && bingo->IsSngInPromotion(sngId);
}

CTndVariant CPromotionProviderBingo::TournamentTags(uint64_t tournamentId) const {
  CTndVariant tournament;
  if (m_tournaments == nullptr || !m_tournaments->GetTournament(tournamentId, tournament)) return CTndVariant();
  const CTndVariant* tags = MemberPointer(tournament, "tournamentTags");
  return tags != nullptr ? *tags : CTndVariant();
}

bool CPromotionProviderBingo::IsTournamentInPromotion(uint64_t tournamentId) {
  if (Active() == nullptr) return false;
  const CTndVariant tags = TournamentTags(tournamentId);
  return IsArray(tags) && AreTournamentTagsInPromotion(tags);
}

bool CPromotionProviderBingo::AreTournamentTagsInPromotion(const CTndVariant& tags) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr && bingo->AreTournamentTagsInPromotion(Elements(tags));
}

int32_t CPromotionProviderBingo::FindTierForTable(ITndPokerTable* table) {
  ITndPokerBingoPromoTable* bingo = Active();
  if (table == nullptr || bingo == nullptr) return -1;
  const auto parameters = table->GetParameters();
  if (parameters == nullptr) return -1;
  int32_t tier = -1;
  switch (table->GetGameKind()) {
    case kCashGameKind:
      tier = bingo->FindTierByCashGame(parameters->cashGameId);
      break;
    case kSitAndGoKind:
      tier = bingo->FindTierBySng(parameters->sngId);
      break;
    case kJackpotSitAndGoKind:
      tier = bingo->FindTierByJackpotSng(parameters->sngId);
      break;
    case kTournamentKind: {
      const uint64_t id =
          parameters->mttTournamentId != 0 ? parameters->mttTournamentId : parameters->extraTournamentId;
      const CTndVariant tags = TournamentTags(id);
      if (IsArray(tags)) tier = bingo->FindTierByTournamentTags(Elements(tags));
      break;
    }
    default:
      break;
  }
  return tier >= 0 && IsTierExhausted(tier) ? -1 : tier;
}

bool CPromotionProviderBingo::IsTableInPromotion(ITndPokerTable* table) {
  // A replay or a watched table plays for no board.
  return FindTierForTable(table) >= 0 && !table->IsReplayer() && !table->IsRailTable();
}

bool CPromotionProviderBingo::GetTierBoard(int32_t tier, std::vector<TTndString<char>>& out) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr && bingo->GetTierBoard(tier, out);
}

int32_t CPromotionProviderBingo::GetTierCollectedCards(int32_t tier) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetTierCollectedCards(tier) : 0;
}

int32_t CPromotionProviderBingo::GetTierRemainingHands(int32_t tier) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetTierRemainingHands(tier) : -1;
}

SBingoPromoActiveBoard CPromotionProviderBingo::GetTierActiveBoardAndDailyCap(int32_t tier) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetTierActiveBoardAndDailyCap(tier) : SBingoPromoActiveBoard{};
}

int32_t CPromotionProviderBingo::GetTierPatternCount(int32_t tier) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetTierPatternCount(tier) : 0;
}

int32_t CPromotionProviderBingo::GetTierPatternPrizeCount(int32_t tier, int32_t pattern) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetTierPatternPrizeCount(tier, pattern) : 0;
}

int32_t CPromotionProviderBingo::GetTierPatternNumber(int32_t tier, int32_t pattern) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetTierPatternNumber(tier, pattern) : 0;
}

bool CPromotionProviderBingo::GetTierPatternPrize(int32_t tier, int32_t pattern, int32_t prize, SBingoPromoPrize& out) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr && bingo->GetTierPatternPrize(tier, pattern, prize, out);
}

bool CPromotionProviderBingo::IsTierExhausted(int32_t tier) {
  if (Active() == nullptr) return false;
  const SBingoPromoActiveBoard board = GetTierActiveBoardAndDailyCap(tier);
  if (board.activeBoard == board.dailyCap) return GetTierRemainingHands(tier) < 1;
  return board.activeBoard > board.dailyCap;
}

int32_t CPromotionProviderBingo::GetHistoryCount() {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetHistoryCount() : 0;
}

std::shared_ptr<const CPromotionProviderBingo::SHistoryRecord> CPromotionProviderBingo::GetHistoryRecord(
    int32_t index) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetHistoryRecord(index) : nullptr;
}

int32_t CPromotionProviderBingo::GetTierFirstJackpotSng(int32_t tier) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetTierFirstJackpotSng(tier) : 0;
}

int32_t CPromotionProviderBingo::GetTierFirstCashGame(int32_t tier) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr ? bingo->GetTierFirstCashGame(tier) : 0;
}

bool CPromotionProviderBingo::GetTierFirstTournamentTag(int32_t tier, TTndString<char>& out) {
  ITndPokerBingoPromoTable* bingo = Active();
  return bingo != nullptr && bingo->GetTierFirstTournamentTag(tier, out);
}

}  // namespace tndpokerlib
