#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/tournament_record.h"

namespace libvint {
class CEventListener;
}

namespace tndpokerlib {

// A published tournament record with its listing: shared, and never changed
// afterwards (an update replaces it), so lists hold it without copying.
using TndTournamentRecordPtr = std::shared_ptr<const CTndTournamentRecord>;

inline constexpr const char* kTournamentsDataTableGuid = "df32b539-1e1d-4071-bc65-675d48012c0f";

// The multi-table tournaments as the server describes them, one record per
// tournament id, with the player's own members ("__registered", ...). Readers
// on any thread get copies whose elements are shared but never changed
// afterwards: an update replaces what it touches.
class ITndPokerDBTournamentsDataTable {
 public:
  virtual ~ITndPokerDBTournamentsDataTable() = default;

  // A copy of the record; false, `out` untouched, when there is none.
  virtual bool GetTournament(uint64_t id, CTndVariant& out) = 0;
  // The listed records that pass the filter, appended in ascending id; the count.
  virtual uint32_t GetTournaments(const CTndVariant& filter, std::vector<CTndVariant>* out) = 0;
  // The lobby's list and, with "__tagPinned" in the filter, the pinned
  // tournaments whose registration is open now.
  virtual void GetTournamentLists(const CTndVariant& filter, std::vector<TndTournamentRecordPtr>& list,
                                  std::vector<TndTournamentRecordPtr>& pinned) = 0;
  virtual uint32_t CountTournaments(const CTndVariant& filter) = 0;
  // The listener of "db_tournament_data_updated" for the tournament; it is
  // held weakly and dropped with the tournament or at Clear.
  virtual void AddTournamentListener(uint64_t id, const std::shared_ptr<libvint::CEventListener>& listener) = 0;
  virtual void WatchTournament(uint64_t id) = 0;
  virtual void UnwatchTournament(uint64_t id) = 0;
  // One "trnupdate" push; `subKind` is its second tag.
  virtual void ApplyTournamentsUpdate(const CTndVariant& payload, const TTndString<char>& subKind,
                                      const CTndVariant* unused = nullptr) = 0;
  virtual void SetHeroEyeMode(uint64_t id, bool on) = 0;
  virtual void SetDefaultHeroEyeMode(bool on) = 0;
  virtual bool IsMysteryProgressive(const uint64_t& id) = 0;
};

}  // namespace tndpokerlib
