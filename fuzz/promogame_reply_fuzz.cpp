#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "minigames/penalty/penalty_promo_game_data_storage.h"
#include "minigames/pokerflips/poker_flips_promo_game_data_storage.h"
#include "minigames/ragstoriches/rags_to_riches_promo_game_data_storage.h"
#include "tndpokerlib/promogames/bonus_time_promo_game_data_storage.h"
#include "tndpokerlib/promogames/tridora21/tridora21_promo_game_data_storage.h"

namespace {

// Every accessor within the storage's own counts; a ladder never grows past
// its cap, whatever position the server named.
void CheckPenalty(tandu_penalty::CTndPenaltyPromoGameDataStorage& storage) {
  const int32_t tiers = storage.GetTierCount();
  for (int32_t tier = -1; tier <= tiers; ++tier) {
    const int32_t prizes = storage.GetPrizeCount(tier);
    if (prizes < 0 || prizes > tandu_penalty::CTndPenaltyPromoGameDataStorage::kMaxPrizeLevels) __builtin_trap();
    for (int32_t index = -1; index <= prizes; ++index) storage.GetPrizeText(tier, index);
    storage.GetTokens(tier);
    storage.GetTierExtra(tier);
  }
  if (storage.CanContinue() && (!storage.IsWin() || storage.GetNewPosition() < 1)) __builtin_trap();
  if (storage.GetAvailablePrizeFirstLine().find('\n') != TTndString<char>::npos) __builtin_trap();
  storage.GetCurrentTier();
  storage.GetRoundTier();
  storage.GetRestoreState();
}

// The queue answers for its own rounds only, and a copy of the round in
// play always carries the token the queue gives.
void CheckBonusTime(tndpokerlib::CBonusTimePromoGameDataStorage& storage) {
  tndpokerlib::SBonusTimePromoGameRound round;
  TTndString<char> token;
  if (storage.GetCurrentRound(round) != storage.HasRound()) __builtin_trap();
  if (storage.GetCurrentToken(token) != storage.HasRound() || token != round.token) __builtin_trap();
  if (storage.HasRestoreState() && round.restoreState.empty()) __builtin_trap();
  if (storage.GetRoundCount() < 0 || storage.GetTierCount() != 0) __builtin_trap();
}

// The token wheel's storage: its queue drains to -1 and no prize line
// holds a line feed.
void CheckTridora21(tandu_tridora21::CTridora21PromoGameDataStorage& storage) {
  const int32_t tiers = storage.GetTierCount();
  for (int32_t tier = -1; tier <= tiers; ++tier) {
    const int32_t prizes = storage.GetPrizeCount(tier);
    if (prizes < 0) __builtin_trap();
    for (int32_t index = -1; index <= prizes; ++index) storage.GetPrizeText(tier, index);
    storage.GetTokens(tier);
  }
  if (storage.GetAvailablePrizeFirstLine().find('\n') != TTndString<char>::npos) __builtin_trap();
  storage.GetCurrentTier();
  storage.GetRestoreState();
  if (storage.GetRoundResultCount() > 16) {
    while (storage.GetRoundResultCount() > 0) storage.PopRoundResult();
    if (storage.PopRoundResult() != -1 || storage.PeekRoundResult() != -1) __builtin_trap();
  }
}

// Poker flips: ladders within their cap, every accessor answers for any
// index, an accepted play reply always leaves a hand that can be dealt and
// winning cards are lower case.
void CheckPokerFlips(tandu_pokerflips::CTndPokerFlipsPromoGameDataStorage& storage, int32_t result) {
  using Storage = tandu_pokerflips::CTndPokerFlipsPromoGameDataStorage;
  const int32_t tiers = storage.GetTierCount();
  for (int32_t tier = -1; tier <= tiers; ++tier) {
    const int32_t prizes = storage.GetPrizeCount(tier);
    if (prizes < 0 || prizes > Storage::kMaxPrizeLevels) __builtin_trap();
    for (int32_t index = -1; index <= prizes; ++index) storage.GetPrize(tier, index);
    storage.GetPlayerAvatar(tier);
    storage.GetHouseAvatar(tier);
  }
  for (int32_t index = -1; index <= Storage::kTableCards; ++index) storage.GetTableCard(index);
  for (int32_t street = -1; street <= Storage::kStreets; ++street) {
    storage.GetPlayerEquity(street);
    storage.GetHouseStrength(street);
  }
  if (result == 0 && storage.IsPlayReply() && !storage.HasUsableHand()) __builtin_trap();
  for (const char c : storage.GetPlayerWinningCardsText() + storage.GetHouseWinningCardsText()) {
    if (c >= 'A' && c <= 'Z') __builtin_trap();
  }
  if (storage.GetHoleCardsInDealOrder().size() % 2 != 0) __builtin_trap();
}

// Rags to riches: ladders within their cap, a level never shows more wins
// than it has items.
void CheckRags(tandu_ragstoriches::CTndRagsToRichesPromoGameDataStorage& storage) {
  const int32_t tiers = storage.GetTierCount();
  for (int32_t tier = -1; tier <= tiers; ++tier) {
    const int32_t prizes = storage.GetPrizeCount(tier);
    if (prizes < 0 || prizes > tandu_ragstoriches::CTndRagsToRichesPromoGameDataStorage::kMaxPrizeLevels) {
      __builtin_trap();
    }
    for (int32_t index = -1; index <= prizes; ++index) storage.GetPrizeText(tier, index);
    storage.GetTokens(tier);
  }
  if (storage.GetShownWinCount(3) > 3 || storage.GetShownWinCount(-1) != 0) __builtin_trap();
  storage.IsMainPrizeWon();
  storage.GetCurrentTier();
  storage.GetRestoreState();
}

}  // namespace

// Reply bodies, one per line, as the definition parser reads the server's
// JSON, into every promotion-game storage in turn: a login then plays, or
// any mix the input gives.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  tandu_penalty::CTndPenaltyPromoGameDataStorage penalty;
  tndpokerlib::CBonusTimePromoGameDataStorage bonusTime;
  tandu_tridora21::CTridora21PromoGameDataStorage tridora21;
  tandu_pokerflips::CTndPokerFlipsPromoGameDataStorage pokerFlips;
  tandu_ragstoriches::CTndRagsToRichesPromoGameDataStorage rags;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    CTndVariant body;
    try {
      tnddefparser::CTndDefinitionParser2 parser(line.c_str(), static_cast<int>(line.size()));
      parser.ParseVariant(body);
    } catch (...) {
      body.Clear();
    }
    const int32_t result = penalty.Parse(body);
    if (result < -2 || result > 2) __builtin_trap();
    CheckPenalty(penalty);
    const int32_t bonusTimeResult = bonusTime.Parse(body);
    if (bonusTimeResult < -2 || bonusTimeResult > 2) __builtin_trap();
    CheckBonusTime(bonusTime);
    const int32_t wheelResult = tridora21.Parse(body);
    if (wheelResult < -2 || wheelResult > 2) __builtin_trap();
    CheckTridora21(tridora21);
    const int32_t flipsResult = pokerFlips.Parse(body);
    if (flipsResult < -2 || flipsResult > 2) __builtin_trap();
    CheckPokerFlips(pokerFlips, flipsResult);
    const int32_t ragsResult = rags.Parse(body);
    if (ragsResult < -2 || ragsResult > 2) __builtin_trap();
    CheckRags(rags);
  }
  return 0;
}
