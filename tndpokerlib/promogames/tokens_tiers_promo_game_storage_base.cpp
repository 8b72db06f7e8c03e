#include "tndpokerlib/promogames/tokens_tiers_promo_game_storage_base.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_promo_games_container_table.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/promogames/promo_game_reply.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

CTndTokensTiersPromoGameStorageBase::CTndTokensTiersPromoGameStorageBase(
    const char* gameName, std::initializer_list<const char*> roundActions)
    : m_gameName(gameName), m_actions{"login"} {
  m_actions.insert(m_actions.end(), roundActions.begin(), roundActions.end());
}

int32_t CTndTokensTiersPromoGameStorageBase::Parse(const CTndVariant& message) {
  const STndPromoGameReply reply = TndReadPromoGameReply(message, m_actions);
  if (reply.code != 0) return reply.code;
  m_loginReply = reply.action == "login";
  m_playReply = reply.action == "play";
  m_cashoutReply = reply.action == "cashout";
  if (!reply.ok) {
    m_lastError = -1;
    return 1;
  }
  m_restoreTier = -1;
  const CTndVariant* round = reply.payLoad;
  if (m_loginReply) {
    const int32_t loginCode = ParseLogin(*reply.payLoad, round);
    if (loginCode != 0) return loginCode;
  }
  if (round) ReadRound(*round);
  UpdateTokens(*reply.payLoad);
  return 0;
}

int32_t CTndTokensTiersPromoGameStorageBase::ParseLogin(const CTndVariant& payLoad, const CTndVariant*& round) {
  ResetAll();
  round = nullptr;
  const CTndVariant& tokens = TndRecord::Member(payLoad, "tokensAvailable");
  const size_t tierCount = TndRecord::Elements(tokens).size();
  if (tierCount == 0) return 2;
  m_tokens.assign(tierCount, -1);
  m_prizeTables.assign(tierCount, {});
  if (const CTndVariant* prizeTable = TndRecord::MemberPointer(payLoad, "prizeTable")) {
    const TndVariantVector& entries = TndRecord::Elements(*prizeTable);
    bool usable = TndRecord::IsArray(*prizeTable) && entries.size() == tierCount;
    for (size_t tier = 0; usable && tier < tierCount; ++tier) {
      usable = entries[tier] && ReadPrizeTable(static_cast<int32_t>(tier), *entries[tier], m_prizeTables[tier]);
    }
    if (!usable) {
      ResetAll();
      return 2;
    }
  }
  const TndVariantVector& refresh = TndRecord::Elements(TndRecord::Member(payLoad, "refresh"));
  for (size_t index = 0; index < refresh.size(); ++index) {
    if (!refresh[index] || !TndRecord::IsMap(*refresh[index])) continue;
    m_restoreTier = static_cast<int32_t>(index);
    round = refresh[index].get();
    break;
  }
  return 0;
}

void CTndTokensTiersPromoGameStorageBase::ReadRound(const CTndVariant& round) {
  if (m_restoreTier >= 0) m_restoreState = TndRecord::Text(TndRecord::Member(round, "restoreState"));
  if (const CTndVariant* tier = TndRecord::MemberPointer(round, "tier")) m_roundTier = tier->ToInt32();
  if (const CTndVariant* ended = TndRecord::MemberPointer(round, "ended")) m_ended = ended->ToBool();
  ReadRoundData(round);
}

void CTndTokensTiersPromoGameStorageBase::UpdateTokens(const CTndVariant& payLoad) {
  const CTndVariant* tokens = TndRecord::MemberPointer(payLoad, "tokensAvailable");
  if (!tokens || !TndRecord::IsArray(*tokens)) return;
  // A longer list than the login's tiers names tiers the game does not have.
  const TndVariantVector& counts = TndRecord::Elements(*tokens);
  for (size_t tier = 0; tier < counts.size() && tier < m_tokens.size(); ++tier) {
    m_tokens[tier] = counts[tier] ? counts[tier]->ToInt32() : 0;
  }
  m_tokensUpdated = true;
}

void CTndTokensTiersPromoGameStorageBase::ResetRound() {
  m_ended = false;
  m_roundTier = -1;
}

int32_t CTndTokensTiersPromoGameStorageBase::GetCurrentTier() {
  if (m_restoreTier >= 0) return m_restoreTier;
  return m_roundTier >= 0 ? m_roundTier : m_selectedTier;
}

int32_t CTndTokensTiersPromoGameStorageBase::GetTokens(int32_t tier) {
  if (tier < 0 || tier >= GetTierCount()) return 0;
  return m_tokens[tier];
}

int32_t CTndTokensTiersPromoGameStorageBase::GetPrizeCount(int32_t tier) {
  if (tier < 0 || static_cast<size_t>(tier) >= m_prizeTables.size()) return 0;
  return static_cast<int32_t>(m_prizeTables[tier].size());
}

bool CTndTokensTiersPromoGameStorageBase::ClearRestoreState() {
  if (m_restoreTier < 0) return false;
  m_restoreTier = -1;
  m_restoreState.clear();
  return true;
}

bool CTndTokensTiersPromoGameStorageBase::ResetAll() {
  ResetRound();
  m_prizeTables.clear();
  m_tokens.clear();
  m_tokensUpdated = false;
  return true;
}

const TTndString<char>& CTndTokensTiersPromoGameStorageBase::GetPrizeText(int32_t tier, int32_t index) const {
  static const TTndString<char> kNone;
  if (tier < 0 || static_cast<size_t>(tier) >= m_prizeTables.size()) return kNone;
  const std::vector<TTndString<char>>& prizes = m_prizeTables[tier];
  if (index < 0 || static_cast<size_t>(index) >= prizes.size()) return kNone;
  return prizes[index];
}

void CTndTokensTiersPromoGameStorageBase::ClearReplyKind() {
  m_loginReply = false;
  m_playReply = false;
  m_cashoutReply = false;
}

bool CTndTokensTiersPromoGameStorageBase::RefreshTokensFromTable() {
  if (!m_containerRecord) {
    const auto services = TndGetPokerServiceContainer();
    auto* container = services ? FindTable<ITndPokerDBPromoGamesContainerTable>(services->GetDataStore(),
                                                                                kPromoGamesContainerTableGuid)
                               : nullptr;
    if (container) container->GetGameTable(m_gameName, &m_containerRecord);
  }
  if (!m_containerRecord || m_tokens.size() != 3) return false;
  for (int32_t tier = 0; tier < 3; ++tier) m_tokens[tier] = m_containerRecord->GetTokensAvailable(tier);
  return true;
}

}  // namespace tndpokerlib
