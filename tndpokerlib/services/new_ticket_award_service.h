#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/inew_ticket_award_service.h"

namespace tndpokerlib {

class ITndCommonDBUserSettingsTable;
class ITndPokerDBCashGamesTicketsTable;
class ITndPokerDBTournamentTicketsTable;

// Announces new cash-game and tournament tickets once per account: each
// award record of "newTicketAwardService" filters the tickets, and a match
// newer than the record's progress (the user setting
// "tndNewTicketAwardService") posts the record's broadcasts with the top
// ticket. The service container owns it; every entry point runs on the main
// window's message thread, and the posts are made after its lock is released.
class CTndNewTicketAwardService : public ITndNewTicketAwardService {
 public:
  static constexpr const char* kSectionKey = "newTicketAwardService";
  static constexpr const char* kProgressKey = "tndNewTicketAwardService";

  struct AwardRecord {
    bool checkOnceOnStart = false;
    std::vector<TTndString<char>> promoCodes;
    TTndString<char> nameStartsWith;
    TTndString<char> nameConsists;
    // Lower-case, letters A-Z only.
    TTndString<char> nameStartsWithNoCase;
    TTndString<char> nameConsistsNoCase;
    // 0 is no bound.
    uint64_t timeCreatedFrom = 0;
    uint64_t timeCreatedUpTo = 0;
    // [message id, payload object], ids already checked.
    std::vector<std::pair<uint32_t, CTndVariant>> broadcasts;
    std::vector<uint32_t> completions;
    // Cash games only; -1 is any turnover.
    int32_t currentTurnOver = -1;
    TTndString<char> gameType;
    TTndString<char> gameVariant;
    // Tournaments only.
    CTndVariant inclusiveTags;
    CTndVariant exclusiveTags;
  };

  explicit CTndNewTicketAwardService(const STndClientServicesContext& context);
  ~CTndNewTicketAwardService() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;
  void OnCashGameTicketsUpdated() override;
  void OnTournamentTicketsUpdated() override;
  void CheckCashGameTickets(bool firstCheck) override;
  void CheckTournamentTickets(bool firstCheck) override;

 private:
  struct SPendingCompletion {
    int32_t recordId;
    uint64_t created;
  };
  struct SPost {
    uint32_t id;
    CTndVariant data;
  };
  // One ticket that passed the record's tests.
  struct SNewTicket {
    uint32_t id;
    uint64_t sortKey;
    uint64_t expires;
  };

  bool StopLocked();
  void BuildRecords(const CTndVariant& definitions, const CTndVariant& disabled, bool tournaments,
                    std::map<int32_t, AwardRecord>& out) const;
  void LoadProgress();
  void SaveProgress();
  void OnTicketsUpdatedLocked(bool tournaments);
  void CheckCashGameTicketsLocked(bool firstCheck);
  void CheckTournamentTicketsLocked(bool firstCheck);
  // Broadcasts and progress for one record's new tickets.
  void Announce(int32_t recordId, const AwardRecord& record, std::vector<SNewTicket>& tickets, uint64_t newest,
                bool withCount);
  void Post(uint32_t id, const CTndVariant& data);
  void FlushPosts();

  STndClientServicesContext m_context;
  std::recursive_mutex m_mutex;
  bool m_active = false;
  bool m_requestCashGamesTickets = false;
  bool m_requestTournamentsTickets = false;
  bool m_awaitingFirstCashCheck = false;
  bool m_awaitingFirstTournamentCheck = false;
  bool m_progressLoaded = false;
  bool m_cashTicketsChanged = false;
  bool m_tournamentTicketsChanged = false;
  CTndVariant m_cashGameDefinitions;
  CTndVariant m_tournamentDefinitions;
  CTndVariant m_progress;
  CTndVariant m_disableCashGamesRecords;
  CTndVariant m_disableTournamentsRecords;
  CTndVariant m_overrides;
  std::map<int32_t, AwardRecord> m_cashGameRecords;
  std::map<int32_t, AwardRecord> m_tournamentRecords;
  std::map<uint32_t, SPendingCompletion> m_pendingCompletions;
  ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  ITndPokerDBTournamentTicketsTable* m_tournamentTickets = nullptr;
  ITndPokerDBCashGamesTicketsTable* m_cashGameTickets = nullptr;
  std::mutex m_outboxMutex;
  std::vector<SPost> m_outbox;
};

}  // namespace tndpokerlib
