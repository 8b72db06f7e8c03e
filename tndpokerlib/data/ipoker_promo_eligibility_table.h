#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

inline constexpr const char* kPromoEligibilityTableGuid = "d6787b32-9109-499c-ac77-3d5ceab8de63";

// Per promotion kind, for whom, where, on which channel, in which games and
// when the promotion applies. Every query takes the kind; a kind without a
// rule answers the neutral value named on each operation. Any thread.
class ITndPokerPromoEligibilityTable {
 public:
  virtual ~ITndPokerPromoEligibilityTable() = default;

  // Game kinds: -1 any (always true), 0 cash game, 2 sit-and-go, 3 jackpot
  // sit-and-go. True without a rule.
  virtual bool IsGameEligible(const TTndString<char>& kind, int32_t gameKind, int32_t gameId) = 0;
  // True without a rule; a non-empty allow list wins over the exclusions.
  virtual bool IsJurisdictionAllowed(const TTndString<char>& kind, const TTndString<char>& jurisdiction) = 0;
  virtual bool IsCountryAllowed(const TTndString<char>& kind, const TTndString<char>& country) = 0;
  // Seconds since 1970 (UTC); 0 without a rule.
  virtual uint64_t GetStartTime(const TTndString<char>& kind) = 0;
  virtual uint64_t GetStopTime(const TTndString<char>& kind) = 0;
  // The rule object as applied, shared; null without a rule.
  virtual TndVariantPtr GetRules(const TTndString<char>& kind) = 0;
  // 1000 without a rule.
  virtual int32_t GetRulePriority(const TTndString<char>& kind) = 0;
  // 0, 2 or 3; 0 without a rule.
  virtual int32_t GetDynamicActivationValue(const TTndString<char>& kind) = 0;
  virtual bool IsMonetaryMarketsOnly(const TTndString<char>& kind) = 0;
  virtual bool IsNonMonetaryMarketsOnly(const TTndString<char>& kind) = 0;

  // The names the promotion providers use for the same answers.
  bool IsEligibleForTable(const TTndString<char>& kind, int32_t gameKind, int32_t gameId) {
    return IsGameEligible(kind, gameKind, gameId);
  }
  TndVariantPtr GetEntry(const TTndString<char>& kind) { return GetRules(kind); }
  uint64_t GetEndTime(const TTndString<char>& kind) { return GetStopTime(kind); }
  int32_t GetPriority(const TTndString<char>& kind) { return GetRulePriority(kind); }
};

}  // namespace tndpokerlib
