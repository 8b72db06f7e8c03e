#pragma once

#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

// The service GUID of the new-ticket award service in the service container.
inline constexpr const char* kNewTicketAwardServiceGuid = "b19e8236-a9be-400e-8538-9bf14f984cb4";

// Announces the tickets the player received since they were last announced,
// by posting the numbered messages the award records configure. Found by
// kNewTicketAwardServiceGuid; runs on the main window's message thread.
class ITndNewTicketAwardService : public ITndPokerLibService {
 public:
  ~ITndNewTicketAwardService() override = default;

  // The cash-game or tournament tickets table changed (109217, 108699).
  virtual void OnCashGameTicketsUpdated() = 0;
  virtual void OnTournamentTicketsUpdated() = 0;
  // Matches the records against the tickets; `firstCheck` drops the
  // "checkOnceOnStart" records afterwards.
  virtual void CheckCashGameTickets(bool firstCheck) = 0;
  virtual void CheckTournamentTickets(bool firstCheck) = 0;
};

}  // namespace tndpokerlib
