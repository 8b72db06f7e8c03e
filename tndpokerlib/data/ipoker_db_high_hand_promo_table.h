#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/data/ipoker_db_promotion_table.h"

namespace tndpokerlib {

inline constexpr const char* kHighHandPromoTableGuid = "4a4dfeba-5895-45b3-b6a0-e304c631090a";

// The high-hand promotion: the leading hand of the Hold'em and Omaha
// campaigns and their period times. Any thread.
class ITndPokerDBHighHandPromoTable : public virtual ITndPokerDBPromotionTable {
 public:
  ~ITndPokerDBHighHandPromoTable() override = default;

  // False, the outs untouched, without a "texasHighHand" campaign lead.
  virtual bool GetTexasHighHandLead(TTndString<char>& handName, TTndString<char>& leader,
                                    std::vector<TTndString<char>>& winningHand) = 0;
  virtual bool GetOmahaHighHandLead(TTndString<char>& handName, TTndString<char>& leader,
                                    std::vector<TTndString<char>>& winningHand) = 0;
  // The first campaign's "periodStart" after the server's now; 0 when none.
  virtual uint64_t GetNextPeriodStart() = 0;
  // The first campaign's "periodEnd" after the server's now; 0 when none.
  virtual uint64_t GetCurrentPeriodEnd() = 0;
};

}  // namespace tndpokerlib
