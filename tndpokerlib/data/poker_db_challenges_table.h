#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "tndpokerlib/data/ipoker_db_challenges_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// The "getchallenges" and "discardchallenge" replies: each carries the full
// set of challenges (absent ones disappear), the points and the next reset;
// every applied reply posts 108725. Clear keeps the rewards.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBChallengesTable : public ITndPokerDBChallengesTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  explicit CTndPokerDBChallengesTable(ITndNetMessagePoster* poster) : m_poster(poster) {}

  uint32_t GetPoints() override { return m_points; }
  uint64_t GetResets() override { return m_resets; }
  bool GetRewards(TndVariantVector& out) override;
  bool FindChallenge(const TTndString<char>& game, const TTndString<char>& size, CTndVariant& out) override;

  void Clear();
  // The payLoad is shared with other readers and is left as it is.
  void ApplyChallenges(const CTndVariant& payload);

 private:
  ITndNetMessagePoster* m_poster;
  std::atomic<uint32_t> m_points{0};
  std::atomic<uint64_t> m_resets{0};
  std::recursive_mutex m_mutex;
  TndVariantVector m_rewards;
  std::map<uint32_t, CTndVariant> m_challenges;
};

}  // namespace tndpokerlib
