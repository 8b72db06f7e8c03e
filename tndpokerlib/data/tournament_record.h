#pragma once

#include <atomic>
#include <memory>

#include "foundation/variant.h"
#include "tndpokerlib/data/packed_variant.h"
#include "tndpokerlib/data/tournament_listing.h"

namespace tndpokerlib {

// A tournament record as the tournaments table publishes it: the listing
// read from the server's members, and the members themselves packed. A
// table holds thousands of records and reads the few it draws or queries,
// so the members are unpacked when read. Made whole, then shared and never
// changed, so any thread reads it without a lock.
class CTndTournamentRecord {
 public:
  CTndTournamentRecord() = default;
  explicit CTndTournamentRecord(const CTndVariant& members);
  ~CTndTournamentRecord();
  CTndTournamentRecord(const CTndTournamentRecord&) = delete;
  CTndTournamentRecord& operator=(const CTndTournamentRecord&) = delete;

  const STndTournamentListing& Listing() const { return m_listing; }
  // A new tree of the members, for a reader that keeps or changes it.
  CTndVariant Unpack() const { return m_packed.Unpack(); }
  // One member, the others left packed; false, `out` untouched, without it.
  bool FindMember(const char* key, CTndVariant& out) const { return m_packed.FindMember(key, out); }
  bool HasMember(const char* key) const { return m_packed.HasMember(key); }
  // The members unpacked at the first call and kept with the record, for
  // readers wanting a reference (rare ones: the tree costs ten times the
  // packed form).
  const CTndVariant& Members() const;
  operator const CTndVariant&() const { return Members(); }

  static STndTournamentListing ListingOf(const CTndVariant& members);

 private:
  STndTournamentListing m_listing;
  CTndPackedVariant m_packed;
  mutable std::atomic<CTndVariant*> m_members{nullptr};
};

}  // namespace tndpokerlib
