#pragma once

#include <atomic>
#include <cstdint>

#include "tndpokerlib/data/ipoker_db_time_limit_fr.h"
#include "tndpokerlib/poker_message_ids.h"

class CTndVariant;

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// The limit, time left and time elapsed of the last "frtimelimit" pushes
// (absent members keep their value); every push posts 108727 with its
// payLoad. Each field is read and written whole, from any thread.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBTimeLimitFr : public ITndPokerDBTimeLimitFr {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  explicit CTndPokerDBTimeLimitFr(ITndNetMessagePoster* poster) : m_poster(poster) {}

  bool HasTimeLimit() override { return m_hasLimit; }
  uint32_t GetTimeLimit() override { return m_limit; }
  int32_t GetTimeLeft() override { return m_timeLeft; }
  int32_t GetTimeElapsed() override { return m_timeElapsed; }

  void Clear();
  // A push whose limit is no number changes nothing (and is still announced).
  void ApplyTimeLimit(const CTndVariant& payload);

 private:
  ITndNetMessagePoster* m_poster;
  std::atomic<bool> m_hasLimit{false};
  std::atomic<uint32_t> m_limit{0};
  std::atomic<int32_t> m_timeLeft{0};
  std::atomic<int32_t> m_timeElapsed{0};
};

}  // namespace tndpokerlib
