#include "tndpokerlib/data/tournament_listing.h"

namespace tndpokerlib {

bool STndTournamentListing::HasTag(const char* tag) const {
  for (const TTndString<char>& own : tags)
    if (own == tag) return true;
  return false;
}

}  // namespace tndpokerlib
