#include "tndpokerlib/promogames/bonus_time_promo_game_data_storage.h"

#include "foundation/record_members.h"
#include "tndpokerlib/promogames/promo_game_reply.h"

namespace tndpokerlib {

namespace {

void ReadInt32(const CTndVariant& data, const char* key, int32_t& field) {
  if (const CTndVariant* value = TndRecord::MemberPointer(data, key)) field = value->ToInt32();
}

void ReadText(const CTndVariant& data, const char* key, TTndString<char>& field) {
  if (const CTndVariant* value = TndRecord::MemberPointer(data, key)) field = TndRecord::Text(*value);
}

const CTndVariant* ArrayMember(const CTndVariant& data, const char* key) {
  const CTndVariant* value = TndRecord::MemberPointer(data, key);
  return value && TndRecord::IsArray(*value) ? value : nullptr;
}

}  // namespace

int32_t CBonusTimePromoGameDataStorage::Parse(const CTndVariant& message) {
  const STndPromoGameReply reply = TndReadPromoGameReply(message, {"login", "play"});
  if (reply.code != 0) return reply.code;
  m_loginReply = reply.action == "login";
  m_playReply = !m_loginReply;
  if (!reply.ok) return kReplyError;
  if (m_loginReply) {
    ParseLogin(*reply.payLoad);
    return kReplyAccepted;
  }
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_rounds.empty()) return kReplyNoRound;
  ParseRound(*reply.payLoad, *m_rounds.front());
  return kReplyAccepted;
}

void CBonusTimePromoGameDataStorage::ParseLogin(const CTndVariant& payLoad) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const CTndVariant* refresh = ArrayMember(payLoad, "refresh");
  // Unfinished rounds come with every login; they are taken only once.
  if (refresh && !HasRound()) {
    for (const TndVariantPtr& element : TndRecord::Elements(*refresh)) {
      auto round = std::make_unique<SBonusTimePromoGameRound>();
      if (element) ParseRound(*element, *round);
      if (!round->token.empty()) Append(std::move(round));
    }
  }
  if (!TndRecord::MemberPointer(payLoad, "token")) return;
  auto round = std::make_unique<SBonusTimePromoGameRound>();
  ParseRound(payLoad, *round);
  Append(std::move(round));
}

void CBonusTimePromoGameDataStorage::Append(std::unique_ptr<SBonusTimePromoGameRound> round) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_rounds.push_back(std::move(round));
}

void CBonusTimePromoGameDataStorage::ParseRound(const CTndVariant& data, SBonusTimePromoGameRound& round) {
  if (!TndRecord::IsMap(data)) return;
  ReadText(data, "token", round.token);
  ReadInt32(data, "timeDecision", round.timeDecision);
  ReadInt32(data, "maxPlayerCards", round.maxPlayerCards);
  if (const CTndVariant* ended = TndRecord::MemberPointer(data, "ended")) round.ended = ended->ToBool();
  ReadText(data, "restoreState", round.restoreState);
  if (const CTndVariant* prizes = ArrayMember(data, "prizes")) {
    const TndVariantVector& elements = TndRecord::Elements(*prizes);
    round.prizes.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
      // An element that is no pair keeps the entry it had.
      if (!elements[i] || !TndRecord::IsArray(*elements[i]) || TndRecord::Elements(*elements[i]).size() != 2) continue;
      round.prizes[i] = {TndRecord::Element(*elements[i], 0).ToInt32(), TndRecord::Element(*elements[i], 1).ToInt32()};
    }
  }
  ReadInt32(data, "target", round.target);
  ReadInt32(data, "winPrizeIndex", round.winPrizeIndex);
  ReadText(data, "result", round.result);
  if (const CTndVariant* cards = ArrayMember(data, "revealCards")) {
    round.revealCards.clear();
    for (const TndVariantPtr& card : TndRecord::Elements(*cards))
      round.revealCards.push_back(card ? card->ToInt32() : 0);
  }
}

bool CBonusTimePromoGameDataStorage::HasRestoreState() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return !m_rounds.empty() && !m_rounds.front()->restoreState.empty();
}

CTndVariant CBonusTimePromoGameDataStorage::GetRestoreState() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_rounds.empty()) return CTndVariant(TTndString<char>());
  return CTndVariant(m_rounds.front()->restoreState);
}

void CBonusTimePromoGameDataStorage::ResetRound() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_rounds.empty()) m_rounds.pop_front();
}

bool CBonusTimePromoGameDataStorage::ClearRestoreState() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_rounds.empty()) return false;
  m_rounds.front()->restoreState.clear();
  return true;
}

bool CBonusTimePromoGameDataStorage::HasRound() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return !m_rounds.empty();
}

bool CBonusTimePromoGameDataStorage::GetCurrentRound(SBonusTimePromoGameRound& round) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_rounds.empty()) return false;
  round = *m_rounds.front();
  return true;
}

bool CBonusTimePromoGameDataStorage::GetCurrentToken(TTndString<char>& token) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_rounds.empty()) return false;
  token = m_rounds.front()->token;
  return true;
}

int32_t CBonusTimePromoGameDataStorage::GetRoundCount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<int32_t>(m_rounds.size());
}

bool CBonusTimePromoGameDataStorage::SetDecisionTime(int32_t seconds) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_rounds.empty()) return false;
  m_rounds.front()->timeDecision = seconds;
  return true;
}

}  // namespace tndpokerlib
