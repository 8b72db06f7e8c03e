#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

// The bonus-time promotion the server pushes under the provider's id.
struct SBonusTimePromoData {
  // Server seconds.
  uint64_t start = 0;
  uint64_t end = 0;
  // Lower-case.
  TTndString<char> theme;
  TTndString<char> themeName;
  // Table type (3: jackpot sit-and-go) to game ids.
  std::map<int32_t, std::vector<int32_t>> eligibleGames;
  std::vector<int32_t> prizes;
  int32_t playedGames = 0;
  int32_t totalGames = 0;
  int32_t brokenGame = 0;
};

// The bonus-time promotion ("bonustime"): a card-pick mini-game opened from
// eligible jackpot tables once the server verified the table's token.
// Reached by QueryInterface with kBonusTimeItemInterfaceId. Tokens are
// secrets: never logged.
class IBonusTimePromotionProviderItem : public IPromotionProviderItem {
 public:
  ~IBonusTimePromotionProviderItem() override = default;

  // "default" for an empty theme; empty without data.
  virtual TTndString<char> GetTheme() = 0;
  virtual TTndString<char> GetThemeName() = 0;
  virtual TTndString<char> GetDefaultTheme() = 0;
  // False without data.
  virtual bool GetPromoData(SBonusTimePromoData& out) = 0;
  virtual bool HasVerifiedToken(const TTndString<char>& instance) = 0;
  // Copies the token out and forgets it.
  virtual bool TakeVerifiedToken(const TTndString<char>& instance, TTndString<char>& token) = 0;
  // Table types 2 and 3 only; the first eligible id with a queue.
  virtual int32_t FindEligibleQueueId(int32_t tableType) = 0;
  virtual bool IsEligibleGame(int32_t gameId) = 0;
  virtual bool RequestTokenVerification(const TTndString<char>& instance, int32_t sngId, uint64_t tournamentId) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // RequestTokenVerification: the "token" other parts pass is the tournament id.
  bool VerifyToken(const TTndString<char>& instance, int32_t sngId, uint64_t tournamentId) {
    return RequestTokenVerification(instance, sngId, tournamentId);
  }
  // HasVerifiedToken.
  bool HasTokenForInstance(const TTndString<char>& instance) { return HasVerifiedToken(instance); }
  // TakeVerifiedToken.
  bool TakeToken(const TTndString<char>& instance, TTndString<char>& token) {
    return TakeVerifiedToken(instance, token);
  }
  // GetPromoData.
  bool GetTokenData(SBonusTimePromoData& out) { return GetPromoData(out); }
  // FindEligibleQueueId.
  int32_t GetEligibleGame(int32_t tableType) { return FindEligibleQueueId(tableType); }
  // GetThemeName.
  TTndString<char> GetThemeKey() { return GetThemeName(); }
};

}  // namespace tndpokerlib
