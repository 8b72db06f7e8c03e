#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/tournament_record.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

TEST(TournamentListingTest, TagsAndTheRowIdAreReadAsTheListsReadTheRecord) {
  struct SCase {
    const char* record;
    bool tagPrivate;
    bool nonTextTag;
    uint64_t rowId;
    size_t textTags;
  } cases[] = {
      {R"({"trid": 7, "tournamentTags": ["turbo", "private"]})", true, false, 7, 2},
      {R"({"trid": "12", "tournamentTags": ["Private", 5, null]})", false, true, 12, 1},
      {R"({"trid": 3.9, "tournamentTags": "private"})", false, false, 3, 0},
      {R"({"tname": "no id"})", false, false, 0, 0},
  };
  for (const SCase& c : cases) {
    const STndTournamentListing listing = CTndTournamentRecord::ListingOf(ParseJson(c.record));
    EXPECT_EQ(c.tagPrivate, listing.tagPrivate) << c.record;
    EXPECT_EQ(c.nonTextTag, listing.nonTextTag) << c.record;
    EXPECT_EQ(c.rowId, listing.rowId) << c.record;
    EXPECT_EQ(c.textTags, listing.tags.size()) << c.record;
  }
}

// The sorts and the filter read one line of each of thousands of records
// (two with the name): a member moved out of its line slows every rebuild.
TEST(TournamentListingTest, TheMembersReadForEveryRowShareTheListingsFirstTwoCacheLines) {
  const CTndTournamentRecord record;
  const STndTournamentListing& listing = record.Listing();
  const char* head = reinterpret_cast<const char*>(&listing);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(head) % 64);
  const auto end = [&](const auto& member) {
    return static_cast<size_t>(reinterpret_cast<const char*>(&member) - head) + sizeof(member);
  };
  for (size_t memberEnd : {end(listing.time),
                           end(listing.registrationCloses),
                           end(listing.buyIn),
                           end(listing.trid),
                           end(listing.prizePoolWithBounties),
                           end(listing.players),
                           end(listing.durationSeconds),
                           end(listing.seats),
                           end(listing.ended),
                           end(listing.hasTime),
                           end(listing.hasRunning),
                           end(listing.running),
                           end(listing.onBreak),
                           end(listing.entryClosed),
                           end(listing.tagPrivate),
                           end(listing.hasBuyIn),
                           end(listing.hasSeats),
                           end(listing.hasName),
                           end(listing.hasTrid),
                           end(listing.hasTags)})
    EXPECT_LE(memberEnd, 64u);
  EXPECT_GE(reinterpret_cast<const char*>(&listing.foldedName) - head, 64);
  for (size_t memberEnd : {end(listing.foldedName), end(listing.hasGame), end(listing.hasTargetTournament)})
    EXPECT_LE(memberEnd, 128u);
}

}  // namespace
}  // namespace tndpokerlib
