#pragma once

#include <cstdint>

#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

inline constexpr const char* kTournamentMonitorServiceGuid = "4da25682-797c-4f68-8fb4-4c81782ea089";

// The tournament monitor: keeps the lobby's tournament and sit-and-go data
// current and holds counted detail subscriptions of single tournaments for
// the list rows, tournament lobbies and tables that show them. Any thread.
class ITndPokerTournamentMonitorService : public ITndPokerLibService {
 public:
  ~ITndPokerTournamentMonitorService() override = default;

  // Takes one reference on the tournament's details; always false.
  virtual bool SubscribeTournamentDetails(uint64_t tournamentId) = 0;
  // Drops one reference; true when the tournament was subscribed.
  virtual bool UnsubscribeTournamentDetails(uint64_t tournamentId) = 0;

  bool SubscribeDetails(uint64_t tournamentId) { return SubscribeTournamentDetails(tournamentId); }
  bool UnsubscribeDetails(uint64_t tournamentId) { return UnsubscribeTournamentDetails(tournamentId); }
};

}  // namespace tndpokerlib
