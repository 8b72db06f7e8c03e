#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class CEventDispatcher;
}

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

inline constexpr const char* kTournamentDataUpdatedEvent = "db_tournament_data_updated";

// The tournaments table, fed on the data store's worker by the "trnupdate"
// pushes, the registration replies and the "tour" notifications. Two
// recursive locks: one for the records and registrations, one for the
// per-tournament dispatchers and watch counts; never both at once, so a
// listener may query the table from its event. Records are changed copy on
// write: a nested container handed to a reader is never changed afterwards,
// and queries walk a snapshot of the records outside the lock, so the worker
// never waits for a lobby list to be copied. Applied on the store's worker
// thread; read from any thread.
class CTndPokerDBTournamentsDataTable : public ITndPokerDBTournamentsDataTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  using TServerClock = std::function<int64_t()>;

  // `store` gives the session's country (may be null); `serverNow` is the
  // server clock, read once per query.
  CTndPokerDBTournamentsDataTable(ITndNetMessagePoster* poster, ITndPokerAppDB* store, TTndString<char> brandCode,
                                  TServerClock serverNow = {});
  ~CTndPokerDBTournamentsDataTable() override;
  CTndPokerDBTournamentsDataTable(const CTndPokerDBTournamentsDataTable&) = delete;
  CTndPokerDBTournamentsDataTable& operator=(const CTndPokerDBTournamentsDataTable&) = delete;

  bool GetTournament(uint64_t id, CTndVariant& out) override;
  uint32_t GetTournaments(const CTndVariant& filter, std::vector<CTndVariant>* out) override;
  void GetTournamentLists(const CTndVariant& filter, std::vector<TndTournamentRecordPtr>& list,
                          std::vector<TndTournamentRecordPtr>& pinned) override;
  uint32_t CountTournaments(const CTndVariant& filter) override;
  void AddTournamentListener(uint64_t id, const std::shared_ptr<libvint::CEventListener>& listener) override;
  void WatchTournament(uint64_t id) override;
  void UnwatchTournament(uint64_t id) override;
  void ApplyTournamentsUpdate(const CTndVariant& payload, const TTndString<char>& subKind,
                              const CTndVariant* unused = nullptr) override;
  void SetHeroEyeMode(uint64_t id, bool on) override;
  void SetDefaultHeroEyeMode(bool on) override { m_defaultEyeMode = on; }
  bool IsMysteryProgressive(const uint64_t& id) override;

  void Clear();
  void ApplyAddPlayerReply(const CTndVariant& payload, const TTndString<char>& status);
  void ApplyRemovePlayerReply(const CTndVariant& payload, const TTndString<char>& status);
  void ApplyRegistrations(const CTndVariant& payload);
  void ApplyLeaveReply(const CTndVariant& payload, const TTndString<char>& status);
  void ApplyTournamentNotify(const CTndVariant& payload);
  // Source members replace or join the target's; nested maps merge into new maps.
  static void MergeRecord(const CTndVariant& source, CTndVariant& target);
  uint32_t QueryTournaments(const CTndVariant& filter, std::vector<CTndVariant>* out);

 private:
  struct SQueryFilter;
  using TRecordPtr = std::shared_ptr<const CTndTournamentRecord>;

  // The records as they are now, listed, for a query to walk without the
  // lock, and the player's country (fetched from the session when still
  // unknown).
  // What a list query reads of each record, side by side for the walk.
  struct SListedKeys {
    int64_t time = 0;
    int64_t registrationOpens = 0;
    int64_t registrationCloses = 0;
    bool listable = false;
    bool countryLimited = false;
    bool brandLimited = false;
    bool registered = false;
    bool eliminated = false;
    bool tagPinned = false;
    bool ended = false;
    bool hasTime = false;
    bool hasRegistrationOpens = false;
    bool hasRegistrationCloses = false;
  };
  struct SSnapshot {
    std::vector<TRecordPtr> records;
    std::vector<SListedKeys> keys;
  };
  using TSnapshot = std::shared_ptr<const SSnapshot>;
  TSnapshot Snapshot(TTndString<char>& country);
  // The record of `members` in place of the published one. Records lock held.
  void Replace(TRecordPtr& record, const CTndVariant& members);
  // Records lock held.
  const TTndString<char>& Country();
  static bool IsCountryEligible(const CTndTournamentRecord& record, const TTndString<char>& country);
  bool IsBrandEligible(const CTndTournamentRecord& record);
  bool IsListable(const CTndTournamentRecord& record, const TTndString<char>& country);
  bool MatchesQuery(const CTndTournamentRecord& record, const SQueryFilter& filter, const TTndString<char>& country);
  void ApplyUpdateToRecords(const CTndVariant& payload, const TTndString<char>& subKind, uint64_t id,
                            CTndVariant& body);
  void ApplyCancellation(uint64_t id, const CTndVariant& body, CTndVariant& record);
  bool FindRegistrationByInstance(const CTndVariant& payload, uint64_t& id);
  void NotifyUpdated(uint64_t id, const CTndVariant& trid, bool removed);
  void Post(uint32_t id, const CTndVariant& data);
  int64_t Now() const;

  ITndNetMessagePoster* m_poster;
  ITndPokerAppDB* m_store;
  TTndString<char> m_brandCode;
  TServerClock m_serverNow;
  bool m_defaultEyeMode = false;
  std::recursive_mutex m_recordsMutex;
  std::map<uint64_t, TRecordPtr> m_records;
  // The listed records in id order, remade at the first snapshot after a
  // change (empty until then): a query walks a vector, not the map's nodes.
  TSnapshot m_snapshot;
  std::map<uint64_t, TTndString<char>> m_registrations;
  TTndString<char> m_country;
  std::recursive_mutex m_listenersMutex;
  std::map<uint64_t, std::unique_ptr<libvint::CEventDispatcher>> m_dispatchers;
  std::map<uint64_t, int32_t> m_watchCounts;
};

}  // namespace tndpokerlib
