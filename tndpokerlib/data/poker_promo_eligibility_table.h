#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "tndpokerlib/data/ipoker_promo_eligibility_table.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndPokerAppDB;

// The eligibility rules of the promotion kinds, from the login reply's
// "promoeligibility" and then the configuration's "virtualPromotions": each
// kind a rule applies to is replaced whole. Only stores and answers.
// Applied on the store's message thread (108998); read from any thread.
//   table.ApplyRules(session.GetPromoEligibility());
class CTndPokerPromoEligibilityTable : public ITndPokerPromoEligibilityTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  // The channel follows the device kind: "mobile" for 3, 4 and 7, "web" for 5,
  // "desktop" otherwise.
  explicit CTndPokerPromoEligibilityTable(int32_t deviceKind);

  bool IsGameEligible(const TTndString<char>& kind, int32_t gameKind, int32_t gameId) override;
  bool IsJurisdictionAllowed(const TTndString<char>& kind, const TTndString<char>& jurisdiction) override;
  bool IsCountryAllowed(const TTndString<char>& kind, const TTndString<char>& country) override;
  uint64_t GetStartTime(const TTndString<char>& kind) override;
  uint64_t GetStopTime(const TTndString<char>& kind) override;
  TndVariantPtr GetRules(const TTndString<char>& kind) override;
  int32_t GetRulePriority(const TTndString<char>& kind) override;
  int32_t GetDynamicActivationValue(const TTndString<char>& kind) override;
  bool IsMonetaryMarketsOnly(const TTndString<char>& kind) override;
  bool IsNonMonetaryMarketsOnly(const TTndString<char>& kind) override;

  // False, changing nothing, when `rules` is not an object.
  bool ApplyRules(const CTndVariant& rules);
  void Clear();
  // True without "channels", for a non-array or empty one, else when one of
  // its texts is this client's channel.
  bool MatchesChannel(const CTndVariant& rule) const;
  const TTndString<char>& GetChannel() const { return m_channel; }

 private:
  struct SPromoEligibilityRule {
    std::vector<TTndString<char>> jurisdictions;
    std::vector<TTndString<char>> countries;
    std::vector<TTndString<char>> excluded;
    std::vector<TTndString<char>> excludedCountries;
    uint64_t start = 0;
    uint64_t stop = 0;
    bool channelAllowed = true;
    std::map<int32_t, std::vector<int32_t>> gameIds;
    TndVariantPtr rules;
    int32_t priority = 1000;
    int32_t dynamicActivationValue = 0;
    bool monetaryMarketsOnly = false;
    bool nonMonetaryMarketsOnly = false;
  };

  SPromoEligibilityRule BuildRule(const CTndVariant& rule) const;
  static bool IsListed(const std::vector<TTndString<char>>& allowed, const std::vector<TTndString<char>>& excluded,
                       const TTndString<char>& value);

  TTndString<char> m_channel;
  std::recursive_mutex m_mutex;
  std::map<TTndString<char>, SPromoEligibilityRule> m_rules;
};

}  // namespace tndpokerlib
