#pragma once

#include <memory>

#include "foundation/variant.h"
#include "tndpokerlib/data/tournament_listing.h"

namespace tndpokerlib {

// A tournament record as the tournaments table publishes it: the server's
// members with the listing read from them. The table fills the listing
// (Relist) before it hands the record out; afterwards the record is shared
// and never changed, so any thread reads it without a lock.
class CTndTournamentRecord : public CTndVariant {
 public:
  CTndTournamentRecord() = default;
  explicit CTndTournamentRecord(CTndVariant members);

  const STndTournamentListing& Listing() const { return m_listing; }
  bool IsListed() const { return m_listed; }
  // After a change of the members, before the record is handed out.
  void Unlist() { m_listed = false; }
  void Relist();

  static STndTournamentListing ListingOf(const CTndVariant& members);

 private:
  STndTournamentListing m_listing;
  bool m_listed = false;
};

}  // namespace tndpokerlib
