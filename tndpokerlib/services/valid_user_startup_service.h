#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/services/guarded_delayed_call.h"
#include "tndpokerlib/services/ivalid_user_startup_service.h"
#include "tndpokerlib/services/table_services_context.h"

namespace tndpokerlib {

// The start-up gate of ITndPokerValidUserStartupService, configured by
// "userStartupService"."waitMessages": single entries [id, filter, time-out
// in seconds, follow-ups] and any-of groups of such entries. Start closes the
// gate (109030) until every wait with time left is satisfied or the longest
// time-out passes; then the follow-ups of the satisfied waits are posted,
// newest first, and 109031 once.
// The service container owns it. Start, Stop and OnMessage run on the main
// window's message thread, the time-out on its render thread; one mutex
// guards the waits and every post is made after it is released.
class CTndPokerValidUserStartupService : public ITndPokerValidUserStartupService {
 public:
  static constexpr const char* kSectionKey = "userStartupService";

  explicit CTndPokerValidUserStartupService(const STndTableServicesContext& context);
  ~CTndPokerValidUserStartupService() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  // Opens the gate and posts the follow-ups, but not 109031 (callers post it
  // when Stop answers true). False when the gate was open.
  bool Stop() override;
  bool IsWaitingForStartupMessages() override;

 private:
  struct SWait {
    int64_t timeoutSeconds = 0;
    CTndVariant filter;
    int32_t group = 0;
  };
  struct SReceived {
    uint32_t id = 0;
    CTndVariant filter;
  };
  struct SPost {
    uint32_t id = 0;
    CTndVariant data;
  };

  // The delay until the longest remaining time-out, or 0 when no wait keeps
  // the gate closed. Caller holds the mutex.
  int64_t NextTimeoutMsLocked() const;
  // Arms or stops the time-out for `delayMs`; never called with the mutex
  // held, since stopping waits for a running time-out that takes it.
  void ApplyTimeout(int64_t delayMs, uint64_t generation);
  void OnTimeout(uint64_t generation);
  // Opens the gate: the follow-ups go to `posts`. False when it was open.
  bool StopLocked(std::vector<SPost>& posts);
  void CollectFollowUps(const CTndVariant& entry, std::vector<SPost>& posts) const;
  const CTndVariant* FindEntry(const SReceived& received) const;
  void ClearLocked();
  void Post(const std::vector<SPost>& posts);

  STndTableServicesContext m_context;
  std::mutex m_mutex;
  bool m_waiting = false;
  CTndVariant m_entries;
  std::multimap<uint32_t, SWait> m_pending;
  // Newest first.
  std::vector<SReceived> m_received;
  int64_t m_startTime = 0;
  // Bumped by every change of the waits, so that a time-out armed before it
  // does nothing.
  uint64_t m_generation = 0;
  CTndGuardedDelayedCall m_timeout;
};

}  // namespace tndpokerlib
